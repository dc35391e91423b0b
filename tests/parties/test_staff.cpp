// Employees, the handler picker and departments, driven by their control names.
#include "dept.h"
#include "mainform.h"
#include "partytest.h"
#include "user.h"
#include <QCheckBox>
#include <QPushButton>

// Employees are written straight to the table with an empty short code and zero rates. The three
// numbers are the flags u_cg, u_xs and u_kc, which decide the lists an employee is offered in.
class StaffWindows : public PartyTest {
protected:
    void addEmployee(const QString& sn, const QString& name, int cg, int xs, int kc) {
        RunSql("insert into jxc_user (u_sn, u_name, u_jm, u_cg, u_xs, u_kc, u_cgpl, u_xspl) values (?, ?, "
               "'', ?, ?, ?, 0, 0)",
               {sn, name, cg, xs, kc});
    }
};

TEST_F(StaffWindows, EmployeeAddedThroughTheMainWindowWithRateAndFlags) {
    TF_MainForm form;
    form.FormActivate();
    modal.expect("TF_User", [](QDialog& w) {
        Drive::click(&w, "btnAdd");
        auto& list = static_cast<TF_User&>(w);
        EXPECT_EQ(list.footerText("u_name"), QStringLiteral("合计人数：2"));
        // The second row is the new employee. The rate is stored as plain 5 and gets its decimals
        // and percent sign only for display, so the cell is read through the display role.
        EXPECT_EQ(
            list.list().data(list.list().index(1, list.list().columnOf("u_tc")), Qt::DisplayRole).toString(),
            "5.00%");
        return int(QDialog::Rejected);
    });
    modal.expect("TF_User_Add", [this](QDialog& d) {
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "u_tc")->text(), "0.00");
        EXPECT_TRUE(Drive::get<QCheckBox>(&d, "chkXs")->isChecked());
        // The duplicate name is tried first in the same dialog. The refusal must leave the form
        // open, so that the corrected name can be saved without reopening it.
        messages.expectInfo(QStringLiteral("员工姓名不能重复！"));
        setText(&d, "u_name", QStringLiteral("默认员工"));
        Drive::click(&d, "btnOK");
        messages.verify();
        setText(&d, "u_name", QStringLiteral("李娜"));
        setText(&d, "u_duty", QStringLiteral("店长"));
        setText(&d, "u_tc", "5");
        // Only this flag is cleared. The stored row must show u_kc 0 while u_cg and u_xs keep the
        // 1 the form starts with.
        Drive::get<QCheckBox>(&d, "chkKc")->setChecked(false);
        Drive::click(&d, "btnOK");
        return d.result();
    });
    form.MenuButtonClick("btn_Menu6_Btn7");
    EXPECT_EQ(rows("select u_sn, u_name, u_jm, u_duty, u_tc, u_cg, u_xs, u_kc, u_cgpl, u_xspl from jxc_user "
                   "where u_sn = "
                   "'100002'"),
              (QList<QStringList>{{"100002", QStringLiteral("李娜"), "LN", QStringLiteral("店长"), "5", "1",
                                   "1", "0", "0", "0"}}));
}

TEST_F(StaffWindows, RenameFollowsTheEmployeeAndOnlyHisWholeEntriesInSalesmanLists) {
    // One name is the beginning of the other. Replacing plain text would turn "Lily" into "Leely"
    // when Li becomes Lee, so the list must be changed entry by entry.
    addEmployee("100002", "Li", 1, 1, 1);
    addEmployee("100003", "Lily", 1, 1, 1);
    // The entry is written in lower case and must still be replaced: "li,Lily," becomes
    // "Lee,Lily,". The code list beside it stays as it is, since codes do not change with a
    // rename.
    RunSql("update jxc_khxx set kh_uname = 'li,Lily,', kh_usn = '100002,100003,' where kh_sn = '100001'");
    for (const char* t : {"jxc_goodslist", "jxc_xjyh", "jxc_zcmx"})
        RunSql(QStringLiteral("insert into %1 (u_name) values ('Li')").arg(t));
    RunSql("insert into jxc_goodslist (u_name) values ('Lily')");
    TF_User& list = WindowRegistry::get<TF_User>();
    list.show();
    ASSERT_TRUE(list.selectWhere("u_sn", "100002"));
    modal.expect("TF_User_Modi", [this](QDialog& d) {
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "u_name")->text(), "Li");
        // This differs from employee 100003's name only in case and still counts as a duplicate.
        setText(&d, "u_name", QStringLiteral("LILY"));
        messages.expectInfo(QStringLiteral("员工姓名不能重复！"));
        Drive::click(&d, "btnOK");
        messages.verify();
        setText(&d, "u_name", QStringLiteral("Lee"));
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::click(&list, "btnModi");
    EXPECT_EQ(value("select kh_uname from jxc_khxx where kh_sn = '100001'"), "Lee,Lily,");
    EXPECT_EQ(value("select kh_usn from jxc_khxx where kh_sn = '100001'"), "100002,100003,");
    EXPECT_EQ(value("select count(*) from jxc_goodslist where u_name = 'Lee'"), "1");
    EXPECT_EQ(value("select count(*) from jxc_goodslist where u_name = 'Lily'"), "1");
    for (const char* t : {"jxc_xjyh", "jxc_zcmx"})
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where u_name = 'Lee'").arg(t)), "1") << t;
    EXPECT_EQ(value("select u_jm from jxc_user where u_sn = '100002'"), "LEE");

    // Deletion: the built-in employee first, then one with business, then the question.
    ASSERT_TRUE(list.selectWhere("u_sn", "100001"));
    messages.expectInfo(QStringLiteral("系统内置员工，不能删除！"));
    Drive::click(&list, "btnDele");
    ASSERT_TRUE(list.selectWhere("u_sn", "100002"));
    // The ledger, cash and expense rows that now bear the name Lee count as his business.
    messages.expectInfo(QStringLiteral("该员工已发生过业务，不能删除！"));
    Drive::click(&list, "btnDele");
    addEmployee("100004", QStringLiteral("新人"), 1, 1, 1);
    // The same table blocks the deletion of a customer, but an employee named only in such a sale
    // may still go.
    RunSql("insert into jxc_lsxsd (gl_djh, u_sn) values ('XS1', '100004')"); // pending sale, never posted
    // The employee was added by SQL while the list was open, so the list must be reloaded before
    // he can be selected.
    list.FormActivate();
    ASSERT_TRUE(list.selectWhere("u_sn", "100004"));
    messages.expectAsk(QStringLiteral("您确定要删除当前员工吗！"), true);
    Drive::click(&list, "btnDele");
    EXPECT_EQ(value("select count(*) from jxc_user where u_sn = '100004'"), "0");
    list.hide();
}

TEST_F(StaffWindows, FindJoinsItsConditionsByOr) {
    addEmployee("100002", QStringLiteral("甲"), 1, 1, 1);
    addEmployee("100003", QStringLiteral("乙"), 1, 1, 1);
    // The telephone is set on one employee and the address on the other, so no row meets both
    // conditions. Joined by "and" the search would find nothing; joined by "or" it finds two.
    RunSql("update jxc_user set u_tele = '139' where u_sn = '100002'");
    RunSql("update jxc_user set u_address = ? where u_sn = '100003'", {QStringLiteral("东门")});
    TF_User& list = WindowRegistry::get<TF_User>();
    list.show();
    modal.expect("TF_User_Search", [this](QDialog& d) {
        setText(&d, "ttele", "139");
        setText(&d, "taddress", QStringLiteral("东"));
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::click(&list, "btnSearch");
    EXPECT_EQ(list.list().rowCount(), 2);
    // A condition left empty must be skipped. If it counted as matching, "or" would return all
    // three employees instead of one, and an address kept from the first search would bring back
    // the second.
    modal.expect("TF_User_Search", [this](QDialog& d) {
        setText(&d, "ttele", "139");
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::click(&list, "btnSearch");
    ASSERT_EQ(list.list().rowCount(), 1);
    EXPECT_EQ(list.currentText("u_sn"), "100002");
    Drive::click(&list, "btnAll");
    EXPECT_EQ(list.list().rowCount(), 3);
    list.hide();
}

TEST_F(StaffWindows, PickerRefillsTheOpenersHandlerListByItsFlag) {
    addEmployee("100002", QStringLiteral("采购员"), 1, 0, 0);
    addEmployee("100003", QStringLiteral("营业员"), 0, 1, 0);
    ComboItems got;
    int calls = 0;
    // The callback holds references to the two locals above, so it has to be removed before the
    // test returns; the last statement does that.
    SetHandlerHandBack("xs", [&](const ComboItems& items) {
        got = items;
        ++calls;
    });
    TF_User2& picker = WindowRegistry::get<TF_User2>();
    struct Case {
        QString chosen;
        QStringList offered;
        // The purchaser has u_xs 0, so the "xs" list does not offer him. Picking him still refills
        // the list but leaves nothing selected, which shows as a negative current index.
        QString selected; // "" when none
    } cases[] = {{QStringLiteral("营业员"),
                  {QStringLiteral("默认员工"), QStringLiteral("营业员")},
                  QStringLiteral("营业员")},
                 {QStringLiteral("采购员"), {QStringLiteral("默认员工"), QStringLiteral("营业员")}, ""}};
    session().OpenerCode = "xs";
    for (const Case& c : cases) {
        modal.expect("TF_User2", [&](QDialog& d) {
            EXPECT_FALSE(Drive::get<QPushButton>(&d, "btnAdd")->isHidden())
                << "the administrator may add employees";
            setText(&d, "tkey", c.chosen);
            auto& p = static_cast<TF_User2&>(d);
            EXPECT_EQ(p.list().rowCount(), 1);
            Drive::click(&d, "btnOK");
            return d.result();
        });
        EXPECT_EQ(Modal().run(picker), QDialog::Accepted);
        EXPECT_EQ(got.texts(), c.offered);
        EXPECT_EQ(got.current >= 0 ? got.items[got.current].text : QString(), c.selected);
        // The code is looked up by position, so this checks that texts and codes stay paired after
        // the refill.
        EXPECT_EQ(GetComboCode(got, got.indexOf(QStringLiteral("营业员"))), "100003");
    }
    EXPECT_EQ(calls, 2);

    // Another opener code only closes; an operator without the employee right sees no add or edit.
    session().OpenerCode = "other";
    addOperator("100007", "li", QString(40, '0'));
    loginAs("li");
    modal.expect("TF_User2", [](QDialog& d) {
        EXPECT_TRUE(Drive::get<QPushButton>(&d, "btnAdd")->isHidden());
        EXPECT_TRUE(Drive::get<QPushButton>(&d, "btnModi")->isHidden());
        // No window is expected for these keys, so an add or edit form opened by a hidden button's
        // shortcut would be noticed.
        Drive::key(&d, Qt::Key_F8); // hidden buttons' keys do nothing
        Drive::key(&d, Qt::Key_F5);
        return d.result();
    });
    EXPECT_EQ(Modal().run(picker), QDialog::Accepted);
    EXPECT_EQ(calls, 2);
    SetHandlerHandBack("xs", nullptr);
}

TEST_F(StaffWindows, DepartmentsAreKeptAndHandedBackToTheEntryForm) {
    ComboItems got;
    // As with the handlers, the callback refers to a local and is removed at the end. Its key must
    // equal the opener code set below, or the department list would have no form to hand its items
    // to.
    SetDeptHandBack("fyjsr_add", [&](const ComboItems& items) { got = items; });
    session().OpenerCode = "fyjsr_add";
    TF_Dept& w = WindowRegistry::get<TF_Dept>();
    modal.expect("TF_Dept", [this](QDialog& d) {
        auto& list = static_cast<TF_Dept&>(d);
        Drive::click(&d, "btnAdd");
        EXPECT_TRUE(list.selectWhere("de_sn", "100002"));
        Drive::click(&d, "btnModi");
        EXPECT_EQ(list.currentText("de_name"), QStringLiteral("销售部"));
        // Built-in first, then in use.
        EXPECT_TRUE(list.selectWhere("de_sn", "100001"));
        messages.expectInfo(QStringLiteral("该部门是系统内置部门，不能删除！"));
        Drive::click(&d, "btnDele");
        // One expense row naming the department is enough to block its deletion. It is inserted
        // only now, after the rename.
        RunSql("insert into jxc_yyfy (de_sn) values ('100002')");
        EXPECT_TRUE(list.selectWhere("de_sn", "100002"));
        messages.expectInfo(QStringLiteral("该部门已经在使用，不能删除！"));
        Drive::click(&d, "btnDele");
        Drive::click(&d, "btnOK");
        return d.result();
    });
    // Adding and renaming share this dialog, and the module code tells it which of the two is
    // meant. The expectations are used in the order given, so the one for adding has to come
    // first.
    modal.expect("TF_Dept_Sele", [this](QDialog& d) {
        EXPECT_EQ(session().ModuleCode, "add");
        messages.expectInfo(QStringLiteral("部门名称必须填写！"));
        Drive::click(&d, "btnSave");
        messages.verify();
        setText(&d, "tname", QStringLiteral("销售"));
        Drive::click(&d, "btnSave");
        return d.result();
    });
    modal.expect("TF_Dept_Sele", [this](QDialog& d) {
        EXPECT_EQ(session().ModuleCode, "modi");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tname")->text(), QStringLiteral("销售"));
        setText(&d, "tname", QStringLiteral("销售部"));
        Drive::click(&d, "btnSave");
        return d.result();
    });
    Modal().run(w);
    // The list handed back ends with an extra entry for adding a department. Index 1 is the
    // department that was focused when OK was clicked, and it carries the new name.
    EXPECT_EQ(got.texts(), (QStringList{QStringLiteral("默认部门"), QStringLiteral("销售部"),
                                        QStringLiteral("添加新部门...")}));
    EXPECT_EQ(got.current, 1);
    EXPECT_EQ(GetComboCode(got, 1), "100002");
    SetDeptHandBack("fyjsr_add", nullptr);
}
