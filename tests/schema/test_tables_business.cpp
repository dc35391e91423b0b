#include "createroutines.h"
#include "dataaccess.h"
#include "schemadecl.h"
#include "testkit.h"
#include <QRegularExpression>

// The business tables: documents, stock ledger, current accounts, cash and adjustments.

namespace {
#define VD_NAME(t) QStringLiteral(#t),
const QStringList kListedTables{VD_SALES_TABLES(VD_NAME) VD_STOCK_TABLES(VD_NAME) VD_LEDGER_TABLES(VD_NAME)
                                    VD_ACCOUNTS_TABLES(VD_NAME) VD_PRICING_TABLES(VD_NAME)};
#undef VD_NAME

QList<TableDef> declaredTables() {
    QList<TableDef> t;
    for (SchemaGroup g : {DeclareSalesTables, DeclareStockTables, DeclareLedgerTables, DeclareAccountTables,
                          DeclarePricingTables})
        g(t);
    return t;
}

// The planner's steps for a statement, one text per step.
QStringList plan(const QString& sql, const QVariantList& params) {
    QStringList steps;
    QSqlQuery q = SelectSql("EXPLAIN QUERY PLAN " + sql, params);
    while (q.next())
        steps << q.value(3).toString();
    return steps;
}
} // namespace

using BusinessTables = DbTest;

// A table missing from its group's creation list has no CreateTable_ routine, and a slip in a column
// list (a lost comma, a misspelt type) still creates a table: compare the lists with the
// declarations, then the created tables with their declared layout.
TEST_F(BusinessTables, EveryDeclaredTableIsListedAndCreatedWithItsLayout) {
    SQLITE_ONLY(); // reads the embedded engine's own catalogue or syntax
    const QList<TableDef> defs = declaredTables();
    QStringList declared;
    for (const TableDef& d : defs)
        declared << d.name;
    EXPECT_EQ(declared, kListedTables);
    EXPECT_EQ(declared.size(), 11 + 16 + 4 + 7 + 8);

    static const QRegularExpression name("^[a-z][a-z0-9_]*$");
    static const QRegularExpression type(R"(^(n?varchar\((\d+)\)|numeric\(28,6\)|int|integer|bit|text)$)");
    for (const TableDef& d : defs) {
        QStringList expected{"id"};
        for (const ColumnDef& c : d.columns) {
            EXPECT_TRUE(name.match(c.name).hasMatch())
                << d.name.toStdString() << ": " << c.name.toStdString();
            EXPECT_TRUE(type.match(c.type).hasMatch())
                << d.name.toStdString() << "." << c.name.toStdString() << ": " << c.type.toStdString();
            expected << c.name;
        }
        QStringList created;
        for (const QStringList& r : rows("select name from pragma_table_info(?) order by cid", {d.name}))
            created << r.at(0);
        EXPECT_EQ(created, expected) << d.name.toStdString();
        EXPECT_EQ(created.removeDuplicates(), 0) << d.name.toStdString();
    }

    // Approval of a hand-entered receivable copies it into the account ledger column for column.
    QStringList ysyfk, entry;
    for (const QStringList& r : rows("select name, type from pragma_table_info('jxc_ysyfk') order by cid"))
        ysyfk << r.join(' ');
    for (const QStringList& r : rows("select name, type from pragma_table_info('jxc_ysyfk_dj') order by cid"))
        entry << r.join(' ');
    const int upToNote = ysyfk.indexOf("k_note nvarchar(200)") + 1;
    ASSERT_EQ(upToNote, 15);
    EXPECT_EQ(entry.mid(0, upToNote), ysyfk.mid(0, upToNote));

    // The adjustment queries read the serial numbers of every line table.
    for (const char* t : {"jxc_ghsjbsp", "jxc_ghsflsp", "jxc_khjbsp", "jxc_khflsp"})
        EXPECT_NO_THROW(rows(QStringLiteral("select g_xlh from %1").arg(t))) << t;
}

TEST_F(BusinessTables, BuiltInAccountsPaymentMethodsAndOpeningJournal) {
    EXPECT_EQ(rows("select yh_sn, yh_type, yh_name, yh_zje, yh_note from jxc_yhzh order by id"),
              (QList<QStringList>{{"100001", "现金 ", "现金", "0", ""},
                                  {"100002", "工行合计 ", "工行帐号", "0", ""},
                                  {"100003", "建行合计 ", "建行帐号", "0", ""}}));
    EXPECT_EQ(rows("select fk_sn, fk_name from jxc_fkfs order by id"),
              (QList<QStringList>{{"100001", "现金"}, {"100002", "银行转帐"}}));

    // The journal's opening rows are dated the day the table is made; recreating it (data clearing,
    // first-use guide) dates them anew and drops every movement.
    RunSql(
        "insert into jxc_xjyh (xj_rq, xj_je, xj_ljje, xj_chk, xj_kmmc) values ('2026-01-05', 50, 50, '1', ?)",
        {QStringLiteral("现金")});
    CreateTable_jxc_xjyh();
    CreateTable_jxc_xjyh();
    const QString day = "2026-12-16";
    EXPECT_EQ(rows("select xj_rq, gl_djh, xj_dlx, xj_je, xj_ljje, xj_chk, u_name, ghs_name, ghs_sn, ck_name, "
                   "xj_kmmc, xj_note, a_name from jxc_xjyh order by id"),
              (QList<QStringList>{
                  {day, "", "期初金额", "0", "0", "1", "", "", "", "", "现金", "现金期初数", "admin"},
                  {day, "", "期初金额", "0", "0", "1", "", "", "", "", "工行帐号", "工行期初数", "admin"},
                  {day, "", "期初金额", "0", "0", "1", "", "", "", "", "建行帐号", "建行期初数", "admin"}}));
    // Empty text, not NULL: the opening rows are written with these columns blank.
    EXPECT_EQ(
        value("select count(*) from jxc_xjyh where gl_djh is null or ghs_sn is null or ck_name is null"),
        "0");
    // Every journal account is one of the accounts documents can choose.
    EXPECT_EQ(value("select count(*) from jxc_xjyh where xj_kmmc not in (select yh_name from jxc_yhzh)"),
              "0");

    CreateTable_jxc_yhzh();
    EXPECT_EQ(value("select count(*) from jxc_yhzh"), "3");
}

// The postings walk a ledger forward from a date after every row they write, and cancelling an
// approval finds a document's rows by number: each of these must be an index search that also
// delivers the walk's order, or approval time grows with the size of the ledger.
TEST_F(BusinessTables, LedgerWalksAndNumberLookupsUseIndexes) {
    SQLITE_ONLY(); // reads the embedded engine's own catalogue or syntax
    struct Case {
        const char* sql;
        QVariantList params;
    };
    const Case cases[] = {
        {"select * from jxc_goodslist where g_sn=? and ck_sn=? and gl_kdrq>=? order by gl_kdrq, id",
         {"10000001", "100001", "2026-01-01"}},
        {"select * from jxc_goodslist where gl_djh=?", {"XS2026121610001"}},
        {"select * from jxc_goodslist where gl_djh=? and gl_flag=? and g_sn<>? order by id",
         {"XS2026121610001", "xs", "00000000"}},
        {"select * from jxc_goodslist where gl_flag=? and gl_kdrq>=?", {"pd", "2026-01-01"}},
        {"select * from jxc_kcsp where g_sn=? and ck_sn=?", {"10000001", "100001"}},
        {"select * from jxc_tkc where g_sn=? and ck_sn=? and t_xlh=?", {"10000001", "100001", "IMEI1"}},
        {"select * from jxc_tkc where t_xlh=?", {"IMEI1"}},
        {"select * from jxc_kcjs where js_rq=? and ck_sn=?", {"2026-12", "100001"}},
        {"select * from jxc_ysyfk where k_type=? and k_ghskh=? and k_rq>=? order by k_rq, id",
         {"kh", "100001", "2026-01-01"}},
        {"select * from jxc_ysyfk where gl_djh=?", {"XS2026121610001"}},
        {"select * from jxc_ysyfk where gl_djh2=?", {"XS2026121610001"}},
        {"select * from jxc_xjyh where xj_kmmc=? and xj_rq>=? order by xj_rq, id", {"现金", "2026-01-01"}},
        {"select * from jxc_xjyh where gl_djh=?", {"XS2026121610001"}},
        {"select * from jxc_fpdjb where fp_type=? and fp_ghskh=? and fp_rq>=? order by fp_rq, id",
         {"kh", "100001", "2026-01-01"}},
        {"select * from jxc_fpdjb where gl_djh=?", {"XS2026121610001"}},
        {"select * from jxc_kcpd where pd_rq>?", {"2026-01-01"}},
    };
    for (const Case& c : cases) {
        const QStringList steps = plan(c.sql, c.params);
        EXPECT_TRUE(steps.join('\n').contains("USING INDEX")) << c.sql << "\n"
                                                              << steps.join('\n').toStdString();
        EXPECT_FALSE(steps.join('\n').contains("TEMP B-TREE")) << c.sql << "\n"
                                                               << steps.join('\n').toStdString();
    }

    // A document's own ledger rows, read, noted and deleted by number and kind: both in the index,
    // never the kind's index (which walks every row of the kind).
    for (const char* sql : {"select id from jxc_goodslist where gl_djh=? and gl_flag=? and g_sn<>'00000000'",
                            "update jxc_goodslist set gl_qpjj=0 where gl_djh=? and gl_flag=? and gl_xjkc is null",
                            "delete from jxc_goodslist where gl_djh=? and gl_flag=?"}) {
        const QString steps = plan(sql, {"XS2026121610001", "xs"}).join('\n');
        EXPECT_TRUE(steps.contains("ix_jxc_goodslist_2 (gl_djh=? AND gl_flag=?)")) << sql << "\n"
                                                                                 << steps.toStdString();
    }

    // Every document header and line table: by number.
    for (const TableDef& d : declaredTables()) {
        bool numbered = false;
        for (const ColumnDef& c : d.columns)
            numbered |= c.name == "gl_djh";
        if (!numbered) continue;
        const QString steps =
            plan(QStringLiteral("select * from %1 where gl_djh=?").arg(d.name), {"X1"}).join('\n');
        EXPECT_TRUE(steps.contains("USING INDEX")) << d.name.toStdString() << ": " << steps.toStdString();
    }

    // Pending copies of one number are allowed until approval resolves them.
    RunSql("insert into jxc_lsxsd (gl_djh, ls_status) values (?, 0)", {"XS2026121610001"});
    RunSql("insert into jxc_lsxsd (gl_djh, ls_status) values (?, 0)", {"XS2026121610001"});
    EXPECT_EQ(value("select count(*) from jxc_lsxsd where gl_djh=?", {"XS2026121610001"}), "2");
    // The stock rows are the one exception: one per goods and warehouse.
    for (const TableDef& d : declaredTables())
        EXPECT_EQ(value("select count(*) from pragma_index_list(?) where \"unique\" = 1", {d.name}),
                  d.name == "jxc_kcsp" ? "1" : "0")
            << d.name.toStdString();
}
