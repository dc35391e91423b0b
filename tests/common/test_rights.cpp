#include "commontest.h"
#include "rights.h"

namespace {
class Rights : public CommonTest {
protected:
    void SetUp() override {
        CommonTest::SetUp();
        // A clerk: purchase receipts but not returns; the 19th statistics right (online-payment query)
        // and nothing after it; no stock rights at all (NULL column); a short sales string.
        QString tjgl(19, '0');
        tjgl[18] = '1';
        addRole("100002", {{"cggl", "1011"}, {"xsgl", "1"}, {"tjgl", tjgl}, {"qtcz", "000000101"}});
        addOperator("li", "100002", "100002");
        loginAs("li", "100002", "100002");
    }
    static void restrictToWarehouses() {
        RunSql("update jxc_xtcs set cs_cgyh = 1");
        LoadSystemParams();
    }
};
} // namespace

TEST_F(Rights, RoleStringDecidesEachPosition) {
    struct Case {
        const char* column;
        int position;
        bool granted;
    };
    const Case cases[] = {
        {"cggl", 1, true},     {"cggl", 2, false},  {"cggl", 3, true},   {"cggl", 4, true},
        {"cggl", 5, false},                                             // beyond the end of the text
        {"xsgl", 1, true},     {"xsgl", 2, false},  {"kcgl", 1, false}, // column never written
        {"tjgl", 19, true},    {"tjgl", 18, false}, {"tjgl", 20, false}, {"qtcz", 7, true},
        {"qtcz", 8, false},    {"qtcz", 9, true},   {"cggl", 0, false},  {"cggl", -1, false},
        {"no_such", 1, false}, {"r_sn", 1, false}, // only the eight right columns are read
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasRight(c.column, c.position), c.granted) << c.column << " " << c.position;
}

TEST_F(Rights, UnknownRoleHasNoRight) {
    loginAs("li", "100002", "999999");
    EXPECT_FALSE(HasRight("cggl", 1));
}

TEST_F(Rights, AdministratorHasEveryRightOfTheTable) {
    loginAs("admin", "100001", "100001");
    for (const RightDef& r : AllRights())
        EXPECT_TRUE(HasRight(r.column, r.position)) << r.column.toStdString();
}

TEST_F(Rights, WarehouseRestrictionRefusesOperatorsOutsideEveryAccessList) {
    // The built-in warehouses list only operator 100001.
    restrictToWarehouses();
    EXPECT_FALSE(HasRight("cggl", 1));
    EXPECT_FALSE(HasRight("tjgl", 19));

    // Once a warehouse lists him, his role decides again.
    RunSql("update jxc_ckxx set ck_asn = '100001,100002,', ck_aname = 'admin,li,' where ck_sn = '100002'");
    EXPECT_TRUE(HasRight("cggl", 1));
    EXPECT_FALSE(HasRight("cggl", 2));

    // Off again: no list needed.
    RunSql("update jxc_ckxx set ck_asn = '100001,'");
    EXPECT_FALSE(HasRight("cggl", 1));
    RunSql("update jxc_xtcs set cs_cgyh = 0");
    LoadSystemParams();
    EXPECT_TRUE(HasRight("cggl", 1));
}

TEST_F(Rights, WarehouseListEntriesAreComparedWhole) {
    restrictToWarehouses();
    // Operator code "10000" is part of "100001," but no entry of it.
    addOperator("wang", "10000", "100002");
    loginAs("wang", "10000", "100002");
    EXPECT_FALSE(HasRight("cggl", 1));
    // A list whose last entry lost its comma still lists him.
    RunSql("update jxc_ckxx set ck_asn = '100001,10000' where ck_sn = '100001'");
    EXPECT_TRUE(HasRight("cggl", 1));
    // An operator without a code is in no list.
    loginAs("nobody", "", "100002");
    EXPECT_FALSE(HasRight("cggl", 1));
}

TEST_F(Rights, AdministratorIsNeverBoundToWarehouses) {
    restrictToWarehouses();
    RunSql("update jxc_ckxx set ck_asn = '', ck_aname = ''");
    loginAs("admin", "100001", "100001");
    EXPECT_TRUE(HasRight("qtcz", 19));
    EXPECT_TRUE(IsSystemAdmin());
}

TEST_F(Rights, OperatorRightFollowsTheNamedOperatorsRole) {
    restrictToWarehouses(); // not applied to a named operator
    EXPECT_TRUE(HasOperatorRight("cggl", 1, "li"));
    EXPECT_FALSE(HasOperatorRight("cggl", 10, "li"));
    EXPECT_TRUE(HasOperatorRight("cggl", 10, "admin"));
    EXPECT_FALSE(HasOperatorRight("cggl", 1, "nobody"));
    EXPECT_FALSE(HasOperatorRight("cggl; drop table jxc_role", 1, "admin"));
}

TEST_F(Rights, TableHoldsEveryRightInEditorOrder) {
    const QList<RightGroup>& groups = RoleRightGroups();
    QStringList columns;
    QList<int> sizes;
    for (const RightGroup& g : groups) {
        columns << g.column;
        sizes << int(g.rights.size());
        for (int i = 0; i < g.rights.size(); ++i)
            EXPECT_EQ(g.rights.at(i).position, i + 1);
    }
    EXPECT_EQ(columns, (QStringList{"cggl", "xsgl", "kcgl", "jbfl", "wlzk", "tjgl", "rcgl", "qtcz"}));
    EXPECT_EQ(sizes, (QList<int>{10, 11, 12, 7, 15, 19, 16, 20}));
    EXPECT_EQ(AllRights().size(), 110);
    EXPECT_EQ(groups.at(0).caption, QStringLiteral("采购管理"));
    EXPECT_EQ(FindRight("tjgl", 19)->caption, QStringLiteral("微信支付宝查询"));
    EXPECT_EQ(FindRight("qtcz", 12)->caption, QStringLiteral("备份/恢复数据库"));
    EXPECT_EQ(FindRight("cggl", 11), nullptr);
}

TEST_F(Rights, RefusalTexts) {
    EXPECT_EQ(RightRefusalText("cggl", 1),
              QStringLiteral("您没有权限进行采购进货！\r\n\r\n或者没有可用的仓库。"));
    EXPECT_EQ(RightRefusalText("kcgl", 6, false), QStringLiteral("您没有权限进行库存商品变动查询！"));
    const std::pair<const char*, const char*> named[] = {
        {"kcgl", "报损报溢！"}, {"rcgl", "维修管理！"},     {"qtcz", "商品信息管理！"},
        {"wlzk", "进货发票！"}, {"jbfl", "库存变动查询！"}, {"xsgl", "快递打印！"},
    };
    const int positions[] = {3, 12, 1, 12, 7, 10};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(FindRight(named[i].first, positions[i])->refusal, QString::fromUtf8(named[i].second))
            << named[i].first;
    EXPECT_EQ(RightRefusalText("cggl", 99), QString());
}
