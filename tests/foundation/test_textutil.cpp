/*
 * Tables of inputs and exact expected results pin down the text helpers (Chinese amounts, sign
 * replacement, password records, search folding) and the fixed-point Decimal type. A Decimal
 * counts millionths in a signed 64-bit integer, so its ends are plus and minus
 * 9223372036854.775807. The Decimal tests follow two ways of refusing a value beyond them: a
 * caller passing an ok flag gets 0 and false, a caller without one gets a DecimalOverflow. The
 * loops stream the input or case name into the failure message, since the expectation alone would
 * not tell which row failed.
 */
#include "dataaccess.h"
#include "decimal.h"
#include "password.h"
#include "textutil.h"
#include <QVariant>
#include <cmath>
#include <functional>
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

// The two functions differ in reach. ReplaceSpecialChars2 widens the quote, ampersand and full
// stop but leaves brackets, hyphen and slash alone, so a telephone number passes through it
// unchanged; ReplaceSpecialChars widens those too.
TEST(ReplaceSpecialChars, StoredAndSearchForms) {
    const QString company = QStringLiteral("O'Brien & Co.");
    EXPECT_EQ(ReplaceSpecialChars2(company), QStringLiteral("O‘Brien ＆ Co．"));
    EXPECT_EQ(ReplaceSpecialChars(company), QStringLiteral("O‘Brien ＆ Co．"));
    const QString tele = QStringLiteral("(010)-8888/9");
    EXPECT_EQ(ReplaceSpecialChars2(tele), tele);
    EXPECT_EQ(ReplaceSpecialChars(tele), QStringLiteral("（010）－8888／9"));
    // The caret and the backtick have no wide form here and are dropped, so a^b`c closes up to
    // abc, while the dollar sign turns into ￥.
    EXPECT_EQ(ReplaceSpecialChars(QStringLiteral("a^b`c\"d~e@f$g!h?i%j,k")),
              QStringLiteral("abc“d～e＠f￥g！h？i％j，k"));
}

// A record is the salt in hex, a dollar sign and the hash in hex. Passing the salt makes the
// result repeatable; without it each call below yields another record. The password is trimmed
// both when the record is made and when it is matched, so spaces around it never decide a match.
TEST(PasswordRecord, FixedSaltAndChecks) {
    const QByteArray salt = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QString rec = MakePasswordRecord(QStringLiteral("  abc  "), salt);
    // sha256(salt || "abc"), computed independently of the code under test
    EXPECT_EQ(rec, QStringLiteral("000102030405060708090a0b0c0d0e0f$"
                                  "f9b234fe3638bdd7671503b81bda6e249f96aea7e0d8ca758c8f5ab13096de90"));
    // 16 salt bytes give 32 hex digits, the separator is 1 and the 32-byte SHA-256 gives 64: 32 +
    // 1 + 64 = 97. Storage for a record must hold that many characters.
    EXPECT_EQ(rec.size(), 97);
    EXPECT_TRUE(PasswordMatches(rec, QStringLiteral("abc")));
    EXPECT_TRUE(PasswordMatches(rec, QStringLiteral(" abc")));
    EXPECT_FALSE(PasswordMatches(rec, QStringLiteral("abd")));
    EXPECT_FALSE(PasswordMatches(rec, QString()));
    // An empty record stands for no password: it matches a blank entry and refuses anything else.
    // The blank password below is therefore stored as an empty string, not as the hash of nothing.
    EXPECT_TRUE(PasswordMatches(QString(), QStringLiteral("   ")));
    EXPECT_FALSE(PasswordMatches(QString(), QStringLiteral("x")));
    EXPECT_EQ(MakePasswordRecord(QStringLiteral("  ")), QString());
    // Two records of one password differ by their salt.
    EXPECT_NE(MakePasswordRecord("abc"), MakePasswordRecord("abc"));
    // Normalised before hashing: the stored form of a quote is the full-width sign.
    EXPECT_TRUE(PasswordMatches(MakePasswordRecord("a'b"), QStringLiteral("a‘b")));
}

// Values keep six decimals and text drops trailing zeros unless a number of places is asked for.
// Rounding goes half away from zero, so 0.0000005 becomes 0.000001 and -2.0005 becomes -2.001 at
// three places.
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
    // The flag starts as true so that the check proves the call cleared it; elsewhere it starts as
    // false where success is expected.
    bool ok = true;
    Decimal::fromString("abc", &ok);
    EXPECT_FALSE(ok);
}

// A double is taken at its shortest decimal text and then rounded to six places, so 0.1 + 0.2,
// held as 0.30000000000000004, gives 0.3. A value too small for the sixth place becomes 0 and
// still counts as ok, and negative zero prints without a sign.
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
        // The variant path has to agree with the direct one, as a number read from a query arrives
        // as a QVariant.
        EXPECT_EQ(Decimal::fromVariant(QVariant(v)).toString(), QString::fromLatin1(text)) << text;
    }
    // This text is not bound by Decimal's range and never uses an exponent, which lets a number
    // too large for Decimal still be shown digit for digit.
    EXPECT_EQ(ShortestDecimalText(860000000000001.0), "860000000000001");
    EXPECT_EQ(ShortestDecimalText(1e20), "100000000000000000000");
    EXPECT_EQ(ShortestDecimalText(2.5e-7), "0.00000025");
}

TEST(DecimalType, ValuesBeyondTheRangeAreRefusedNotWrapped) {
    // An IMEI as a number is beyond the range: 0 and not ok, never a wrapped negative amount.
    for (double v : {860000000000001.0, -860000000000001.0, 9223372036855.0, 1e300, std::nan(""), HUGE_VAL}) {
        // Set to true before each call, because the call before it has left the flag false and a
        // flag that was not written would go unnoticed.
        bool ok = true;
        EXPECT_EQ(Decimal::fromDouble(v, &ok), Decimal()) << v;
        EXPECT_FALSE(ok) << v;
        ok = true;
        EXPECT_EQ(Decimal::fromVariant(QVariant(v), &ok), Decimal()) << v;
        EXPECT_FALSE(ok) << v;
    }
    // The range is symmetric: -9223372036854.775808 would fit the 64-bit integer as its lowest
    // value, but is refused because its negation would not fit.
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
    // 2^63 is the first unsigned value without a signed 64-bit counterpart; read as signed it
    // would turn negative before any range check.
    EXPECT_EQ(Decimal::fromVariant(QVariant(qulonglong(1) << 63), &ok), Decimal());
    EXPECT_EQ(Decimal::fromVariant(QVariant(qlonglong(9223372036854))).toString(), "9223372036854");
    // Text at the ends of the range still prints: where rounding up would leave it, the digits are cut.
    EXPECT_EQ(Decimal::fromString("9223372036854.775807").toString(2), "9223372036854.77");
    EXPECT_EQ(Decimal::fromString("-9223372036854.775807").toString(2), "-9223372036854.77");
    // Rounding half away from zero still applies near the end when the result fits: .765 becomes
    // .77, which is below .775807.
    EXPECT_EQ(Decimal::fromString("-9223372036854.765").toString(2), "-9223372036854.77");
    // A negative value that rounds to nothing loses its sign, so no "-0.00" is shown.
    EXPECT_EQ(Decimal::fromString("-0.004").toString(2), "0.00");
}

namespace {
// The largest value and the smallest step, raw INT64_MAX and raw 1. One step past kMax is the
// nearest possible overflow.
const Decimal kMax = Decimal::fromString("9223372036854.775807");
const Decimal kUlp = Decimal::fromString("0.000001");
// Parses a literal for the tables. Passing ok matters: without it a mistyped literal would
// silently become 0 and the case would test something else.
Decimal d(const char* text) {
    bool ok = false;
    const Decimal v = Decimal::fromString(text, &ok);
    EXPECT_TRUE(ok) << text;
    return v;
}
} // namespace

// Every construction and operation at and just beyond the ends of the range: the exact result, or
// DecimalOverflow with the operator's text, never another number.
TEST(DecimalType, EveryOperationIsExactOrRefusedAtTheEndsOfTheRange) {
    struct Case {
        const char* what;
        // Held as a function so that the operation runs inside the loop; computed while the table
        // is built, its exception would escape before a single case was checked.
        std::function<Decimal()> op;
        const char* exact; // nullptr: refused
    };
    // Products and quotients must not overflow on the way to a result that fits: 3037000 squared
    // is 9223369000000, yet the product of the raw values, about 9.2 x 10^24, is far beyond 64
    // bits. Division rounds half away from zero, so kMax / 2 ends in 904, not 903. Dividing by
    // zero gives 0 and is no overflow. Rounding a value can itself leave the range: kMax at two
    // places would be .78, which is refused here although toString(2) cuts it to .77.
    const Case cases[] = {
        {"long long at the top", [] { return Decimal(9223372036854LL); }, "9223372036854"},
        {"long long at the bottom", [] { return Decimal(-9223372036854LL); }, "-9223372036854"},
        {"long long beyond the top", [] { return Decimal(9223372036855LL); }, nullptr},
        {"long long beyond the bottom", [] { return Decimal(-9223372036855LL); }, nullptr},
        {"long long that used to wrap", [] { return Decimal(9300000000000LL); }, nullptr},
        {"long long extreme", [] { return Decimal(static_cast<long long>(INT64_MIN)); }, nullptr},
        {"int extreme", [] { return Decimal(INT32_MIN); }, "-2147483648"},
        {"raw at the top", [] { return Decimal::fromRaw(INT64_MAX); }, "9223372036854.775807"},
        {"raw at the bottom", [] { return Decimal::fromRaw(-INT64_MAX); }, "-9223372036854.775807"},
        {"raw without a positive twin", [] { return Decimal::fromRaw(INT64_MIN); }, nullptr},
        {"text without ok", [] { return Decimal::fromString("9223372036854.775808"); }, nullptr},
        {"double without ok", [] { return Decimal::fromDouble(1e13); }, nullptr},
        {"infinity without ok", [] { return Decimal::fromDouble(HUGE_VAL); }, nullptr},
        {"number variant without ok", [] { return Decimal::fromVariant(QVariant(qlonglong(9223372036855))); },
         nullptr},
        {"numeric text variant without ok",
         [] { return Decimal::fromVariant(QVariant(QStringLiteral("10000000000000.000000"))); }, nullptr},
        {"junk without ok is still 0", [] { return Decimal::fromString("abc"); }, "0"},
        {"NaN without ok is still 0", [] { return Decimal::fromDouble(std::nan("")); }, "0"},
        {"max + 0", [] { return kMax + Decimal(); }, "9223372036854.775807"},
        {"max + ulp", [] { return kMax + kUlp; }, nullptr},
        {"-max - ulp", [] { return -kMax - kUlp; }, nullptr},
        {"-max + -ulp", [] { return -kMax + -kUlp; }, nullptr},
        {"max - -ulp", [] { return kMax - -kUlp; }, nullptr},
        {"-max - -max", [] { return -kMax - -kMax; }, "0"},
        {"max - ulp", [] { return kMax - kUlp; }, "9223372036854.775806"},
        {"max + -max", [] { return kMax + -kMax; }, "0"},
        {"negation", [] { return -kMax; }, "-9223372036854.775807"},
        {"abs", [] { return (-kMax).abs(); }, "9223372036854.775807"},
        {"max += ulp",
         [] {
             // Worked on a copy, as kMax is a constant shared by the other cases.
             Decimal v = kMax;
             v += kUlp;
             return v;
         },
         nullptr},
        {"-max -= ulp",
         [] {
             Decimal v = -kMax;
             v -= kUlp;
             return v;
         },
         nullptr},
        {"max * 1", [] { return kMax * Decimal(1); }, "9223372036854.775807"},
        {"max * -1", [] { return kMax * Decimal(-1); }, "-9223372036854.775807"},
        {"max * 1.000001", [] { return kMax * d("1.000001"); }, nullptr},
        {"3037000 squared", [] { return Decimal(3037000) * Decimal(3037000); }, "9223369000000"},
        {"4000000 squared", [] { return Decimal(4000000) * Decimal(4000000); }, nullptr},
        {"-4000000 * 4000000", [] { return Decimal(-4000000) * Decimal(4000000); }, nullptr},
        {"max *= 2",
         [] {
             Decimal v = kMax;
             v *= Decimal(2);
             return v;
         },
         nullptr},
        {"max / 2", [] { return kMax / Decimal(2); }, "4611686018427.387904"},
        {"max / 0.5", [] { return kMax / d("0.5"); }, nullptr},
        {"-max / 0.999999", [] { return -kMax / d("0.999999"); }, nullptr},
        {"1e12 / ulp", [] { return Decimal(1000000) / kUlp; }, "1000000000000"},
        {"1e13 / ulp", [] { return Decimal(10000000) / kUlp; }, nullptr},
        {"max /= 0.1",
         [] {
             Decimal v = kMax;
             v /= d("0.1");
             return v;
         },
         nullptr},
        {"division by zero", [] { return kMax / Decimal(); }, "0"},
        {"rounded inside", [] { return d("9223372036854.774").rounded(2); }, "9223372036854.77"},
        {"rounded beyond", [] { return kMax.rounded(2); }, nullptr},
        {"rounded beyond below", [] { return (-kMax).rounded(0); }, nullptr},
        {"round3 beyond", [] { return round3(d("9223372036854.7755")); }, nullptr},
        {"divided to 3 places", [] { return d("10").divided(Decimal(3), 3); }, "3.333"},
        {"divided beyond", [] { return kMax.divided(d("0.1"), 0); }, nullptr},
        {"divided rounding beyond", [] { return kMax.divided(Decimal(1), 0); }, nullptr},
    };
    for (const Case& c : cases) {
        // An overflow thrown by a case with an exact result is not caught here: it ends the test,
        // and the cases after it do not run.
        if (c.exact) {
            EXPECT_EQ(c.op().toString(), QString::fromLatin1(c.exact)) << c.what;
            continue;
        }
        try {
            const Decimal v = c.op();
            // Reached only when nothing was thrown; the value is printed because a wrapped number
            // shows what went wrong.
            ADD_FAILURE() << c.what << " gave " << v.toString().toStdString();
        } catch (const DecimalOverflow& e) {
            EXPECT_EQ(e.text(), kDecimalOverflowText) << c.what;
        }
    }
    // With ok the caller handles it: 0 and not ok.
    bool ok = true;
    EXPECT_EQ(Decimal::fromString("9223372036854.775808", &ok), Decimal());
    EXPECT_FALSE(ok);
    // A database double beyond the range reads as its own text, not as 0.
    EXPECT_EQ(ValueText(QVariant(1e13)), "10000000000000");
    EXPECT_EQ(ValueText(QVariant(860000000000001.0)), "860000000000001");
    EXPECT_EQ(ValueText(QVariant(0.1)), "0.1");
}

TEST(DecimalType, SumsOfManyRowsStopAtTheRangeInsteadOfWrapping) {
    // A DbError, so the handlers that roll back a unit of work and show its text take it.
    Decimal total;
    // The counter and the total live outside the try block so that they can be examined after the
    // exception.
    int added = 0;
    try {
        for (; added < 100; ++added)
            total += d("99999999999.99");
        ADD_FAILURE() << "the sum wrapped to " << total.toString().toStdString();
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), kDecimalOverflowText);
    }
    // 92 x 99999999999.99 is 9199999999999.08; a 93rd would give 9299999999999.07, beyond the
    // range. The refused addition leaves the total at its last good value, and the counter is not
    // advanced for it.
    EXPECT_EQ(added, 92);
    EXPECT_EQ(total.toString(), "9199999999999.08");
}

// Folding trims, turns the stored full-width signs back into plain ones, drops the caret and
// backtick, and lowers the letters. Stored text and a typed key can then be compared directly,
// whichever replacement function the stored text went through.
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
    // A plain version working on the whole string, kept as the yardstick: trim, then the pairs in
    // their listed order, then lower case. It takes the pairs from SearchFoldPairs, so a pair
    // added there is covered here without a change.
    auto reference = [](QString t) {
        t = t.trimmed();
        for (const SearchFoldPair& p : SearchFoldPairs())
            t.replace(QString::fromUtf16(p.from), QString::fromUtf16(p.to));
        return t.toLower();
    };
    // İ lowers into two characters, which makes the output longer than the input, and the Deseret
    // letters are surrogate pairs that cannot be lowered one unit at a time. The empty and blank
    // rows must add nothing.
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
    // Starts with text already in place, so an append that overwrote or cleared its target would
    // show at the first row.
    QString all = QStringLiteral("kept\u001f");
    QString expected = all;
    for (const QString& r : rows) {
        EXPECT_EQ(SearchFold(r), reference(r)) << r.toStdString();
        // Trimming concerns the row alone: the text gathered so far, separators included, has to
        // stay as it is.
        SearchFoldAppend(r, all);
        expected += reference(r);
        EXPECT_EQ(all, expected) << r.toStdString();
    }
}
