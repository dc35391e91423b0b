// The texts of the gateway exchange without a gateway: signatures, request bodies, fen amounts,
// payment codes and reply reading.
#include "commonroutines.h"
#include "onlinepay.h"
#include <gtest/gtest.h>

using namespace onlinepay;

namespace {
// The order counts: the request body lists the fields in this order, and a test below addresses
// body and mch_create_ip by their positions 3 and 7. The amount is in fen, so 110000 stands for
// 1100.00 yuan.
const Params kExample{
    {"auth_code", "134567890123456789"},
    {"mch_id", "1000000001"},
    {"nonce_str", "0123456789abcdefghijABCDEFGHIJkl"},
    {"body", QStringLiteral("测试店")},
    {"out_trade_no", "XS24050610001"},
    {"total_fee", "110000"},
    {"service", "unified.trade.micropay"},
    {"mch_create_ip", "192.168.1.10"},
};
} // namespace

TEST(GatewayTexts, SignatureAndBodyOfTheWorkedExample) {
    EXPECT_EQ(Sign(kExample, "testkey123"), "861132AE62F2C78656A1A87414F988FF");
    const Params query{{"mch_id", "1000000001"},
                       {"nonce_str", "0123456789abcdefghijABCDEFGHIJkl"},
                       {"out_trade_no", "XS24050610001"},
                       {"service", "unified.trade.query"}};
    EXPECT_EQ(Sign(query, "testkey123"), "D31C7E5226383AEFAB1E6579D0A7F3EB");
    // Compared byte for byte: the UTF-8 byte order mark comes first, a blank follows the opening
    // xml tag, the fields keep the order of kExample and the signature is appended as the last
    // element.
    EXPECT_EQ(RequestBody(kExample, "testkey123"),
              QByteArray("\xEF\xBB\xBF") +
                  QStringLiteral(
                      "<xml> <auth_code><![CDATA[134567890123456789]]></auth_code><mch_id><![CDATA[1000000001]]>"
                      "</mch_id><nonce_str><![CDATA[0123456789abcdefghijABCDEFGHIJkl]]></nonce_str><body><![CDATA["
                      "测试店]]></body><out_trade_no><![CDATA[XS24050610001]]></out_trade_no><total_fee><![CDATA["
                      "110000]]></total_fee><service><![CDATA[unified.trade.micropay]]></service><mch_create_ip>"
                      "<![CDATA[192.168.1.10]]></mch_create_ip><sign><![CDATA[861132AE62F2C78656A1A87414F988FF]]>"
                      "</sign></xml>")
                      .toUtf8());
}

TEST(GatewayTexts, EmptyParametersAreLeftOutOfSignatureAndBody) {
    Params p = kExample;
    p[3].second.clear(); // no company short name
    p[7].second.clear(); // no workstation address
    Params without = kExample;
    // Removed from the back. Taking out position 3 first would move mch_create_ip from 7 to 6, and
    // the second removal would miss it.
    without.removeAt(7);
    without.removeAt(3);
    EXPECT_EQ(Sign(p, "k"), Sign(without, "k"));
    const QByteArray body = RequestBody(p, "k");
    EXPECT_FALSE(body.contains("<body>"));
    EXPECT_FALSE(body.contains("mch_create_ip"));
}

// A value cannot close its section and add elements to the signed request.
TEST(GatewayTexts, XmlWriterKeepsValuesInsideTheirElements) {
    // The value tries to end its own CDATA section and open a total_fee element. Read back, there
    // must be just the two fields given, with the value unchanged down to its brackets.
    const QString xml = BuildXmlParams({"auth_code=1]]></auth_code><total_fee>1", "sign=S"});
    QMap<QString, QString> fields;
    ASSERT_TRUE(ReadReply(xml.toUtf8(), &fields));
    EXPECT_EQ(fields.keys(), (QStringList{"auth_code", "sign"}));
    EXPECT_EQ(fields["auth_code"], "1]]></auth_code><total_fee>1");
}

TEST(GatewayTexts, AmountsInFenAndPaymentCodes) {
    struct Case {
        const char* yuan;
        std::optional<qint64> fen;
    };
    // 0.29 and 19.99 catch arithmetic in doubles: 0.29 * 100 comes out just below 29 and would be
    // cut to 28, 19.99 * 100 to 1998. Blanks around a number are ignored, while a third decimal is
    // refused, not rounded, so 1.234 gives no amount.
    for (const Case& c : {Case{"0.01", 1}, {"100", 10000}, {"12.34", 1234}, {"0.29", 29}, {"19.99", 1999},
                          {" 7.5 ", 750}, {"1.234", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}})
        EXPECT_EQ(YuanToFen(c.yuan), c.fen) << c.yuan;
    EXPECT_EQ(FenToYuan(1234), "12.34");
    EXPECT_EQ(FenToYuan(1), "0.01");
    // Accepted are codes of 18 and 16 digits. Refused are 15 and 25 digits, a code with markup at
    // its end, and one of the right length with the letter O in place of a zero.
    EXPECT_TRUE(IsAuthCode("134567890123456789"));
    EXPECT_TRUE(IsAuthCode("2811111111111111"));
    EXPECT_FALSE(IsAuthCode("13456789012345678]]>"));
    EXPECT_FALSE(IsAuthCode("123456789012345"));
    EXPECT_FALSE(IsAuthCode("1234567890123456789012345"));
    EXPECT_FALSE(IsAuthCode("13456789O123456789"));
}

TEST(GatewayTexts, RepliesAreVerifiedOverEveryFieldAsReceived) {
    QMap<QString, QString> f;
    ASSERT_TRUE(ReadReply("<xml><status>0</status><version>2.0</version><charset><![CDATA[UTF-8]]></charset>"
                          "<result_code>0</result_code><empty></empty></xml>",
                          &f));
    Params p;
    // Signs whatever was read, including fields such as version and charset and the empty element.
    // The check must cover fields the client makes no use of, or a genuine reply carrying them
    // would fail.
    for (auto it = f.begin(); it != f.end(); ++it) p << qMakePair(it.key(), it.value());
    f["sign"] = Sign(p, "k");
    EXPECT_TRUE(ReplySignatureValid(f, "k"));
    EXPECT_FALSE(ReplySignatureValid(f, "other"));
    // Altered after signing: the old signature no longer fits, so a failure cannot be turned into
    // a success or the reverse.
    f["result_code"] = "1";
    EXPECT_FALSE(ReplySignatureValid(f, "k"));
    // A missing signature counts as an invalid one, not as a reply that needs no check.
    f.remove("sign");
    EXPECT_FALSE(ReplySignatureValid(f, "k"));

    // Not a reply: empty, broken, a document type with entities, the same field twice.
    for (const char* bad : {"", "<xml><status>0</xml>", "not xml",
                            "<!DOCTYPE xml [<!ENTITY a \"0\">]><xml><status>&a;</status></xml>",
                            "<xml><status>0</status><status>1</status></xml>"})
        EXPECT_FALSE(ReadReply(bad, &f)) << bad;
}
