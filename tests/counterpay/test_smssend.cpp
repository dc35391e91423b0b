// The SMS sender: the form body the gateway receives, composing from a template, and what each
// answer of the gateway's stand-in becomes in the log.
#include "dataaccess.h"
#include "posfixture.h"
#include "settingscache.h"
#include "smssend.h"
#include "smsstandin.h"
#include <QJsonArray>
#include <QSettings>

namespace {
// Follows a message from form encoding and template composition through sending to the log, and
// checks how the settings behind it are saved. The fixture points the sender at a scripted gateway
// through the configuration file in the test folder; script() sets the answers and requests()
// shows what arrived. SendSms reports its result as a state and an error text, and LogSms turns
// that outcome into rows. Settings must be changed before the send they are meant to affect.
class SmsSend : public PosTest {
protected:
    void SetUp() override {
        PosTest::SetUp();
        SmsStandIn::instance().script({});
        UseSmsStandIn(folder->path());
    }
    void setGateway(const QString& key, const QVariant& v) {
        QSettings conf(folder->path() + "/vendrel.conf", QSettings::IniFormat);
        conf.setValue(key, v);
        // Writes the value out to the file at once, so that the sender finds it when it opens the
        // configuration through its own object.
        conf.sync();
    }
};
} // namespace

TEST(SmsForm, NamesAndValuesArePercentEncodedFromUtf8) {
    struct Case {
        const char* value;
        // Form rules, not plain URL escaping: a space becomes +, a real + becomes %2B, and * - . _
        // stay as they are while ~ is escaped. Chinese characters are escaped byte by byte, three
        // UTF-8 bytes for each one here. An empty value keeps its name and equals sign.
        const char* encoded;
    } cases[] = {{"a b", "a+b"},
                 {"A&B=C?", "A%26B%3DC%3F"},
                 {"*-._~+", "*-._%7E%2B"},
                 {"会员", "%E4%BC%9A%E5%91%98"},
                 {"【店】", "%E3%80%90%E5%BA%97%E3%80%91"},
                 {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(EncodeSmsForm({{"msg", QString::fromUtf8(c.value)}}), QByteArray("msg=") + c.encoded)
            << c.value;
    EXPECT_EQ(EncodeSmsForm({{"a", "1"}, {"b", ""}}), "a=1&b=");
}

TEST(SmsCompose, PlaceholdersIgnoreCaseAndTheSignatureIsAlwaysBracketed) {
    // {czje} has no value in the list and stays in the text as written, while both spellings of
    // {hyname} are replaced.
    EXPECT_EQ(ComposeSms(QStringLiteral("{HYNAME}/{hyName}:{xfje}{czje}"),
                         {{"{hyname}", "Li"}, {"{xfje}", "9.5"}}, QStringLiteral("店")),
              QStringLiteral("Li/Li:9.5{czje}【店】"));
    EXPECT_EQ(ComposeSms(QStringLiteral("x"), {}, QString()), QStringLiteral("x【】"));
}

TEST_F(SmsSend, TheGatewayGetsTheFormInItsOrderOverHttps) {
    const SmsOutcome o = SendSms(QStringLiteral("消费 50元&谢谢"), "13800000001");
    EXPECT_TRUE(o.sent()) << o.error.toStdString();
    const QList<QJsonObject> req = SmsStandIn::instance().requests();
    ASSERT_EQ(req.size(), 1);
    EXPECT_EQ(req[0]["path"].toString(), "/shortMessage?");
    EXPECT_EQ(req[0]["content_type"].toString(), "application/x-www-form-urlencoded");
    QStringList order;
    for (const auto& v : req[0]["order"].toArray())
        order << v.toString();
    // The fields object cannot show the sequence in which the names were sent, so it is compared
    // through the separate order array.
    EXPECT_EQ(order, (QStringList{"username", "passwd", "phone", "msg", "needstatus", "port", "sendtime"}));
    const QJsonObject f = req[0]["fields"].toObject();
    EXPECT_EQ(f["username"].toString(), "shop01");
    EXPECT_EQ(f["passwd"].toString(), kTestSmsPassword); // kept protected, unprotected only here
    EXPECT_EQ(f["msg"].toString(), QStringLiteral("消费 50元&谢谢"));
    EXPECT_EQ(f["needstatus"].toString(), "true");
    // Checked on the raw body as well, because the decoded field would not reveal how the space
    // and the & were escaped. An unescaped & would end the msg field early.
    EXPECT_TRUE(req[0]["body"].toString().contains("msg=%E6%B6%88%E8%B4%B9+50%E5%85%83%26"));
    EXPECT_NE(value("select sms_pwd from jxc_smscs"), kTestSmsPassword);
}

TEST_F(SmsSend, EachAnswerOfTheGatewayBecomesItsState) {
    struct Case {
        QJsonObject answer;
        SmsOutcome::State state;
    } cases[] = {
        {{{"action", "accept"}, {"body", "12345"}}, SmsOutcome::State::Sent},
        {{{"action", "reject"}, {"body", "-2 balance used up"}}, SmsOutcome::State::Rejected},
        {{{"action", "http500"}}, SmsOutcome::State::Rejected},
        {{{"action", "delay"}, {"delay", 3}}, SmsOutcome::State::Failed},
    };
    setGateway("sms/read_timeout_ms", 800);
    for (const Case& c : cases) {
        SmsStandIn::instance().script({c.answer});
        const SmsOutcome o = SendSms("hi", "13800000001");
        EXPECT_EQ(o.state, c.state) << c.answer["action"].toString().toStdString();
        // The error text goes on to the operation log, so the password must not appear in it.
        EXPECT_FALSE(o.error.contains(kTestSmsPassword));
        LogSms(o, "SM26121600001", "100002", "13800000001", "hi");
    }
    // Only the delivered one is logged as sent; the others are in the operation log as such.
    EXPECT_EQ(rows("select gl_djh, hy_sn, hy_mobile, sms_note from jxc_smshy"),
              (QList<QStringList>{{"SM26121600001", "100002", "13800000001", "hi"}}));
    // Two refusals, from the reject answer and the HTTP 500, and one failure from the timeout;
    // with the single sent row that accounts for all four cases.
    EXPECT_EQ(value("select count(*) from jxc_log where log_note like ?", {QStringLiteral("短信被拒绝%")}),
              "2");
    EXPECT_EQ(value("select count(*) from jxc_log where log_note like ?", {QStringLiteral("短信未发出%")}),
              "1");
}

TEST_F(SmsSend, PlainHttpOnlyWhenTheSettingAllowsIt) {
    setGateway("sms/gateway", "http://localhost:1");
    SmsOutcome o = SendSms("hi", "1");
    EXPECT_EQ(o.state, SmsOutcome::State::Failed);
    // Both sends end as Failed, so the state alone cannot tell a refused address from a failed
    // connection; the error text has to.
    EXPECT_TRUE(o.error.contains("https")) << o.error.toStdString();
    setGateway("sms/plain_http", "1");
    o = SendSms("hi", "1");
    EXPECT_EQ(o.state, SmsOutcome::State::Failed); // allowed now, but nothing listens there
    EXPECT_FALSE(o.error.contains("https地址"));
    setGateway("sms/gateway", "");
    EXPECT_EQ(SendSms("hi", "1").error, QStringLiteral("没有设置短信网关地址"));
    EXPECT_TRUE(SmsStandIn::instance().requests().isEmpty());
}

TEST_F(SmsSend, SettingsAreProposedSavedTrimmedAndThePasswordKeptProtected) {
    // Without a stored row the load falls back to proposals: the company's short name as signature
    // and the two default templates.
    RunSql("delete from jxc_smscs");
    RunSql("update jxc_company set c_jc = ?", {QStringLiteral("小店")});
    SmsSettings s = LoadSmsSettings();
    EXPECT_EQ(s.sign, QStringLiteral("小店"));
    EXPECT_EQ(s.topUpTemplate, kDefaultTopUpSms);
    EXPECT_EQ(s.purchaseTemplate, kDefaultPurchaseSms);
    EXPECT_FALSE(s.hasPassword);

    // Blanks count as empty for both user name and password, and the user name is checked first.
    // Surrounding spaces are cut before storing, so " shop02 " is saved as "shop02".
    s.user = "  ";
    EXPECT_EQ(SaveSmsSettings(s, "pw").text, QStringLiteral("用户名必须填写！"));
    s.user = " shop02 ";
    EXPECT_EQ(SaveSmsSettings(s, " ").text, QStringLiteral("密码必须填写！"));
    s.sign = QStringLiteral(" 小店 ");
    ASSERT_TRUE(SaveSmsSettings(s, "secret9"));
    EXPECT_EQ(value("select count(*) from jxc_smscs"), "1");
    EXPECT_EQ(value("select sms_user || '|' || sms_sign from jxc_smscs"), QStringLiteral("shop02|小店"));
    EXPECT_NE(value("select sms_pwd from jxc_smscs"), "secret9");
    EXPECT_EQ(SysParams().sms_user, "shop02");

    // Saving again without typing a password keeps the stored one, which the gateway receives.
    ASSERT_TRUE(SaveSmsSettings(LoadSmsSettings(), QString()));
    EXPECT_TRUE(LoadSmsSettings().hasPassword);
    // Sending is the real proof here: the stored value is not readable as text, so the original
    // password must come back out of it in the request.
    ASSERT_TRUE(SendSms("hi", "1").sent());
    EXPECT_EQ(SmsStandIn::instance().requests().value(0)["fields"].toObject()["passwd"].toString(),
              "secret9");
}
