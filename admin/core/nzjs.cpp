#include "nzjs.h"
#include "clock.h"
#include "dataaccess.h"
#include "oplog.h"
#include "session.h"
#include "transaction.h"
#include <QHash>
#include <QSqlQuery>

namespace {
// Where a summary's quantity or amount comes from.
enum class From { Zero, Header, Lines };

struct SummaryItem {
    const char* label;
    const char* header;
    const char* key;   // the document number column shared by header and lines
    const char* state; // nullptr: every document counts whatever its state
    const char* date;
    const char* lines;
    From qtyFrom;
    const char* qty;
    From amountFrom;
    const char* amount;
};

// clang-format off
constexpr SummaryItem kItems[] = {
    {"采购进货单", "jxc_jhd", "j_sn", "j_status", "j_jhrq", "jxc_jhsp", From::Lines, "jh_sl", From::Header, "j_yfje"},
    {"采购退货单", "jxc_thd", "gl_djh", "th_status", "th_thrq", "jxc_thsp", From::Lines, "th_sl", From::Header, "-th_yfje"},
    {"商品销售单", "jxc_lsxsd", "gl_djh", "ls_status", "ls_xsrq", "jxc_lsxssp", From::Lines, "ls_sl", From::Header, "ls_yfje"},
    {"顾客退货单", "jxc_xsthd", "gl_djh", "th_status", "th_xsrq", "jxc_xsthsp", From::Lines, "th_sl", From::Header, "-th_yfje"},
    {"商品入库单", "jxc_rkd", "gl_djh", "rk_status", "rk_rq", "jxc_rksp", From::Lines, "rk_sl", From::Zero, nullptr},
    {"商品出库单", "jxc_ckd", "gl_djh", "ck_status", "ck_rq", "jxc_cksp", From::Lines, "ck_sl", From::Zero, nullptr},
    {"库存调拨单", "jxc_kcdbd", "gl_djh", "db_status", "db_dbrq", "jxc_dbsp", From::Lines, "db_sl", From::Zero, nullptr},
    {"商品报损单", "jxc_bsd", "gl_djh", "bs_status", "bs_bsrq", "jxc_bssp", From::Lines, "bs_sl", From::Lines, "bs_zje"},
    {"商品报溢单", "jxc_byd", "gl_djh", "by_status", "by_byrq", "jxc_bysp", From::Lines, "by_sl", From::Lines, "by_zje"},
    {"被拆分商品", "jxc_cfd", "gl_djh", "cf_status", "cf_cfrq", "jxc_cfsp", From::Header, "cf_sl", From::Header, "cf_sl*cf_cbj"},
    {"拆分成的商品", "jxc_cfd", "gl_djh", "cf_status", "cf_cfrq", "jxc_cfsp", From::Lines, "cf_sl", From::Lines, "cf_zje"},
    {"捆绑成的商品", "jxc_kbd", "gl_djh", "kb_status", "kb_kbrq", "jxc_kbsp", From::Header, "kb_sl", From::Header, "kb_sl*kb_cbj"},
    {"被捆绑的商品", "jxc_kbd", "gl_djh", "kb_status", "kb_kbrq", "jxc_kbsp", From::Lines, "kb_sl", From::Lines, "kb_zje"},
    {"库存盘点单", "jxc_kcpd", "gl_djh", "pd_status", "pd_rq", "jxc_kcpdsp", From::Header, "pd_sl", From::Header, "kc_sl"},
    {"赠品兑换单", "jxc_dhd", "gl_djh", nullptr, "dh_dhrq", "jxc_dhzp", From::Header, "dh_sl", From::Zero, nullptr},
};

// The deletions in their order: lines (as the lines of the headers dated in the closing) before
// their headers; a table without lines names none.
struct Deletion {
    const char* table;
    const char* date;
    const char* lines = nullptr;
    const char* key = "gl_djh";
};
constexpr Deletion kDeletions[] = {
    {"jxc_log", "log_time"},
    {"jxc_jhd", "j_jhrq", "jxc_jhsp", "j_sn"},
    {"jxc_thd", "th_thrq", "jxc_thsp"},
    {"jxc_lsxsd", "ls_xsrq", "jxc_lsxssp"},
    {"jxc_xsthd", "th_xsrq", "jxc_xsthsp"},
    {"jxc_rkd", "rk_rq", "jxc_rksp"},
    {"jxc_ckd", "ck_rq", "jxc_cksp"},
    {"jxc_kcdbd", "db_dbrq", "jxc_dbsp"},
    {"jxc_bsd", "bs_bsrq", "jxc_bssp"},
    {"jxc_byd", "by_byrq", "jxc_bysp"},
    {"jxc_cfd", "cf_cfrq", "jxc_cfsp"},
    {"jxc_kbd", "kb_kbrq", "jxc_kbsp"},
    {"jxc_jhgl", "jh_rq"},
    {"jxc_kcpd", "pd_rq", "jxc_kcpdsp"},
    {"jxc_kcjs", "js_rq"},
    {"jxc_posxsd", "pos_xsrq", "jxc_posxssp"},
    {"jxc_tempspbd", "t_rq"},
    {"jxc_xjyh", "xj_rq"},
    {"jxc_yyfy", "fy_rq"},
    {"jxc_goodslist", "gl_kdrq"},
    {"jxc_ysyfk", "k_rq"},
    {"jxc_ysyfk_dj", "k_rq"},
    {"jxc_dhd", "dh_dhrq", "jxc_dhzp"},
    {"jxc_crk", "crk_rq"},
    {"jxc_fpdjb", "fp_rq"},
    {"jxc_kdd", "kd_rq"},
};
// clang-format on

// The running ledgers: each keeps its rows up to the closing as one carry-over row per key.
const QStringList kCarriedTables{"jxc_goodslist", "jxc_ysyfk", "jxc_fpdjb", "jxc_xjyh"};

QString inYear(const QString& dateColumn) {
    return QStringLiteral("substr(%1,1,4)<=?").arg(dateColumn);
}

QString approvedHeaders(const SummaryItem& it) {
    QString where = inYear(it.date);
    if (it.state) where += QStringLiteral(" and %1=1").arg(QString::fromLatin1(it.state));
    return QStringLiteral("from %1 where %2").arg(QString::fromLatin1(it.header), where);
}

QString sumOf(const SummaryItem& it, From from, const char* expr) {
    if (from == From::Zero) return {};
    const QString e = QString::fromLatin1(expr);
    if (from == From::Header) return QStringLiteral("select sum(%1) %2").arg(e, approvedHeaders(it));
    // Lines of the counted headers; a pending copy that shares a number does not count them twice.
    return QStringLiteral("select sum(%1) from %2 where %3 in (select %3 %4)")
        .arg(e, QString::fromLatin1(it.lines), QString::fromLatin1(it.key), approvedHeaders(it));
}

QString numberOr0(const QString& v) {
    return v.isEmpty() ? QStringLiteral("0") : v;
}

// The last row up to the closing of each key of a running ledger, dated on or before the year.
QString lastRowsSql(const QString& table, const QString& keys, const QString& date, const QString& filter) {
    return QStringLiteral("select id from (select id, row_number() over (partition by %2 order by %3 desc, "
                          "id desc) as rn from %1 where %4%5) last_rows where rn=1")
        .arg(table, keys, date, inYear(date), filter.isEmpty() ? QString() : " and " + filter);
}

// Writes the carry-over rows of the four running ledgers from their last rows up to the closing.
// Each carries the running state after that row as its own opening movement.
void writeCarryOvers(const QString& year) {
    const QString day = year + QStringLiteral("-12-31");
    const QString note = year + QStringLiteral("年终结转");
    const QString op = session().CurOperName;
    const QString today = Today();
    RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gl_dj, gl_cbj, "
           "gl_zcb, gl_sl, gl_dzl, gl_zje, gl_je, gl_tax, gl_taxdj, gl_taxje, gl_lsj, gl_lr, gl_checker, "
           "gl_chkrq, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_note, u_name, a_name, ck_sn, ck_name, "
           "ghs_sn, ghs_name, gg_name, color_name, gl_sysl, gl_fdmc, gl_dqkc, g_xlh) "
           "select 'qc', '', ?, g_sn, g_name, g_jm, dw_name, gl_pjjj, gl_pjjj, gl_kczje, gl_kc, 1, gl_kczje, "
           "gl_kczje, 0, gl_pjjj, 0, 0, 0, ?, ?, 0, 0, gl_pjjj, gl_kc, gl_kczje, ?, '', ?, ck_sn, ck_name, "
           "'', ?, gg_name, color_name, gl_kc, '', 0, '' from jxc_goodslist where id in (" +
               lastRowsSql("jxc_goodslist", "g_sn, ck_sn", "gl_kdrq", {}) + ")",
           {day, op, today, note, op, QStringLiteral("年终结转"), year});
    RunSql("insert into jxc_ysyfk (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, "
           "k_type, "
           "k_djlx, k_djtxt, gl_djh2, k_note, u_sn, a_name, k_ghskh) "
           "select '', ?, '', 0, 0, k_ljje, 0, k_ljje, 1, k_type, 'QC', ?, '', ?, '', ?, k_ghskh "
           "from jxc_ysyfk where id in (" +
               lastRowsSql("jxc_ysyfk", "k_type, k_ghskh", "k_rq", {}) + ")",
           {day, QStringLiteral("年终结转"), note, op, year});
    // Only approved invoice entries take part in the invoice balance.
    RunSql(
        "insert into jxc_fpdjb (gl_djh, fp_rq, fp_no, fp_yfje, fp_sfje, fp_kpje, fp_qcje, fp_ljje, fp_flag, "
        "fp_type, fp_djlx, fp_djtxt, fp_note, fp_ghskh, fp_check, fp_checker, fp_chkrq, u_sn, a_name) "
        "select '', ?, '', 0, 0, 0, fp_ljje, fp_ljje, 1, fp_type, 'QC', ?, ?, fp_ghskh, 1, ?, ?, '', ? "
        "from jxc_fpdjb where id in (" +
            lastRowsSql("jxc_fpdjb", "fp_type, fp_ghskh", "fp_rq", "coalesce(fp_check,0)<>0") + ")",
        {day, QStringLiteral("年终结转"), note, op, today, op, year});
    RunSql(
        "insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_ljje, xj_chk, u_name, ghs_name, ghs_sn, "
        "ck_name, xj_kmmc, xj_note, a_name) "
        "select ?, '', ?, xj_ljje, xj_ljje, '1', '', '', '', '', xj_kmmc, ?, ? from jxc_xjyh where id in (" +
            lastRowsSql("jxc_xjyh", "xj_kmmc", "xj_rq", "xj_chk='1'") + ")",
        {day, QStringLiteral("年终结转"), note, op, year});
}

bool yearClosed(const QString& year) {
    return !GetSqlValue("select id from jxc_nj where nj_year=? limit 1", {year}).isEmpty();
}
} // namespace

QList<ClosingSummaryRow> ClosingSummary(const QString& year) {
    QList<ClosingSummaryRow> out;
    for (const SummaryItem& it : kItems) {
        ClosingSummaryRow r;
        r.label = QString::fromUtf8(it.label);
        r.documents = GetSqlValue("select count(*) " + approvedHeaders(it), {year}).toLongLong();
        r.quantity =
            it.qtyFrom == From::Zero ? "0" : numberOr0(GetSqlValue(sumOf(it, it.qtyFrom, it.qty), {year}));
        r.amount = it.amountFrom == From::Zero
                       ? "0"
                       : numberOr0(GetSqlValue(sumOf(it, it.amountFrom, it.amount), {year}));
        out << r;
    }
    return out;
}

QStringList PendingDocumentsUpTo(const QString& year) {
    QStringList out;
    QStringList seen;
    for (const SummaryItem& it : kItems) {
        if (!it.state) continue;
        const QString header = QString::fromLatin1(it.header);
        if (seen.contains(header)) continue;
        seen << header;
        QSqlQuery q =
            SelectSql(QStringLiteral("select %1 from %2 where %3 and coalesce(%4,0)<>1 order by %5, id")
                          .arg(QString::fromLatin1(it.key), header, inYear(it.date),
                               QString::fromLatin1(it.state), QString::fromLatin1(it.date)),
                      {year});
        while (q.next())
            out << QString::fromUtf8(it.label) + ' ' + ValueText(q.value(0));
    }
    // Collections and payments not yet approved.
    QSqlQuery q = SelectSql("select gl_djh, k_djtxt from jxc_ysyfk_dj where " + inYear("k_rq") +
                                " and coalesce(k_check,0)=0 order by k_rq, id",
                            {year});
    while (q.next()) {
        const QString label = ValueText(q.value(1));
        out << (label.isEmpty() ? QStringLiteral("收付款单") : label) + ' ' + ValueText(q.value(0));
    }
    return out;
}

Outcome CheckYearEndClosing(const QString& year) {
    if (yearClosed(year)) return Outcome::refuse(year + QStringLiteral("年已经结算过了，不能重复结算！"));
    const QStringList pending = PendingDocumentsUpTo(year);
    if (!pending.isEmpty()) {
        // Closing deletes them: the operator approves or deletes them first, knowingly.
        QStringList shown = pending.mid(0, 20);
        if (pending.size() > shown.size()) shown << QStringLiteral("……共%1张").arg(pending.size());
        return Outcome::refuse(
            QStringLiteral("%1年及之前还有未审核的单据，请先审核或删除后再进行年终结算：").arg(year) +
            "\n\n" + shown.join('\n'));
    }
    return Outcome::success();
}

QString YearEndQuestion() {
    return QStringLiteral(
        "年终结算前一定要备份数据库。\n\n结算年份及之前的所有数据将被删除。\n\n您确定要进行年终结算吗！");
}

Outcome RunYearEndClosing(const QString& year) {
    if (const Outcome o = CheckYearEndClosing(year); !o) return o;
    Transaction tx;
    const QString today = Today();
    for (const ClosingSummaryRow& r : ClosingSummary(year))
        RunSql("insert into jxc_nj (nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je) values (?,?,?,?,?,?)",
               {today, year, r.label, r.documents, r.quantity, r.amount});
    // The rows that stand for everything up to the closing get keys above every row it deletes.
    QHash<QString, qint64> lastKept;
    for (const QString& t : kCarriedTables)
        lastKept[t] = GetSqlValue("select max(id) from " + t).toLongLong();
    writeCarryOvers(year);
    for (const Deletion& d : kDeletions) {
        const QString table = QString::fromLatin1(d.table);
        const QString where = inYear(QString::fromLatin1(d.date));
        if (d.lines)
            RunSql(QStringLiteral("delete from %1 where %2 in (select %2 from %3 where %4)")
                       .arg(QString::fromLatin1(d.lines), QString::fromLatin1(d.key), table, where),
                   {year});
        if (kCarriedTables.contains(table))
            RunSql(QStringLiteral("delete from %1 where %2 and id<=?").arg(table, where),
                   {year, lastKept[table]});
        else
            RunSql(QStringLiteral("delete from %1 where %2").arg(table, where), {year});
    }
    WriteLog(year + QStringLiteral("年年终结算"));
    tx.commit();
    return Outcome::success(QStringLiteral("结算完成！"));
}

QList<QStringList> ClosingRows() {
    QList<QStringList> out;
    QSqlQuery q = SelectSql("select nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je from jxc_nj "
                            "order by nj_year desc, id");
    while (q.next()) {
        QStringList r;
        for (int c = 0; c < 6; ++c)
            r << ValueText(q.value(c));
        out << r;
    }
    return out;
}
