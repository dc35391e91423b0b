/*
 * Checks what the base tables hold right after creation, and that running a creation routine again
 * restores that state. The tests expect DbTest to supply a database with its tables already built
 * and filled, so they query it directly and compare results as text. Rows refer to each other by
 * number across tables, so changing a built-in number in one table can mean changing expectations
 * in several tests. Two tests first alter or add rows and then call CreateTable_ functions, which
 * shows that recreation discards data instead of keeping it.
 */
#include "createroutines.h"
#include "dataaccess.h"
#include "schemaversion.h"
#include "testkit.h"
#include <QMap>
#include <QSqlRecord>

using BaseTables = DbTest;

namespace {
// Every column of the first row of a table, by name, as text ("<NULL>" for NULL).
QMap<QString, QString> firstRow(const QString& table) {
    // An empty table gives an empty map. The query has no ordering, so the result is only
    // predictable for tables with a single row, which is how the callers use it. The table name is
    // spliced into the text because SQL placeholders can't stand for identifiers.
    QMap<QString, QString> out;
    QSqlQuery q = SelectSql(QStringLiteral("select * from %1").arg(table));
    if (!q.next()) return out;
    const QSqlRecord r = q.record();
    // The marker keeps NULL apart from an empty string, a difference the goods checks depend on.
    for (int i = 0; i < r.count(); ++i)
        out[r.fieldName(i)] = q.value(i).isNull() ? QStringLiteral("<NULL>") : ValueText(q.value(i));
    return out;
}
} // namespace

TEST_F(BaseTables, ParametersRowHoldsItsDefaultsAndTheCurrentVersion) {
    EXPECT_EQ(value("select count(*) from jxc_xtcs"), "1");
    // The parameters that start non-zero; every other one starts 0 or, for text, empty.
    const QMap<QString, QString> nonZero{
        {"cs_cbjs", "2"},   {"cs_xsws", "2"},       {"cs_posfkws", "2"},
        {"cs_xsjgts", "1"}, {"cs_activatets", "1"}, {"cs_xgdj", "1"},
        {"cs_kc", "1"},     {"cs_spbh", "1"},       {"cs_ct", "1"},
        {"cs_xt", "1"},     {"cs_posblur", "1"},    {"cs_poshooktoday", "1"},
        {"cs_employ", "1"}, {"cs_activate", "1"},   {"cs_employdate", kCurrentSchemaVersion}};
    // With the 15 entries above and these 3, 43 of the 61 parameters are left to start at 0.
    const QStringList textColumns{"cs_ts", "cs_mchid", "cs_key"};
    const QMap<QString, QString> row = firstRow("jxc_xtcs");
    EXPECT_EQ(row.size(), 62); // id and the 61 parameters
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        // The row key is not a parameter and would otherwise be expected to be 0.
        if (it.key() == "id") continue;
        // The map wins, then the text list, then zero: cs_kc expects "1", cs_ts expects "" and
        // cs_tax expects "0".
        const QString expected = nonZero.value(it.key(), textColumns.contains(it.key()) ? "" : "0");
        EXPECT_EQ(it.value(), expected) << it.key().toStdString();
    }
    // The loop above visits only columns that exist, so a renamed or dropped one has to be caught
    // by name here and below.
    for (const QString& c : nonZero.keys())
        EXPECT_TRUE(row.contains(c)) << c.toStdString();
    for (const QString& c : textColumns)
        EXPECT_TRUE(row.contains(c)) << c.toStdString();
}

TEST_F(BaseTables, RecreatedParametersTableIsOneStampedDefaultRow) {
    // Moves values away from their defaults in both directions, cs_kc from 1 to 0 and cs_tax from
    // 0 to 17, and replaces the version stamp.
    RunSql("update jxc_xtcs set cs_employdate = '2013-10-14', cs_kc = 0, cs_tax = 17");
    RunSql("insert into jxc_xtcs (cs_kc) values (1)");
    CreateTable_jxc_xtcs();
    // Needs no ordering because exactly one row may remain; a survivor of the insert would make
    // the list longer.
    EXPECT_EQ(rows("select cs_employdate, cs_kc, cs_tax, cs_ts from jxc_xtcs"),
              (QList<QStringList>{{kCurrentSchemaVersion, "1", "0", ""}}));
}

TEST_F(BaseTables, CatalogueStartsWithClassTreeAndTheDisabledPseudoGoods) {
    // gc_pid holds the parent's gc_cid: the default class (2) hangs under the root (1), whose own
    // parent is 0.
    EXPECT_EQ(rows("select gc_sn, gc_name, gc_jm, gc_pid, gc_cid from jxc_goodsclass order by gc_cid"),
              (QList<QStringList>{{"", QStringLiteral("所有类别"), "SYLB", "0", "1"},
                                  {"1000", QStringLiteral("默认类别"), "MRLB", "1", "2"}}));
    // The row sits in class 2, the default class, and names supplier 100001, the built-in one. Its
    // g_jy of 1 is what disables it, so the pickers' condition rejects it both by that flag and by
    // its number.
    EXPECT_EQ(
        rows("select g_sn, g_name, g_jm, g_jy, ghs_sn, gc_cid, g_dzll, g_pjjj, g_kc, g_tclb from jxc_goods"),
        (QList<QStringList>{
            {"00000000", QStringLiteral("优惠商品"), "YHSP", "1", "100001", "2", "1", "0", "0", "0"}}));
    const QMap<QString, QString> goods = firstRow("jxc_goods");
    EXPECT_EQ(goods["g_bz"], QStringLiteral("在销售或进货有优惠时,平衡商品总额!"));
    // Left empty by the row, not NULL: text lookups and concatenations see "".
    for (const char* c : {"g_sccs", "g_sptm", "gc_sn", "dw_name", "gg_name", "color_name"})
        EXPECT_EQ(goods[c], "") << c;
    // Left out by the row: NULL.
    for (const char* c : {"g_clxs", "g_sy", "g_tcje", "g_bzq", "g_ks", "g_js", "bl", "g_zbq", "color_jm"})
        EXPECT_EQ(goods[c], "<NULL>") << c;
    // The goods pickers' condition offers nothing in a fresh catalogue.
    EXPECT_EQ(value("select count(*) from jxc_goods where g_jy = 0 and g_sn <> '00000000'"), "0");

    EXPECT_EQ(rows("select color_sn, color_name, color_jm, color_date, color_click from jxc_color order by "
                   "color_sn"),
              (QList<QStringList>{{"100001", QStringLiteral("黑色"), "FXG", "2012-01-01", "0"},
                                  {"100002", QStringLiteral("蓝色"), "MKE B", "2012-01-01", "0"}}));
    EXPECT_EQ(rows("select dw_sn, dw_name from jxc_dw order by dw_sn"),
              (QList<QStringList>{{"100001", QStringLiteral("部")}, {"100002", QStringLiteral("只")}}));
}

TEST_F(BaseTables, BuiltInWarehousesPartiesAndStaff) {
    // The name and number lists end each entry with a comma, even when there is just one. Only the
    // first warehouse carries the default flag.
    EXPECT_EQ(rows("select ck_sn, ck_name, ck_jm, ck_fzr, ck_aname, ck_asn, ck_default, ck_pos, ck_note "
                   "from jxc_ckxx order by ck_sn"),
              (QList<QStringList>{{"100001", QStringLiteral("主仓库"), "ZCK", QStringLiteral("小李"),
                                   "admin,", "100001,", "1", "1", QStringLiteral("各种商品(主要为手机)")},
                                  {"100002", QStringLiteral("配件仓库"), "PJK", QStringLiteral("小李"),
                                   "admin,", "100001,", "0", "0", QStringLiteral("各种商品(主要为配件)")}}));
    EXPECT_EQ(value("select count(*) from jxc_ckxx where ck_tele is null and ck_address is null"), "2");

    // Warehouse -1 matches no row in jxc_ckxx; it is paired with the name for all warehouses.
    EXPECT_EQ(
        rows("select ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid, ck_sn, ck_name, "
             "gt_name from jxc_ghsxx"),
        (QList<QStringList>{{"100001", QStringLiteral("普通供货商"), "PTGHS", "0", "1", "0", "0", "-1",
                             QStringLiteral("所有仓库"), ""}}));
    // The built-in customer is a retail customer bound to the built-in employee.
    EXPECT_EQ(rows("select kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_forbid, kt_sn, kt_name, kh_uname, "
                   "kh_usn, ck_sn, ck_name, z_name from jxc_khxx"),
              (QList<QStringList>{{"100001", QStringLiteral("普通客户"), "PTKH", "0", "1", "0", "1000",
                                   QStringLiteral("零售客户"), QStringLiteral("默认员工,"), "100001,", "-1",
                                   QStringLiteral("所有仓库"), ""}}));
    // The customer above stores this same name and number with a trailing comma, so the two must
    // change together.
    EXPECT_EQ(value("select u_name from jxc_user where u_sn = ?", {"100001"}), QStringLiteral("默认员工"));
    // coalesce makes a NULL note visible as text, distinct from the empty u_duty beside it.
    EXPECT_EQ(rows("select u_cg, u_xs, u_kc, u_tc, u_duty, coalesce(u_note, 'null') from jxc_user"),
              (QList<QStringList>{{"1", "1", "1", "0", "", "null"}}));
    EXPECT_EQ(value("select de_name from jxc_dept where de_sn = ?", {"100001"}), QStringLiteral("默认部门"));

    // Type 1000 is the one the built-in customer carries, under the same name.
    EXPECT_EQ(rows("select kt_sn, kt_name from jxc_khtype order by kt_sn"),
              (QList<QStringList>{{"1000", QStringLiteral("零售客户")},
                                  {"1001", QStringLiteral("一级")},
                                  {"1002", QStringLiteral("二级")},
                                  {"1003", QStringLiteral("三级")},
                                  {"1004", QStringLiteral("四级")},
                                  {"1005", QStringLiteral("五级")}}));
    EXPECT_EQ(value("select count(*) from jxc_ghstype where gt_default = 0"), "3");
    EXPECT_EQ(value("select count(*) from jxc_zone where z_default = 0"), "3");
}

TEST_F(BaseTables, LogAndDocumentTablesStartEmptyAndRecreationEmptiesThem) {
    // Streaming the table name into the assertion tells which table failed, since all of them
    // share one check.
    for (const char* t : {"jxc_jhd", "jxc_jhsp", "jxc_thd", "jxc_thsp", "jxc_rkd", "jxc_rksp", "jxc_ghsbj",
                          "jxc_shdj", "jxc_shsp", "jxc_ghslx", "jxc_khlx", "jxc_ywyrz", "jxc_ghsfk",
                          "jxc_khfk", "jxc_goodsprice", "jxc_goodstmp", "jxc_goodsremind"})
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(t)), "0") << t;

    RunSql("insert into jxc_ckxx (ck_sn, ck_name) values (?, ?)", {"100003", "X"});
    // Gives each table a row that creation would not produce, so its disappearance proves the
    // table was emptied.
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl, id2) values (?, ?, ?, ?)",
           {"CJ2026121610001", "1", 2, 7});
    CreateTable_jxc_ckxx();
    CreateTable_jxc_jhsp();
    EXPECT_EQ(value("select count(*) from jxc_jhsp"), "0");
    // The warehouse table is refilled, not merely cleared: 100003 is gone and the two built-in
    // rows are back, whereas jxc_jhsp has no built-in rows and ends at zero.
    EXPECT_EQ(rows("select ck_sn from jxc_ckxx order by ck_sn"),
              (QList<QStringList>{{"100001"}, {"100002"}}));
}
