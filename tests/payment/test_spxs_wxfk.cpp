// The sale window's "微信收款(F6)": shown only with the payment set up, refused without lines, and
// from F6 through the payment dialog to the received amount.
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "salesfixture.h"
#include "session.h"
#include "standin.h"
#include "windowcatalog.h"
#include <QLineEdit>
#include <QPushButton>

namespace {
// Clears the field first, so that a barcode left from an earlier scan does not run into the new
// one. Return then enters the code, as a scanner's closing key does.
void scan(QWidget* w, const QString& text) {
    Drive::get<QLineEdit>(w, "tBarcode")->clear();
    Drive::type(w, "tBarcode", text);
    Drive::key(Drive::find(w, "tBarcode"), Qt::Key_Return);
}
} // namespace

// The menu windows are registered outside the fixture object and would outlast a test. SetUp
// therefore clears them before registering its own, and TearDown clears them before the base class
// takes down the rest.
class SaleOnlinePayment : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        session().CurClientIp = "192.168.1.25";
    }
    void TearDown() override {
        ClearMenuWindows();
        SalesTest::TearDown();
    }
};

TEST_F(SaleOnlinePayment, F6TakesTheConfirmedAmountIntoTheReceivedAmount) {
    // Comes before the sale window opens, because the payment button is shown only when switch,
    // merchant number and key are set.
    UseGatewayStandIn(folder->path());
    GatewayStandIn& gateway = GatewayStandIn::instance();
    // Two replies, played in this order: the first confirms and echoes the request's own merchant,
    // order and amount, the second reports a failure for the later attempt.
    gateway.script({GatewayStandIn::reply({{"status", "0"},
                                           {"result_code", "0"},
                                           {"mch_id", "$mch_id"},
                                           {"out_trade_no", "$out_trade_no"},
                                           {"total_fee", "$total_fee"},
                                           {"transaction_id", "7551000009"}}),
                    GatewayStandIn::reply({{"status", "1"}, {"message", "system busy"}})});
    TF_MainForm form;
    modal.expect("TF_Spxs", [&](QDialog& d) {
        auto* button = Drive::get<QPushButton>(&d, "btnWxfk");
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->text(), QStringLiteral("微信收款(F6)"));
        messages.expectInfo(QStringLiteral("单据中没有业务发生，不能收款！"));
        // No line has been scanned yet, so F6 must stop at the message. No handler for the payment
        // dialog is queued at this point.
        Drive::key(&d, Qt::Key_F6);
        messages.verify();

        scan(&d, "IMEI0001");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tssje")->text(), "1500.00");
        // Part of the sale paid by the wallet: the received amount becomes what the gateway took.
        modal.expect("TF_Wxfk", [&](QDialog& w) {
            EXPECT_EQ(session().OnlinePayDocNo, "XS26121610001");
            EXPECT_EQ(session().HandOverFlag, "spxs");
            EXPECT_EQ(Drive::get<QLineEdit>(&w, "tzje")->text(), "1500.00");
            // Less than the 1500.00 due. The 500 travels as 50000 fen, is stored so in jxc_wxfk
            // and returns to the sale window as 500.00.
            Drive::get<QLineEdit>(&w, "tzje")->setText("500");
            Drive::get<QLineEdit>(&w, "tsqm")->setText("134567890123456789");
            messages.expectInfo(QStringLiteral("支付成功"));
            Drive::key(&w, Qt::Key_F5);
            Drive::key(&w, Qt::Key_Escape);
            return int(QDialog::Rejected);
        });
        Drive::key(&d, Qt::Key_F6);
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tssje")->text(), "500.00");
        // The sale window empties the hand-over fields once it has taken the amount, so that a
        // later payment cannot pick up this one's values.
        EXPECT_EQ(session().HandOverAmount, "");
        EXPECT_EQ(session().OnlinePayDocNo, "");
        EXPECT_EQ(value("select gl_djh || '/' || cast(total_fee as integer) || '/' || wx_flag || '/' || "
                        "transaction_id from jxc_wxfk"),
                  "XS26121610001/50000/spxs/7551000009");

        // A failed payment leaves the received amount as it was.
        Drive::get<QLineEdit>(&d, "tssje")->setText("800");
        modal.expect("TF_Wxfk", [&](QDialog& w) {
            Drive::get<QLineEdit>(&w, "tsqm")->setText("134567890123456789");
            messages.expectInfo(QStringLiteral("支付失败"));
            Drive::click(&w, "btnFk");
            Drive::click(&w, "btnExit");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnWxfk");
        // Still 800, not 800.00: after a failure the field is not even rewritten. The row count of
        // 1 shows that the failed attempt left no record either.
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tssje")->text(), "800");
        EXPECT_EQ(value("select count(*) from jxc_wxfk"), "1");

        // The scanned line is still unsaved, so leaving asks first. The answer No drops the sale.
        messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::No);
        Drive::click(&d, "btnExit");
        return int(QDialog::Rejected);
    });
    // The handlers above run only now: this click opens the sale window, and the code after it
    // continues once that window has closed.
    Drive::click(&form, "btn_Menu2_Btn1");
    modal.verify();
}

TEST_F(SaleOnlinePayment, ButtonNeedsSwitchMerchantAndKey) {
    TF_MainForm form;
    struct Case {
        const char* assignments;
        bool shown;
    };
    UseGatewayStandIn(folder->path());
    // The cases build on one another, as each changes only the columns it names. The third empties
    // the merchant number, so the fourth has to put it back; otherwise the hidden button would not
    // prove that the missing key alone is enough.
    for (const Case& c : {Case{"cs_wxzf=1", true}, Case{"cs_wxzf=0", false}, Case{"cs_wxzf=1, cs_mchid=''", false},
                          Case{"cs_wxzf=1, cs_mchid='1000000001', cs_key=''", false}}) {
        SCOPED_TRACE(c.assignments);
        params(c.assignments);
        modal.expect("TF_Spxs", [&](QDialog& d) {
            EXPECT_EQ(Drive::get<QPushButton>(&d, "btnWxfk")->isVisible(), c.shown);
            return int(QDialog::Rejected);
        });
        // The window is opened anew for each case, since the button is judged against the
        // parameters just set.
        Drive::click(&form, "btn_Menu2_Btn1");
    }
    modal.verify();
}
