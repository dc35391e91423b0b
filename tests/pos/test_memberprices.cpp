// Attaching a member to the open sale and the prices it gives each line.
#include "core/posxs.h"
#include "dataaccess.h"
#include "posfixture.h"

namespace {
class MemberPrices : public PosTest {
protected:
    void SetUp() override {
        PosTest::SetUp();
        addLevel("100002", QStringLiteral("金卡"), "0.9", "100", "999");
        addLevel("100003", QStringLiteral("钻石卡"), "1", "1000", "9999");
        addMember("100002", "HY100001", "p&w'd!", "100002", "13800000001");
        addMember("100003", "HY100002", "", "100003", "13800000001");
        addMember("100004", "HY100003", "x", "100002", "", "2026-12-15");
        addMember("100005", "HY100004", "x", "100002", "", "2026-12-16");
        addMember("100006", "HY100005", "x", "100002", "", "", 0);
        // A: plain goods of 100 with a goods discount of 0.8.
        addGoods({"20000001", "A", "", "", "100"});
        RunSql("update jxc_goods set g_dzll = 0.8 where g_sn = '20000001'");
        // B: special price 70, member price 60, within its period.
        addGoods({"20000002", "B", "", "", "100"});
        RunSql("update jxc_goods set g_tjsp = 1, g_tjqx = 1, g_ks = '2026-12-01', g_js = '2026-12-31', g_tj "
               "= 70, "
               "g_hyj = 60 where g_sn = '20000002'");
        // C: special price outside its period.
        addGoods({"20000003", "C", "", "", "100"});
        RunSql("update jxc_goods set g_tjsp = 1, g_tjqx = 1, g_ks = '2026-11-01', g_js = '2026-11-30', g_tj "
               "= 70, "
               "g_hyj = 60 where g_sn = '20000003'");
        // D: per-level discounts, a row for the gold card only.
        addGoods({"20000004", "D", "", "", "100"});
        RunSql("update jxc_goods set g_dxdz = 1 where g_sn = '20000004'");
        RunSql("insert into jxc_dxdz (g_sn, hl_sn, hl_dxzk) values ('20000004', '100002', 0.75)");
        // E: goods discount rate never set.
        addGoods({"20000005", "E", "", "", "100"});
        RunSql("update jxc_goods set g_dzll = null where g_sn = '20000005'");
        sale.warehouseSn = "100001";
        sale.start();
        for (const char* g : {"20000001", "20000002", "20000003", "20000004", "20000005"})
            ASSERT_TRUE(sale.scan(g)) << g;
    }
    // goods, price, discount, amount of every line.
    QList<QStringList> priced() {
        return rows(
            "select g_sn, ls_dj, ls_dzl, ls_zje, ls_dhdj, ls_je from jxc_lsxssp where gl_djh = ? order by id",
            {sale.docNo});
    }
    OpenSale sale;
};
} // namespace

TEST_F(MemberPrices, WrongCardsAndPasswordsAreRefusedAlike) {
    const QString missing = QStringLiteral("会员不存在或密码错误，请重新输入！");
    struct Case {
        const char *card, *password, *expected;
    } cases[] = {
        {"HY100001", "wrong", "missing"},
        {"NOSUCH", "", "missing"},
        {"HY100005", "x", "missing"}, // disabled card
        {"HY100003", "x", "expired"}, // expired yesterday
        {"HY100004", "x", ""},        // expires today: still good
        {"HY100001", "p&w'd!", ""},   // the password as it was set, punctuation and all
        {"13800000001", "", ""},      // a shared mobile: the card whose password matches
    };
    for (const Case& c : cases) {
        const Outcome o = sale.attachMember(c.card, c.password);
        const QString want = QString::fromLatin1(c.expected);
        if (want.isEmpty()) {
            EXPECT_TRUE(o) << c.card << " " << o.text.toStdString();
        } else {
            EXPECT_EQ(o.text, want == "missing" ? missing : QStringLiteral("该会员已到期，不能使用！"))
                << c.card;
        }
    }
    EXPECT_EQ(sale.member.sn, "100003");
}

TEST_F(MemberPrices, LevelGoodsSpecialAndPerLevelPricesLineByLine) {
    const QList<QStringList> walkIn{{"20000001", "100", "0.8", "80", "80", "80"},
                                    {"20000002", "70", "1", "70", "70", "70"},
                                    {"20000003", "100", "1", "100", "100", "100"},
                                    {"20000004", "100", "1", "100", "100", "100"},
                                    {"20000005", "100", "1", "100", "100", "100"}};
    // Lines as scanned carry no discount at all; choosing nobody prices them for the walk-in customer.
    ASSERT_TRUE(sale.attachMember("", ""));
    EXPECT_EQ(priced(), walkIn);

    ASSERT_TRUE(sale.attachMember("HY100001", "p&w'd!"));
    EXPECT_EQ(sale.member.levelName, QStringLiteral("金卡"));
    EXPECT_EQ(priced(), (QList<QStringList>{{"20000001", "100", "0.9", "90", "90", "90"},
                                            {"20000002", "60", "1", "60", "60", "60"},
                                            {"20000003", "100", "0.9", "90", "90", "90"},
                                            {"20000004", "100", "0.75", "75", "75", "75"},
                                            {"20000005", "100", "0.9", "90", "90", "90"}}));

    // A level without a discount lets the goods discount through; per-level goods without a row
    // for the level keep the level's price.
    ASSERT_TRUE(sale.attachMember("HY100002", ""));
    EXPECT_EQ(priced(), (QList<QStringList>{{"20000001", "100", "0.8", "80", "80", "80"},
                                            {"20000002", "60", "1", "60", "60", "60"},
                                            {"20000003", "100", "1", "100", "100", "100"},
                                            {"20000004", "100", "1", "100", "100", "100"},
                                            {"20000005", "100", "1", "100", "100", "100"}}));

    // A line added after the member carries the level discount only; choosing again reprices it.
    ASSERT_TRUE(sale.attachMember("HY100001", "p&w'd!"));
    ASSERT_TRUE(sale.scan("20000002"));
    EXPECT_EQ(priced().last(), (QStringList{"20000002", "100", "0.9", "90", "90", "90"}));
    ASSERT_TRUE(sale.attachMember("HY100001", "p&w'd!"));
    EXPECT_EQ(priced().last(), (QStringList{"20000002", "60", "1", "60", "60", "60"}));

    // Removing the member: full price with the goods discount or the special price; the per-level
    // line keeps its price at discount 1.
    ASSERT_TRUE(sale.attachMember("", ""));
    EXPECT_TRUE(sale.member.isEmpty());
    QList<QStringList> again = walkIn;
    again << QStringList{"20000002", "70", "1", "70", "70", "70"};
    EXPECT_EQ(priced(), again);
    EXPECT_EQ(sale.total(), "520.00");
}

TEST_F(MemberPrices, QuantityKeepsTheMemberPriceWhenRepriced) {
    const qint64 first = sale.lines().first().id;
    ASSERT_TRUE(sale.saveLine(first, Decimal(100), Decimal(1), Decimal(3)));
    ASSERT_TRUE(sale.attachMember("HY100001", "p&w'd!"));
    EXPECT_EQ(priced().first(), (QStringList{"20000001", "100", "0.9", "270", "90", "270"}));
    EXPECT_EQ(value("select ls_zcb from jxc_lsxssp where id = ?", {first}), "180");
}
