#include "upgrade.h"
#include "goodskey.h"
#include "clock.h"
#include "createroutines.h"
#include "dataaccess.h"
#include "dberror.h"
#include "dialect.h"
#include "pinyin.h"
#include "session.h"
#include "transaction.h"
#include <QSqlQuery>

namespace {
const QString kNumeric = QStringLiteral("numeric(28,6)");

Dialect dialect() {
    return DialectOf(DataModule().database());
}

// A probe: a select of one column. It fails when the column or its table does not exist, whatever
// rows the table holds. PostgreSQL aborts a transaction on any failed statement, so the select runs
// in a savepoint of its own and leaves the step's work intact either way.
bool columnMissing(const QString& table, const QString& column) {
    Transaction probe;
    QSqlQuery q(DataModule().database());
    const bool ok = q.exec(QStringLiteral("select %1 from %2 limit 1").arg(column, table));
    q.finish();
    probe.rollback();
    return !ok;
}

void ifMissing(const QString& table, const QString& column, const std::function<void()>& block) {
    if (columnMissing(table, column)) block();
}

// Adds a nullable column; true when it was added. A column already there is left alone with its
// data: in a run over a very old file its table may have been recreated with the current layout a
// few steps before, and a second add would stop every later run at the same step.
bool addColumn(const QString& table, const QString& column, const QString& type) {
    if (!columnMissing(table, column)) return false;
    RunSql(QStringLiteral("alter table %1 add column %2 %3 null")
               .arg(table, column, ColumnTypeDdl(dialect(), type)));
    return true;
}

// Adds a column and gives every row a value (only when the column is new).
void addColumnValue(const QString& table, const QString& column, const QString& type, const QVariant& value) {
    if (addColumn(table, column, type))
        RunSql(QStringLiteral("update %1 set %2=?").arg(table, column), {value});
}

// Adds a column and fills it from other columns of the same row (only when the column is new).
void addColumnFrom(const QString& table, const QString& column, const QString& type, const QString& expr) {
    if (addColumn(table, column, type))
        RunSql(QStringLiteral("update %1 set %2=%3").arg(table, column, expr));
}

// Widens or retypes a column. SQLite has no ALTER COLUMN and needs none: it does not enforce varchar
// widths and keeps any value in any column, so on SQLite this is a no-op. PostgreSQL converts.
void changeColumnType(const QString& table, const QString& column, const QString& type) {
    if (dialect() != Dialect::Postgres) return;
    const QString t = ColumnTypeDdl(Dialect::Postgres, type);
    RunSql(QStringLiteral("alter table %1 alter column %2 type %3 using %2::%3").arg(table, column, t));
}

void mergeStockRowsUnique() {
    const QString same = QStringLiteral("d.g_sn=jxc_kcsp.g_sn and d.ck_sn=jxc_kcsp.ck_sn");
    auto sum = [&](const QString& expr) {
        return QStringLiteral("(select sum(%1) from jxc_kcsp d where %2)").arg(expr, same);
    };
    const QString shelf = sum(QStringLiteral("coalesce(d.kc_sl,0)"));
    RunSql(QStringLiteral("update jxc_kcsp set kc_cbj=case when %1 > 0 then round(1.0 * %2 / %1, 3) else kc_cbj end, "
                          "kc_sl=%1, kc_zsl=%3, kc_xssl=%4 where id in (select min(id) from jxc_kcsp where g_sn is "
                          "not null and ck_sn is not null group by g_sn, ck_sn having count(*) > 1)")
               .arg(shelf, sum(QStringLiteral("coalesce(d.kc_sl,0) * coalesce(d.kc_cbj,0)")),
                    sum(QStringLiteral("coalesce(d.kc_zsl,0)")), sum(QStringLiteral("coalesce(d.kc_xssl,0)"))));
    RunSql("delete from jxc_kcsp where exists (select 1 from jxc_kcsp d where " + same + " and d.id < jxc_kcsp.id)");
    RunSql("drop index if exists ix_jxc_kcsp_1");
    RunSql("create unique index ix_jxc_kcsp_1 on jxc_kcsp (g_sn, ck_sn)");
}

// Statements whose failure is swallowed: the block is undone as a whole and the step goes on.
void ignoringErrors(const std::function<void()>& block) {
    Transaction sp;
    try {
        block();
        sp.commit();
    } catch (const DbError&) {
        sp.rollback();
    }
}

// Products as the database's numeric(28,6) columns keep them.
QString product(const QString& a, const QString& b) {
    return QStringLiteral("round(%1*%2, 6)").arg(a, b);
}

QList<QStringList> selectRows(const QString& sql, const QVariantList& params = {}) {
    QList<QStringList> out;
    QSqlQuery q = SelectSql(sql, params);
    const int n = q.record().count();
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < n; ++i)
            row << ValueText(q.value(i));
        out << row;
    }
    q.finish();
    return out;
}

// ---- "2013-10-14": approval states and the running stock ledger ----

struct HeaderApproval {
    const char* table;
    const char* prefix;
    const char* checkDate; // expression giving the check date
};

void approvalStatesAndLedger() {
    // A1
    CreateTable_jxc_jxchz();
    CreateTable_jxc_nj();
    // A2: the purchase and sales headers, approved by their own authors.
    const HeaderApproval docs[] = {
        {"jxc_jhd", "j", "j_jhrq"},
        {"jxc_thd", "th", "th_thrq"},
        {"jxc_lsxsd", "ls", "substr(ls_xsrq, 1, 10)"},
        {"jxc_xsthd", "th", "substr(th_xsrq, 1, 10)"},
    };
    for (const HeaderApproval& d : docs) {
        const QString t = QString::fromLatin1(d.table);
        const QString p = QString::fromLatin1(d.prefix);
        addColumnValue(t, p + "_status", "int", 1);
        addColumnFrom(t, p + "_checker", "varchar(32)", "a_name");
        addColumnFrom(t, p + "_chkrq", "varchar(16)", QString::fromLatin1(d.checkDate));
        addColumnValue(t, p + "_jsfs", "int", 0);
        addColumnValue(t, p + "_kmmc", "varchar(32)", QStringLiteral("现金"));
    }
    RunSql("update jxc_lsxsd set ls_dhbz=0");
    // A3: the stock document headers.
    const HeaderApproval stockDocs[] = {
        {"jxc_kcdbd", "db", "db_dbrq"}, {"jxc_bsd", "bs", "bs_bsrq"}, {"jxc_byd", "by", "by_byrq"},
        {"jxc_cfd", "cf", "cf_cfrq"},   {"jxc_kbd", "kb", "kb_kbrq"},
    };
    for (const HeaderApproval& d : stockDocs) {
        const QString t = QString::fromLatin1(d.table);
        const QString p = QString::fromLatin1(d.prefix);
        addColumnValue(t, p + "_status", "int", 1);
        addColumnFrom(t, p + "_checker", "varchar(32)", "a_name");
        addColumnFrom(t, p + "_chkrq", "varchar(16)", QString::fromLatin1(d.checkDate));
    }
    // A4: the stock ledger gets its running columns; the old rows are marked as earlier data.
    const QString gl = QStringLiteral("jxc_goodslist");
    addColumnValue(gl, "gl_sqsl", kNumeric, 0);
    addColumnValue(gl, "gl_sqje", kNumeric, 0);
    addColumnFrom(gl, "gl_pjjj", kNumeric, "gl_dj");
    addColumnValue(gl, "gl_kc", kNumeric, 0);
    addColumnValue(gl, "gl_kczje", kNumeric, 0);
    addColumnFrom(gl, "gl_checker", "varchar(32)", "a_name");
    addColumnFrom(gl, "gl_chkrq", "varchar(16)", "substr(gl_kdrq, 1, 10)");
    addColumnValue(gl, "gl_note", "nvarchar(200)", QStringLiteral("[-前期数据-]"));
    RunSql("update jxc_goodslist set gl_dzl=1");
    // A5: one opening row per stock row, in goods-code order.
    const QString value = product("g.g_pjjj", "k.kc_sl");
    RunSql(QStringLiteral(
               "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
               "color_name, gl_dj, gl_sl, gl_zje, gl_lr, gl_dzl, u_name, a_name, ck_sn, ck_name, ghs_sn, "
               "ghs_name, gl_sysl, gl_fdmc, gl_dqkc, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_checker, "
               "gl_chkrq, gl_note) "
               "select 'qc', '', ?, g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_pjjj, "
               "k.kc_sl, %1, 0, 1, '', ?, k.ck_sn, c.ck_name, '', ?, k.kc_sl, '', 0, k.kc_sl, %1, g.g_pjjj, "
               "k.kc_sl, %1, '', ?, ? "
               "from jxc_kcsp k inner join jxc_goods g on g.g_sn=k.g_sn "
               "inner join jxc_ckxx c on c.ck_sn=k.ck_sn order by g.g_sn")
               .arg(value),
           {Today(), session().CurOperName, QStringLiteral("期初结转"), Today(), QStringLiteral("期初结转")});
    // A6
    CreateTable_jxc_kcpd();
    CreateTable_jxc_kcpdsp();
}

void paymentSignsAndTransferPrices() {
    // A7: payments out of the cash journal are negative.
    RunSql("update jxc_xjyh set xj_je=-xj_je where substr(gl_djh, 1, 2)=? and xj_je>0",
           {QStringLiteral("FK")});
    // A8
    ifMissing("jxc_cfsptmp", "a_name", [] { addColumn("jxc_cfsptmp", "a_name", "varchar(32)"); });
    // A9: transfer lines are priced at the goods' average cost.
    ifMissing("jxc_dbsp", "db_dj", [] {
        addColumnValue("jxc_dbsp", "db_dj", kNumeric, 0);
        addColumnValue("jxc_dbsp", "db_zje", kNumeric, 0);
        RunSql(
            "update jxc_dbsp set db_dj=coalesce((select g.g_pjjj from jxc_goods g where g.g_sn=jxc_dbsp.g_sn "
            "order by g.id limit 1), 0) where db_dj=0");
        RunSql(QStringLiteral("update jxc_dbsp set db_zje=%1").arg(product("db_sl", "db_dj")));
    });
    // A10
    ifMissing("jxc_dbsp", "db_sj", [] {
        addColumn("jxc_dbsp", "db_sj", kNumeric);
        RunSql(QStringLiteral("update jxc_dbsp set db_sj=db_dj, db_zje=%1").arg(product("db_sl", "db_dj")));
    });
}

// ---- "2014-01-01": receivable documents, tax columns and stock quantities ----

void receivablesTaxesAndStock() {
    // B1
    CreateTable_jxc_tempspxf();
    CreateTable_jxc_rksp();
    CreateTable_jxc_rkd();
    CreateTable_jxc_cksp();
    CreateTable_jxc_ckd();
    CreateTable_jxc_import();
    CreateTable_jxc_ysyfk_dj();
    CreateTable_jxc_xtcs();
    // B2: the manual receivable and payable documents get their own table, approved by their authors.
    RunSql("insert into jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, "
           "k_type, k_djlx, k_djtxt, k_note, u_sn, a_name, k_ghskh, k_check, k_checker, k_chkrq) "
           "select gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, k_type, k_djlx, "
           "k_djtxt, k_note, u_sn, a_name, k_ghskh, 1, a_name, k_rq from jxc_ysyfk "
           "where k_djlx in (?,?,?,?) order by id",
           {"YF", "FK", "YS", "SK"});
    // B3
    changeColumnType("jxc_goods", "g_name", "nvarchar(64)");
    changeColumnType("jxc_goodslist", "g_name", "nvarchar(64)");
    changeColumnType("jxc_goods", "g_bz", "nvarchar(200)");
    // B4
    addColumnFrom("jxc_goods", "g_lsj", kNumeric, "g_sj");
    RunSql("update jxc_goods set g_tclb=0, g_tc=0");
    // B5
    addColumnFrom("jxc_kcsp", "kc_zsl", kNumeric, "kc_sl");
    // B6, B7
    ignoringErrors([] {
        addColumnFrom("jxc_kcpdsp", "kc_zsl", kNumeric, "kc_sl");
        addColumnFrom("jxc_kcpdsp", "g_xlh2", "text", "g_xlh");
    });
    ignoringErrors([] { addColumnValue("jxc_ysyfk", "gl_djh2", "varchar(16)", QString("")); });
    // B8
    addColumnValue("jxc_jhd", "j_hkje", kNumeric, 0);
    addColumnValue("jxc_lsxsd", "ls_hkje", kNumeric, 0);
    // B9: amounts before tax on the purchase and return lines.
    addColumnFrom("jxc_jhsp", "jh_je", kNumeric, "jh_zje");
    addColumnValue("jxc_jhsp", "jh_tax", kNumeric, 0);
    addColumnFrom("jxc_jhsp", "jh_taxdj", kNumeric, "jh_dj");
    addColumnValue("jxc_jhsp", "jh_taxje", kNumeric, 0);
    addColumnFrom("jxc_jhsp", "jh_rksl", kNumeric, "jh_sl");
    for (const char* t : {"jxc_thsp", "jxc_xsthsp"}) {
        addColumnFrom(t, "th_je", kNumeric, "th_zje");
        addColumnValue(t, "th_tax", kNumeric, 0);
        addColumnFrom(t, "th_taxdj", kNumeric, "th_dj");
        addColumnValue(t, "th_taxje", kNumeric, 0);
    }
    // B10
    addColumnFrom("jxc_lsxssp", "ls_je", kNumeric, "ls_zje");
    addColumnValue("jxc_lsxssp", "ls_tax", kNumeric, 0);
    addColumnFrom("jxc_lsxssp", "ls_taxdj", kNumeric, "ls_dj");
    addColumnValue("jxc_lsxssp", "ls_taxje", kNumeric, 0);
    addColumnFrom("jxc_lsxssp", "ls_lsj", kNumeric, "ls_dj");
    addColumnFrom("jxc_lsxssp", "ls_cksl", kNumeric, "ls_sl");
    // B11
    addColumnFrom("jxc_goodslist", "gl_je", kNumeric, "gl_zje");
    addColumnValue("jxc_goodslist", "gl_tax", kNumeric, 0);
    addColumnFrom("jxc_goodslist", "gl_taxdj", kNumeric, "gl_dj");
    addColumnValue("jxc_goodslist", "gl_taxje", kNumeric, 0);
    addColumnFrom("jxc_goodslist", "gl_lsj", kNumeric, "gl_dj");
    // B12: short codes of the regions.
    if (addColumn("jxc_zone", "z_jm", "varchar(32)")) {
        QList<std::pair<QVariant, QString>> regions;
        QSqlQuery q = SelectSql("select id, z_name from jxc_zone order by id");
        while (q.next())
            regions.append({q.value(0), ValueText(q.value(1))});
        q.finish();
        for (const auto& [id, name] : regions)
            RunSql("update jxc_zone set z_jm=? where id=?", {GetPinyinCode(name.trimmed()), id});
    }
}

void freightExpenseTypes() {
    // B13
    const std::pair<QString, QString> types[] = {{QStringLiteral("运费"), QStringLiteral("运费支出")},
                                                 {QStringLiteral("包装费"), QStringLiteral("包装费支出")}};
    for (const auto& [name, note] : types) {
        if (GetSqlValue("select count(*) from jxc_fylx where fy_lx=?", {name}) == "0")
            RunSql("insert into jxc_fylx (fy_lx, fy_fx, fy_note) values (?, 0, ?)", {name, note});
    }
}

// ---- "2014-01-02": invoices, freight, costs and line links ----

void invoicesCostsAndLinks() {
    // C1
    CreateTable_jxc_import();
    CreateTable_jxc_fpdjb();
    CreateTable_jxc_tempspxf();
    CreateTable_jxc_kdd();
    CreateTable_jxc_kdgs();
    CreateTable_jxc_xtcs();
    CreateTable_jxc_gnb();
    CreateTable_jxc_jfsz();
    CreateTable_jxc_poscs();
    // C2
    addColumnValue("jxc_jhd", "j_fpno", "varchar(32)", QString(""));
    addColumnValue("jxc_jhd", "j_fpje", kNumeric, 0);
    addColumnValue("jxc_jhsp", "jh_dzl", kNumeric, 1);
    // C3
    addColumnValue("jxc_thd", "th_fpno", "varchar(32)", QString(""));
    addColumnValue("jxc_thd", "th_fpje", kNumeric, 0);
    addColumnFrom("jxc_thd", "th_hkje", kNumeric, "th_sfje");
    addColumnValue("jxc_thsp", "th_dzl", kNumeric, 1);
    // C4
    addColumnValue("jxc_lsxsd", "ls_fpno", "varchar(32)", QString(""));
    addColumnValue("jxc_lsxsd", "ls_fpje", kNumeric, 0);
    addColumnValue("jxc_lsxsd", "ls_yf", kNumeric, 0);
    addColumnValue("jxc_lsxsd", "ls_bzf", kNumeric, 0);
    addColumnValue("jxc_xsthd", "th_fpno", "varchar(32)", QString(""));
    addColumnValue("jxc_xsthd", "th_fpje", kNumeric, 0);
    addColumnFrom("jxc_xsthd", "th_hkje", kNumeric, "th_sfje");
    addColumnFrom("jxc_xsthsp", "th_lsj", kNumeric, "th_dj");
    // C5
    ignoringErrors([] {
        addColumn("jxc_rkd", "ghs_sn", "varchar(8)");
        addColumn("jxc_ckd", "kh_sn", "varchar(8)");
    });
    // C6
    for (const char* c : {"hy_jrrq", "hy_dqrq", "hy_sr"})
        changeColumnType("jxc_hyxx", c, "varchar(16)");
    RunSql("update jxc_goods set g_sy=0");
    // C7: cost columns.
    addColumn("jxc_lsxssp", "ls_cbj", kNumeric);
    addColumn("jxc_lsxssp", "ls_zcb", kNumeric);
    addColumn("jxc_posxssp", "pos_cbj", kNumeric);
    addColumn("jxc_posxssp", "pos_zcb", kNumeric);
    addColumn("jxc_posxssp", "pos_lsj", kNumeric);
    addColumn("jxc_xsthsp", "th_cbj", kNumeric);
    addColumn("jxc_xsthsp", "th_zcb", kNumeric);
    addColumn("jxc_goodslist", "gl_cbj", kNumeric);
    addColumn("jxc_goodslist", "gl_zcb", kNumeric);
    addColumn("jxc_goodslist", "gl_djh2", "varchar(16)");
    // C8: line links.
    addColumn("jxc_jhsp", "id2", "int");
    addColumn("jxc_lsxssp", "id2", "int");
    addColumn("jxc_goodslist", "id2", "int");
    ignoringErrors([] { addColumn("jxc_kcpdsp", "id2", "int"); });
    for (const char* t : {"jxc_jhsp", "jxc_lsxssp", "jxc_kcpdsp"})
        RunSql(QStringLiteral("update %1 set id2=id").arg(t));
    // C9: costs from the goods' average cost.
    RunSql(QStringLiteral("update jxc_lsxssp set ls_cbj=g.g_pjjj, ls_zcb=%1 from jxc_goods g "
                          "where g.g_sn=jxc_lsxssp.g_sn")
               .arg(product("jxc_lsxssp.ls_sl", "g.g_pjjj")));
    RunSql(QStringLiteral("update jxc_xsthsp set th_cbj=g.g_pjjj, th_zcb=%1 from jxc_goods g "
                          "where g.g_sn=jxc_xsthsp.g_sn")
               .arg(product("jxc_xsthsp.th_sl", "g.g_pjjj")));
    RunSql(QStringLiteral("update jxc_goodslist set gl_cbj=g.g_pjjj, gl_zcb=%1 from jxc_goods g "
                          "where g.g_sn=jxc_goodslist.g_sn")
               .arg(product("jxc_goodslist.gl_sl", "g.g_pjjj")));
    // C10: ledger rows take the id2 of their line.
    RunSql("update jxc_goodslist set id2=s.id2 from jxc_jhsp s "
           "where s.j_sn=jxc_goodslist.gl_djh and s.g_sn=jxc_goodslist.g_sn");
    for (const char* t : {"jxc_lsxssp", "jxc_kcpdsp"})
        RunSql(QStringLiteral("update jxc_goodslist set id2=s.id2 from %1 s "
                              "where s.gl_djh=jxc_goodslist.gl_djh and s.g_sn=jxc_goodslist.g_sn")
                   .arg(t));
}

// "2014-01-04": warehousing and outbound headers take their party from the source document.
void partiesOfStockDocuments() {
    if (!GetSqlValue("select ghs_sn from jxc_rkd order by id limit 1").isEmpty()) return;
    for (const QStringList& r : selectRows("select distinct gl_djh, j_sn from jxc_rksp")) {
        const QString supplier = GetSqlValue("select ghs_sn from jxc_jhd where j_sn=?", {r[1]});
        RunSql("update jxc_rkd set ghs_sn=? where gl_djh=?", {supplier, r[0]});
    }
    for (const QStringList& r : selectRows("select distinct gl_djh, gl_djh2 from jxc_cksp")) {
        const QString customer = GetSqlValue("select kh_sn from jxc_lsxsd where gl_djh=?", {r[1]});
        RunSql("update jxc_ckd set kh_sn=? where gl_djh=?", {customer, r[0]});
    }
}

QList<UpgradeStep> buildSteps() {
    using S = UpgradeStep;
    const QString empty;
    return {
        S{"2013-10-14", "jxc_jhd", "j_checker", approvalStatesAndLedger, paymentSignsAndTransferPrices},
        S{"2013-11-03", "jxc_lsxssp", "t_zp",
          [] {
              CreateTable_jxc_import();
              RunSql("update jxc_goods set g_iszp=0");
              addColumnValue("jxc_lsxssp", "t_zp", "varchar(16)", QString(""));
              addColumn("jxc_tempspxf", "t_zp", "varchar(16)");
          },
          nullptr},
        S{"2013-11-05", "jxc_ckxx", "ck_aname",
          [] {
              const QString admin =
                  GetSqlValue("select a_name from jxc_admin where r_sn=? order by id limit 1",
                              {QStringLiteral("100001")});
              addColumn("jxc_ckxx", "ck_aname", "nvarchar(200)");
              addColumn("jxc_ckxx", "ck_asn", "varchar(200)");
              RunSql("update jxc_ckxx set ck_aname=?, ck_asn=?", {admin + ",", QStringLiteral("100001,")});
          },
          nullptr},
        S{"2013-12-08", "jxc_khxx", "kh_uname",
          [] {
              CreateTable_jxc_import();
              addColumnValue("jxc_skin", "a_name", "varchar(32)", QStringLiteral("admin"));
              RunSql("update jxc_user set u_name=?, u_jm=?, u_duty=?, u_tele=?, u_address=? "
                     "where u_sn=? and u_name is null",
                     {QStringLiteral("默认员工"), QStringLiteral("MRYG"), QString(""), QString(""),
                      QString(""), QStringLiteral("100001")});
              const QString employee = GetSqlValue("select u_name from jxc_user order by id limit 1");
              addColumn("jxc_khxx", "kh_uname", "nvarchar(200)");
              addColumn("jxc_khxx", "kh_usn", "varchar(200)");
              RunSql("update jxc_khxx set kh_uname=?, kh_usn=?", {employee + ",", QStringLiteral("100001,")});
              RunSql("update jxc_goodsclass set gc_sn=?, gc_jm=? where gc_sn is null",
                     {QString(""), QString("")});
              RunSql("update jxc_xtcs set cs_xsjgts=1, cs_activatets=0");
          },
          [] { ignoringErrors([] { addColumn("jxc_ckxx", "ck_fzr", "varchar(32)"); }); }},
        S{"2013-12-10", empty, empty, [] { CreateTable_jxc_import(); }, nullptr},
        S{"2013-12-11", "jxc_wxcs", "cs_name",
          [] {
              CreateTable_jxc_wxdj();
              CreateTable_jxc_wxdjlist();
              CreateTable_jxc_wxcs();
          },
          nullptr},
        S{"2013-12-13", "jxc_wxdjlist", "wx_tzrq",
          [] {
              CreateTable_jxc_wxdjlist();
              CreateTable_jxc_wxdj();
              CreateTable_jxc_wxsp();
          },
          nullptr},
        S{"2013-12-15", "jxc_goods", "g_sj1",
          [] {
              CreateTable_jxc_import();
              CreateTable_jxc_khtype();
              addColumn("jxc_khxx", "kt_sn", "varchar(8)");
              RunSql("update jxc_khxx set kt_sn=?, kt_name=?",
                     {QStringLiteral("1000"), QStringLiteral("零售客户")});
              for (const char* c : {"g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5"})
                  addColumnFrom("jxc_goods", c, kNumeric, "g_sj");
          },
          nullptr},
        S{"2013-12-18", empty, empty,
          [] {
              // The discount of approved documents settled in full was left out of the amount due.
              RunSql(
                  "update jxc_jhd set j_yfje=j_yfje+j_yhje where j_status=1 and j_yfje=j_sfje and j_yhje<>0");
              RunSql("update jxc_lsxsd set ls_yfje=ls_yfje+ls_yhje "
                     "where ls_status=1 and ls_yfje=ls_sfje and ls_yhje<>0");
          },
          nullptr},
        S{"2014-01-01", "jxc_kcsp", "kc_zsl", receivablesTaxesAndStock, freightExpenseTypes},
        S{"2014-01-02", "jxc_jhd", "j_fpno", invoicesCostsAndLinks, nullptr},
        S{"2014-01-04", empty, empty, partiesOfStockDocuments, nullptr},
        S{"2014-02-08", "jxc_backup", "back_days",
          [] { addColumnValue("jxc_backup", "back_days", "int", 0); }, nullptr},
        S{"2014-02-09", "jxc_poscs", "pos_kxjk", [] { addColumnValue("jxc_poscs", "pos_kxjk", "int", 0); },
          nullptr},
        S{"2014-02-12", "jxc_yyfy", "fy_flag",
          [] {
              addColumn("jxc_yyfy", "gl_djh", "varchar(16)");
              addColumn("jxc_yyfy", "fy_flag", "varchar(1)");
          },
          nullptr},
        S{"2014-02-13", "jxc_lsxsd", "ls_yffs",
          [] {
              addColumnValue("jxc_lsxsd", "ls_yffs", "varchar(16)", QString(""));
              addColumnValue("jxc_jhd", "j_yf", kNumeric, 0);
              addColumnValue("jxc_jhd", "j_bzf", kNumeric, 0);
              addColumnValue("jxc_jhd", "j_yffs", "varchar(16)", QString(""));
          },
          nullptr},
        S{"2014-02-14", "jxc_xjyh", "xj_ljje",
          [] {
              CreateTable_jxc_dept();
              addColumnFrom("jxc_xjyh", "xj_ljje", kNumeric, "xj_je");
              addColumnValue("jxc_xjyh", "xj_chk", "varchar(1)", QStringLiteral("1"));
              addColumnValue("jxc_yyfy", "de_sn", "varchar(8)", QStringLiteral("100001"));
              addColumnValue("jxc_yyfy", "fy_kmmc", "varchar(64)", QStringLiteral("现金"));
              addColumnValue("jxc_yyfy", "fy_chk", "varchar(1)", QStringLiteral("1"));
          },
          nullptr},
        S{"2014-02-15", empty, empty, [] { CreateTable_jxc_kdgs(); }, nullptr},
        S{"2014-02-16", "jxc_wxdjlist", "wx_sn",
          [] {
              const QString t = QStringLiteral("jxc_wxdjlist");
              addColumnValue(t, "wx_sn", "varchar(32)", QString(""));
              addColumnValue(t, "wx_sn2", "varchar(32)", QString(""));
              addColumnValue(t, "wx_xlh", "varchar(64)", QString(""));
              // The warranty flag becomes text.
              changeColumnType(t, "wx_isbx", "varchar(16)");
              RunSql("update jxc_wxdjlist set wx_isbx=? where wx_isbx=?", {QStringLiteral("保修"), "0"});
              RunSql("update jxc_wxdjlist set wx_isbx=? where wx_isbx=?", {QStringLiteral("非保修"), "1"});
              addColumnFrom(t, "wx_rq2", "varchar(16)", "wx_rq");
          },
          nullptr},
        S{"2014-02-18", empty, empty,
          [] {
              CreateTable_jxc_htgl();
              CreateTable_jxc_ftpcs();
              RunSql("update jxc_yyfy set fy_flag=? where fy_sc=?", {"1", QStringLiteral("费用")});
              RunSql("update jxc_yyfy set fy_flag=? where fy_sc=?", {"2", QStringLiteral("收入")});
          },
          nullptr},
        S{"2014-02-19", empty, empty,
          [] {
              ifMissing("jxc_jhd", "ht_sn", [] {
                  CreateTable_jxc_sms();
                  CreateTable_jxc_smshy();
                  CreateTable_jxc_smscs();
                  addColumnValue("jxc_jhd", "ht_sn", "varchar(8)", QString(""));
                  addColumnValue("jxc_lsxsd", "ht_sn", "varchar(8)", QString(""));
              });
              ifMissing("jxc_xtcs", "cs_ht", [] { addColumnValue("jxc_xtcs", "cs_ht", "bit", 0); });
              ifMissing("jxc_htgl", "gl_djh",
                        [] { addColumnValue("jxc_htgl", "gl_djh", "varchar(16)", QString("")); });
          },
          nullptr},
        S{"2014-02-20", "jxc_wxdj", "wx_xsrq",
          [] {
              CreateTable_jxc_bqjl();
              CreateTable_jxc_import();
              addColumnValue("jxc_wxdj", "wx_xsrq", "varchar(16)", QString(""));
          },
          nullptr},
        S{"2015-02-19", "jxc_lsxssp", "ls_qxsl",
          [] {
              CreateTable_jxc_khjh();
              CreateTable_jxc_khjhsp();
              ignoringErrors([] {
                  addColumnValue("jxc_xtcs", "cs_sms", "bit", 0);
                  addColumnValue("jxc_xtcs", "cs_tax", kNumeric, 0);
              });
              ignoringErrors([] {
                  addColumn("jxc_smscs", "sms_cznote", "nvarchar(250)");
                  addColumn("jxc_smscs", "sms_xfnote", "nvarchar(250)");
                  addColumn("jxc_smshy", "sms_rq", "varchar(32)");
                  addColumn("jxc_smshy", "sms_note", "nvarchar(250)");
              });
              addColumn("jxc_wxdjlist", "wx_bcxx", "nvarchar(32)");
              addColumnValue("jxc_lsxssp", "ls_qxsl", kNumeric, 0);
              addColumnValue("jxc_jhsp", "jh_qxsl", kNumeric, 0);
              addColumnValue("jxc_goodslist", "gl_qxsl", kNumeric, 0);
          },
          nullptr},
        S{"2015-02-20", "jxc_xtcs", "cs_zdzk", [] { addColumnValue("jxc_xtcs", "cs_zdzk", kNumeric, 0); },
          nullptr},
        S{"2015-02-21", "jxc_xtcs", "cs_djrq",
          [] {
              CreateTable_jxc_poshb();
              addColumnValue("jxc_xtcs", "cs_djrq", "int", 0);
          },
          nullptr},
        S{"2015-02-24", empty, empty,
          [] {
              // Two rights were added at the end of the purchase and the sales strings.
              RunSql(
                  "update jxc_role set cggl=coalesce(cggl, '')||?, xsgl=coalesce(xsgl, '')||? where r_sn<>?",
                  {"1", "1", QStringLiteral("100001")});
          },
          nullptr},
        S{"2015-02-25", "jxc_posprint", "pp_kd", [] { addColumnValue("jxc_posprint", "pp_kd", "int", 1); },
          nullptr},
        S{"2015-02-26", empty, empty, [] { CreateTable_jxc_kdgs(); }, nullptr},
        S{"2015-02-27", "jxc_xtcs", "cs_hcj", [] { addColumnValue("jxc_xtcs", "cs_hcj", "bit", 0); },
          nullptr},
        S{"2015-02-28", "jxc_thsp", "id2",
          [] {
              addColumn("jxc_thsp", "id2", "int");
              addColumn("jxc_xsthsp", "id2", "int");
          },
          nullptr},
        S{"2015-02-29", "jxc_jhsp", "color_name",
          [] {
              CreateTable_jxc_tempspxf();
              for (const char* t : {"jxc_jhsp", "jxc_thsp", "jxc_lsxssp", "jxc_xsthsp", "jxc_cksp",
                                    "jxc_rksp", "jxc_dbsp", "jxc_bssp", "jxc_bysp"})
                  addColumn(t, "color_name", "nvarchar(32)");
              ignoringErrors([] { addColumn("jxc_khjhsp", "color_name", "nvarchar(32)"); });
              addColumn("jxc_posxssp", "color_name", "nvarchar(32)");
              for (const char* t : {"jxc_ghsjbsp", "jxc_ghsflsp", "jxc_khjbsp", "jxc_khflsp"})
                  addColumn(t, "g_xlh", "text");
              for (const char* t :
                   {"jxc_jhsp", "jxc_thsp", "jxc_lsxssp", "jxc_xsthsp", "jxc_cksp", "jxc_rksp", "jxc_dbsp",
                    "jxc_bssp", "jxc_bysp", "jxc_khjhsp", "jxc_posxssp"})
                  CopyGoodsColourName(t);
          },
          nullptr},
        S{"2015-03-05", "jxc_ghsxx", "ck_sn",
          [] {
              for (const char* t : {"jxc_ghsxx", "jxc_khxx"}) {
                  // Parties are bound to all warehouses.
                  addColumnValue(t, "ck_sn", "varchar(8)", QStringLiteral("-1"));
                  addColumnValue(t, "ck_name", "nvarchar(64)", QStringLiteral("所有仓库"));
              }
          },
          nullptr},
        S{"2015-03-07", "jxc_cksp", "t_jhrq",
          [] {
              CreateTable_jxc_tempspxf();
              addColumn("jxc_rksp", "t_jhrq", "varchar(16)");
              addColumn("jxc_cksp", "t_jhrq", "varchar(16)");
              RunSql("update jxc_rksp set t_jhrq=h.rk_rq from jxc_rkd h where h.gl_djh=jxc_rksp.gl_djh");
              RunSql("update jxc_cksp set t_jhrq=h.ck_rq from jxc_ckd h where h.gl_djh=jxc_cksp.gl_djh");
          },
          nullptr},
        S{"2015-03-10", "jxc_xtcs", "cs_zjews", [] { addColumnValue("jxc_xtcs", "cs_zjews", "bit", 0); },
          nullptr},
        S{"2015-03-11", empty, empty,
          [] {
              if (GetSqlValue("select count(*) from jxc_kdgs where kg_sn=?", {QStringLiteral("1018")}) == "0")
                  CreateTable_jxc_kdgs();
          },
          nullptr},
        S{"2015-03-16", "jxc_xtcs", "cs_wxzf",
          [] {
              CreateTable_jxc_wxfk();
              addColumnValue("jxc_xtcs", "cs_wxzf", "bit", 0);
              addColumnValue("jxc_xtcs", "cs_mchid", "varchar(64)", QString(""));
              addColumnValue("jxc_xtcs", "cs_key", "varchar(64)", QString(""));
              addColumn("jxc_lsxsd", "ls_zftype", "varchar(32)");
              addColumn("jxc_lsxsd", "ls_transactionid", "varchar(64)");
              ifMissing("jxc_posxsd", "pos_wxje", [] {
                  addColumnValue("jxc_posxsd", "pos_wxje", kNumeric, 0);
                  addColumn("jxc_posxsd", "pos_zftype", "varchar(32)");
                  addColumn("jxc_posxsd", "pos_transactionid", "varchar(64)");
              });
          },
          nullptr},
        // What a posted ledger row needs to be taken back exactly.
        S{"2015-03-20", "jxc_goodslist", "gl_xjkc",
          [] {
              addColumn("jxc_goodslist", "gl_qpjj", kNumeric);
              addColumn("jxc_goodslist", "gl_qcbj", kNumeric);
              addColumn("jxc_goodslist", "gl_xjkc", "int");
              addColumn("jxc_goodslist", "gl_xlhrq", "text");
          },
          nullptr},
        // The merchant key is kept in its protected form, longer than the key itself.
        S{"2015-03-23", empty, empty, [] { changeColumnType("jxc_xtcs", "cs_key", "varchar(128)"); }, nullptr},
        // The wrong passwords of each operator, kept for every program and PC.
        S{"2015-03-24", "jxc_admin", "a_pwdfail",
          [] {
              addColumnValue("jxc_admin", "a_pwdfail", "int", 0);
              addColumn("jxc_admin", "a_pwdnext", "varchar(32)");
          },
          nullptr},
        // The contract server may be reached over explicit TLS.
        S{"2015-03-26", "jxc_ftpcs", "ftp_tls", [] { addColumnValue("jxc_ftpcs", "ftp_tls", "int", 0); }, nullptr},
        // One stock row per goods and warehouse, held by a unique index so that no posting can make a
        // second. The rows an older release doubled are merged into the first first: quantities summed,
        // the cost weighted by the shelf quantities (the first row's own cost when the summed shelf
        // stock is not positive), as the stock recalculation merges them.
        S{"2015-03-27", empty, empty, [] { mergeStockRowsUnique(); }, nullptr},
        // Each message's outcome at the gateway, so that a rejected one is never taken for sent.
        S{"2015-03-31", "jxc_smshy", "sms_zt", [] { addColumn("jxc_smshy", "sms_zt", "nvarchar(200)"); }, nullptr},
        // The mark each restore renews, so that a counter finds its database restored under it.
        S{"2015-04-03", "jxc_dbmark", "dm_mark", [] { CreateTable(QStringLiteral("jxc_dbmark")); }, nullptr},
        // A settlement keeps what its receipts took in beside their goods value; receipts are read by
        // time and by settlement.
        S{"2015-04-10", "jxc_rjd", "rj_ssje",
          [] {
              addColumn("jxc_rjd", "rj_ssje", kNumeric);
              RunSql("create index if not exists ix_jxc_posxsd_2 on jxc_posxsd (pos_xsrq)");
              RunSql("create index if not exists ix_jxc_posxsd_3 on jxc_posxsd (pos_rjid)");
          },
          nullptr},
        // Each goods row keeps the key its searches look in, so the goods list reads it with the rows;
        // the rows already there get theirs from their own texts.
        S{"2015-04-11", "jxc_goods", "g_search",
          [] {
              addColumn("jxc_goods", "g_search", "text");
              RefreshGoodsSearchKeys();
          },
          nullptr},
        // A document's ledger rows are found by its number and kind together: with the number alone
        // indexed, a lookup that also named the kind could be served by the kind's index instead and
        // walk every ledger row of the kind.
        S{"2015-04-12", empty, empty,
          [] {
              RunSql("drop index if exists ix_jxc_goodslist_2");
              RunSql("create index ix_jxc_goodslist_2 on jxc_goodslist (gl_djh, gl_flag)");
          },
          nullptr},
    };
}
} // namespace

const QList<UpgradeStep>& UpgradeSteps() {
    static const QList<UpgradeStep> steps = buildSteps();
    return steps;
}

void CopyGoodsColourName(const QString& table) {
    RunSql(QStringLiteral("update %1 set color_name=g.color_name from jxc_goods g where g.g_sn=%1.g_sn")
               .arg(table));
}

void UpgradeSchema() {
    // Read once: every step compares this version, none re-reads it.
    const QString version = GetSqlValue("select cs_employdate from jxc_xtcs");
    for (const UpgradeStep& step : UpgradeSteps()) {
        if (step.key <= version) continue; // keys compare as text, character by character
        Transaction tx;
        if (step.probeTable.isEmpty() || columnMissing(step.probeTable, step.probeColumn)) step.block();
        if (step.always) step.always();
        // Written last, inside the step's transaction: a step that fails leaves the version where it
        // was, so the next run tries the whole step again.
        RunSql("update jxc_xtcs set cs_employdate=?", {step.key});
        tx.commit();
    }
}

bool UpgradePending() {
    const QString version = GetSqlValue("select cs_employdate from jxc_xtcs");
    for (const UpgradeStep& step : UpgradeSteps())
        if (step.key > version) return true;
    return false;
}
