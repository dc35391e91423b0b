#include "nzjs.h"
#include "clock.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "oplog.h"
#include "session.h"
#include "transaction.h"
#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace {
using From = YearEndFrom;

// A row of the summary: the counts of the registry's kinds in their order, then the gift exchange,
// which counts every exchange whatever its state.
struct SummaryItem {
    QString label;
    QString header;
    QString key;   // the document number column shared by header and lines
    QString state; // empty: every document counts whatever its state
    bool textState = false;
    QString date;
    QString lines;
    From qtyFrom;
    QString qty;
    From amountFrom;
    QString amount;
};

QList<SummaryItem> summaryItems() {
    QList<const DocKindDef*> kinds;
    for (const DocKindDef* k : AllKinds())
        if (!k->yearEndCounts.isEmpty()) kinds << k;
    std::stable_sort(kinds.begin(), kinds.end(), [](const DocKindDef* a, const DocKindDef* b) {
        return a->yearEndOrder < b->yearEndOrder;
    });
    QList<SummaryItem> out;
    for (const DocKindDef* k : kinds)
        for (const YearEndCount& c : k->yearEndCounts)
            out.append({c.label, k->headerTable, k->numberCol, k->stateCol, k->textState, k->dateCol,
                        k->lineTable, c.qtyFrom, c.qty, c.amountFrom, c.amount});
    out.append({QStringLiteral("赠品兑换单"), "jxc_dhd", "gl_djh", QString(), false, "dh_dhrq", "jxc_dhzp",
                From::Header, "dh_sl", From::Zero, QString()});
    return out;
}

// The deletions besides the documents of the kinds the closing removes (yearEndDeletes): lines (as
// the lines of the headers dated in the closing) before their headers; a table without lines names
// none.
struct Deletion {
    QString table;
    QString date;
    QString lines = QString();
    QString key = QStringLiteral("gl_djh");
};
const Deletion kOtherDeletions[] = {
    {"jxc_log", "log_time"},  {"jxc_jhgl", "jh_rq"},
    {"jxc_kcjs", "js_rq"},    {"jxc_posxsd", "pos_xsrq", "jxc_posxssp"},
    {"jxc_tempspbd", "t_rq"}, {"jxc_xjyh", "xj_rq"},
    {"jxc_yyfy", "fy_rq"},    {"jxc_goodslist", "gl_kdrq"},
    {"jxc_ysyfk", "k_rq"},    {"jxc_dhd", "dh_dhrq", "jxc_dhzp"},
    {"jxc_crk", "crk_rq"},    {"jxc_fpdjb", "fp_rq"},
    {"jxc_kdd", "kd_rq"},
};

// The running ledgers: each keeps its rows up to the closing as one carry-over row per key.
const QStringList kCarriedTables{"jxc_goodslist", "jxc_ysyfk", "jxc_fpdjb", "jxc_xjyh"};

// Every table the closing clears up to the year: the documents of the registry's kinds first, then
// the rest. Kinds sharing a table clear it once.
QList<Deletion> deletions() {
    QList<Deletion> out;
    QStringList seen;
    for (const DocKindDef* k : AllKinds()) {
        if (!k->yearEndDeletes || seen.contains(k->headerTable)) continue;
        seen << k->headerTable;
        out.append({k->headerTable, k->dateCol, k->lineTable, k->numberCol});
    }
    for (const Deletion& d : kOtherDeletions)
        if (!seen.contains(d.table)) out << d;
    return out;
}

QString inYear(const QString& dateColumn) {
    return QStringLiteral("substr(%1,1,4)<=?").arg(dateColumn);
}

QString approvedHeaders(const SummaryItem& it) {
    QString where = inYear(it.date);
    if (!it.state.isEmpty()) where += " and " + it.state + (it.textState ? "='1'" : "=1");
    return QStringLiteral("from %1 where %2").arg(it.header, where);
}

QString sumOf(const SummaryItem& it, From from, const QString& e) {
    if (from == From::Zero) return {};
    if (from == From::Header) return QStringLiteral("select sum(%1) %2").arg(e, approvedHeaders(it));
    // Lines of the counted headers; a pending copy that shares a number does not count them twice.
    return QStringLiteral("select sum(%1) from %2 where %3 in (select %3 %4)")
        .arg(e, it.lines, it.key, approvedHeaders(it));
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
    for (const SummaryItem& it : summaryItems()) {
        ClosingSummaryRow r;
        r.label = it.label;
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
    for (const SummaryItem& it : summaryItems()) {
        if (it.state.isEmpty()) continue;
        const QString& header = it.header;
        if (seen.contains(header)) continue;
        seen << header;
        const QString notApproved =
            it.textState ? "coalesce(" + it.state + ",'0')<>'1'" : "coalesce(" + it.state + ",0)<>1";
        QSqlQuery q = SelectSql(QStringLiteral("select %1 from %2 where %3 and %4 order by %5, id")
                                    .arg(it.key, header, inYear(it.date), notApproved, it.date),
                                {year});
        while (q.next())
            out << it.label + ' ' + ValueText(q.value(0));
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
    for (const Deletion& d : deletions()) {
        const QString& table = d.table;
        const QString where = inYear(d.date);
        if (!d.lines.isEmpty())
            RunSql(QStringLiteral("delete from %1 where %2 in (select %2 from %3 where %4)")
                       .arg(d.lines, d.key, table, where),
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
