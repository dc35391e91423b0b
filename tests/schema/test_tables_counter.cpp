/*
 * Holds three views of the same tables against each other: the names expanded from the
 * creation-list macros, the TableDef entries the Declare functions append, and what the database
 * reports about the tables once they exist. The first test walks every declared table for column
 * layout and index use. The later ones mostly read the rows a table starts with and compare them
 * as text, and two of them also damage a table and call its CreateTable_ routine to see those rows
 * come back. Order counts in these comparisons: groups are declared in the order their macros are
 * expanded, and multi-row defaults are read by id.
 */
#include "createroutines.h"
#include "dataaccess.h"
#include "productinfo.h"
#include "schemadecl.h"
#include "testkit.h"
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

// The counter, member, gift, service, contract, import and work tables.

namespace {
// Each list macro applies this to its tables, so jxc_gnb becomes QStringLiteral("jxc_gnb")
// followed by a comma. The comma belongs to the macro because the lists are simply placed side by
// side; the one left at the end is legal in a braced list.
#define VD_NAME(t) QStringLiteral(#t),
const QStringList kListedTables{VD_FINANCE_TABLES(VD_NAME) VD_POS_TABLES(VD_NAME) VD_MEMBERS_TABLES(VD_NAME)
                                    VD_GIFTS_TABLES(VD_NAME) VD_REPAIR_TABLES(VD_NAME)
                                        VD_CONTRACTS_TABLES(VD_NAME) VD_IMPORT_TABLES(VD_NAME)
                                            VD_SCRATCH_TABLES(VD_NAME)};
#undef VD_NAME

QList<TableDef> declaredTables() {
    QList<TableDef> t;
    // The groups must stay in the order of the macros in kListedTables: the two name lists are
    // compared element by element, so swapping two groups fails the test even when no table is
    // lost.
    for (SchemaGroup g :
         {DeclareFinanceTables, DeclarePosTables, DeclareMemberTables, DeclareGiftTables, DeclareRepairTables,
          DeclareContractTables, DeclareImportTables, DeclareScratchTables})
        g(t);
    return t;
}

QStringList plan(const QString& sql, const QVariantList& params) {
    QStringList steps;
    // EXPLAIN QUERY PLAN returns four columns per step, and the last, index 3, is the readable
    // text such as "SEARCH ... USING INDEX ...". The statement itself is not run, so the tables
    // may be empty.
    QSqlQuery q = SelectSql("EXPLAIN QUERY PLAN " + sql, params);
    while (q.next())
        steps << q.value(3).toString();
    return steps;
}

// Every column of the first row of a table, by name, as text ("<NULL>" for NULL).
QMap<QString, QString> firstRow(const QString& table) {
    QMap<QString, QString> out;
    QSqlQuery q = SelectSql(QStringLiteral("select * from %1 order by id").arg(table));
    // An empty map stands for a table without rows. expectRow turns that into a failure, so it
    // cannot pass for a row whose columns are all NULL.
    if (!q.next()) return out;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        out[r.fieldName(i)] = q.value(i).isNull() ? QStringLiteral("<NULL>") : ValueText(q.value(i));
    return out;
}

// Declared width of a text column; 0 when the column is missing or has no width.
int declaredWidth(const QString& table, const QString& column) {
    // Anchored at both ends: nvarchar(200) yields 200, while numeric(28,6), int and text do not
    // match and count as width 0.
    static const QRegularExpression width(R"(^n?varchar\((\d+)\)$)");
    const TableDef* d = FindTableDef(table);
    if (!d) return 0;
    for (const ColumnDef& c : d->columns)
        if (c.name == column) {
            const auto m = width.match(c.type);
            return m.hasMatch() ? m.captured(1).toInt() : 0;
        }
    return 0;
}

// Compares a whole row against the expected values; columns not named must read NULL.
void expectRow(const QString& table, const QMap<QString, QString>& expected) {
    const QMap<QString, QString> row = firstRow(table);
    // ASSERT leaves only this helper, not the test that called it, so the caller's remaining
    // checks still run.
    ASSERT_FALSE(row.isEmpty()) << table.toStdString();
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.key() == "id") continue;
        // The fallback is what makes unnamed columns count: pp_kd, absent from the map for
        // jxc_posprint, is expected to be "<NULL>". A column that gains a default therefore fails
        // here until the map names it. Empty text and NULL stay different values.
        EXPECT_EQ(it.value(), expected.value(it.key(), "<NULL>"))
            << table.toStdString() << "." << it.key().toStdString();
    }
    // The loop above visits only columns the table has, so an expected name that is misspelt or no
    // longer exists would go unnoticed without this second pass.
    for (const QString& c : expected.keys())
        EXPECT_TRUE(row.contains(c)) << table.toStdString() << "." << c.toStdString();
}
} // namespace

using CounterTables = DbTest;

// A table left out of its creation list has no CreateTable_ routine; a mistyped column token makes
// DDL the server rejects. Then every number, member and operator lookup must find an index.
TEST_F(CounterTables, DeclaredTablesAreListedCreatedAsDeclaredAndIndexed) {
    SQLITE_ONLY(); // reads the embedded engine's own catalogue or syntax
    const QList<TableDef> defs = declaredTables();
    QStringList declared;
    for (const TableDef& d : defs)
        declared << d.name;
    EXPECT_EQ(declared, kListedTables);
    // One number per group, in declaration order, 69 in total. A table removed from both the macro
    // and the declarations leaves the two lists equal; only the count shows the loss. Adding a
    // table means raising its group's number.
    EXPECT_EQ(declared.size(), 4 + 16 + 15 + 10 + 6 + 9 + 3 + 6);

    static const QRegularExpression type(R"(^(n?varchar\(\d+\)|numeric\(28,6\)|int|integer|bit|text)$)");
    for (const TableDef& d : defs) {
        // The declarations do not carry the id column, yet the created table has it in first
        // place, so the expected list starts with it.
        QStringList expected{"id"};
        for (const ColumnDef& c : d.columns) {
            EXPECT_TRUE(type.match(c.type).hasMatch())
                << d.name.toStdString() << "." << c.name.toStdString() << ": " << c.type.toStdString();
            expected << c.name;
        }
        QStringList created;
        for (const QStringList& r : rows("select name from pragma_table_info(?) order by cid", {d.name}))
            created << r.at(0);
        EXPECT_EQ(created, expected) << d.name.toStdString();
        // removeDuplicates changes the list and returns how many entries it dropped, so it has to
        // come after the comparison that needs the list whole.
        EXPECT_EQ(created.removeDuplicates(), 0) << d.name.toStdString();
        // Pending duplicates of a number are part of the design: no index may refuse them.
        static const QRegularExpression unique(R"(\bunique\b)", QRegularExpression::CaseInsensitiveOption);
        // Looks at the DDL text as well as the catalogue, because the catalogue query below counts
        // only indexes made by CREATE INDEX (origin 'c'). A UNIQUE constraint inside CREATE TABLE
        // gets origin 'u' and would be missed there.
        for (const QString& ddl : TableDdl(d, true))
            EXPECT_FALSE(unique.match(ddl).hasMatch()) << ddl.toStdString();
        EXPECT_EQ(value("select count(*) from pragma_index_list(?) where \"unique\" = 1 and origin = 'c'",
                        {d.name}),
                  "0")
            << d.name.toStdString();
    }
    // The two counter headers share one layout: sales and returns are read by the same queries.
    EXPECT_EQ(rows("select name, type from pragma_table_info('jxc_posthd') order by cid"),
              rows("select name, type from pragma_table_info('jxc_posxsd') order by cid"));

    const QSet<QString> scratch{"jxc_tempspxf", "jxc_tempspbd", "jxc_tempyyfx",
                                "jxc_jxchz",    "jxc_sptjtmp",  "jxc_sptjb"};
    // Unlike gl_djh, which is looked up in the declared columns, the hy_sn and a_name searches are
    // tied to tables by these two sets. A new table that is searched by member or operator must be
    // added here by hand, or its lookup goes unchecked.
    const QSet<QString> members{"jxc_hyxx",  "jxc_hycs", "jxc_hycstmp", "jxc_hycsjl", "jxc_hyxf",
                                "jxc_hyxsd", "jxc_jfdh", "jxc_czxf",    "jxc_hyzp"};
    for (const TableDef& d : defs) {
        QStringList keys;
        for (const ColumnDef& c : d.columns)
            if (c.name == "gl_djh") keys << "gl_djh";
        // No test for the column is needed: if a listed table lacked it, the statement below would
        // not compile.
        if (members.contains(d.name)) keys << "hy_sn";
        if (scratch.contains(d.name)) keys << "a_name";
        for (const QString& k : keys) {
            // Table and column names cannot be bound as parameters, so they are put into the text;
            // only the value is bound. The "select *" matters too: a query answered from the index
            // alone is reported as USING COVERING INDEX, which the search for "USING INDEX" does
            // not match.
            const QString steps =
                plan(QStringLiteral("select * from %1 where %2=?").arg(d.name, k), {"X1"}).join('\n');
            EXPECT_TRUE(steps.contains("USING INDEX"))
                << d.name.toStdString() << "." << k.toStdString() << ": " << steps.toStdString();
        }
    }
    // Searched by two columns, neither of them covered by the loop above. An index that serves
    // just one of them is enough to pass.
    EXPECT_TRUE(plan("select * from jxc_dxdz where g_sn=? and hl_sn=?", {"1", "100001"})
                    .join('\n')
                    .contains("USING INDEX"));
}

// The counter reads its settings row by column; a lost or shifted default changes how every receipt
// prints and how the scale barcodes are read. pp_kd stays NULL: only "0" picks the narrow receipt.
TEST_F(CounterTables, CounterSettingsHotKeysAndFontStartAsShipped) {
    const QString maker = Product().makerShortName;
    // The receipt texts below are built around this name, so the test stops if it is empty rather
    // than compare captions that lack it.
    ASSERT_FALSE(maker.isEmpty());
    expectRow("jxc_posprint", {{"pp_zjdy", "0"},
                               {"pp_dkqx", "0"},
                               {"pp_zdqz", "0"},
                               {"pp_dyfs", "0"},
                               {"pp_dyj", "0"},
                               {"pp_bt1", maker + "旗舰店"},
                               {"pp_bt2", "欢迎惠顾"},
                               {"pp_jz1", "欢迎使用" + maker + "进销存"},
                               {"pp_jz2", "管理软件 " + maker + "是专家"},
                               {"pp_khs", "2"},
                               {"pp_fs", "1"},
                               {"pp_xfjf", "0"},
                               {"pp_fkfs", "0"},
                               {"pp_jedx", "0"},
                               {"pp_bzxx", "1"}});
    // Asks the database itself instead of relying on the "<NULL>" text, and a second row with
    // pp_kd unset would make the count 2.
    EXPECT_EQ(value("select count(*) from jxc_posprint where pp_kd is null"), "1");
    expectRow("jxc_poscs", {{"pos_qxjk", "0"},
                            {"pos_jkzl", "0"},
                            {"pos_kxjk", "0"},
                            {"pos_dkqx", "1"},
                            {"pos_tmlx", "0"},
                            {"pos_jzqz", "24"},
                            {"pos_jsqz", "25"},
                            {"pos_jews", "2"},
                            {"pos_djws", "2"},
                            {"pos_zlws", "2"}});
    // expectRow reads only the first row, so the count is what rules out a second settings row.
    EXPECT_EQ(value("select count(*) from jxc_poscs"), "1");

    const QList<QStringList> keys{{"付款结账", "187"}, {"修改折扣", "118"}, {"修改数量", "115"},
                                  {"删除当前", "46"},  {"删除全部", "34"},  {"选择会员", "113"},
                                  {"打开钱箱", "117"}, {"挂单", "119"},     {"解挂", "120"},
                                  {"锁定屏幕", "121"}, {"浏览图片", "122"}};
    EXPECT_EQ(rows("select gn_name, gn_jz from jxc_gnb order by id"), keys);
    // The comparison above would accept two functions sharing a key if the same slip were made in
    // this list and in the defaults. Eleven distinct values for eleven rows excludes that.
    EXPECT_EQ(value("select count(distinct gn_jz) from jxc_gnb"), "11");

    // Restoring the defaults empties what the operator changed, and twice is the same as once.
    RunSql("update jxc_gnb set gn_jz = 65");
    // A twelfth row that reuses an existing name: a restore that only updated rows by name would
    // leave it behind, so the routine has to drop the old rows.
    RunSql("insert into jxc_gnb (gn_name, gn_jz) values (?, 66)", {QStringLiteral("付款结账")});
    CreateTable_jxc_gnb();
    // A routine that inserted without clearing first would leave 22 rows after this second call.
    CreateTable_jxc_gnb();
    EXPECT_EQ(rows("select gn_name, gn_jz from jxc_gnb order by id"), keys);

    EXPECT_EQ(rows("select font_size from jxc_posfont"), (QList<QStringList>{{"14"}}));
    EXPECT_EQ(value("select count(*) from jxc_poskx"), "0");
}

// The imports find a worksheet column's field by table and caption: a missing, misspelt or doubled
// caption silently drops that column from every import of its kind.
TEST_F(CounterTables, ImportCaptionMapIsRestoredWhole) {
    const QList<QStringList> goods{
        {"g_sn", "商品编号"},   {"g_name", "商品名称"}, {"dw_name", "单位"},    {"gg_name", "规格型号"},
        {"color_name", "颜色"}, {"g_sptm", "商品条码"}, {"g_jj", "预设进价"},   {"g_sj", "预设售价"},
        {"g_sj1", "一级价格"},  {"g_sj2", "二级价格"},  {"g_sj3", "三级价格"},  {"g_sj4", "四级价格"},
        {"g_sj5", "五级价格"},  {"g_lsj", "零售价"},    {"g_zdkc", "最低库存"}, {"g_kc", "期初库存"},
        {"g_bzq", "保修时间"},  {"g_sccs", "生产厂商"}, {"g_bz", "备注"}};
    const QList<QStringList> suppliers{{"ghs_name", "供货商名称"}, {"ghs_lxr", "联系人"},
                                       {"ghs_tele", "联系电话"},   {"gt_name", "供货商类型"},
                                       {"z_name", "所属地区"},     {"ghs_address", "联系地址"},
                                       {"ghs_note", "备注"}};
    const QList<QStringList> customers{
        {"kh_name", "客户名称"}, {"kh_lxr", "联系人"},       {"kh_tele", "联系电话"}, {"kt_name", "客户类型"},
        {"z_name", "所属地区"},  {"kh_address", "联系地址"}, {"kh_note", "备注"}};
    const QList<QStringList> members{
        {"hy_bh", "会员卡号"},     {"hy_name", "会员姓名"},   {"hy_mm", "会员密码"},
        {"hy_sex", "性别"},        {"hy_sr", "出生日期"},     {"hy_jf", "会员积分"},
        {"hy_zhje", "卡内金额"},   {"hy_zje", "累计消费"},    {"hy_jrrq", "加入日期"},
        {"hy_dwzy", "单位职业"},   {"hy_mobile", "移动电话"}, {"hy_tele", "固定电话"},
        {"hy_email", "电子邮件"},  {"hy_zjlx", "证件类型"},   {"hy_zjhm", "证件号码"},
        {"hy_address", "联系地址"}};
    const QList<QStringList> transfers{{"g_sn", "商品编号"},    {"g_name", "名称"},     {"dw_name", "单位"},
                                       {"gg_name", "规格型号"}, {"color_name", "颜色"}, {"db_sl", "数量"}};
    // The expected rows are laid out table by table in the order of the loop's list, which must be
    // the order of the default rows, since check reads them by id.
    QList<QStringList> all;
    for (const auto& [table, pairs] :
         {std::pair{"jxc_goods", goods}, std::pair{"jxc_ghsxx", suppliers}, std::pair{"jxc_khxx", customers},
          std::pair{"jxc_hyxx", members}, std::pair{"jxc_dbsp", transfers}})
        for (const QStringList& p : pairs)
            all << QStringList{p.at(0), p.at(1), table};
    // 19 goods, 7 supplier, 7 customer, 16 member and 6 transfer captions. The total guards the
    // lists in this test, so an entry lost from them is noticed before the table is compared.
    ASSERT_EQ(all.size(), 55);

    // Run once on the fresh table and once after the damage and restore below, so both states meet
    // the same conditions.
    const auto check = [&] {
        EXPECT_EQ(rows("select i_fieldid, i_fieldname, i_tablename from jxc_import order by id"), all);
        // Grouped by table and caption together, because a caption may recur across tables: 备注
        // belongs to goods, suppliers and customers alike. The alias d is there because some
        // servers refuse a derived table without a name.
        EXPECT_EQ(value("select count(*) from (select i_tablename, i_fieldname from jxc_import "
                        "group by i_tablename, i_fieldname having count(*) > 1) d"),
                  "0");
        // The lookup the imports make: shared captions resolve per table; foreign captions not at all.
        EXPECT_EQ(value("select i_fieldid from jxc_import where i_tablename=? and i_fieldname=?",
                        {"jxc_khxx", QStringLiteral("联系人")}),
                  "kh_lxr");
        EXPECT_EQ(value("select i_fieldid from jxc_import where i_tablename=? and i_fieldname=?",
                        {"jxc_ghsxx", QStringLiteral("联系人")}),
                  "ghs_lxr");
        // 客户名称 exists only for jxc_khxx, so asking for it under jxc_goods finds no row, and value
        // gives empty text for that.
        EXPECT_EQ(value("select i_fieldid from jxc_import where i_tablename=? and i_fieldname=?",
                        {"jxc_goods", QStringLiteral("客户名称")}),
                  "");
    };
    check();

    // The three changes make one caption missing, one misspelt and one attached to the wrong
    // field. The table still has 55 rows afterwards (55 - 1 + 1), so a restore that only looked at
    // the row count would see nothing to do.
    RunSql("delete from jxc_import where i_tablename = 'jxc_goods' and i_fieldid = 'g_sptm'");
    RunSql("update jxc_import set i_fieldname = 'x' where i_fieldid = 'kh_name'");
    RunSql("insert into jxc_import (i_fieldid, i_fieldname, i_tablename) values ('g_xx', ?, 'jxc_goods')",
           {QStringLiteral("商品条码")});
    CreateTable_jxc_import();
    check();
    EXPECT_EQ(value("select count(*) from jxc_importchk"), "0");
    EXPECT_EQ(value("select count(*) from jxc_importdata"), "0");
}

// The anonymous member and the built-in level and option carry every counter sale without a card;
// the member effects add to their zeros. Columns the rows leave out read NULL.
TEST_F(CounterTables, BuiltInMemberLevelOptionAndPointsSettings) {
    // The hl_sn and hh_sn codes must match the rows of jxc_hyfl and jxc_hyyh checked below; the
    // join further down returns nothing if either differs.
    expectRow("jxc_hyxx", {{"hy_sn", "100001"},
                           {"hy_bh", "0000"},
                           {"hy_name", "无卡客户"},
                           {"hl_sn", "100001"},
                           {"hh_sn", "100001"},
                           {"hy_jf", "0"},
                           {"hy_zhje", "0"},
                           {"hy_ye", "0"},
                           {"hy_zje", "0"},
                           {"hy_jrrq", "2010-01-01"},
                           {"hy_sj", "0"},
                           {"hy_qx", "0"},
                           {"hy_cs", "0"},
                           {"hy_syje", "0"},
                           {"hy_xjsyje", "0"},
                           {"hy_glnl", "0"},
                           {"hy_cg", "0"}});
    EXPECT_EQ(rows("select hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp from jxc_hyfl"),
              (QList<QStringList>{{"100001", "普通会员", "1", "0", "0", "1"}}));
    EXPECT_EQ(
        rows("select hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3, hh_zlname, hh_note from jxc_hyyh"),
        (QList<QStringList>{{"100001", "不优惠", "0", "1", "0", "0", "存款优惠", "实际款=所付存款*1"}}));
    // The space at the end of each name is part of the stored text, and the comparison is exact,
    // so trimming the defaults fails here.
    EXPECT_EQ(rows("select hz_sn, hz_name from jxc_hyzdy order by id"),
              (QList<QStringList>{{"100001", "电子邮件 "},
                                  {"100002", "证件类型 "},
                                  {"100003", "证件号码 "},
                                  {"100004", "单位职业 "},
                                  {"100005", "联系地址 "},
                                  {"100006", "其他信息 "}}));
    // Every member joins on level and option by code.
    EXPECT_EQ(value("select count(*) from jxc_hyxx m join jxc_hyfl l on l.hl_sn = m.hl_sn "
                    "join jxc_hyyh h on h.hh_sn = m.hh_sn"),
              "1");

    QMap<QString, QString> points;
    // Starts from the declaration with "0" for each column and then overrides the three
    // exceptions. A column added to jxc_jfsz must therefore default to 0 or get its own line here.
    // The two date columns are expected as empty text, not NULL.
    for (const ColumnDef& c : FindTableDef("jxc_jfsz")->columns)
        points[c.name] = "0";
    points["jf_jfgz"] = "1";
    points["jf_dbrq1"] = "";
    points["jf_dbrq2"] = "";
    expectRow("jxc_jfsz", points);

    // The card password is kept as the salted record: salt, "$", digest.
    EXPECT_GE(declaredWidth("jxc_hyxx", "hy_mm"), 97);
}

// Freight and packing expenses name their type; the fixed-asset totals start at zero; the service
// phrases, carriers and label layout are what the windows offer first.
TEST_F(CounterTables, ExpenseTypesAssetsPhrasesCarriersAndLabelLayout) {
    // fy_fx tells the direction: 0 on the three rows whose notes say 支出, 1 on the income row.
    EXPECT_EQ(rows("select fy_lx, fy_fx, fy_note from jxc_fylx order by id"),
              (QList<QStringList>{{"费用", "0", "费用支出"},
                                  {"运费", "0", "运费支出"},
                                  {"包装费", "0", "包装费支出"},
                                  {"收入", "1", "收入类型"}}));
    EXPECT_EQ(rows("select zc_qcje, zc_ljje from jxc_gdzc"), (QList<QStringList>{{"0", "0"}}));
    EXPECT_EQ(rows("select cs_sn, cs_name, cs_flag from jxc_wxcs order by id"),
              (QList<QStringList>{{"100001", "一电一充", "1"},
                                  {"100002", "二电一充", "1"},
                                  {"100003", "二电二充", "1"},
                                  {"100004", "高于100元不维修", "2"},
                                  {"100005", "手机中毒了，经常死机", "3"},
                                  {"100006", "iPhone备机", "4"}}));

    const QStringList carriers{"EMS",      "顺丰快递", "中通快递",      "申通快递", "天天快递", "星晨急便",
                               "圆通速递", "韵达快运", "宅急送",        "中铁快运", "汇通快运", "信丰物流",
                               "快捷快递", "德邦快递", "百世快运",      "优速快递", "速腾快递", "远成快运",
                               "韵达速递", "百世快递", "全速通国际快递"};
    QList<QStringList> expectedCarriers;
    // Codes follow from position: the first carrier gets 1001 and the last of the 21 gets 1021.
    // Inserting a name in the middle shifts the code of each one after it, so new names belong at
    // the end.
    for (int i = 0; i < carriers.size(); ++i)
        expectedCarriers << QStringList{QString::number(1001 + i), carriers.at(i)};
    EXPECT_EQ(rows("select kg_sn, kg_name from jxc_kdgs order by id"), expectedCarriers);

    const QString maker = Product().makerShortName;
    expectRow("jxc_tmdy",
              {{"tm_width", "100"},    {"tm_height", "30"},       {"tm_num", "1"},
               {"tm_padding", "150"},  {"tm_titledisp", "1"},     {"tm_title", maker + "软件标题"},
               {"tm_titleleft", "2"},  {"tm_titletop", "2"},      {"tm_titlepadding", "2"},
               {"tm_titlealign", "0"}, {"tm_code", "1234567890"}, {"tm_codeleft", "2"},
               {"tm_codetop", "50"},   {"tm_codeheight", "50"},   {"tm_codetype", "14"},
               {"tm_codedisp", "1"},   {"tm_footdisp", "1"},      {"tm_foot", maker + "软件脚注"},
               {"tm_footleft", "2"},   {"tm_foottop", "100"},     {"tm_footpadding", "2"},
               {"tm_footalign", "0"}});
}

// Gateway and server credentials belong to the installation: no table ships one, and the columns
// are wide enough for a protected form. A payment the gateway accepted must fit its log row.
TEST_F(CounterTables, NoBuiltInCredentialsAndPaymentLogFitsWhatItRecords) {
    // Anchored only at the end, so sms_pwd and ftp_pwd match while a name that merely contains one
    // of the words, such as keyword, does not.
    static const QRegularExpression secret("(pwd|key|passwd|password)$");
    // Goes through AllTableDefs rather than this file's declaredTables, so the check is not
    // limited to the groups listed above.
    for (const TableDef& d : AllTableDefs()) {
        if (!d.defaultRows) continue;
        for (const DefaultRow& r : d.defaultRows())
            for (const auto& [col, val] : r)
                if (secret.match(col).hasMatch()) {
                    // A NULL value also turns into empty text here, so a default may be either
                    // NULL or blank.
                    EXPECT_TRUE(val.toString().isEmpty()) << d.name.toStdString() << "." << col.toStdString();
                }
    }
    // The loop above reads the declarations; these two counts read the created tables, which must
    // start without any row.
    EXPECT_EQ(value("select count(*) from jxc_smscs"), "0");
    EXPECT_EQ(value("select count(*) from jxc_ftpcs"), "0");
    EXPECT_GE(declaredWidth("jxc_smscs", "sms_pwd"), 64);
    EXPECT_GE(declaredWidth("jxc_ftpcs", "ftp_pwd"), 64);

    // Compared with the other column instead of a fixed number, so widening out_trade_no forces
    // gl_djh to follow.
    EXPECT_GE(declaredWidth("jxc_wxfk", "gl_djh"), declaredWidth("jxc_wxfk", "out_trade_no"));
    EXPECT_GE(declaredWidth("jxc_wxfk", "auth_code"), 64);
    // The width needed is measured on the longest text form of an IPv6 address, with an IPv4 tail:
    // six groups with their colons take 30 characters and the tail 15, so 45.
    EXPECT_GE(declaredWidth("jxc_wxfk", "mch_create_ip"),
              QStringLiteral("ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255").size());
}
