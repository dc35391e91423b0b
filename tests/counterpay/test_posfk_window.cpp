// The payment dialog as the cashier works it from the sale screen's pay key: kinds by their keys,
// the round-off dialog, the online payment dialog, the member's balance and the next sale.
#include "core/posxs.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "posfixture.h"
#include "programfolder.h"
#include "secrets.h"
#include "session.h"
#include "settingscache.h"
#include "smsstandin.h"
#include "ui/posfk.h"
#include "ui/posxs.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Drives the payment dialog from a real sale screen and checks both what the dialog shows and what
// ends up in the tables. Each test scans goods, registers a handler for the dialog class with
// modal.expect, and then presses F5 on the input field. The dialog runs inside that key press, so
// handlers and expected messages must be registered before the key that triggers them. After F5
// returns, the tests read the stored header row by the document number or look at the sale still
// open on the screen.
class PayDialog : public PosTest {
protected:
    void SetUp() override {
        PosTest::SetUp();
        addPhoneAndCase();
        // The payment key checks stock first, so kc_zsl is filled here; the shortage test sets it
        // back to 0 to get the refusal.
        RunSql("update jxc_kcsp set kc_zsl = kc_sl");
        addLevel("100002", QStringLiteral("普通卡"), "1");
        addMember("100002", "HY100001", "66", "100002", "13800000001");
        // This is the round-off limit of the logged-in operator: with 5 here, the round-off dialog
        // refuses 6 and accepts 0.5.
        RunSql("update jxc_admin set a_zreoje = 5 where a_sn = '100001'");
        session().CurOperName.clear();
        QDir().mkpath(ProgramPath("skinfiles"));
        QFile::copy(QStringLiteral(VD_SKIN_SOURCE_DIR "/iMaginary.skinres"),
                    ProgramPath("skinfiles/iMaginary.skinres"));
        screen = std::make_unique<TF_Posxs>();
        // FormShow brings up the login dialog itself, so its handler has to be waiting before the
        // call. Login as admin picks up the round-off limit set above.
        modal.expect("TF_Login", [](QDialog& d) {
            Drive::get<QComboBox>(&d, "comAdmin")->setCurrentText("admin");
            Drive::click(&d, "btnOK");
            return d.result();
        });
        ASSERT_TRUE(screen->FormShow());
        screen->show();
    }
    void TearDown() override {
        // The screen goes first, while the fixture it was built on still exists. The
        // application-wide style sheet would otherwise outlive this test and carry over into the
        // next one.
        screen.reset();
        qApp->setStyleSheet(QString());
        PosTest::TearDown();
    }
    QWidget* input() { return Drive::find(screen.get(), "edtInput"); }
    void scan(const QString& text) {
        Drive::type(screen.get(), "edtInput", text);
        Drive::key(input(), Qt::Key_Return);
    }
    void member() {
        modal.expect("TF_Posxs_Hy", [](QDialog& d) {
            Drive::type(&d, "edtCard", "HY100001");
            Drive::type(&d, "edtPwd", "66");
            Drive::key(Drive::find(&d, "edtPwd"), Qt::Key_F5);
            return d.result();
        });
        Drive::key(input(), Qt::Key_F2);
    }
    // Amounts are shown in labels in some places and in line edits in others. The label lookup
    // returns null for a line edit's name, and the second lookup then takes over.
    static QString text(QDialog& d, const char* name) {
        if (auto* l = d.findChild<QLabel*>(name)) return l->text();
        return Drive::get<QLineEdit>(&d, name)->text();
    }
    // Replaces the whole text at once instead of adding keystrokes to the amount the dialog has
    // already proposed.
    static void setAmount(QDialog& d, const char* name, const QString& v) {
        Drive::get<QLineEdit>(&d, name)->setText(v);
    }
    // Columns in order: kind, cash, stored value, bank card, voucher, online, round-off, change,
    // note. Tests that compare mid(0, n) rely on this order. If no header was stored, value(0)
    // gives an empty list, so the comparison fails without an out-of-range access.
    QStringList header(const QString& no) {
        return rows("select pos_zffs, pos_xj, pos_czk, pos_yhk, pos_djq, pos_wxje, pos_mlje, pos_zlje, "
                    "pos_note "
                    "from jxc_posxsd where gl_djh=?",
                    {no})
            .value(0);
    }
    std::unique_ptr<TF_Posxs> screen;
};
} // namespace

TEST_F(PayDialog, CashByThePayKeyPaysTheSaleAndTheScreenStartsTheNext) {
    scan("SJK");
    // Taken before payment, because a completed sale gives the screen a new document number.
    const QString no = screen->sale().docNo;
    modal.expect("TF_Posfk", [this](QDialog& d) {
        EXPECT_EQ(text(d, "lblYfje"), "25.00");
        EXPECT_EQ(text(d, "edtSfje"), "25.00");
        EXPECT_EQ(text(d, "lblKind"), QStringLiteral("现金"));
        EXPECT_FALSE(Drive::find(&d, "rbCzk")->isEnabled());  // no member, no stored value
        EXPECT_FALSE(Drive::find(&d, "rbWxzf")->isEnabled()); // online payment not set up
        setAmount(d, "edtSfje", "50");
        EXPECT_EQ(text(d, "lblZlje"), "25.00");
        // 20 is less than the 25.00 due, so F5 must show the message and leave the dialog open for
        // a corrected amount.
        setAmount(d, "edtSfje", "20");
        messages.expectInfo(QStringLiteral("付款金额不足，不能保存！"));
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F5);
        EXPECT_TRUE(d.isVisible());
        setAmount(d, "edtSfje", "30");
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F5);
        // The accepted F5 disables the button, which is what the repeated key press runs into. The
        // count of one header row further down proves that the sale was not booked twice.
        EXPECT_FALSE(Drive::find(&d, "btnOK")->isEnabled());
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F5); // a second F5 does nothing
        return d.result();
    });
    Drive::key(input(), Qt::Key_F5);
    // Cash is stored as handed over, not net: 30 received less 5 change gives the 25 named in the
    // note.
    EXPECT_EQ(header(no),
              (QStringList{"1", "30", "0", "0", "0", "0", "0", "5", QStringLiteral("现金结账:25 ")}));
    EXPECT_EQ(value("select count(*) from jxc_posxsd"), "1");
    EXPECT_EQ(value("select ls_status from jxc_lsxsd where gl_djh=?", {no}), "1");
    EXPECT_NE(screen->sale().docNo, no);
    EXPECT_FALSE(screen->sale().hasLines());
    EXPECT_EQ(Drive::get<QLabel>(screen.get(), "lblHjje")->text(), "0");
}

TEST_F(PayDialog, CombinedKindWithRoundOffAndTheOnlinePart) {
    RunSql("update jxc_xtcs set cs_wxzf = 1, cs_mchid = '1000000001', cs_key = 'k'");
    // The SQL above changes only the table; the cached parameters must be reloaded before the
    // dialog can see that online payment is set up.
    LoadSystemParams();
    scan("SJK");
    scan("SJK");
    const QString no = screen->sale().docNo;
    modal.expect("TF_Posfk", [this, no](QDialog& d) {
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F10);
        EXPECT_TRUE(Drive::find(&d, "panelCombined")->isVisible());
        EXPECT_FALSE(Drive::find(&d, "edtCzk")->isEnabled());
        // Registered from within the payment handler, because the round-off dialog opens on top of
        // the payment dialog when F3 is pressed. The 6 exceeds the operator's limit of 5.00 and is
        // refused with the dialog still open, so 0.5 can be entered next.
        modal.expect("TF_Posml", [this](QDialog& m) {
            EXPECT_EQ(m.findChild<QLabel*>("lblXfje")->text(), "50");
            Drive::type(&m, "edtMlje", "6");
            messages.expectInfo(QStringLiteral("您的最大抹零金额为5.00元，不能超过这一数值！"));
            Drive::key(Drive::find(&m, "edtMlje"), Qt::Key_F5);
            Drive::get<QLineEdit>(&m, "edtMlje")->setText("0.5");
            Drive::key(Drive::find(&m, "edtMlje"), Qt::Key_Return);
            return m.result();
        });
        Drive::key(Drive::find(&d, "edtXj"), Qt::Key_F3);
        // The cash field takes what remains after the round-off: 50 - 0.5 = 49.5.
        EXPECT_EQ(text(d, "edtXj"), "49.5");
        EXPECT_EQ(text(d, "lblMlje2"), "0.5");
        setAmount(d, "edtXj", "20");
        setAmount(d, "edtYhk", "10");
        setAmount(d, "edtDjq", "5");
        // The four parts add up to exactly the reduced amount: 20 + 10 + 5 + 14.5 = 49.5, so the
        // change is 0.00.
        setAmount(d, "edtWxje", "14.5");
        // F12 hands the online part to the online payment dialog, which confirms it.
        modal.expect("TF_Wxfk", [no](QDialog& w) {
            EXPECT_EQ(session().OnlinePayDocNo, no);
            EXPECT_EQ(session().HandOverAmount, "14.5");
            EXPECT_EQ(session().HandOverFlag, "pos");
            // The handler plays the online dialog's side of the exchange: it reads number, amount
            // and flag from the session, then writes back the amount and the result "1" before
            // accepting. The payment dialog clears the flag afterwards, so a later hand-over does
            // not start with an old one.
            session().HandOverAmount = "14.50";
            session().HandOverResult = "1";
            return int(QDialog::Accepted);
        });
        Drive::key(Drive::find(&d, "edtWxje"), Qt::Key_F12);
        EXPECT_EQ(session().HandOverFlag, "");
        EXPECT_EQ(text(d, "lblZlje2"), "0.00");
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::key(input(), Qt::Key_F5);
    EXPECT_EQ(header(no), (QStringList{"5", "20", "0", "10", "5", "14.5", "0.5", "0",
                                       QStringLiteral("联合结账:50 抹零金额0.5元")}));
    // The round-off is also taken off the goods lines, so their sum matches the 49.5 paid while
    // the note still names the full 50.
    EXPECT_EQ(value("select sum(gl_je) from jxc_goodslist where gl_djh=?", {no}), "49.5");
}

TEST_F(PayDialog, MemberBalanceChoosesStoredValueOrAsksBeforeCash) {
    // The delayed answer outlasts the short timeout given on the next line, so the message fails
    // although the payment itself succeeds.
    SmsStandIn::instance().script({QJsonObject{{"action", "delay"}, {"delay", 3}}});
    UseSmsStandIn(folder->path(), 800);
    scan("SJK");
    member();
    QString no = screen->sale().docNo;
    modal.expect("TF_Posfk", [](QDialog& d) {
        // The balance of 88.5 covers the 25 due, so the dialog starts on stored value without a
        // key press. Paying leaves 88.5 - 25 = 63.5.
        EXPECT_TRUE(Drive::get<QRadioButton>(&d, "rbCzk")->isChecked());
        EXPECT_EQ(text(d, "lblKind"), QStringLiteral("储值卡(余额：88.5)"));
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F5);
        return d.result();
    });
    // The gateway times out: the sale is stored and the screen moved on before the cashier is told.
    messages.expectInfo(QStringLiteral("会员消费短信未能发送："), true);
    Drive::key(input(), Qt::Key_F5);
    EXPECT_EQ(header(no).mid(0, 3), (QStringList{"2", "0", "25"}));
    EXPECT_FALSE(screen->sale().hasLines());
    EXPECT_EQ(value("select hy_zhje from jxc_hyxx where hy_sn='100002'"), "63.5");

    // A sale above the balance: stored value is disabled and cash needs the cashier's yes.
    SmsStandIn::instance().script({});
    scan("860000000000011");
    member();
    no = screen->sale().docNo;
    modal.expect("TF_Posfk", [this](QDialog& d) {
        EXPECT_FALSE(Drive::find(&d, "rbCzk")->isEnabled());
        // The second argument is the cashier's answer. No leaves the dialog open with its button
        // enabled, so the sale can still be paid. The question comes again for the bank card,
        // since it depends on the balance of 63.5 against 1999 and not on cash being chosen.
        messages.expectAsk(QStringLiteral("该会员卡余额不足"), false, true);
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F5);
        EXPECT_TRUE(Drive::find(&d, "btnOK")->isEnabled());
        messages.expectAsk(QStringLiteral("该会员卡余额不足"), true, true);
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F8); // bank card
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F5);
        return d.result();
    });
    Drive::key(input(), Qt::Key_F5);
    EXPECT_EQ(header(no).mid(0, 4), (QStringList{"3", "0", "0", "1999"}));
    // Two member sales, one row: the message that timed out is not logged as sent, the second one
    // is.
    EXPECT_EQ(value("select count(*) from jxc_smshy"), "1");
}

TEST_F(PayDialog, OnlineKindByF11PaysOnlyWhatTheGatewayConfirmed) {
    RunSql("update jxc_xtcs set cs_wxzf = 1, cs_mchid = '1000000001', cs_key = 'k'");
    LoadSystemParams();
    scan("SJK");
    const QString no = screen->sale().docNo;
    modal.expect("TF_Posfk", [this, no](QDialog& d) {
        // The gateway did not confirm: the amount stays as it was and cannot be booked online.
        modal.expect("TF_Wxfk", [no](QDialog&) {
            EXPECT_EQ(session().OnlinePayDocNo, no);
            EXPECT_EQ(session().HandOverAmount, "25.00");
            // A rejected dialog leaves the online kind selected and 25.00 in the field, so the
            // refusal at F5 must come from the missing confirmation and not from a short amount.
            return int(QDialog::Rejected);
        });
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F11);
        EXPECT_EQ(text(d, "lblKind"), QStringLiteral("微信支付宝"));
        EXPECT_EQ(text(d, "edtSfje"), "25.00");
        messages.expectInfo(kOnlineNotConfirmedText);
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F5);
        // F2 moves to another kind first, so that the next F11 is a fresh choice and opens the
        // online dialog again.
        EXPECT_TRUE(d.isVisible());
        // Choosing the kind again runs the payment once more; this time the gateway confirms.
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F2);
        modal.expect("TF_Wxfk", [](QDialog&) {
            session().HandOverResult = "1";
            return int(QDialog::Accepted);
        });
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F11);
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F5);
        return d.result();
    });
    Drive::key(input(), Qt::Key_F5);
    EXPECT_EQ(header(no).mid(0, 6), (QStringList{"6", "0", "0", "0", "0", "25"}));
}

// A counter whose folder lacks the installation key cannot read the merchant key: its F11 says why
// it cannot charge instead of doing nothing, and the sale stays to be paid otherwise.
TEST_F(PayDialog, OnlineKindWithoutTheInstallationKeySaysWhy) {
    RunSql("update jxc_xtcs set cs_wxzf = 1, cs_mchid = '1000000001', cs_key = ?", {ProtectSecret("k")});
    // The order matters: ProtectSecret needs the key file to protect the value, and the parameters
    // must be loaded after the file is gone so that reading the merchant key fails.
    ASSERT_TRUE(QFile::remove(SecretKeyPath()));
    LoadSystemParams();
    scan("SJK");
    modal.expect("TF_Posfk", [this](QDialog& d) {
        EXPECT_FALSE(Drive::find(&d, "rbWxzf")->isEnabled());
        messages.expectInfo(kMerchantKeyUnreadableText);
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F11);
        // Checks at this point that F11 itself brought up the message, before the dialog is left.
        messages.verify();
        EXPECT_FALSE(Drive::get<QRadioButton>(&d, "rbWxzf")->isChecked());
        return int(QDialog::Rejected);
    });
    Drive::key(input(), Qt::Key_F5);
}

TEST_F(PayDialog, DecimalPlacesFromTheSystemMenuCutTheAmountDue) {
    modal.expect("TF_Posxsws", [this](QDialog& d) {
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "edtWs")->text(), "2");
        Drive::get<QLineEdit>(&d, "edtWs")->setText("-1");
        messages.expectInfo(QStringLiteral("小数位数不能为负数！"));
        Drive::key(Drive::find(&d, "edtWs"), Qt::Key_F5);
        Drive::get<QLineEdit>(&d, "edtWs")->setText("0");
        messages.expectInfo(QStringLiteral("保存成功！"));
        Drive::key(Drive::find(&d, "edtWs"), Qt::Key_Return);
        return d.result();
    });
    screen->findChild<QAction*>("mnuXsws")->trigger();
    EXPECT_EQ(value("select cs_posfkws from jxc_xtcs"), "0");
    // With 0 places the 99.99 must become 99; rounding would give 100. The screen was open before
    // the setting changed, so the new value has to reach it without a restart.
    RunSql("update jxc_goods set g_sj = 99.99 where g_sn = '10010002'");
    scan("SJK");
    modal.expect("TF_Posfk", [](QDialog& d) {
        EXPECT_EQ(text(d, "lblYfje"), "99");
        return int(QDialog::Rejected);
    });
    Drive::key(input(), Qt::Key_F5);
    EXPECT_TRUE(screen->sale().hasLines()); // cancelled: the sale stays open
}

TEST_F(PayDialog, AShortageIsRefusedOrAskedBeforeThePaymentOpens) {
    // No handler for the payment dialog is registered here: both F5 presses must end at the stock
    // check. The first is answered with No, the second gets a plain refusal once cs_kc is 0, and
    // neither stores a header.
    RunSql("update jxc_kcsp set kc_zsl = 0 where g_sn = '10010002'");
    scan("SJK");
    const QString shortage = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“10010002”");
    messages.expectAsk(shortage, false, true); // negative stock allowed: asked, No refuses
    Drive::key(input(), Qt::Key_F5);
    setParam("cs_kc", 0);
    messages.expectInfo(shortage, true); // not allowed: refused
    Drive::key(input(), Qt::Key_F5);
    EXPECT_TRUE(screen->sale().hasLines());
    EXPECT_EQ(value("select count(*) from jxc_posxsd"), "0");
}
