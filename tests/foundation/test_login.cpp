/*
 * Drives the login dialog through its widgets and checks the session, the log and the number of
 * program ends, upgrades and skin changes. The fixture adds a second operator with a password and
 * puts counting hooks in place of the upgrade and skin work. What the dialog does depends on the
 * session it finds: an empty one means a first login, an operator already there a change of
 * operator, and a hand-over value of PosLogin a counter login.
 */
#include "dataaccess.h"
#include "errorhandler.h"
#include "login.h"
#include "password.h"
#include "session.h"
#include "testkit.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class Login : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The base set-up has to come first, since this insert needs its database. The password is
        // stored as a record made from the text, not as the text itself.
        RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'clerk', '100002', ?)",
               {MakePasswordRecord("secret")});
        // The upgrade is counted before it may throw, so a failed one counts too. The hooks hold a
        // pointer to this fixture, which is why TearDown clears them.
        SetLoginHooks({[this] {
                           ++upgrades;
                           if (failUpgrade) throw std::runtime_error("upgrade step failed");
                       },
                       [this] { ++skins; }});
    }
    void TearDown() override {
        SetLoginHooks({});
        DbTest::TearDown();
    }
    void choose(TF_Login& dlg, const QString& name) {
        Drive::get<QComboBox>(&dlg, "comAdmin")->setCurrentText(name);
    }
    // Several log lines would come back joined by semicolons, so comparing with one entry also
    // proves that nothing else was logged.
    QString logLines() { return value("select group_concat(a_name || ':' || log_note, ';') from jxc_log"); }
    int upgrades = 0, skins = 0;
    bool failUpgrade = false;
};

TEST_F(Login, FirstLoginWithEmptyPassword) {
    TF_Login dlg;
    dlg.show();
    auto* combo = Drive::get<QComboBox>(&dlg, "comAdmin");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "admin");
    EXPECT_EQ(Drive::get<QLabel>(&dlg, "lMsg")->text(), QStringLiteral("初始密码为空"));
    choose(dlg, "clerk");
    EXPECT_EQ(Drive::get<QLabel>(&dlg, "lMsg")->text(), "");
    choose(dlg, "admin");
    // Blanks around a password are dropped, so three of them equal the empty password admin still
    // has.
    Drive::type(&dlg, "tpwd", "   ");
    Drive::click(&dlg, "btnOK");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(session().CurOperName, "admin");
    EXPECT_EQ(session().CurOperSn, "100001");
    EXPECT_EQ(session().CurRoleSn, "100001");
    EXPECT_EQ(session().CurDbFile, "jxc.mdb");
    EXPECT_FALSE(session().CurClientIp.isEmpty());
    EXPECT_EQ(logLines(), QStringLiteral("admin:登录系统"));
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(skins, 1);
    EXPECT_EQ(endCalls, 0);
}

TEST_F(Login, WrongPasswordStaysAndEmptiesTheField) {
    TF_Login dlg;
    dlg.show();
    choose(dlg, "clerk");
    Drive::type(&dlg, "tpwd", "wrong");
    messages.expectInfo(QStringLiteral("用户密码不正确，请重新输入！"));
    Drive::click(&dlg, "btnOK");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Drive::get<QLineEdit>(&dlg, "tpwd")->text(), "");
    EXPECT_EQ(session().CurOperName, "");
    // The failed attempt is on record under the name that was tried.
    EXPECT_EQ(logLines(), QStringLiteral("clerk:登录失败"));
    EXPECT_EQ(endCalls, 0);
}

TEST_F(Login, EnterAndF5LogInAsOkDoesAndBlanksAroundPasswordAreIgnored) {
    for (int key : {int(Qt::Key_Return), int(Qt::Key_F5)}) {
        // Without this the second round would start with clerk already in the session and could
        // pass without logging in.
        ResetSession();
        TF_Login dlg;
        dlg.show();
        choose(dlg, "clerk");
        Drive::type(&dlg, "tpwd", "  secret ");
        Drive::key(Drive::find(&dlg, "tpwd"), key);
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << key;
        EXPECT_EQ(session().CurOperName, "clerk");
        EXPECT_EQ(session().CurRoleSn, "100002");
    }
}

TEST_F(Login, CancelOutcomesByOccasion) {
    {
        TF_Login dlg;
        dlg.show();
        Drive::click(&dlg, "btnCancel");
        EXPECT_EQ(endCalls, 1); // first login: the program ends
    }
    ResetEndRequested();
    endCalls = 0;
    // With an operator in the session the dialog is a change of operator, so Esc only leaves it
    // and the session stays as it was.
    session().CurOperName = "admin";
    session().ModuleCode = "hb";
    {
        TF_Login dlg;
        dlg.show();
        Drive::key(Drive::find(&dlg, "tpwd"), Qt::Key_Escape);
        EXPECT_EQ(endCalls, 0);
        EXPECT_EQ(session().CurOperName, "admin");
    }
    {
        TF_Login dlg;
        dlg.show();
        dlg.close(); // closed any other way: the program ends
        // The count was still 0 after Esc, so this one end comes from closing the window, even
        // with an operator logged in.
        EXPECT_EQ(endCalls, 1);
    }
}

TEST_F(Login, FailedUpgradeInChangeOfOperatorKeepsThePreviousOperator) {
    session().CurOperName = "admin";
    session().CurOperSn = "100001";
    session().CurRoleSn = "100001";
    session().ModuleCode = "hb";
    failUpgrade = true;
    TF_Login dlg;
    dlg.show();
    choose(dlg, "clerk");
    Drive::type(&dlg, "tpwd", "secret");
    messages.expectError("upgrade step failed");
    Drive::click(&dlg, "btnOK");
    EXPECT_TRUE(dlg.isVisible());
    // The password was right but the upgrade threw, so the dialog is still open; cancelling it now
    // must leave admin in place and not end the program.
    Drive::click(&dlg, "btnCancel");
    EXPECT_EQ(session().CurOperName, "admin");
    EXPECT_EQ(session().CurRoleSn, "100001");
    EXPECT_EQ(endCalls, 0);
    EXPECT_EQ(skins, 0);
}

TEST_F(Login, CounterLoginWritesNoLogAndRunsNoUpgrade) {
    session().HandOverValue = "PosLogin";
    TF_Login dlg;
    dlg.show();
    // Nothing is chosen or typed: admin comes first in the list and its password is empty.
    Drive::click(&dlg, "btnOK");
    EXPECT_EQ(session().CurOperName, "admin");
    EXPECT_EQ(logLines(), "");
    EXPECT_EQ(upgrades, 0);
    EXPECT_EQ(skins, 1);
}
