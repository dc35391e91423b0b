// The payment dialog against the gateway's stand-in over HTTPS on loopback: every kind of reply,
// what the dialog hands back to its caller and the jxc_wxfk rows it leaves.
#include "dataaccess.h"
#include "onlinepay.h"
#include "session.h"
#include "standin.h"
#include "testkit.h"
#include "wxfk.h"
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

using namespace onlinepay;

namespace {
const QString kOrder = QStringLiteral("XS26121610001");
const QString kCode = QStringLiteral("134567890123456789");
const QString kCallerAmount = QStringLiteral("1520.00");
const QString kUnknown = QStringLiteral("付款结果未知，请按“付款查询(F6)”查询付款结果！");

// What a gateway answers a micropay that went through, with a field the client does not read.
QJsonObject paid(const QString& fee = QStringLiteral("$total_fee")) {
    return GatewayStandIn::reply({{"version", "2.0"},
                                  {"status", "0"},
                                  {"result_code", "0"},
                                  {"mch_id", "$mch_id"},
                                  {"out_trade_no", "$out_trade_no"},
                                  {"total_fee", fee},
                                  {"service", "unified.trade.micropay"},
                                  {"trade_type", "pay.weixin.micropay"},
                                  {"transaction_id", "7551000001"},
                                  {"out_transaction_id", "4200000001"},
                                  {"time_end", "20261216100003"}});
}
QJsonObject queried(const QString& state, const QString& fee = QStringLiteral("1234")) {
    QJsonObject f{{"status", "0"},        {"result_code", "0"},
                  {"mch_id", "$mch_id"},  {"out_trade_no", "$out_trade_no"},
                  {"total_fee", fee},     {"trade_type", "pay.weixin.micropay"},
                  {"transaction_id", "7551000001"}, {"out_transaction_id", "4200000001"},
                  {"time_end", "20261216100007"}};
    if (!state.isEmpty()) f["trade_state"] = state;
    return GatewayStandIn::reply(f);
}
QJsonObject userPaying() {
    return GatewayStandIn::reply({{"status", "0"},
                                  {"result_code", "1"},
                                  {"need_query", "Y"},
                                  {"err_code", "USERPAYING"},
                                  {"err_msg", QStringLiteral("需要用户输入支付密码")},
                                  {"mch_id", "$mch_id"},
                                  {"out_trade_no", "$out_trade_no"},
                                  {"trade_type", "pay.weixin.micropay"}});
}

// The row columns the dialog writes, in order.
const QString kRowSql = QStringLiteral(
    "select gl_djh, auth_code, out_trade_no, cast(total_fee as integer), mch_create_ip, service, err_code, "
    "err_msg, trade_type, transaction_id, out_transaction_id, mch_id, wx_flag, wx_time, time_end, a_name "
    "from jxc_wxfk order by id");
QStringList successRow(const QString& fee = QStringLiteral("1234")) {
    return {kOrder, kCode, kOrder, fee, "192.168.1.25", "unified.trade.micropay", "", "",
            "pay.weixin.micropay", "7551000001", "4200000001", kTestMerchantId, "spxs",
            "2026-12-16 10:00:00", "20261216100003", "admin"};
}
QStringList needsQueryRow(const QString& tradeType = {}, const QString& ids = {}) {
    return {kOrder, kCode, kOrder, "1234", "192.168.1.25", "", "", kNeedsQuery, tradeType, ids,
            ids.isEmpty() ? QString() : QStringLiteral("4200000001"), kTestMerchantId, "spxs",
            "2026-12-16 10:00:00", ids.isEmpty() ? QString() : QStringLiteral("20261216100003"), "admin"};
}
// Rows as readable text, for comparing and for the failure message.
std::string text(const QList<QStringList>& rows) {
    QStringList lines;
    for (const QStringList& r : rows) lines << r.join('|');
    return lines.join('\n').toStdString();
}
} // namespace

class PaymentDialog : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        session().CurOperName = "admin";
        session().CurClientIp = "192.168.1.25";
        UseGatewayStandIn(folder->path());
    }
    void TearDown() override {
        dialog.reset();
        DbTest::TearDown();
    }
    // The dialog as the sale window opens it: number, the received amount as text, "spxs".
    TF_Wxfk& open() {
        Session& s = session();
        s.OnlinePayDocNo = kOrder;
        s.HandOverAmount = kCallerAmount;
        s.HandOverFlag = "spxs";
        dialog = std::make_unique<TF_Wxfk>();
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }
    void pay(const QString& code = kCode, const QString& amount = QStringLiteral("12.34")) {
        Drive::get<QLineEdit>(dialog.get(), "tzje")->setText(amount);
        Drive::get<QLineEdit>(dialog.get(), "tsqm")->setText(code);
        Drive::click(dialog.get(), "btnFk");
    }
    void queryByKey() { Drive::key(dialog.get(), Qt::Key_F6); }
    bool queryOffered() { return Drive::get<QPushButton>(dialog.get(), "btnCx")->isVisible(); }
    // Leaves the dialog; the text it hands back to the caller.
    QString leave() {
        Drive::click(dialog.get(), "btnExit");
        return session().HandOverAmount;
    }
    std::string table() { return text(rows(kRowSql)); }
    GatewayStandIn& gateway = GatewayStandIn::instance();
    std::unique_ptr<TF_Wxfk> dialog;
};

// A payment the gateway confirms at once: the request as the gateway expects it, the row, and the
// amount handed back.
TEST_F(PaymentDialog, ConfirmedMicropayIsRecordedAndHandedBack) {
    gateway.script({paid()});
    open();
    EXPECT_EQ(Drive::get<QLineEdit>(dialog.get(), "tddh")->text(), kOrder);
    EXPECT_EQ(Drive::get<QLineEdit>(dialog.get(), "tzje")->text(), kCallerAmount);
    messages.expectInfo(QStringLiteral("支付成功"));
    pay(" " + kCode + " ");
    EXPECT_EQ(table(), text({successRow()}));
    EXPECT_EQ(value("select count(*) from jxc_wxfk where refund_fee is null and out_refund_no is null "
                    "and refund_id is null"),
              "1");
    EXPECT_TRUE(Drive::get<QPlainTextEdit>(dialog.get(), "rfk")->toPlainText().contains("7551000001"));
    EXPECT_FALSE(queryOffered());

    const QList<QJsonObject> sent = gateway.requests();
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject r = sent[0];
    EXPECT_EQ(r["path"].toString(), "/pay/gateway");
    EXPECT_EQ(r["content_type"].toString(), "text/xml; charset=UTF-8");
    EXPECT_TRUE(r["bom"].toBool());
    EXPECT_TRUE(r["sign_ok"].toBool());
    EXPECT_EQ(r["order"].toArray().toVariantList(),
              (QVariantList{"auth_code", "mch_id", "nonce_str", "body", "out_trade_no", "total_fee", "service",
                            "mch_create_ip", "sign"}));
    const QJsonObject f = r["fields"].toObject();
    EXPECT_EQ(f["auth_code"].toString(), kCode);
    EXPECT_EQ(f["total_fee"].toString(), "1234");
    EXPECT_EQ(f["body"].toString(), QStringLiteral("测试店"));
    EXPECT_EQ(f["service"].toString(), kMicropay);
    EXPECT_EQ(f["mch_create_ip"].toString(), "192.168.1.25");
    EXPECT_EQ(f["nonce_str"].toString().size(), 32);
    // The key signs; it never travels.
    EXPECT_FALSE(r["body"].toString().contains(kTestMerchantKey));

    EXPECT_EQ(leave(), "12.34");
}

// A reply whose signature does not verify is a failed payment: nothing written, nothing handed back.
TEST_F(PaymentDialog, WrongSignatureIsAFailure) {
    gateway.script({GatewayStandIn::reply(paid()["fields"].toObject(), "bad")});
    open();
    messages.expectInfo(QStringLiteral("支付失败"));
    pay();
    EXPECT_EQ(value("select count(*) from jxc_wxfk"), "0");
    EXPECT_FALSE(queryOffered());
    EXPECT_EQ(leave(), kCallerAmount);
}

// A signed reply counts only when it names this merchant and this order. Each of the two fields
// left out or naming another, in the micropay's answer and then in the query's: nothing is taken,
// the payment waits for a query, and the query's right answer confirms it.
TEST_F(PaymentDialog, ReplyWithoutOrWithAnotherMerchantOrOrderIsNotTaken) {
    const QString mismatch = QStringLiteral("支付网关的回复与本次请求的商户或单号不符。");
    struct Case {
        const char* name;
        const char* field;
        const char* value; // nullptr: left out
    };
    for (const Case& c : {Case{"merchant left out", "mch_id", nullptr}, Case{"order left out", "out_trade_no", nullptr},
                          Case{"another merchant", "mch_id", "1000000002"},
                          Case{"another order", "out_trade_no", "XS26121610002"}}) {
        SCOPED_TRACE(c.name);
        RunSql("delete from jxc_wxfk");
        const auto changed = [&c](const QJsonObject& reply) {
            QJsonObject fields = reply["fields"].toObject();
            if (c.value)
                fields[c.field] = c.value;
            else
                fields.remove(c.field);
            return GatewayStandIn::reply(fields);
        };
        gateway.script({changed(paid()), changed(queried("SUCCESS")), queried("SUCCESS")});
        open();
        messages.expectInfo(mismatch + '\n' + kUnknown);
        pay();
        messages.verify();
        EXPECT_TRUE(queryOffered());
        EXPECT_EQ(table(), text({needsQueryRow()}));
        messages.expectInfo(mismatch);
        queryByKey();
        messages.verify();
        EXPECT_EQ(table(), text({needsQueryRow()}));
        EXPECT_EQ(OnlinePayment::awaitingQuery(), "1");
        messages.expectInfo(QStringLiteral("SUCCESS—支付成功 付款金额：1234 分"));
        queryByKey();
        EXPECT_EQ(value("select err_msg || '/' || transaction_id from jxc_wxfk"), "/7551000001");
        EXPECT_EQ(leave(), "12.34");
    }
}

// The payer confirms on the phone: the payment waits, queries follow until SUCCESS, which updates
// the waiting row; a later answer without a state is unknown and changes nothing.
TEST_F(PaymentDialog, UserPayingIsQueriedUntilSuccess) {
    gateway.script({userPaying(), queried("USERPAYING"), queried("SUCCESS"), queried("")});
    open();
    EXPECT_FALSE(queryOffered());
    messages.expectInfo(QStringLiteral("需要用户输入支付密码"));
    pay();
    EXPECT_TRUE(queryOffered());
    EXPECT_EQ(OnlinePayment::awaitingQuery(), "1");
    EXPECT_EQ(table(), text({needsQueryRow("pay.weixin.micropay")}));

    messages.expectInfo(QStringLiteral("USERPAYING—用户支付中 付款金额：1234 分"));
    queryByKey();
    EXPECT_EQ(table(), text({needsQueryRow("pay.weixin.micropay")}));

    messages.expectInfo(QStringLiteral("SUCCESS—支付成功 付款金额：1234 分"));
    queryByKey();
    EXPECT_EQ(OnlinePayment::awaitingQuery(), "");
    QStringList done = successRow();
    done[5] = ""; // the query's reply names no service
    done[14] = "20261216100007";
    EXPECT_EQ(table(), text({done}));

    messages.expectInfo(QStringLiteral("支付网关没有回复付款状态，付款结果未知，请稍后再查询！"));
    queryByKey();
    EXPECT_EQ(table(), text({done}));

    const QList<QJsonObject> sent = gateway.requests();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[1]["order"].toArray().toVariantList(),
              (QVariantList{"mch_id", "nonce_str", "out_trade_no", "service", "sign"}));
    EXPECT_EQ(sent[1]["fields"].toObject()["service"].toString(), kQuery);
    EXPECT_TRUE(sent[1]["sign_ok"].toBool());
    EXPECT_NE(sent[1]["fields"].toObject()["nonce_str"], sent[2]["fields"].toObject()["nonce_str"]);
    EXPECT_EQ(leave(), "12.34");
}

// Leaving while the payment still waits hands nothing back.
TEST_F(PaymentDialog, LeavingWhileThePaymentWaitsHandsNothingBack) {
    gateway.script({userPaying(), queried("NOTPAY")});
    open();
    messages.expectInfo(QStringLiteral("需要用户输入支付密码"));
    pay();
    messages.expectInfo(QStringLiteral("NOTPAY—未支付 付款金额：1234 分"));
    queryByKey();
    EXPECT_EQ(leave(), kCallerAmount);
    EXPECT_EQ(table(), text({needsQueryRow("pay.weixin.micropay")}));
}

// The request reached the gateway and the connection died (reset, or no answer within the read
// time-out): the charge may have happened, so the payment waits for a query.
TEST_F(PaymentDialog, LostAnswerAfterSendingWaitsForAQuery) {
    struct Case {
        const char* name;
        QJsonObject action;
        int readTimeoutMs;
    };
    for (const Case& c : {Case{"reset", GatewayStandIn::action("reset"), 5000},
                          Case{"timeout", GatewayStandIn::action("delay", 4), 1000},
                          Case{"http500", GatewayStandIn::action("http500"), 5000},
                          Case{"unreadable", QJsonObject{{"action", "raw"}, {"raw", "<html>busy"}}, 5000}}) {
        SCOPED_TRACE(c.name);
        RunSql("delete from jxc_wxfk");
        UseGatewayStandIn(folder->path(), c.readTimeoutMs);
        gateway.script({c.action, queried("SUCCESS")});
        open();
        if (QString(c.name) == "unreadable") {
            messages.expectInfo(QStringLiteral("支付网关的回复无法识别。\n") + kUnknown);
        } else {
            messages.expectError(QStringLiteral("错误提示: "), true);
            messages.expectInfo(kUnknown);
        }
        pay();
        messages.verify();
        EXPECT_TRUE(queryOffered());
        EXPECT_EQ(table(), text({needsQueryRow()}));
        EXPECT_EQ(gateway.requests().size(), 1);
        // The reply box shows what came back, readable or not.
        if (QString(c.name) == "unreadable") {
            EXPECT_EQ(Drive::get<QPlainTextEdit>(dialog.get(), "rfk")->toPlainText(), "<html>busy");
        }
        if (QString(c.name) == "timeout") {
            // Left before asking: nothing is handed back.
            EXPECT_EQ(leave(), kCallerAmount);
            continue;
        }
        messages.expectInfo(QStringLiteral("SUCCESS—支付成功 付款金额：1234 分"));
        queryByKey();
        EXPECT_EQ(value("select err_msg || '/' || transaction_id from jxc_wxfk"), "/7551000001");
        EXPECT_EQ(leave(), "12.34");
    }
}

// A confirmation of another amount than asked is not taken: the payment waits for a query, whose
// SUCCESS names the amount really charged, and that amount is handed back.
TEST_F(PaymentDialog, ConfirmationOfAnotherAmountIsQueried) {
    gateway.script({paid("1000"), queried("SUCCESS", "1000")});
    open();
    messages.expectInfo(QStringLiteral("支付网关回复的付款金额（1000 分）与本次付款金额（1234 分）不符。\n") + kUnknown);
    pay();
    EXPECT_EQ(table(), text({needsQueryRow("pay.weixin.micropay", "7551000001")}));
    messages.expectInfo(QStringLiteral("SUCCESS—支付成功 付款金额：1000 分"));
    queryByKey();
    EXPECT_EQ(value("select cast(total_fee as integer) || '/' || err_msg from jxc_wxfk"), "1000/");
    EXPECT_EQ(leave(), "10.00");
}

// Refusals before sending: nothing goes out, nothing is written, nothing handed back.
TEST_F(PaymentDialog, BadInputIsRefusedBeforeSending) {
    gateway.script({});
    open();
    struct Case {
        QString code, amount, text;
    };
    for (const Case& c : {Case{"", "12.34", QStringLiteral("授权码不能为空！")},
                          Case{"1345678]]><total_fee>1", "12.34",
                               QStringLiteral("授权码应为16到24位数字，请重新扫描！")},
                          Case{kCode, "0", QStringLiteral("付款金额必须大于0！")},
                          Case{kCode, "-5", QStringLiteral("付款金额必须大于0！")},
                          Case{kCode, "abc", QStringLiteral("付款金额必须大于0！")},
                          Case{kCode, "1.234", QStringLiteral("付款金额只能精确到分！")}}) {
        messages.expectInfo(c.text);
        pay(c.code, c.amount);
    }
    EXPECT_TRUE(gateway.requests().isEmpty());
    EXPECT_EQ(value("select count(*) from jxc_wxfk"), "0");
    EXPECT_EQ(leave(), kCallerAmount);
}

// The gateway's certificate must be trusted and name the host asked: otherwise nothing is sent.
TEST_F(PaymentDialog, UntrustedOrMisnamedGatewayGetsNothing) {
    for (const char* how : {"untrusted", "host"}) {
        SCOPED_TRACE(how);
        QSettings conf(folder->path() + "/vendrel.conf", QSettings::IniFormat);
        if (QString(how) == "untrusted") {
            conf.remove("payment/cafile");
        } else {
            conf.setValue("payment/cafile", gateway.caFile());
            conf.setValue("payment/gateway", QStringLiteral("https://127.0.0.1:%1").arg(gateway.port()));
        }
        conf.sync();
        gateway.script({paid()});
        open();
        messages.expectError(QStringLiteral("错误提示: "), true);
        pay();
        messages.verify();
        EXPECT_FALSE(queryOffered());
        EXPECT_TRUE(gateway.requests().isEmpty());
        EXPECT_EQ(value("select count(*) from jxc_wxfk"), "0");
        EXPECT_EQ(leave(), kCallerAmount);
    }
}

// A scanner ends the code with Enter, which lands in the amount; Enter on the amount reaches the
// payment button.
TEST_F(PaymentDialog, EnterMovesFromTheCodeToTheAmount) {
    open();
    auto* code = Drive::get<QLineEdit>(dialog.get(), "tsqm");
    EXPECT_EQ(dialog->focusWidget(), code);
    Drive::type(dialog.get(), "tsqm", kCode);
    Drive::key(code, Qt::Key_Return);
    EXPECT_EQ(dialog->focusWidget(), Drive::find(dialog.get(), "tzje"));
    Drive::key(Drive::find(dialog.get(), "tzje"), Qt::Key_Return);
    EXPECT_EQ(dialog->focusWidget(), Drive::find(dialog.get(), "btnFk"));
    EXPECT_EQ(leave(), kCallerAmount);
}
