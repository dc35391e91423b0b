// The payment and receipt voucher: the digit boxes of a table of amounts, and the shipped layout
// rendered to PDF and read back.
#include "core/voucher.h"
#include "printreadback.h"
#include "report.h"
#include "settingscache.h"
#include "testkit.h"
#include <QTemporaryDir>

namespace {
// The boxes from 十亿 down to 分, as the voucher shows them left to right, joined by '|'.
QString boxesHighToLow(const VoucherBoxes& b) {
    QStringList t = b.texts;
    std::reverse(t.begin(), t.end());
    return t.join(QLatin1Char('|'));
}
} // namespace

TEST(VoucherBoxes, AmountsFillTheBoxesFromFenUpward) {
    struct Case {
        const char* amount;
        const char* boxes; // 十亿 … 分
        bool fits;
    };
    const Case cases[] = {
        {"0.5", "||||||||||5|0", true}, // no "￥" below one yuan
        {"0", "||||||||||0|0", true},
        {"1234.50", "|||||￥|1|2|3|4|5|0", true},
        {"1234.505", "|||||￥|1|2|3|4|5|1", true}, // rounded half away from zero
        {"8", "||||||||￥|8|0|0", true},
        {"100000000", "￥|1|0|0|0|0|0|0|0|0|0|0", true},
        {"9999999999.99", "9|9|9|9|9|9|9|9|9|9|9|9", true}, // the largest: no room for "￥"
        {"999999999.99", "￥|9|9|9|9|9|9|9|9|9|9|9", true},
        {"-1234.50", "||||￥|-|1|2|3|4|5|0", true}, // the sign takes a box
        {"-0.5", "||||||||￥|-|5|0", true},
        {"10000000000", "|||||||||||", false}, // beyond the row: nothing rather than a wrong figure
        {"-9999999999.99", "|||||||||||", false},
    };
    for (const Case& c : cases) {
        const VoucherBoxes b = VoucherDigitBoxes(Decimal::fromString(c.amount));
        ASSERT_EQ(b.texts.size(), VoucherBoxNames().size());
        EXPECT_EQ(boxesHighToLow(b), QString::fromUtf8(c.boxes)) << c.amount;
        EXPECT_EQ(b.fits, c.fits) << c.amount;
    }
    EXPECT_TRUE(VoucherDigitBoxes(VoucherLargestAmount()).fits);
    EXPECT_FALSE(VoucherDigitBoxes(VoucherLargestAmount() + Decimal::fromString("0.01")).fits);
}

class VoucherPrint : public DbTest {
protected:
    void TearDown() override {
        ResetSystemParams();
        DbTest::TearDown();
    }
};

TEST_F(VoucherPrint, ShippedLayoutPrintsTheVariablesAndTheBoxes) {
    SysParams().c_jc = QStringLiteral("星河通讯");
    VoucherInput in;
    in.receipt = false;
    in.feeName = QStringLiteral("工行帐号(出款)");
    in.payAccount = QStringLiteral("工行帐号");
    in.amount = Decimal::fromString("1234.5");
    in.note = QStringLiteral("  预付房租  ");
    in.handler = QStringLiteral("张三");
    in.operatorName = QStringLiteral("admin");
    in.issueDate = QStringLiteral("2026-12-17");

    QHash<QString, QString> vars;
    for (const auto& [k, v] : VoucherVariables(in))
        vars.insert(k, v);
    EXPECT_EQ(vars.value("bTitle"), QStringLiteral("星河通讯付款单"));
    EXPECT_EQ(vars.value("sf"), QStringLiteral("壹仟贰佰叁拾肆元伍角"));
    EXPECT_EQ(vars.value("pnote"), QStringLiteral("预付房租"));
    EXPECT_EQ(vars.value("wan"), QStringLiteral("￥"));
    EXPECT_EQ(vars.value("shiwan"), QString());
    in.receipt = true;
    for (const auto& [k, v] : VoucherVariables(in))
        if (k == QLatin1String("bTitle")) {
            EXPECT_EQ(v, QStringLiteral("星河通讯收款单"));
        }

    ShipTemplates({kVoucherTemplate});
    Report r;
    ASSERT_TRUE(r.loadTemplate(kVoucherTemplate)) << r.lastError().toStdString();
    for (const auto& [k, v] : VoucherVariables(in))
        r.setVariable(k, v);
    QTemporaryDir dir;
    const QString text = PdfText(r.render(), dir.path());
    for (const char* s : {"星河通讯收款单", "开票日期：2026-12-17", "费用名称", "工行帐号(出款)", "付款账户",
                          "壹仟贰佰叁拾肆元伍角", "附加说明", "预付房租", "经办人：张三", "操作员：admin",
                          "十亿", "千万", "十万"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The box row under its units: ￥ in 万, then 1 2 3 4 5 0.
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool row = false;
    for (const QString& l : lines)
        if (QString(l).remove(QLatin1Char(' ')).endsWith(QStringLiteral("￥123450"))) row = true;
    EXPECT_TRUE(row) << text.toStdString();
}
