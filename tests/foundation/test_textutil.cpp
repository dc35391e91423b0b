#include "decimal.h"
#include "password.h"
#include "textutil.h"
#include <QVariant>
#include <cmath>
#include <gtest/gtest.h>

TEST(MoneyToChinese, Amounts) {
    const std::pair<const char*, const char*> cases[] = {
        {"1234.56", "壹仟贰佰叁拾肆元伍角陆分"},
        {"100", "壹佰元整"},
        {"100.05", "壹佰元零伍分"},
        {"100050000", "壹亿零伍万元整"},
        {"1000000", "壹佰万元整"},
        {"20010.01", "贰万零壹拾元零壹分"},
        {"-12.3", "负壹拾贰元叁角"},
        {"0.05", "伍分"},
        {"0", "零元整"},
        {"1.15", "壹元壹角伍分"},
        {"1.239", "壹元贰角叁分"},
        {"10000.5", "壹万元伍角"},
        {"1a", ""},
        {"12,5", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(MoneyToChinese(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(ReplaceSpecialChars, StoredAndSearchForms) {
    const QString company = QStringLiteral("O'Brien & Co.");
    EXPECT_EQ(ReplaceSpecialChars2(company), QStringLiteral("O‘Brien ＆ Co．"));
    EXPECT_EQ(ReplaceSpecialChars(company), QStringLiteral("O‘Brien ＆ Co．"));
    const QString tele = QStringLiteral("(010)-8888/9");
    EXPECT_EQ(ReplaceSpecialChars2(tele), tele);
    EXPECT_EQ(ReplaceSpecialChars(tele), QStringLiteral("（010）－8888／9"));
    EXPECT_EQ(ReplaceSpecialChars(QStringLiteral("a^b`c\"d~e@f$g!h?i%j,k")),
              QStringLiteral("abc“d～e＠f￥g！h？i％j，k"));
}

TEST(PasswordRecord, FixedSaltAndChecks) {
    const QByteArray salt = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QString rec = MakePasswordRecord(QStringLiteral("  abc  "), salt);
    // sha256(salt || "abc"), computed independently of the code under test
    EXPECT_EQ(rec, QStringLiteral("000102030405060708090a0b0c0d0e0f$"
                                  "f9b234fe3638bdd7671503b81bda6e249f96aea7e0d8ca758c8f5ab13096de90"));
    EXPECT_EQ(rec.size(), 97);
    EXPECT_TRUE(PasswordMatches(rec, QStringLiteral("abc")));
    EXPECT_TRUE(PasswordMatches(rec, QStringLiteral(" abc")));
    EXPECT_FALSE(PasswordMatches(rec, QStringLiteral("abd")));
    EXPECT_FALSE(PasswordMatches(rec, QString()));
    EXPECT_TRUE(PasswordMatches(QString(), QStringLiteral("   ")));
    EXPECT_FALSE(PasswordMatches(QString(), QStringLiteral("x")));
    EXPECT_EQ(MakePasswordRecord(QStringLiteral("  ")), QString());
    // Two records of one password differ by their salt.
    EXPECT_NE(MakePasswordRecord("abc"), MakePasswordRecord("abc"));
    // Normalised before hashing: the stored form of a quote is the full-width sign.
    EXPECT_TRUE(PasswordMatches(MakePasswordRecord("a'b"), QStringLiteral("a‘b")));
}

TEST(DecimalType, ArithmeticAndText) {
    EXPECT_EQ(Decimal::fromString("12.5").toString(), "12.5");
    EXPECT_EQ(Decimal::fromString("-0.000001").toString(), "-0.000001");
    EXPECT_EQ(Decimal::fromString("0.0000005").toString(), "0.000001");
    EXPECT_EQ((Decimal::fromString("0.1") + Decimal::fromString("0.2")).toString(), "0.3");
    EXPECT_EQ((Decimal::fromString("10") / Decimal(3)).toString(), "3.333333");
    EXPECT_EQ(round3(Decimal::fromString("2.0005")).toString(), "2.001");
    EXPECT_EQ(round3(Decimal::fromString("-2.0005")).toString(), "-2.001");
    EXPECT_EQ(Decimal::fromString("1234567.891").toString(2), "1234567.89");
    EXPECT_EQ(Decimal::fromDouble(1e7).toString(), "10000000");
    EXPECT_EQ((Decimal::fromString("19.99") * Decimal(3)).toString(), "59.97");
    bool ok = true;
    Decimal::fromString("abc", &ok);
    EXPECT_FALSE(ok);
}

TEST(DecimalType, DoublesConvertExactlyWhereTheyAreExact) {
    const std::pair<double, const char*> cases[] = {
        {6901234567892.0, "6901234567892"}, // a barcode: above 2^62 / 10^6, where text parsing stopped
        {4999999999.99, "4999999999.99"},   // above 9 x 10^9 the scaled double was off by a few units
        {9223372036854.0, "9223372036854"},
        {-9223372036854.0, "-9223372036854"},
        {0.1, "0.1"},
        {1999.99, "1999.99"},
        {-3.25, "-3.25"},
        {0.000001, "0.000001"},
        {1.0000005, "1.000001"}, // shown as 1.0000005: rounded half away from zero
        {-1.0000005, "-1.000001"},
        {0.1 + 0.2, "0.3"},
        {1e-9, "0"},
        {-0.0, "0"},
    };
    for (const auto& [v, text] : cases) {
        bool ok = false;
        EXPECT_EQ(Decimal::fromDouble(v, &ok).toString(), QString::fromLatin1(text)) << text;
        EXPECT_TRUE(ok) << text;
        EXPECT_EQ(Decimal::fromVariant(QVariant(v)).toString(), QString::fromLatin1(text)) << text;
    }
    EXPECT_EQ(ShortestDecimalText(860000000000001.0), "860000000000001");
    EXPECT_EQ(ShortestDecimalText(1e20), "100000000000000000000");
    EXPECT_EQ(ShortestDecimalText(2.5e-7), "0.00000025");
}

TEST(DecimalType, ValuesBeyondTheRangeAreRefusedNotWrapped) {
    // An IMEI as a number is beyond the range: 0 and not ok, never a wrapped negative amount.
    for (double v : {860000000000001.0, -860000000000001.0, 9223372036855.0, 1e300, std::nan(""), HUGE_VAL}) {
        bool ok = true;
        EXPECT_EQ(Decimal::fromDouble(v, &ok), Decimal()) << v;
        EXPECT_FALSE(ok) << v;
        ok = true;
        EXPECT_EQ(Decimal::fromVariant(QVariant(v), &ok), Decimal()) << v;
        EXPECT_FALSE(ok) << v;
    }
    const char* texts[] = {"860000000000001", "9223372036854.775808", "-9223372036854.775808",
                           "99999999999999999999999999999", "8.6e14"};
    for (const char* t : texts) {
        bool ok = true;
        EXPECT_EQ(Decimal::fromString(t, &ok), Decimal()) << t;
        EXPECT_FALSE(ok) << t;
    }
    bool ok = false;
    EXPECT_EQ(Decimal::fromString("9223372036854.775807", &ok).raw(), INT64_MAX);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Decimal::fromString("-9223372036854.775807").toString(), "-9223372036854.775807");
    ok = true;
    EXPECT_EQ(Decimal::fromVariant(QVariant(qlonglong(860000000000001)), &ok), Decimal());
    EXPECT_FALSE(ok);
    EXPECT_EQ(Decimal::fromVariant(QVariant(qulonglong(1) << 63), &ok), Decimal());
    EXPECT_EQ(Decimal::fromVariant(QVariant(qlonglong(9223372036854))).toString(), "9223372036854");
    // The one raw value without a positive twin still prints.
    EXPECT_EQ(Decimal::fromRaw(INT64_MIN).toString(), "-9223372036854.775808");
    // Rounding at the ends of the range cannot leave it: those values are cut.
    EXPECT_EQ(Decimal::fromString("9223372036854.775807").toString(2), "9223372036854.77");
    EXPECT_EQ(Decimal::fromRaw(INT64_MIN).toString(2), "-9223372036854.77");
    EXPECT_EQ(Decimal::fromString("-9223372036854.765").toString(2), "-9223372036854.77");
}

TEST(SearchFold, StoredFormsAndKeysMeetInOneForm) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("（010）－8888／9"), "(010)-8888/9"},
        {QStringLiteral("O‘Brien ＆ Co．"), "o'brien & co."},
        {QStringLiteral("  SM-G ＋ “5G” "),
         QStringLiteral("sm-g + \"5g”")}, // only the opening sign is a stored form
        {QStringLiteral("a^b`c"), "abc"},
        {QStringLiteral("５０％"), QStringLiteral("５０%")}, // full-width digits are not signs
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(SearchFold(in), out) << in.toStdString();
    // Both stored forms of a typed name fold to the same text as the name itself.
    const QString typed = QStringLiteral("华为P40(5G)/128G 6.1' 50% O'Brien!");
    EXPECT_EQ(SearchFold(ReplaceSpecialChars(typed)), SearchFold(typed));
    EXPECT_EQ(SearchFold(ReplaceSpecialChars2(typed)), SearchFold(typed));
}

// Lists fold row after row onto one text: each row's part is the text's own fold, whatever came
// before it, for letters that lower in place, lower into two characters or stand as pairs.
TEST(SearchFold, AppendedRowsFoldAsEachAlone) {
    auto reference = [](QString t) {
        t = t.trimmed();
        for (const SearchFoldPair& p : SearchFoldPairs())
            t.replace(QString::fromUtf16(p.from), QString::fromUtf16(p.to));
        return t.toLower();
    };
    const QString rows[] = {
        QStringLiteral("  华为Ｍａｔｅ６０ Pro\u001fHWMATE\u001f"),
        QStringLiteral("İstanbul ΣΟΦΊΑ"),
        QStringLiteral("\U00010400\U00010401 Deseret"),
        QStringLiteral("（ＳＭ－Ｇ）^`＆"),
        QString(),
        QStringLiteral("   "),
        QStringLiteral("plain ascii 123"),
        QStringLiteral("ÀÉÎ ñ ß"),
    };
    QString all = QStringLiteral("kept\u001f");
    QString expected = all;
    for (const QString& r : rows) {
        EXPECT_EQ(SearchFold(r), reference(r)) << r.toStdString();
        SearchFoldAppend(r, all);
        expected += reference(r);
        EXPECT_EQ(all, expected) << r.toStdString();
    }
}
