// The SMS settings window as the SMS window opens it, by its class name.
#include "dataaccess.h"
#include "members_register.h"
#include "menuregistry.h"
#include "posfixture.h"
#include "settingscache.h"
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Opens the SMS settings window through the menu registry and follows it from proposed values to
// the saved row. The window class must be registered before OpenMenuWindow can find it by name. F5
// saves from whichever field has the focus and checks the user name before the password, so each
// refusal leaves the window open for the next entry.
class SmsSettingsWindow : public PosTest {};
} // namespace

TEST_F(SmsSettingsWindow, ProposesChecksAndSaves) {
    // The company's short name is what the window proposes as signature while none is stored.
    RunSql("update jxc_company set c_jc = ?", {QStringLiteral("小店")});
    RegisterMembersWindows();
    modal.expect("TF_Sms_Cs", [this](QDialog& d) {
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtSign")->text(), QStringLiteral("小店"));
        EXPECT_TRUE(Drive::get<QPlainTextEdit>(&d, "memoXf")
                        ->toPlainText()
                        .startsWith(QStringLiteral("尊敬的{hyname}")));
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtPwd")->echoMode(), QLineEdit::Password);
        messages.expectInfo(QStringLiteral("用户名必须填写！"));
        Drive::key(Drive::find(&d, "edtSign"), Qt::Key_F5);
        Drive::type(&d, "edtUser", "shop01");
        messages.expectInfo(QStringLiteral("密码必须填写！"));
        Drive::key(Drive::find(&d, "edtUser"), Qt::Key_F5);
        Drive::type(&d, "edtPwd", "pw1");
        Drive::key(Drive::find(&d, "edtPwd"), Qt::Key_F5);
        return d.result();
    });
    int result = 0;
    ASSERT_TRUE(OpenMenuWindow("TF_Sms_Cs", &result));
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(value("select sms_user || '|' || sms_sign from jxc_smscs"), QStringLiteral("shop01|小店"));
    // The stored password must differ from the typed text, and the cached parameters must show the
    // new user without a separate reload.
    EXPECT_NE(value("select sms_pwd from jxc_smscs"), "pw1");
    EXPECT_EQ(SysParams().sms_user, "shop01");
}
