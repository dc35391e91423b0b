/*
 * Drives the back-office administration windows through the real main form and checks what they
 * leave in the database. A modal window is worked by a script queued with modal.expect before the
 * click that opens it; the script runs inside the open window, may queue further scripts for
 * windows opened from there, and returns the dialog result. Messages are queued the same way,
 * ahead of the action that raises them. Once the outer click returns, the nested windows are
 * closed, so the test can query the tables, the session or the parameter cache.
 */
#include "attempts.h"
#include "core/xtcs.h"
#include "onlinepay.h"
#include "dataaccess.h"
#include "login.h"
#include "mainform.h"
#include "menuregistry.h"
#include "password.h"
#include "programfolder.h"
#include "secrets.h"
#include "session.h"
#include "settingscache.h"
#include "shellfixture.h"
#include "windowcatalog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {
// Counts the rows of the model behind the grid, so it follows the window's current search and not
// the size of the table.
int rowsShown(QDialog& d) {
    return Drive::get<QTableView>(&d, "cxGridView")->model()->rowCount();
}
// Script for windows where only the opening matters: it touches nothing and closes them at once.
int closeIt(QDialog&) {
    return QDialog::Rejected;
}
} // namespace

// Each test starts with the built-in administrator and a second operator, clerk, and gets a main
// form of its own. The clerk's number 100002 is also the r_sn by which the tests change his role's
// rights.
class AdminWindows : public ShellTest {
protected:
    // The base fixture comes first because the operator is added to what it prepares. The operator
    // exists before the form is built, and FormActivate is called by hand because no test shows
    // the form.
    void SetUp() override {
        ShellTest::SetUp();
        ResetPasswordAttempts();
        RegisterBackOfficeWindows();
        addOperator("100002", "clerk", "secret", "");
        form = std::make_unique<TF_MainForm>();
        form->FormActivate();
    }
    // Undoes the setup in reverse: the form goes while the base fixture's environment still
    // exists. The password prompt and the attempt counts are held outside the fixture, so they are
    // cleared here to keep them from reaching the next test.
    void TearDown() override {
        form.reset();
        SetFirstPasswordPrompt(nullptr);
        ResetPasswordAttempts();
        ShellTest::TearDown();
    }
    // The maintenance page opened from its main-window button, the script working it.
    void onMaintenancePage(std::function<void(QDialog&)> work) {
        // The script is captured by value, so the queued lambda doesn't depend on this function's
        // parameter. It returns nothing itself; the page is closed as rejected whatever it did.
        modal.expect("TF_Xtwh", [work](QDialog& d) {
            work(d);
            return int(QDialog::Rejected);
        });
        // Returns after the page has closed, so a caller may check the database on its next line.
        form->MenuButtonClick("btn_Menu6_Btn9");
    }
    std::unique_ptr<TF_MainForm> form;
};

// The administrator makes a role in the rights tree and an operator of that role; after a change of
// operator the main window's buttons follow the role's ticks.
TEST_F(AdminWindows, RoleAndOperatorMadeInTheWindowsDecideTheButtons) {
    onMaintenancePage([this](QDialog& page) {
        // Scripts nest as the windows do: the page's script queues the role list's, and that one
        // queues the add window's, each just before its click.
        modal.expect("TF_Role", [this](QDialog& roles) {
            EXPECT_EQ(rowsShown(roles), 2); // the administrator's and the clerk's
            modal.expect("TF_Role_Add", [](QDialog& d) {
                auto* tree = Drive::get<QTreeWidget>(&d, "chkTree");
                EXPECT_EQ(tree->topLevelItemCount(), 8);
                EXPECT_EQ(tree->topLevelItem(7)->text(0), QStringLiteral("其它操作"));
                EXPECT_EQ(tree->topLevelItem(7)->child(5)->text(0), QStringLiteral("操作员设置"));
                Drive::type(&d, "tname", QStringLiteral("店员"));
                // Ticks everything first, so that clearing one child leaves exactly one right
                // missing. The group then has mixed children and must show as partially checked.
                Drive::click(&d, "chkAll");
                tree->topLevelItem(7)->child(5)->setCheckState(0, Qt::Unchecked);
                EXPECT_EQ(tree->topLevelItem(7)->checkState(0), Qt::PartiallyChecked);
                Drive::click(&d, "btnOK");
                return d.result();
            });
            Drive::click(&roles, "btnAdd");
            EXPECT_EQ(rowsShown(roles), 3);
            return int(QDialog::Rejected);
        });
        Drive::click(&page, "btnRole");
    });
    // One digit per child of the last group, in tree order from zero: five ones, a zero for child
    // 5 (the operator settings), then fourteen ones, 20 digits in all.
    EXPECT_EQ(value("select qtcz from jxc_role where r_name = ?", {QStringLiteral("店员")}),
              "11111"
              "0" +
                  QString(14, '1'));

    modal.expect("TF_Admin", [this](QDialog& list) {
        // Compared with the count after adding, so the check holds however many operators were
        // there at the start.
        const int before = rowsShown(list);
        modal.expect("TF_Admin_Add", [](QDialog& d) {
            Drive::type(&d, "tname", "sales");
            // Picks the role made above by its name, which shows that a new role is offered
            // without restarting the main form.
            Drive::get<QComboBox>(&d, "comRole")->setCurrentText(QStringLiteral("店员"));
            Drive::type(&d, "tpwd", "pw1");
            Drive::type(&d, "tpwd2", "pw1");
            Drive::click(&d, "btnOK");
            return d.result();
        });
        Drive::click(&list, "btnAdd");
        EXPECT_EQ(rowsShown(list), before + 1);
        return int(QDialog::Rejected);
    });
    Drive::click(form.get(), "btn_Menu6_Btn3");
    modal.verify();

    modal.expect("TF_Login", [](QDialog& d) {
        Drive::get<QComboBox>(&d, "comAdmin")->setCurrentText("sales");
        Drive::type(&d, "tpwd", "pw1");
        Drive::click(&d, "btnOK");
        return d.result();
    });
    // This button brings up the login window, and the operator changes without a new main form.
    // The steps below mean nothing for another operator, hence the ASSERT.
    Drive::click(form.get(), "btn_Hbgl");
    ASSERT_EQ(session().CurOperName, "sales");

    // The right cleared in the tree is the one this button needs, so a message comes and no window
    // is expected. The parameters button after it still opens, since its tick was left on.
    messages.expectInfo(QStringLiteral("您没有权限进行操作员设置！\r\n\r\n或者没有可用的仓库。"));
    Drive::click(form.get(), "btn_Menu6_Btn3");
    messages.verify();
    modal.expect("TF_Xtcs", closeIt);
    Drive::click(form.get(), "btn_Menu6_Btn4");
}

TEST_F(AdminWindows, OperatorListSearchesEditsCopiesAndDeletes) {
    modal.expect("TF_Admin", [this](QDialog& list) {
        EXPECT_EQ(rowsShown(list), 2);
        // Upper case on purpose: CLE has to find clerk, so the search ignores case. F2 runs it and
        // narrows two rows to one.
        Drive::type(&list, "tSearch", "CLE");
        Drive::key(&list, Qt::Key_F2);
        EXPECT_EQ(rowsShown(list), 1);
        // Edit the focused row: an empty password keeps his own.
        modal.expect("TF_Admin_Modi", [](QDialog& d) {
            EXPECT_EQ(Drive::get<QLineEdit>(&d, "tname")->text(), "clerk");
            EXPECT_TRUE(Drive::get<QComboBox>(&d, "comRole")->isEnabled());
            // The password fields stay untouched. The amount is checked later on the copied
            // operator, which shows the edit was saved before the copy was taken.
            Drive::get<QLineEdit>(&d, "tzreoje")->setText("0.5");
            Drive::click(&d, "btnOK");
            return d.result();
        });
        auto* grid = Drive::get<QTableView>(&list, "cxGridView");
        // Emits the signal directly instead of simulating the mouse; row 0 is the clerk, the only
        // row the search left.
        emit grid->doubleClicked(grid->model()->index(0, 0));
        messages.expectInfo(QStringLiteral("该操作员已发生过业务，不能删除！"));
        // One purchase row carrying his name is enough to block the deletion. It is removed again
        // below so that the second attempt can succeed.
        RunSql("insert into jxc_jhd (j_sn, a_name) values ('JH1', 'clerk')");
        Drive::click(&list, "btnDele");
        messages.verify();
        RunSql("delete from jxc_jhd");

        // The search text is still CLE, and the pasted name contains clerk too, so the search
        // lists both the original and the copy.
        list.findChild<QAction*>("actCopy")->trigger();
        list.findChild<QAction*>("actPaste")->trigger();
        Drive::click(&list, "btnSearch");
        EXPECT_EQ(rowsShown(list), 2);
        messages.expectAsk(QStringLiteral("您确定要删除当前操作员吗！"), true);
        Drive::click(&list, "btnDele");
        return int(QDialog::Rejected);
    });
    Drive::click(form.get(), "btn_Menu6_Btn3");
    // The original 100002 is gone and its copy has the next number, 100003. The copy's name is a
    // prefix, the old name and the new number joined, which keeps it distinct from the original.
    EXPECT_EQ(rows("select a_sn, a_name, a_zreoje from jxc_admin order by id"),
              (QList<QStringList>{{"100001", "admin", "0"}, {"100003", "复制 clerk100003", "0.5"}}));
    // Covers two steps at once: the edit with an empty password kept the old one, and the copy
    // took it over.
    EXPECT_TRUE(PasswordMatches(value("select a_pwd from jxc_admin where a_sn = '100003'"), "secret"));

    // The paste flag starts clear at each opening; the built-in operator keeps his role.
    modal.expect("TF_Admin", [this](QDialog& list) {
        // Pasting without a copy in this opening must add nothing: the administrator and the
        // copied operator remain, two rows.
        list.findChild<QAction*>("actPaste")->trigger();
        EXPECT_EQ(rowsShown(list), 2);
        modal.expect("TF_Admin_Modi", [](QDialog& d) {
            EXPECT_FALSE(Drive::get<QComboBox>(&d, "comRole")->isEnabled());
            return int(QDialog::Rejected);
        });
        // No row was chosen, so the focus is on the first one, the built-in administrator.
        Drive::click(&list, "btnModi");
        messages.expectInfo(QStringLiteral("内置系统管理员不能删除！"));
        Drive::click(&list, "btnDele");
        return int(QDialog::Rejected);
    });
    Drive::click(form.get(), "btn_Menu6_Btn3");
}

TEST_F(AdminWindows, MaintenancePageChecksEachButton) {
    loginAs("clerk");
    onMaintenancePage([this](QDialog& page) {
        // Visibility is asked relative to the page, so the answer depends on the button and not on
        // whether the page itself is on screen.
        EXPECT_FALSE(Drive::find(&page, "btnZtgl")->isVisibleTo(&page));
        messages.expectInfo(QStringLiteral("您没有权限进行查看日志！"));
        Drive::click(&page, "btnViewLog");
        messages.expectInfo(QStringLiteral("只有系统管理员才能使用此功能！"));
        Drive::click(&page, "btnNzjs");
        messages.expectInfo(QStringLiteral("只有系统管理员才能使用此功能！"));
        Drive::click(&page, "btnRole");
        messages.verify();
        modal.expect("TF_Skin", closeIt);
        Drive::click(&page, "btnSkin");
        // The own password: a wrong current one changes nothing.
        modal.expect("TF_PwdModi", [this](QDialog& d) {
            EXPECT_EQ(Drive::get<QLabel>(&d, "lAdmin")->text(), "clerk");
            Drive::type(&d, "tpwd", "wrong");
            // Without the % this is new, the same as the repeated entry, so the two fields agree
            // and only the current password can be refused.
            Drive::type(&d, "tnewpwd", "n%ew"); // the filter swallows the %
            Drive::type(&d, "tnewpwd2", "new");
            messages.expectInfo(QStringLiteral("当前密码错误，不能修改密码！"));
            Drive::click(&d, "btnOK");
            messages.verify();
            // Replaces just the current password; both new entries must have survived the refused
            // attempt. F5 then does what the OK button did.
            Drive::get<QLineEdit>(&d, "tpwd")->setText("secret");
            messages.expectInfo(QStringLiteral("密码修改成功！"));
            Drive::key(&d, Qt::Key_F5);
            return d.result();
        });
        Drive::click(&page, "btnPwdModi");
    });
    EXPECT_TRUE(PasswordMatches(value("select a_pwd from jxc_admin where a_name = 'clerk'"), "new"));

    // Every right is not enough for the administrator's functions.
    RunSql("update jxc_role set qtcz = ? where r_sn = '100002'", {QString(19, '1')});
    onMaintenancePage([this](QDialog& page) {
        messages.expectInfo(QStringLiteral("只有系统管理员才能使用此功能！"));
        Drive::click(&page, "btnNzjs");
        // A window of a later subsystem opens once registered.
        StubRegistry stubs;
        stubs.add("TF_Backup");
        modal.expect("TF_Backup", closeIt);
        Drive::click(&page, "btnBackup");
        modal.verify();
    });
}

TEST_F(AdminWindows, LogViewerFiltersByRangeAndEmptiesWithOneRowLeft) {
    // Three rows chosen for the ranges: one in the last second of its day, one in the previous
    // month and one early on the first of the month.
    RunSql(
        "insert into jxc_log (log_time, a_name, log_note) values ('2026-12-16 23:59:59', 'clerk', '今天'), "
        "('2026-11-20 08:00:00', 'admin', '上月'), ('2026-12-01 08:00:00', 'admin', '本月')");
    onMaintenancePage([this](QDialog& page) {
        modal.expect("TF_ViewLog", [this](QDialog& d) {
            EXPECT_EQ(Drive::get<QDateEdit>(&d, "dtFrom")->date(), QDate(2026, 12, 1));
            // Both December rows count, the one at 23:59:59 included, so the end of the range must
            // take in the whole last day.
            EXPECT_EQ(rowsShown(d), 2);
            EXPECT_TRUE(Drive::find(&d, "btnClear")->isVisibleTo(&d));
            d.findChild<QAction*>("actRange6")->trigger(); // 上月
            EXPECT_EQ(rowsShown(d), 1);
            d.findChild<QAction*>("actRange7")->trigger(); // 所有时间
            EXPECT_EQ(rowsShown(d), 3);
            // None of the three notes contains this text; the match comes from the operator's
            // name, so the box searches both columns.
            Drive::type(&d, "tNote", "clerk");
            Drive::key(&d, Qt::Key_F2);
            EXPECT_EQ(rowsShown(d), 1);
            messages.expectAsk(QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？"), true);
            Drive::click(&d, "btnClear");
            EXPECT_EQ(rowsShown(d), 0);
            // With nothing listed there is nothing to ask.
            Drive::click(&d, "btnClear");
            return int(QDialog::Rejected);
        });
        Drive::click(&page, "btnViewLog");
    });
    // Clearing also removed the two rows the search had hidden. The one row left is the record of
    // the clearing itself, under admin, which the search text clerk doesn't match.
    EXPECT_EQ(rows("select a_name, log_note from jxc_log"),
              (QList<QStringList>{{"admin", QStringLiteral("清空日志")}}));
}

TEST_F(AdminWindows, ParametersWindowSavesThroughItsButtonAndReloadsTheCache) {
    modal.expect("TF_Xtcs", [](QDialog& d) {
        // Uses isHidden, which reports a control hidden on its own account, whichever tab or
        // parent is showing.
        EXPECT_FALSE(Drive::find(&d, "gbPay")->isHidden());
        EXPECT_TRUE(Drive::find(&d, "chkSpcz")->isHidden());
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtKey")->echoMode(), QLineEdit::Password);
        auto* cgyh = Drive::get<QCheckBox>(&d, "chkCgyh");
        auto* shtc = Drive::get<QCheckBox>(&d, "chkShtc");
        // The two boxes are tied in one direction each: ticking chkShtc ticks chkCgyh, and
        // clearing chkCgyh clears chkShtc.
        shtc->setChecked(true);
        EXPECT_TRUE(cgyh->isChecked());
        cgyh->setChecked(false);
        EXPECT_FALSE(shtc->isChecked());
        Drive::get<QCheckBox>(&d, "chkKp")->setChecked(true);
        Drive::get<QComboBox>(&d, "comDjrq")->setCurrentIndex(1);
        // A negative value is accepted in the field but must be stored as 0, as the query below
        // checks.
        Drive::get<QLineEdit>(&d, "edtZdzk")->setText("-0.8");
        Drive::get<QLineEdit>(&d, "edtKey")->setText("abc");
        emit Drive::get<QLabel>(&d, "lSqb")->linkActivated("#");
        Drive::key(&d, Qt::Key_F5);
        return d.result();
    });
    Drive::click(form.get(), "btn_Menu6_Btn4");
    // Read from the cache, not the table: without a reload after saving, the old values would
    // still be here.
    EXPECT_EQ(SysParams().cs_kp, "1");
    EXPECT_EQ(SysParams().cs_djrq, "1");
    EXPECT_EQ(value("select cs_zdzk from jxc_xtcs"), "0");
    // The column must not hold the key as typed. That it can still be recovered is checked further
    // down through MerchantKey.
    EXPECT_NE(value("select cs_key from jxc_xtcs"), "abc");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("模板文件/微信支付商户资料表.xls")));

    // The company names are required; the window stays open.
    modal.expect("TF_Xtcs", [this](QDialog& d) {
        Drive::get<QLineEdit>(&d, "edtName")->clear();
        messages.expectInfo(QStringLiteral("公司信息必须填写！"));
        Drive::click(&d, "btnOK");
        EXPECT_TRUE(d.isVisible());
        return int(QDialog::Rejected);
    });
    Drive::click(form.get(), "btn_Menu6_Btn4");

    // Another role with the right sees no payment group and keeps its values.
    RunSql("update jxc_role set qtcz = ? where r_sn = '100002'", {QString(19, '1')});
    loginAs("clerk");
    modal.expect("TF_Xtcs", [](QDialog& d) {
        EXPECT_TRUE(Drive::find(&d, "gbPay")->isHidden());
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtKey")->text(), "");
        // Saves with an empty key field. Since the payment group is hidden from this operator, the
        // empty text must not overwrite the stored key.
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::click(form.get(), "btn_Menu6_Btn4");
    EXPECT_EQ(MerchantKey(), "abc");

    // On a PC without the installation key the administrator reads that the key cannot be read
    // here, and his save keeps it.
    const QString stored = value("select cs_key from jxc_xtcs");
    ASSERT_TRUE(QFile::remove(SecretKeyPath()));
    loginAs("admin");
    modal.expect("TF_Xtcs", [](QDialog& d) {
        auto* key = Drive::get<QLineEdit>(&d, "edtKey");
        EXPECT_EQ(key->text(), "");
        EXPECT_EQ(key->placeholderText(), kSecretUnreadableText);
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::click(form.get(), "btn_Menu6_Btn4");
    EXPECT_EQ(value("select cs_key from jxc_xtcs"), stored);
}

TEST_F(AdminWindows, HelpPageShowsTheLocalPageAndOpensItsWindows) {
    QFile page(ProgramPath("readme.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><p>使用说明</p></body></html>");
    // Closing writes the buffered text out, so the help window finds the complete page when it
    // opens.
    page.close();
    modal.expect("TF_Rjbz", [this](QDialog& d) {
        auto* tabs = Drive::get<QTabWidget>(&d, "pcHelp");
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_FALSE(tabs->isTabVisible(1));
        EXPECT_TRUE(
            Drive::get<QTextBrowser>(&d, "wbOnline")->toPlainText().contains(QStringLiteral("使用说明")));
        Drive::click(&d, "btnSupport");
        modal.expect("TF_About", closeIt);
        Drive::click(&d, "btnAbout");
        modal.expect("TF_Mryt", closeIt);
        Drive::click(&d, "btnMryt");
        return int(QDialog::Rejected);
    });
    Drive::click(form.get(), "btn_Rjbz");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toString().startsWith("https://"));

    // Same window without its file: it must still open and show a substitute text in place of the
    // page.
    QFile::remove(ProgramPath("readme.htm"));
    modal.expect("TF_Rjbz", [](QDialog& d) {
        EXPECT_TRUE(
            Drive::get<QTextBrowser>(&d, "wbOnline")->toPlainText().contains(QStringLiteral("无法显示此页")));
        return int(QDialog::Rejected);
    });
    Drive::click(form.get(), "btn_Rjbz");
}

// An administrator without a password sets one before his login completes; wrong passwords are
// logged and, after a few, must wait.
TEST_F(AdminWindows, LoginAsksAnAdministratorWithoutPasswordForOne) {
    // Starts as if nobody had logged in; otherwise the empty name expected after the cancelled
    // prompt would prove nothing.
    session().CurOperName.clear();
    TF_Login& login = WindowRegistry::get<TF_Login>();
    // Shown without a modal loop, so the test clicks in it directly and needs a script only for
    // the password window it opens.
    login.show();
    Drive::get<QComboBox>(&login, "comAdmin")->setCurrentText("admin");
    EXPECT_EQ(Drive::get<QLabel>(&login, "lMsg")->text(), QStringLiteral("初始密码为空"));

    // Closing the password window without setting one must leave the login unfinished and its
    // window open.
    modal.expect("TF_PwdModi", closeIt);
    Drive::click(&login, "btnOK");
    EXPECT_EQ(session().CurOperName, "");
    EXPECT_TRUE(login.isVisible());

    modal.expect("TF_PwdModi", [this](QDialog& d) {
        EXPECT_EQ(Drive::get<QLabel>(&d, "lAdmin")->text(), "admin");
        // There is no current password to ask for. The first OK, with both new fields empty, is
        // refused and keeps the window open for the second.
        EXPECT_FALSE(Drive::find(&d, "tpwd")->isEnabled());
        messages.expectInfo(QStringLiteral("系统管理员必须设置密码！"));
        Drive::click(&d, "btnOK");
        Drive::type(&d, "tnewpwd", "boss");
        Drive::type(&d, "tnewpwd2", "boss");
        messages.expectInfo(QStringLiteral("密码修改成功！"));
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::click(&login, "btnOK");
    EXPECT_EQ(session().CurOperName, "admin");
    EXPECT_TRUE(PasswordMatches(value("select a_pwd from jxc_admin where a_name = 'admin'"), "boss"));

    login.show();
    Drive::get<QComboBox>(&login, "comAdmin")->setCurrentText("clerk");
    // Each wrong guess up to the limit gets the ordinary message; the waiting time starts only
    // with the attempt after them.
    for (int i = 0; i < kFreePasswordAttempts; ++i) {
        Drive::type(&login, "tpwd", "guess");
        messages.expectInfo(QStringLiteral("用户密码不正确，请重新输入！"));
        Drive::click(&login, "btnOK");
    }
    // Even the right password is turned away during the wait, so the wait can't be used to learn
    // whether a guess was correct.
    Drive::type(&login, "tpwd", "secret");
    messages.expectInfo(PasswordWaitText(kFirstPasswordWait));
    Drive::click(&login, "btnOK");
    messages.verify();
    // Equal to the number of guesses: the attempt refused for waiting adds no failed login to the
    // log.
    EXPECT_EQ(value("select count(*) from jxc_log where a_name = 'clerk' and log_note = ?",
                    {QStringLiteral("登录失败")}),
              QString::number(kFreePasswordAttempts));
    login.hide();
}

TEST_F(AdminWindows, RoleListEditsTheFocusedRoleAndGuardsTheBuiltInOne) {
    // A stored string shorter than the group: the first child reads as ticked, and those with no
    // digit as unticked.
    RunSql("update jxc_role set qtcz = '1' where r_sn = '100002'");
    onMaintenancePage([this](QDialog& page) {
        modal.expect("TF_Role", [this](QDialog& roles) {
            messages.expectInfo(QStringLiteral("系统管理员不能修改！"));
            Drive::click(&roles, "btnModi"); // the first row: the administrator's role
            messages.verify();
            auto* grid = Drive::get<QTableView>(&roles, "cxGridView");
            // Moves the focus off the administrator's role; the deletion below acts on this row
            // too.
            grid->setCurrentIndex(grid->model()->index(1, 0));
            modal.expect("TF_Role_Modi", [](QDialog& d) {
                auto* tree = Drive::get<QTreeWidget>(&d, "chkTree");
                EXPECT_EQ(Drive::get<QLineEdit>(&d, "tname")->text(), "clerk");
                EXPECT_EQ(tree->topLevelItem(7)->child(0)->checkState(0), Qt::Checked);
                EXPECT_EQ(tree->topLevelItem(7)->child(1)->checkState(0), Qt::Unchecked);
                // Ticking the group has to spread to its children, which is what fills cggl with
                // ten ones.
                tree->topLevelItem(0)->setCheckState(0, Qt::Checked); // the whole group
                Drive::click(&d, "btnOK");
                return d.result();
            });
            emit grid->doubleClicked(grid->model()->index(1, 0));
            messages.expectInfo(QStringLiteral("该角色已在使用，不能删除！"));
            Drive::click(&roles, "btnDele");
            return int(QDialog::Rejected);
        });
        Drive::click(&page, "btnRole");
    });
    // Saving writes the full length again: the single digit 1 comes back as 1 followed by nineteen
    // zeros.
    EXPECT_EQ(rows("select cggl, qtcz from jxc_role where r_sn = '100002'"),
              (QList<QStringList>{{QString(10, '1'), "1" + QString(19, '0')}}));
}
