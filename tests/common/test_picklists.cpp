/*
 * Checks the functions that fill combo boxes from tables, open the supplier and customer lists,
 * and propose default records, prices and stock figures. Both suite names are aliases of
 * CommonTest, so they share its prepared database, whose built-in rows (units, colours, two
 * warehouses, operator 100001) turn up in the expectations without being inserted here. A test
 * usually changes rows with RunSql, calls a function and compares the texts, codes or current
 * index of a ComboItems, or the returned text. Steps inside a test build on the rows left by
 * earlier ones, so they cannot be reordered freely.
 */
#include "commontest.h"
#include "dberror.h"
#include "defaults.h"
#include "picklists.h"

namespace {
using PickLists = CommonTest;
using Defaults = CommonTest;

// Asks GetComboCode for each valid index, so the result lines up with combo.texts(), entry for
// entry.
QStringList codes(const ComboItems& combo) {
    QStringList c;
    for (int i = 0; i < combo.size(); ++i)
        c << GetComboCode(combo, i);
    return c;
}
} // namespace

TEST_F(PickLists, PlainListsPutTheirExtraItemsWhereAsked) {
    ComboItems combo;
    // The "1" asks for a blank entry, which stands before the extra text here; the last argument
    // is the sort order.
    FillComboFromTable(combo, "jxc_dw", "dw_name", QStringLiteral("增加新单位..."), "1", "id");
    EXPECT_EQ(combo.texts(),
              (QStringList{"", QStringLiteral("增加新单位..."), QStringLiteral("部"), QStringLiteral("只")}));
    // Plain lists store no codes, so each of the four entries answers with an empty one.
    EXPECT_EQ(codes(combo), (QStringList{"", "", "", ""}));

    // An empty extra text together with "0" leaves just the table rows, and "id desc" turns them
    // round. The same combo is reused, so this also shows that a fill discards the former items.
    FillComboFromTable(combo, "jxc_dw", "dw_name", "", "0", "id desc");
    EXPECT_EQ(combo.texts(), (QStringList{QStringLiteral("只"), QStringLiteral("部")}));

    // Same arguments as the first call, but this variant puts the extra text before the blank
    // entry.
    FillCxComboFromTableHeadItems(combo, "jxc_dw", "dw_name", QStringLiteral("全部"), "1", "id");
    EXPECT_EQ(combo.texts(),
              (QStringList{QStringLiteral("全部"), "", QStringLiteral("部"), QStringLiteral("只")}));

    FillCxComboFromTableBlankLast(combo, "jxc_color", "color_name", "id");
    EXPECT_EQ(combo.texts(), (QStringList{QStringLiteral("黑色"), QStringLiteral("蓝色"), ""}));
}

TEST_F(PickLists, CodeListsCarryTheRecordCodes) {
    ComboItems combo;
    FillCodeCombo(combo, "jxc_ckxx", "ck_name", QStringLiteral("所有仓库"), "id", "ck_sn");
    EXPECT_EQ(combo.texts(), (QStringList{QStringLiteral("所有仓库"), QStringLiteral("主仓库"),
                                          QStringLiteral("配件仓库")}));
    // The extra "all" item carries "-1", which sets it apart from a record's code and from the
    // empty code of a plain entry.
    EXPECT_EQ(codes(combo), (QStringList{"-1", "100001", "100002"}));
    // Index 3 is one past the last of three items and -1 stands for no selection; both give an
    // empty code instead of failing.
    EXPECT_EQ(GetComboCode(combo, 3), "");
    EXPECT_EQ(GetComboCode(combo, -1), "");

    // A refill replaces the items and their codes.
    FillCodeCombo(combo, "jxc_ckxx", "ck_name", "", "id desc", "ck_sn");
    EXPECT_EQ(codes(combo), (QStringList{"100002", "100001"}));
}

TEST_F(PickLists, ConditionalListsAndTheirAllItem) {
    // 100002 gets u_cg 0 and 100003 gets 1, so the condition u_cg <> 0 used below drops exactly
    // one of the two.
    RunSql("insert into jxc_user (u_sn, u_name, u_cg) values ('100002', ?, 0), ('100003', ?, 1)",
           {QStringLiteral("小王"), QStringLiteral("小张")});
    ComboItems combo;
    FillCodeComboWhereAllLast(combo, "jxc_user", "u_name", QStringLiteral("全部"), "", "id", "u_sn");
    EXPECT_EQ(codes(combo), (QStringList{"100001", "100002", "100003"})); // no condition: no "all" item

    // The trailing list supplies the value for the ? in the condition. User 100002 falls out, and
    // with a condition present the "all" item is appended with code -1.
    FillCodeComboWhereAllLast(combo, "jxc_user", "u_name", QStringLiteral("全部"), "where u_cg <> ?", "id",
                              "u_sn", {0});
    EXPECT_EQ(combo.texts(),
              (QStringList{QStringLiteral("默认员工"), QStringLiteral("小张"), QStringLiteral("全部")}));
    EXPECT_EQ(codes(combo), (QStringList{"100001", "100003", "-1"}));

    // An empty text suppresses the "all" item even though there is a condition.
    FillCodeComboWhereAllLast(combo, "jxc_user", "u_name", "", "where u_cg <> 0", "id", "u_sn");
    EXPECT_EQ(codes(combo), (QStringList{"100001", "100003"}));

    // Unlike the AllLast variant, this one adds its item without a condition too, and the fill
    // leaves nothing selected (current is -1).
    FillCodeComboWhereAllFirst(combo, "jxc_user", "u_name", QStringLiteral("所有报价人"), "", "u_sn desc",
                               "u_sn");
    EXPECT_EQ(codes(combo), (QStringList{"-1", "100003", "100002", "100001"}));
    EXPECT_EQ(combo.current, -1);
}

TEST_F(PickLists, SalesmenOfTheCustomerComeFirst) {
    // 100003 comes before 100002 both in this insert and in the customer's kh_usn. The list
    // expected below starts with 100002 all the same, so neither the insertion order nor the order
    // within kh_usn decides.
    RunSql("insert into jxc_user (u_sn, u_name) values ('100003', ?), ('100002', ?)",
           {QStringLiteral("小张"), QStringLiteral("小王")});
    RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_usn) values ('100002', ?, '100003,100002,')",
           {QStringLiteral("大客户")});
    ComboItems combo;
    // The customer reaches FillSalesmanCombo through the session, not as an argument, so it must
    // be set before the fill.
    session().CurCustomerSn = "100002";
    FillSalesmanCombo(combo, "u_name", "u_sn", QStringLiteral("全部"));
    EXPECT_EQ(codes(combo), (QStringList{"100002", "100003", "100001", "-1"}));
    // With salesmen assigned to the customer, the first of them is preselected.
    EXPECT_EQ(combo.current, 0);

    // Without assigned salesmen nobody is moved to the front and the list runs from 100001
    // upwards. Leaving out the fourth argument also leaves out the "-1" item.
    RunSql("update jxc_khxx set kh_usn = '' where kh_sn = '100002'");
    FillSalesmanCombo(combo, "u_name", "u_sn");
    EXPECT_EQ(codes(combo), (QStringList{"100001", "100002", "100003"}));
    EXPECT_EQ(combo.texts().first(), QStringLiteral("默认员工"));
}

// SQL cannot bind table names or sort expressions as values, so they become part of the statement
// text. Anything that is not a plain name must raise DbError first; the count of 2 at the end
// shows that the appended delete did not run.
TEST_F(PickLists, NamesThatAreNoIdentifiersNeverReachTheStatement) {
    ComboItems combo;
    EXPECT_THROW(FillCodeCombo(combo, "jxc_ckxx; delete from jxc_ckxx", "ck_name", "", "id", "ck_sn"),
                 DbError);
    EXPECT_THROW(FillComboFromTable(combo, "jxc_dw", "dw_name", "", "0", "id; delete from jxc_dw"), DbError);
    EXPECT_EQ(value("select count(*) from jxc_ckxx"), "2");
}

TEST_F(PickLists, PartyListsShowOnlyOpenRecords) {
    RunSql(
        "insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_forbid) values ('100002', 'A', 1), ('100003', 'B', 0)");
    QuerySlot& s = dm->slot("Ghsxx");
    // Gives the slot a statement that matches no row before the supplier list is opened; a list
    // that kept it would come back empty.
    s.setSql("select * from jxc_ghsxx where 1>2");
    QuerySlot& list = OpenSupplierList();
    QStringList found;
    while (list.next())
        found << list.value("ghs_sn").toString();
    // The disabled 100002 is missing, while the built-in 100001 and the open 100003 are listed.
    EXPECT_EQ(found, (QStringList{"100001", "100003"}));
    // With all customers disabled the list still opens without an error and simply has no row.
    RunSql("update jxc_khxx set kh_forbid = 1");
    QuerySlot& customers = OpenCustomerList();
    EXPECT_FALSE(customers.next());
}

TEST_F(Defaults, DefaultRecords) {
    EXPECT_EQ(GetDefaultSupplierSn(), "100001");
    EXPECT_EQ(GetDefaultCustomerName(), QStringLiteral("普通客户"));
    EXPECT_EQ(GetDefaultWarehouseSn(), "100001");
    EXPECT_EQ(GetDefaultWarehouseName(), QStringLiteral("主仓库"));
    EXPECT_EQ(GetDefaultUserSn(), "100001");
    EXPECT_EQ(GetDefaultUserName(), QStringLiteral("默认员工"));

    // The marked supplier is disabled: the first open one is proposed.
    RunSql("update jxc_ghsxx set ghs_forbid = 1");
    // 100002 is disabled and skipped; 100003 and 100004 are both open and unmarked, so the earlier
    // one is proposed.
    RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_default, ghs_forbid) values ('100002', 'A', 0, 1), "
           "('100003', 'B', 0, 0), ('100004', 'C', 0, 0)");
    EXPECT_EQ(GetDefaultSupplierSn(), "100003");
    EXPECT_EQ(GetDefaultSupplierName(), "B");
    // A marked open supplier beats an unmarked one that comes before it: 100004 now wins over
    // 100003.
    RunSql("update jxc_ghsxx set ghs_default = 1 where ghs_sn = '100004'");
    EXPECT_EQ(GetDefaultSupplierSn(), "100004");

    // Clears the mark everywhere first, so that 100002 is the one marked warehouse. Once no mark
    // is left, the proposal falls back to 100001.
    RunSql("update jxc_ckxx set ck_default = 0");
    RunSql("update jxc_ckxx set ck_default = 1 where ck_sn = '100002'");
    EXPECT_EQ(GetDefaultWarehouseSn(), "100002");
    RunSql("update jxc_ckxx set ck_default = 0");
    EXPECT_EQ(GetDefaultWarehouseSn(), "100001");

    // An empty table yields an empty code, not an error.
    RunSql("delete from jxc_khxx");
    EXPECT_EQ(GetDefaultCustomerSn(), "");
}

TEST_F(Defaults, CustomerPriceProposal) {
    RunSql("insert into jxc_goods (g_sn, g_sj, g_sj1, g_sj3) values ('20000001', 100, 95, 85)");
    RunSql("insert into jxc_goods (g_sn) values ('20000002')");
    // Type 1003 leads to g_sj3 and 1001 to g_sj1, while 1009 and NULL lead to no level and so to
    // the plain price g_sj.
    RunSql("insert into jxc_khxx (kh_sn, kt_sn) values ('100002', '1003'), ('100003', '1001'), "
           "('100004', '1009'), ('100005', null)");
    struct Case {
        const char* customer;
        const char* goods;
        const char* price;
    };
    // Customer 100002 (type 1003) pays 85 and 100003 (type 1001) pays 95. An unknown level, a NULL
    // type and the missing customer 999999 all end at g_sj, 100. Goods without stored prices give
    // "0", not an empty text.
    const Case byLevel[] = {
        {"100001", "20000001", "100"}, // retail type 1000
        {"100002", "20000001", "85"},  {"100003", "20000001", "95"},
        {"100004", "20000001", "100"},                              // a type naming no level
        {"100005", "20000001", "100"}, {"100002", "20000002", "0"}, // no price stored
        {"999999", "20000001", "100"},
    };
    for (const Case& c : byLevel)
        EXPECT_EQ(GetCustomerPrice(c.customer, c.goods), c.price) << c.customer;

    // The last approved sale wins; a pending one does not count.
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ls_status) values ('XS26121610001', '100002', 1), "
           "('XS26121610002', '100002', 0), ('XS26121610003', '100003', 1)");
    // The first document holds the goods twice. The line inserted later, 87.5, is returned over
    // 88, and also over the customer's level price of 85; the 70 belongs to the pending document.
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj) values ('XS26121610001', '20000001', 88), "
           "('XS26121610001', '20000001', 87.5), ('XS26121610002', '20000001', 70), "
           "('XS26121610003', '20000001', 60)");
    EXPECT_EQ(GetCustomerPrice("100002", "20000001"), "87.5");
    EXPECT_EQ(GetCustomerPrice("100003", "20000001"), "60");
    EXPECT_EQ(GetCustomerTypeSn("100002"), "1003");
    // A NULL type and a missing customer both count as the retail type 1000, which matches the
    // prices above.
    EXPECT_EQ(GetCustomerTypeSn("100005"), "1000");
    EXPECT_EQ(GetCustomerTypeSn("999999"), "1000");
}

TEST_F(Defaults, SmallLookups) {
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl) values ('20000001', '100001', 3.5), ('20000002', "
           "'100001', null)");
    // "0" stands both for a warehouse without a row for the goods and for a row whose quantity is
    // NULL, so callers cannot tell the two apart.
    EXPECT_EQ(GetStockQty("100001", "20000001"), "3.5");
    EXPECT_EQ(GetStockQty("100002", "20000001"), "0");
    EXPECT_EQ(GetStockQty("100001", "20000002"), "0");

    EXPECT_TRUE(RecordExists("jxc_kcsp", "g_sn", "where ck_sn = ? and g_sn = ?", {"100001", "20000001"}));
    EXPECT_FALSE(RecordExists("jxc_kcsp", "g_sn", "where ck_sn = ? and g_sn = ?", {"100002", "20000001"}));
    EXPECT_FALSE(RecordExists("jxc_kcsp", "kc_sl", "where g_sn = ?", {"20000002"})); // NULL counts as absent
    // An empty text counts as absent just as NULL does. The empty condition tests the table
    // without a where clause.
    RunSql("update jxc_company set c_address = ''");
    EXPECT_FALSE(RecordExists("jxc_company", "c_address", ""));
    EXPECT_TRUE(RecordExists("jxc_company", "c_name", ""));

    // The heading is looked up per table: the same contact heading is known for jxc_khxx but gives
    // an empty field name for jxc_goods.
    EXPECT_EQ(GetImportFieldId(QStringLiteral("三级价格"), "jxc_goods"), "g_sj3");
    EXPECT_EQ(GetImportFieldId(QStringLiteral("联系人"), "jxc_khxx"), "kh_lxr");
    EXPECT_EQ(GetImportFieldId(QStringLiteral("联系人"), "jxc_goods"), "");

    // Two purchases and one sale for the same user must end up in separate counters, read back as
    // 2 and 1.
    IncUserPurchaseCount("100001");
    IncUserPurchaseCount("100001");
    IncUserSalesCount("100001");
    EXPECT_EQ(rows("select u_cgpl, u_xspl from jxc_user where u_sn = '100001'"),
              (QList<QStringList>{{"2", "1"}}));
}
