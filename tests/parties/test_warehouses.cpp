// The warehouse windows: operator access lists and what they let an operator see through the rights
// check, default flags, the month row of a new warehouse, the rename by code, and the refusals.
#include "ckgl.h"
#include "partytest.h"
#include "partyui.h"
#include "rights.h"
#include <QCheckBox>

// Li has the lower operator number (100007) but the higher role code (100010), zhao si the
// reverse. A list ordered by number would therefore begin with li and one ordered by role code
// with zhao si, so the stored lists show which order was used.
class WarehouseWindows : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        addOperator("100007", "li", QString(40, '1'), "100010");
        addOperator("100008", "zhao si", QString(40, '1'), "100005");
    }
};

TEST_F(WarehouseWindows, AccessListDecidesWhatTheRestrictedOperatorMayUse) {
    // Set before the first login, so that HasRight answers from the warehouse lists in each of the
    // three checks on li.
    SysParams().cs_cgyh = "1";
    loginAs("li");
    EXPECT_FALSE(HasRight("cggl", 1)) << "li is in no warehouse's list yet";
    loginAs("admin");

    TF_Ckgl& list = WindowRegistry::get<TF_Ckgl>();
    // This handler only presses btnAdd, which opens TF_Ckgl_Add while the list is still running.
    // Both handlers must therefore be queued before Modal().run(list) starts.
    modal.expect("TF_Ckgl", [](QDialog& w) {
        Drive::click(&w, "btnAdd");
        return int(QDialog::Rejected);
    });
    modal.expect("TF_Ckgl_Add", [this](QDialog& d) {
        EXPECT_EQ(Drive::get<QTreeWidget>(&d, "chkTree")->topLevelItem(0)->text(0),
                  QStringLiteral("选择操作员"));
        // The blanks around the name are deliberate: the row expected below holds it without them.
        setText(&d, "ck_name", QStringLiteral(" 三号仓 "));
        Drive::get<QCheckBox>(&d, "chkDefault")->setChecked(true);
        // The message has to be announced before the click that raises it. The refusal leaves the
        // dialog open, so the same dialog is completed and saved a few lines on.
        messages.expectInfo(QStringLiteral("必须选择操作员！"));
        Drive::click(&d, "btnSave");
        messages.verify();
        EXPECT_EQ(value("select count(*) from jxc_ckxx where ck_default = 1"), "1") << "nothing written yet";
        tick(&d, "chkTree", "zhao si");
        tick(&d, "chkTree", "li");
        Drive::click(&d, "btnSave");
        return d.result();
    });
    Modal().run(list);

    // Tree order is by role code: zhao si (100005) before li (100010).
    EXPECT_EQ(
        rows("select ck_sn, ck_name, ck_jm, ck_aname, ck_asn, ck_default, ck_pos from jxc_ckxx order by id"),
        (QList<QStringList>{
            {"100001", QStringLiteral("主仓库"), "ZCK", "admin,", "100001,", "0", "1"},
            {"100002", QStringLiteral("配件仓库"), "PJK", "admin,", "100001,", "0", "0"},
            {"100003", QStringLiteral("三号仓"), "SHC", "zhao si,li,", "100008,100007,", "1", "0"}}));
    // Saving a warehouse also creates its month row. It carries the tests' current month, 2026-12,
    // and all eight quantities and amounts start at 0.
    EXPECT_EQ(
        rows(
            "select js_rq, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, js_xslr, js_xscb from jxc_kcjs "
            "where ck_sn = '100003'"),
        (QList<QStringList>{{"2026-12", "0", "0", "0", "0", "0", "0", "0", "0"}}));
    // Nothing about li's own record has changed since the first check. Only the new warehouse's
    // list names li now, and that alone turns the answer from false to true.
    loginAs("li");
    EXPECT_TRUE(HasRight("cggl", 1));

    // Taking li off the list again (the edit tree ticks whatever the stored order).
    loginAs("admin");
    // Only the names are turned round here; ck_asn still reads 100008,100007,. TickedNames is
    // expected in tree order, so zhao si comes first although li is stored first.
    RunSql("update jxc_ckxx set ck_aname = 'li,zhao si,' where ck_sn = '100003'");
    TF_Ckgl_Modi& form = WindowRegistry::get<TF_Ckgl_Modi>();
    // The form is run directly, not from a selected list row, so it has to be told its warehouse
    // before Modal().run(form).
    form.setWarehouse("100003");
    modal.expect("TF_Ckgl_Modi", [this](QDialog& d) {
        EXPECT_EQ(TickedNames(Drive::get<QTreeWidget>(&d, "chkTree")), (QStringList{"zhao si", "li"}));
        tick(&d, "chkTree", "li", false);
        Drive::click(&d, "btnSave");
        return d.result();
    });
    Modal().run(form);
    // Saving rebuilds the number list from the ticks. A comma follows the last number too, so one
    // remaining operator gives 100008, with its comma.
    EXPECT_EQ(value("select ck_asn from jxc_ckxx where ck_sn = '100003'"), "100008,");
    loginAs("li");
    EXPECT_FALSE(HasRight("cggl", 1));
}

TEST_F(WarehouseWindows, RenameRewritesLedgerRowsByCodeAndRefusesATakenName) {
    RunSql("insert into jxc_goodslist (g_sn, ck_sn, ck_name, gl_djh) values ('1', '100002', ?, 'CJ1')",
           {QStringLiteral("配件仓库")});
    // A ledger row of another warehouse that happens to carry the old name keeps it.
    RunSql("insert into jxc_goodslist (g_sn, ck_sn, ck_name, gl_djh) values ('1', '100001', ?, 'CJ2')",
           {QStringLiteral("配件仓库")});
    // This row holds no warehouse code, only the old name and the document number CJ1, which it
    // shares with the ledger row of 100002. It is expected to take the new name along with that
    // row.
    RunSql("insert into jxc_xjyh (ck_name, gl_djh) values (?, 'CJ1')", {QStringLiteral("配件仓库")});
    TF_Ckgl& list = WindowRegistry::get<TF_Ckgl>();
    list.show();
    ASSERT_TRUE(list.selectWhere("ck_sn", "100002"));
    // The first name belongs to warehouse 100001 and is refused, the second is free. The second
    // pass finds the old name in the field again, which shows that the refused save changed
    // nothing.
    for (const QString& name : {QStringLiteral("主仓库"), QStringLiteral("配件库")}) {
        modal.expect("TF_Ckgl_Modi", [&, name](QDialog& d) {
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "ck_name")->text(), QStringLiteral("配件仓库"));
            setText(&d, "ck_name", name);
            if (name == QStringLiteral("主仓库")) messages.expectInfo(QStringLiteral("仓库名称不能重复！"));
            Drive::click(&d, "btnSave");
            return d.result();
        });
        Drive::click(&list, "btnModi");
        messages.verify();
    }
    EXPECT_EQ(
        rows("select ck_sn, ck_name from jxc_goodslist order by id"),
        (QList<QStringList>{{"100002", QStringLiteral("配件库")}, {"100001", QStringLiteral("配件仓库")}}));
    EXPECT_EQ(value("select ck_name from jxc_xjyh where gl_djh = 'CJ1'"), QStringLiteral("配件库"));
    // The list is not reloaded or reselected by the test, so the edit itself must refresh the
    // current row.
    EXPECT_EQ(list.currentText("ck_name"), QStringLiteral("配件库"));
    list.hide();
}

TEST_F(WarehouseWindows, DeleteRefusedWhileStockOrDocumentsNameTheWarehouse) {
    RunSql(
        "insert into jxc_ckxx (ck_sn, ck_name, ck_aname, ck_asn) values ('100003', ?, 'admin,', '100001,')",
        {QStringLiteral("临时仓")});
    // The month placeholder row is no stock.
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl) values ('00000000', '100003', 0)");
    const QString used = QStringLiteral("该仓库中有商品，或已发生过业务，不能删除！");
    // Each of the first three cases adds a single row naming the warehouse, in stock, transfers or
    // sales. The stock row has quantity 0 and still blocks the deletion, because it names an
    // article other than 00000000. The empty case must stay last: it leaves only the placeholder,
    // so the warehouse is really deleted and could not be selected again.
    struct Case {
        const char* setup;
        QString refusal;
    } cases[] = {{"insert into jxc_kcsp (g_sn, ck_sn, kc_sl) values ('10000001', '100003', 0)", used},
                 {"insert into jxc_kcdbd (gl_djh, ck_in) values ('DB1', '100003')", used},
                 {"insert into jxc_lsxsd (gl_djh, ck_sn) values ('XS1', '100003')", used},
                 {"", ""}};
    TF_Ckgl& list = WindowRegistry::get<TF_Ckgl>();
    list.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        // Clears what the previous case added, so that each refusal has exactly one cause. The
        // placeholder row survives and is present in every case.
        RunSql("delete from jxc_kcsp where g_sn <> '00000000'");
        RunSql("delete from jxc_kcdbd");
        RunSql("delete from jxc_lsxsd");
        if (*c.setup) RunSql(c.setup);
        ASSERT_TRUE(list.selectWhere("ck_sn", "100003"));
        // Without a reference the window asks first, and the true answers yes. With one it must
        // refuse at once, without asking.
        if (c.refusal.isEmpty())
            messages.expectAsk(QStringLiteral("您确定要删除该仓库信息吗！"), true);
        else
            messages.expectInfo(c.refusal);
        Drive::click(&list, "btnDele");
        messages.verify();
    }
    EXPECT_EQ(value("select count(*) from jxc_ckxx where ck_sn = '100003'"), "0");
    // Nothing was inserted for 100002 in this test, so its refusal comes from being a built-in
    // warehouse and has its own text.
    ASSERT_TRUE(list.selectWhere("ck_sn", "100002"));
    messages.expectInfo(QStringLiteral("该该仓库为系统内置仓库，不能删除！"));
    Drive::click(&list, "btnDele");
    list.hide();
}

TEST_F(WarehouseWindows, QuickSearchMatchesAnyFieldAndFindAllOfThem) {
    // The data is crossed on purpose: 主 occurs in the name of 100001 but only in the address of
    // 100002, and the telephone numbers differ.
    RunSql("update jxc_ckxx set ck_tele = '8001' where ck_sn = '100001'");
    RunSql("update jxc_ckxx set ck_tele = '8002', ck_address = ? where ck_sn = '100002'",
           {QStringLiteral("主街")});
    TF_Ckgl& list = WindowRegistry::get<TF_Ckgl>();
    list.show();
    EXPECT_EQ(list.list().text(0, "ck_sn"), "100002") << "newest first";
    EXPECT_EQ(list.footerText("ck_name"), QStringLiteral("合计:2"));
    setText(&list, "tkey", QStringLiteral("主"));
    Drive::click(&list, "btnSearch2");
    EXPECT_EQ(list.list().rowCount(), 2) << "name of one, address of the other";
    // Name 主 fits only 100001 and telephone 8002 only 100002. Joined by "and" they leave 0 rows;
    // joined by "or" they would give 2.
    modal.expect("TF_Ckgl_Search", [this](QDialog& d) {
        setText(&d, "tname", QStringLiteral("主"));
        setText(&d, "ttele", "8002");
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::click(&list, "btnSearch");
    EXPECT_EQ(list.list().rowCount(), 0);
    // The detailed search empties the quick search key, so the field does not show a condition
    // that no longer applies.
    EXPECT_EQ(Drive::get<QLineEdit>(&list, "tkey")->text(), "");
    list.hide();
}
