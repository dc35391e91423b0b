#include "createroutines.h"
#include "createtable.h"
#include "dataaccess.h"
#include "dberror.h"
#include "recreate.h"
#include "schemaversion.h"
#include "secrets.h"
#include "session.h"
#include "tabledef.h"
#include "testkit.h"
#include "transaction.h"
#include "upgrade.h"
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {
QStringList shopTableNames() {
    QStringList names;
    for (const TableDef& t : AllTableDefs())
        if (!t.catalog) names << t.name;
    return names;
}

QSet<QString> existingTables() {
    QSet<QString> out;
    QSqlQuery q =
        SelectSql("select name from sqlite_master where type='table' and name like 'jxc\\_%' escape '\\'");
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QSet<QString> columnsOf(const QString& table) {
    QSet<QString> out;
    QSqlQuery q = SelectSql(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next())
        out << q.value(1).toString();
    return out;
}

// Every difference between the tables of the database and the declared layout (columns compared as
// sets: columns an upgrade adds come last).
QStringList layoutDifferences() {
    QStringList diffs;
    const QSet<QString> present = existingTables();
    for (const TableDef& t : AllTableDefs()) {
        if (t.catalog) continue;
        if (!present.contains(t.name)) {
            diffs << t.name + " missing";
            continue;
        }
        QSet<QString> declared{QStringLiteral("id")};
        for (const ColumnDef& c : t.columns)
            declared << c.name;
        const QSet<QString> actual = columnsOf(t.name);
        for (const QString& c : declared - actual)
            diffs << t.name + "." + c + " missing";
        for (const QString& c : actual - declared)
            diffs << t.name + "." + c + " extra";
    }
    return diffs;
}

// Removes a column the way an older release lacked it; indexes that use it go first.
void dropColumn(const QString& table, const QString& column) {
    QStringList indexes;
    QSqlQuery q = SelectSql(
        "select name from sqlite_master where type='index' and tbl_name=? and sql is not null", {table});
    while (q.next())
        indexes << q.value(0).toString();
    q.finish();
    for (const QString& ix : indexes) {
        QSqlQuery cols = SelectSql(QStringLiteral("PRAGMA index_info(\"%1\")").arg(ix));
        bool uses = false;
        while (cols.next())
            uses |= cols.value(2).toString() == column;
        cols.finish();
        if (uses) RunSql(QStringLiteral("drop index \"%1\"").arg(ix));
    }
    RunSql(QStringLiteral("alter table %1 drop column %2").arg(table, column));
}

void dropColumns(const QString& table, const QStringList& columns) {
    for (const QString& c : columns)
        dropColumn(table, c);
}

int changesSoFar() {
    return GetSqlValue("select total_changes()").toInt();
}

QString version() {
    return GetSqlValue("select cs_employdate from jxc_xtcs");
}
void setVersion(const QVariant& v) {
    RunSql("update jxc_xtcs set cs_employdate=?", {v});
}
} // namespace

// ---- table recreation ----

TEST(CreateAllTablesOrder, HoldsEveryDeclaredShopTableOnce) {
    const QStringList order = AllTablesOrder();
    EXPECT_EQ(order.size(), 161);
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), 161);
    const QStringList declared = shopTableNames();
    const QSet<QString> declaredSet(declared.begin(), declared.end());
    for (const QString& t : order)
        EXPECT_TRUE(declaredSet.contains(t)) << t.toStdString() << " not declared";
    for (const QString& t : declared)
        EXPECT_TRUE(order.contains(t)) << t.toStdString() << " not created";

    // The document tables are the full list less the 25 kept ones, in the same order; the business
    // tables are among the kept ones.
    const QStringList documents = DocumentTablesOrder();
    EXPECT_EQ(documents.size(), 135);
    QStringList rest;
    for (const QString& t : order)
        if (documents.contains(t)) rest << t;
    EXPECT_EQ(rest, documents);
    for (const QString& t : BusinessTablesOrder())
        EXPECT_FALSE(documents.contains(t)) << t.toStdString();
}

class Recreation : public DbTest {};

TEST_F(Recreation, CreateAllTablesLeavesOnlyDefaultRowsAndTheCurrentVersion) {
    SQLITE_ONLY(); // reads the embedded engine's own catalogue or syntax
    RunSql("insert into jxc_goods (g_sn, g_name) values ('G1', 'x')");
    RunSql("insert into jxc_log (log_time, a_name, log_note) values ('2026-01-01', 'admin', 'x')");
    RunSql("update jxc_xtcs set cs_employdate='2014-01-01', cs_kc=0");
    CreateAllTables();
    EXPECT_EQ(Transaction::depth(), 0);
    const QStringList order = AllTablesOrder();
    EXPECT_EQ(existingTables(), QSet<QString>(order.begin(), order.end()));
    for (const TableDef& t : AllTableDefs()) {
        if (t.catalog) continue;
        const int expected = t.defaultRows ? int(t.defaultRows().size()) : 0;
        EXPECT_EQ(value("select count(*) from " + t.name).toInt(), expected) << t.name.toStdString();
    }
    EXPECT_TRUE(layoutDifferences().isEmpty()) << layoutDifferences().join(", ").toStdString();
    EXPECT_EQ(rows("select cs_employdate, cs_kc from jxc_xtcs"),
              (QList<QStringList>{{kCurrentSchemaVersion, "1"}}));
    // The built-in records the rest of the system relies on.
    const std::pair<const char*, const char*> builtIn[] = {
        {"select count(*) from jxc_admin where a_name='admin' and a_pwd='' and r_sn='100001'", "1"},
        {"select count(*) from jxc_role where r_sn='100001'", "1"},
        {"select count(*) from jxc_ckxx where ck_sn in ('100001', '100002')", "2"},
        {"select count(*) from jxc_goods where g_sn='00000000'", "1"},
        {"select count(*) from jxc_yhzh where yh_name='现金'", "1"},
        {"select count(*) from jxc_hyxx where hy_sn='100001'", "1"},
    };
    for (const auto& [sql, expected] : builtIn)
        EXPECT_EQ(value(QString::fromUtf8(sql)), expected) << sql;
}

TEST_F(Recreation, ParametersRoutineAloneStampsTheCurrentVersion) {
    // The default button of the parameters window recreates the row on its own.
    RunSql("update jxc_xtcs set cs_employdate=''");
    CreateTable_jxc_xtcs();
    EXPECT_EQ(version(), kCurrentSchemaVersion);
}

TEST_F(Recreation, FailureLeavesThePreviousDatabaseUntouched) {
    RunSql("insert into jxc_goods (g_sn, g_name) values ('G1', 'x')");
    RunSql("insert into jxc_khjh (gl_djh) values ('JH1')");
    // The last table cannot be created: a view of its name is in the way and cannot be dropped as a table.
    RunSql("drop table jxc_khjhsp");
    RunSql("create view jxc_khjhsp as select 1 as x");
    EXPECT_THROW(CreateAllTables(), DbError);
    EXPECT_EQ(Transaction::depth(), 0);
    EXPECT_EQ(value("select count(*) from jxc_goods where g_sn='G1'"), "1");
    EXPECT_EQ(value("select count(*) from jxc_khjh"), "1");
    EXPECT_EQ(value(OnServer()
                        ? "select case when table_type='VIEW' then 'view' end from information_schema.tables "
                          "where table_name='jxc_khjhsp'"
                        : "select type from sqlite_master where name='jxc_khjhsp'"),
              "view");

    RunSql("drop view jxc_khjhsp");
    RunSql("create view jxc_khjhsp as select 1 as x");
    EXPECT_THROW(RecreateBusinessTables(), DbError);
    EXPECT_EQ(value("select count(*) from jxc_khjh"), "1");
}

TEST_F(Recreation, DocumentTablesGoMasterRecordsStay) {
    RunSql("insert into jxc_goods (g_sn, g_name, g_kc) values ('G1', 'x', 5)");
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl) values ('G1', '100001', 5, 5)");
    RunSql("insert into jxc_khxx (kh_sn, kh_name) values ('K9', 'c')");
    RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name) values ('S9', 's')");
    RunSql("insert into jxc_jhd (j_sn) values ('CJ1')");
    RunSql("insert into jxc_log (log_time, a_name, log_note) values ('2026-01-01', 'admin', 'x')");
    RunSql("delete from jxc_kdgs");
    RunSql("update jxc_xtcs set cs_kc=0");
    const QString goodsBefore = value("select count(*) from jxc_goods");

    RecreateDocumentTables();
    EXPECT_EQ(value("select count(*) from jxc_goods"), goodsBefore);
    EXPECT_EQ(value("select g_kc from jxc_goods where g_sn='G1'"), "0");
    EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='G1'"), "5");
    EXPECT_EQ(value("select count(*) from jxc_khxx where kh_sn='K9'"), "1");
    EXPECT_EQ(value("select count(*) from jxc_ghsxx where ghs_sn='S9'"), "1");
    EXPECT_EQ(value("select cs_kc from jxc_xtcs"), "0");
    EXPECT_EQ(value("select count(*) from jxc_jhd"), "0");
    EXPECT_EQ(value("select count(*) from jxc_log"), "0");
    // Settings tables among them return to their default rows.
    EXPECT_NE(value("select count(*) from jxc_kdgs"), "0");

    RecreateBusinessTables();
    EXPECT_EQ(value("select count(*) from jxc_goods"), goodsBefore);
    EXPECT_EQ(value("select count(*) from jxc_kcsp"), "0");
    EXPECT_EQ(value("select count(*) from jxc_khxx where kh_sn='K9'"), "0");
    EXPECT_EQ(value("select count(*) from jxc_ghsxx where ghs_sn='S9'"), "0");
    EXPECT_EQ(value("select cs_kc from jxc_xtcs"), "0");
}

TEST_F(Recreation, ClearTempLinesTakesOnlyTheOperatorsOwnLines) {
    RunSql(
        "insert into jxc_tempspxf (a_name, g_sn) values ('admin', 'G1'), ('admin', 'G2'), ('other', 'G3')");
    session().CurOperName = "admin";
    ClearTempLines();
    EXPECT_EQ(rows("select a_name, g_sn from jxc_tempspxf"), (QList<QStringList>{{"other", "G3"}}));
}

// ---- schema upgrade ----

TEST(UpgradeSteps, FortySixTextKeysInRisingOrder) {
    const QList<UpgradeStep>& steps = UpgradeSteps();
    ASSERT_EQ(steps.size(), 46);
    EXPECT_EQ(steps.first().key, "2013-10-14");
    EXPECT_EQ(steps.last().key, kCurrentSchemaVersion);
    for (int i = 1; i < steps.size(); ++i)
        EXPECT_LT(steps[i - 1].key, steps[i].key) << i;
    int leap = 0;
    for (const UpgradeStep& s : steps) {
        leap += s.key == "2015-02-29";
        EXPECT_TRUE(bool(s.block)) << s.key.toStdString();
    }
    EXPECT_EQ(leap, 1);
}

class Upgrade : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        session().CurOperName = "admin";
    }
};

TEST_F(Upgrade, CurrentDatabaseIsOnlyRead) {
    SQLITE_ONLY(); // reads the embedded engine's own catalogue or syntax
    RunSql("insert into jxc_htgl (gl_djh) values ('HT1')");
    RunSql("update jxc_ftpcs set ftp_ip='10.0.0.1'");
    RunSql("insert into jxc_ftpcs (ftp_ip) select '10.0.0.2' where not exists (select 1 from jxc_ftpcs)");
    RunSql("insert into jxc_kdgs (kg_sn, kg_name) values ('2001', 'own')");
    RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl) values ('100002', 'r', '10', '01')");
    for (const QString& v : {kCurrentSchemaVersion, QStringLiteral("2099-01-01")}) {
        setVersion(v);
        const int before = changesSoFar();
        UpgradeSchema();
        EXPECT_EQ(changesSoFar(), before) << v.toStdString();
        EXPECT_EQ(version(), v);
    }
    EXPECT_EQ(value("select count(*) from jxc_htgl"), "1");
    EXPECT_EQ(value("select count(*) from jxc_ftpcs where ftp_ip like '10.0.0.%'"), "1");
    EXPECT_EQ(value("select count(*) from jxc_kdgs where kg_sn='2001'"), "1");
    EXPECT_EQ(rows("select cggl, xsgl from jxc_role where r_sn='100002'"),
              (QList<QStringList>{{"10", "01"}}));
}

TEST_F(Upgrade, LateStepsBringTheirColumnsAndTables) {
    SQLITE_ONLY(); // reads the embedded engine's own catalogue or syntax
    // A database at "2015-02-26" lacks what the steps after it add.
    dropColumns("jxc_xtcs", {"cs_hcj", "cs_zjews", "cs_wxzf", "cs_mchid", "cs_key"});
    dropColumn("jxc_thsp", "id2");
    dropColumn("jxc_xsthsp", "id2");
    dropColumns("jxc_ghsxx", {"ck_sn", "ck_name"});
    dropColumns("jxc_khxx", {"ck_sn", "ck_name"});
    dropColumn("jxc_rksp", "t_jhrq");
    dropColumn("jxc_cksp", "t_jhrq");
    dropColumns("jxc_lsxsd", {"ls_zftype", "ls_transactionid"});
    dropColumns("jxc_posxsd", {"pos_wxje", "pos_zftype", "pos_transactionid"});
    RunSql("drop table jxc_wxfk");
    dropColumns("jxc_goodslist", {"gl_qpjj", "gl_qcbj", "gl_xjkc", "gl_xlhrq"});
    RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name) values ('S9', 's')");
    RunSql("insert into jxc_rkd (gl_djh, rk_rq) values ('RK1', '2015-01-05')");
    RunSql("insert into jxc_rksp (gl_djh, g_sn) values ('RK1', 'G1'), ('RK1', 'G2'), ('RK2', 'G3')");
    RunSql("insert into jxc_ckd (gl_djh, ck_rq) values ('CK1', '2015-01-06')");
    RunSql("insert into jxc_cksp (gl_djh, g_sn) values ('CK1', 'G1')");
    RunSql("insert into jxc_kdgs (kg_sn, kg_name) values ('2001', 'own')");
    setVersion("2015-02-26");

    UpgradeSchema();
    EXPECT_EQ(version(), kCurrentSchemaVersion);
    EXPECT_TRUE(layoutDifferences().isEmpty()) << layoutDifferences().join(", ").toStdString();
    EXPECT_EQ(rows("select cs_hcj, cs_zjews, cs_wxzf, cs_mchid, cs_key from jxc_xtcs"),
              (QList<QStringList>{{"0", "0", "0", "", ""}}));
    EXPECT_EQ(value("select count(*) from jxc_ghsxx where ck_sn='-1' and ck_name='所有仓库'"),
              value("select count(*) from jxc_ghsxx"));
    EXPECT_EQ(value("select count(*) from jxc_khxx where ck_sn='-1' and ck_name='所有仓库'"),
              value("select count(*) from jxc_khxx"));
    EXPECT_EQ(rows("select gl_djh, g_sn, coalesce(t_jhrq, 'NULL') from jxc_rksp order by id"),
              (QList<QStringList>{
                  {"RK1", "G1", "2015-01-05"}, {"RK1", "G2", "2015-01-05"}, {"RK2", "G3", "NULL"}}));
    EXPECT_EQ(value("select t_jhrq from jxc_cksp"), "2015-01-06");
    EXPECT_EQ(value("select count(*) from jxc_posxsd where pos_wxje<>0"), "0");
    // Express company 1018 is there, so the own company survives "2015-03-11".
    EXPECT_EQ(value("select count(*) from jxc_kdgs where kg_sn='2001'"), "1");
}

// A server database upgraded through "2015-03-16" got the merchant key as varchar(64), too narrow for
// the protected form of a 32-character key; the next step widens it and the key is kept.
TEST_F(Upgrade, MerchantKeyColumnTakesTheProtectedFormOfALongKey) {
    if (OnServer()) RunSql("alter table jxc_xtcs alter column cs_key type varchar(64)");
    setVersion("2015-03-16");
    UpgradeSchema();
    EXPECT_EQ(version(), kCurrentSchemaVersion);
    const QString stored = ProtectSecret(QStringLiteral("0123456789abcdef0123456789ABCDEF"));
    ASSERT_GT(stored.size(), 64);
    RunSql("update jxc_xtcs set cs_key=?", {stored});
    EXPECT_EQ(UnprotectSecret(value("select cs_key from jxc_xtcs")),
              QStringLiteral("0123456789abcdef0123456789ABCDEF"));
}

// Stock rows an older release doubled are merged into the first by the upgrade (quantities summed,
// the cost weighted by the shelf quantities, the first row's own where the shelf sum is not positive),
// and from then on a second row of a goods and warehouse is refused by the database itself.
TEST_F(Upgrade, DoubledStockRowsAreMergedAndKeptSingle) {
    RunSql("drop index ix_jxc_kcsp_1");
    RunSql("create index ix_jxc_kcsp_1 on jxc_kcsp (g_sn, ck_sn)");
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj) values "
           "('G1', '100001', 1, 1, 0, 400), ('G1', '100002', 5, 5, 0, 9), ('G1', '100001', 2, 3, 1, 700), "
           "('G2', '100001', -2, 0, 1, 9), ('G2', '100001', 1, 1, 0, 5), ('G3', '100001', 1, 1, 0, 3)");
    setVersion("2015-03-24");
    UpgradeSchema();
    EXPECT_EQ(version(), kCurrentSchemaVersion);
    EXPECT_EQ(rows("select g_sn, ck_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj from jxc_kcsp where g_sn like 'G%' "
                   "order by g_sn, ck_sn"),
              (QList<QStringList>{{"G1", "100001", "3", "4", "1", "600"},
                                  {"G1", "100002", "5", "5", "0", "9"},
                                  {"G2", "100001", "-1", "1", "1", "9"},
                                  {"G3", "100001", "1", "1", "0", "3"}}));
    EXPECT_THROW(RunSql("insert into jxc_kcsp (g_sn, ck_sn) values ('G1', '100001')"), DbError);
    EXPECT_EQ(value("select count(*) from jxc_kcsp where g_sn='G1'"), "2");
}

TEST_F(Upgrade, ExpressCompaniesAreRecreatedOnlyWithoutCode1018) {
    const QString defaults = value("select count(*) from jxc_kdgs");
    RunSql("insert into jxc_kdgs (kg_sn, kg_name) values ('2001', 'own')");
    RunSql("delete from jxc_kdgs where kg_sn='1018'");
    setVersion("2015-03-10");
    UpgradeSchema();
    EXPECT_EQ(value("select count(*) from jxc_kdgs where kg_sn='2001'"), "0");
    EXPECT_EQ(value("select count(*) from jxc_kdgs"), defaults);
    EXPECT_EQ(value("select count(*) from jxc_kdgs where kg_sn='1018'"), "1");
}

TEST_F(Upgrade, FailedStepIsUndoneAndRetriedNextTime) {
    SQLITE_ONLY(); // reads the embedded engine's own catalogue or syntax
    dropColumn("jxc_xtcs", "cs_wxzf");
    RunSql("insert into jxc_wxfk (gl_djh) values ('WX1')");
    // Step "2015-03-16" cannot finish: the point-of-sale headers it extends are missing.
    RunSql("drop table jxc_posxsd");
    setVersion("2015-03-07");

    EXPECT_THROW(UpgradeSchema(), DbError);
    EXPECT_EQ(Transaction::depth(), 0);
    // The steps before it stay done; nothing of the failed step remains.
    EXPECT_EQ(version(), "2015-03-11");
    EXPECT_EQ(value("select count(*) from jxc_wxfk"), "1");
    EXPECT_FALSE(columnsOf("jxc_xtcs").contains("cs_wxzf"));

    CreateTable_jxc_posxsd();
    UpgradeSchema();
    EXPECT_EQ(version(), kCurrentSchemaVersion);
    EXPECT_TRUE(columnsOf("jxc_xtcs").contains("cs_wxzf"));
    EXPECT_EQ(value("select count(*) from jxc_wxfk"), "0");
}

// A file from before the first dated step: every step runs in one pass and the file ends with the
// current layout. The tables and columns the steps add are taken away from a fresh database; tables a
// step recreates before a later step probes them keep what that later step would add (the recreation
// brings the current layout).
TEST_F(Upgrade, OldestDatabaseRunsEveryStepInOnePass) {
    SQLITE_ONLY(); // reads the embedded engine's own catalogue or syntax
    const std::pair<const char*, QStringList> dropped[] = {
        {"jxc_jhd",
         {"j_status", "j_checker", "j_chkrq", "j_jsfs", "j_kmmc", "j_hkje", "j_fpno", "j_fpje", "j_yf",
          "j_bzf", "j_yffs", "ht_sn"}},
        {"jxc_thd",
         {"th_status", "th_checker", "th_chkrq", "th_jsfs", "th_kmmc", "th_fpno", "th_fpje", "th_hkje"}},
        {"jxc_lsxsd",
         {"ls_status", "ls_checker", "ls_chkrq", "ls_jsfs", "ls_kmmc", "ls_hkje", "ls_fpno", "ls_fpje",
          "ls_yf", "ls_bzf", "ls_yffs", "ht_sn"}},
        {"jxc_xsthd",
         {"th_status", "th_checker", "th_chkrq", "th_jsfs", "th_kmmc", "th_fpno", "th_fpje", "th_hkje"}},
        {"jxc_kcdbd", {"db_status", "db_checker", "db_chkrq"}},
        {"jxc_bsd", {"bs_status", "bs_checker", "bs_chkrq"}},
        {"jxc_byd", {"by_status", "by_checker", "by_chkrq"}},
        {"jxc_cfd", {"cf_status", "cf_checker", "cf_chkrq"}},
        {"jxc_kbd", {"kb_status", "kb_checker", "kb_chkrq"}},
        {"jxc_goodslist",
         {"gl_sqsl", "gl_sqje", "gl_pjjj", "gl_kc", "gl_kczje", "gl_checker", "gl_chkrq", "gl_note", "gl_je",
          "gl_tax", "gl_taxdj", "gl_taxje", "gl_lsj", "gl_cbj", "gl_zcb", "gl_djh2", "id2", "gl_qxsl"}},
        {"jxc_cfsptmp", {"a_name"}},
        {"jxc_dbsp", {"db_dj", "db_zje", "db_sj", "color_name"}},
        {"jxc_lsxssp",
         {"t_zp", "ls_je", "ls_tax", "ls_taxdj", "ls_taxje", "ls_lsj", "ls_cksl", "ls_cbj", "ls_zcb", "id2",
          "ls_qxsl", "color_name"}},
        {"jxc_ckxx", {"ck_aname", "ck_asn", "ck_fzr"}},
        {"jxc_skin", {"a_name"}},
        {"jxc_khxx", {"kh_uname", "kh_usn", "kt_sn", "ck_sn", "ck_name"}},
        {"jxc_goods", {"g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj"}},
        {"jxc_kcsp", {"kc_zsl"}},
        {"jxc_ysyfk", {"gl_djh2"}},
        {"jxc_jhsp",
         {"jh_je", "jh_tax", "jh_taxdj", "jh_taxje", "jh_rksl", "jh_dzl", "id2", "jh_qxsl", "color_name"}},
        {"jxc_thsp", {"th_je", "th_tax", "th_taxdj", "th_taxje", "th_dzl", "id2", "color_name"}},
        {"jxc_xsthsp",
         {"th_je", "th_tax", "th_taxdj", "th_taxje", "th_lsj", "th_cbj", "th_zcb", "id2", "color_name"}},
        {"jxc_zone", {"z_jm"}},
        {"jxc_posxssp", {"pos_cbj", "pos_zcb", "pos_lsj", "color_name"}},
        {"jxc_backup", {"back_days"}},
        {"jxc_yyfy", {"gl_djh", "fy_flag", "de_sn", "fy_kmmc", "fy_chk"}},
        {"jxc_xjyh", {"xj_ljje", "xj_chk"}},
        {"jxc_posprint", {"pp_kd"}},
        {"jxc_bssp", {"color_name"}},
        {"jxc_bysp", {"color_name"}},
        {"jxc_ghsjbsp", {"g_xlh"}},
        {"jxc_ghsflsp", {"g_xlh"}},
        {"jxc_khjbsp", {"g_xlh"}},
        {"jxc_khflsp", {"g_xlh"}},
        {"jxc_ghsxx", {"ck_sn", "ck_name"}},
        {"jxc_xtcs", {"cs_ht", "cs_zdzk", "cs_djrq", "cs_hcj"}},
    };
    for (const auto& [table, columns] : dropped)
        dropColumns(table, columns);
    for (const char* t :
         {"jxc_jxchz", "jxc_nj",       "jxc_kcpd",   "jxc_kcpdsp", "jxc_import", "jxc_wxcs",
          "jxc_wxdj",  "jxc_wxdjlist", "jxc_khtype", "jxc_rksp",   "jxc_rkd",    "jxc_cksp",
          "jxc_ckd",   "jxc_ysyfk_dj", "jxc_fpdjb",  "jxc_kdd",    "jxc_dept",   "jxc_htgl",
          "jxc_ftpcs", "jxc_sms",      "jxc_smshy",  "jxc_smscs",  "jxc_khjh",   "jxc_khjhsp"})
        RunSql(QStringLiteral("drop table %1").arg(t));

    // Old data the steps move into the new columns.
    RunSql("insert into jxc_goods (g_sn, g_name, g_pjjj, g_sj, color_name) values ('G1', 'g', 2.5, 9, '红')");
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl) values ('G1', '100001', 4)");
    RunSql("insert into jxc_jhd (j_sn, a_name, j_jhrq, j_yfje, j_sfje, j_yhje) "
           "values ('CJ1', '张三', '2013-05-01', 100, 100, 5)");
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje) values ('CJ1', 'G1', 3, 2, 6)");
    RunSql("insert into jxc_lsxsd (gl_djh, a_name, ls_xsrq) values ('XS1', '李四', '2013-06-02 10:11:12')");
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje) values ('XS1', 'G1', 9, 1, 9)");
    RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, a_name) "
           "values ('cj', 'CJ1', '2013-05-01 09:00:00', 'G1', 3, 2, 6, '张三')");
    RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl) values ('DB1', 'G1', 2)");
    RunSql("insert into jxc_xjyh (gl_djh, xj_je) values ('FK1', 50), ('SK1', 30)");
    RunSql("insert into jxc_ysyfk (gl_djh, k_djlx, k_rq, a_name, k_sfje) values ('SK2', 'SK', '2013-08-01', "
           "'王五', 7), ('CJ1', 'CJ', '2013-05-01', '张三', 6)");
    RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl) values ('100002', 'r', '10', '01')");
    const QString adminRights = value("select cggl from jxc_role where r_sn='100001'");
    const QString employee = value("select u_name from jxc_user order by id limit 1");
    setVersion(QVariant());

    UpgradeSchema();
    EXPECT_EQ(version(), kCurrentSchemaVersion);
    EXPECT_EQ(Transaction::depth(), 0);
    EXPECT_TRUE(layoutDifferences().isEmpty()) << layoutDifferences().join(", ").toStdString();

    // Headers approved by their authors; the discount of an approved purchase joins the amount due.
    EXPECT_EQ(
        rows("select j_status, j_checker, j_chkrq, j_jsfs, j_kmmc, j_yfje, j_hkje, j_fpno from jxc_jhd"),
        (QList<QStringList>{{"1", "张三", "2013-05-01", "0", "现金", "105", "0", ""}}));
    EXPECT_EQ(rows("select ls_status, ls_checker, ls_chkrq from jxc_lsxsd"),
              (QList<QStringList>{{"1", "李四", "2013-06-02"}}));
    // Old ledger rows are marked; the stock row gets its opening row of today by the current operator.
    EXPECT_EQ(rows("select gl_flag, gl_kdrq, gl_sl, gl_zje, gl_pjjj, gl_note, gl_chkrq, a_name, gl_cbj, "
                   "gl_zcb, ghs_name from jxc_goodslist order by id"),
              (QList<QStringList>{{"cj", "2013-05-01 09:00:00", "2", "6", "3", "[-前期数据-]", "2013-05-01",
                                   "张三", "2.5", "5", ""},
                                  {"qc", "2026-12-16", "4", "10", "2.5", "期初结转", "2026-12-16", "admin",
                                   "2.5", "10", "期初结转"}}));
    EXPECT_EQ(rows("select jh_je, jh_taxdj, jh_rksl, jh_dzl, color_name from jxc_jhsp"),
              (QList<QStringList>{{"6", "3", "2", "1", "红"}}));
    EXPECT_EQ(rows("select ls_je, ls_cksl, ls_cbj, ls_zcb, ls_qxsl, color_name from jxc_lsxssp"),
              (QList<QStringList>{{"9", "1", "2.5", "2.5", "0", "红"}}));
    EXPECT_EQ(rows("select db_dj, db_zje, db_sj from jxc_dbsp"), (QList<QStringList>{{"2.5", "5", "2.5"}}));
    EXPECT_EQ(rows("select gl_djh, xj_je from jxc_xjyh where gl_djh in ('FK1', 'SK1') order by gl_djh"),
              (QList<QStringList>{{"FK1", "-50"}, {"SK1", "30"}}));
    EXPECT_EQ(rows("select kc_sl, kc_zsl from jxc_kcsp"), (QList<QStringList>{{"4", "4"}}));
    EXPECT_EQ(rows("select g_lsj, g_sj1, g_sj5 from jxc_goods where g_sn='G1'"),
              (QList<QStringList>{{"9", "9", "9"}}));
    // The manual collection is copied, approved by its author.
    EXPECT_EQ(rows("select gl_djh, k_check, k_checker, k_chkrq, k_sfje from jxc_ysyfk_dj"),
              (QList<QStringList>{{"SK2", "1", "王五", "2013-08-01", "7"}}));
    // Operators and salesmen are bound to every warehouse and customer; parties to all warehouses.
    EXPECT_EQ(value("select count(*) from jxc_ckxx where ck_aname='admin,' and ck_asn='100001,'"),
              value("select count(*) from jxc_ckxx"));
    EXPECT_EQ(
        value("select count(*) from jxc_khxx where kh_uname=? and kh_usn='100001,' and kt_sn='1000' and "
              "ck_sn='-1'",
              {employee + ","}),
        value("select count(*) from jxc_khxx"));
    EXPECT_EQ(value("select count(*) from jxc_zone where z_jm is null or z_jm=''"), "0");
    EXPECT_EQ(rows("select cggl, xsgl from jxc_role where r_sn='100002'"),
              (QList<QStringList>{{"101", "011"}}));
    EXPECT_EQ(value("select cggl from jxc_role where r_sn='100001'"), adminRights);
    EXPECT_EQ(value("select count(*) from jxc_fylx where fy_lx in ('运费', '包装费')"), "2");
}

// A database from before the goods kept their search keys: the step adds the column and gives every
// row, the built-in pseudo goods too, the key of its own texts (signs folded, letters lowered, each
// text ended by the separator, a NULL as nothing).
TEST_F(Upgrade, GoodsGetTheSearchKeysOfTheirOwnTexts) {
    RunSql("alter table jxc_goods drop column g_search");
    RunSql("insert into jxc_goods (g_sn, g_name, g_jm, gg_name, g_sptm, color_name) values "
           "('A-01', ?, 'HWM60', null, '6901', ?), ('B02', '  Nokia 3310 ', 'NK', 'X（1）', null, null)",
           {QStringLiteral("华为 Mate60（Pro）"), QStringLiteral("黑色")});
    setVersion("2015-04-10");
    UpgradeSchema();
    EXPECT_EQ(version(), kCurrentSchemaVersion);
    const QString sep(QChar(0x1f));
    EXPECT_EQ(rows("select g_sn, g_search from jxc_goods order by id"),
              (QList<QStringList>{
                  {"00000000", "yhsp" + sep + QStringLiteral("优惠商品") + sep + "00000000" + sep + sep + sep + sep},
                  {"A-01", "hwm60" + sep + QStringLiteral("华为 mate60(pro)") + sep + "a-01" + sep + sep + "6901" + sep +
                               QStringLiteral("黑色") + sep},
                  {"B02", "nk" + sep + "  nokia 3310 " + sep + "b02" + sep + "x(1)" + sep + sep + sep},
              }));
}

// A document's ledger rows are looked up, rewritten and deleted by its number and kind. With the
// number indexed alone SQLite took the kind's index for such a lookup and walked every ledger row of
// the kind; the step indexes number and kind together, and every form of the lookup takes that index.
TEST_F(Upgrade, LedgerRowsOfADocumentAreFoundByNumberAndKind) {
    RunSql("drop index ix_jxc_goodslist_2");
    RunSql("create index ix_jxc_goodslist_2 on jxc_goodslist (gl_djh)");
    for (int i = 0; i < 50; ++i)
        RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn) values ('cj', ?, '2015-01-02', "
               "'G1', '100001')",
               {QStringLiteral("CJ%1").arg(i)});
    setVersion("2015-04-11");
    UpgradeSchema();
    EXPECT_EQ(version(), kCurrentSchemaVersion);
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_djh='CJ7' and gl_flag='cj'"), "1");
    const QStringList lookups{
        "select id from jxc_goodslist where gl_djh='CJ7' and gl_flag='cj' and g_sn<>'00000000' order by id",
        "update jxc_goodslist set gl_qpjj=1 where gl_djh='CJ7' and gl_flag='cj' and gl_xjkc is null",
        "delete from jxc_goodslist where gl_djh='CJ7' and gl_flag='cj'",
    };
    // Run as written, not prepared: the server prepares no EXPLAIN.
    const auto plan = [](const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(kMainConn));
        if (!q.exec(sql)) return q.lastError().text();
        QStringList lines;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << q.value(c).toString();
            lines << cells.join(' ');
        }
        return lines.join('\n');
    };
    if (OnServer()) {
        EXPECT_EQ(value("select indexdef like '%(gl_djh, gl_flag)' from pg_indexes where "
                        "indexname='ix_jxc_goodslist_2'"),
                  "true");
        // The table is small enough for a scan to be cheaper; with scans priced out the plan shows
        // whether the index can serve both conditions.
        Transaction t;
        RunSql("set local enable_seqscan = off");
        for (const QString& sql : lookups) {
            const QString shown = plan("explain " + sql);
            EXPECT_TRUE(shown.contains("ix_jxc_goodslist_2")) << shown.toStdString();
            EXPECT_TRUE(shown.contains("gl_flag")) << shown.toStdString();
        }
        t.rollback();
        return;
    }
    for (const QString& sql : lookups) {
        const QString shown = plan("explain query plan " + sql);
        EXPECT_TRUE(shown.contains("INDEX ix_jxc_goodslist_2 (gl_djh=? AND gl_flag=?)")) << shown.toStdString();
    }
}
