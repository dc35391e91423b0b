#include "balancing.h"
#include "dataaccess.h"
#include "postingfixture.h"
#include "settingscache.h"

namespace {
Decimal D(const char* s) {
    return Decimal::fromString(s);
}

class BalancingTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        addGoods("G1", "a");
        addGoods("G2", "b");
        addGoods("G3", "c");
    }
    // line total, unit price with tax, unit price, amount before tax, tax amount
    static QList<QStringList> saleLines(const QString& no) {
        return rows("select g_sn, ls_zje, ls_taxdj, ls_dj, ls_je, ls_taxje from jxc_lsxssp where gl_djh=? "
                    "order by id",
                    {no});
    }
    static QStringList saleHeader(const QString& no) {
        return rows("select ls_yfje, ls_sfje from jxc_lsxsd where gl_djh=?", {no}).value(0);
    }
};
} // namespace

TEST_F(BalancingTest, PseudoLineCarriesTheDifferenceAndFollowsARebalance) {
    SysParams().cs_xsjgts = "1";
    addPurchase("CJ1", "2026-12-16", 1000, 950, {{"G1", 10, 100}});
    BalancePurchaseLines("CJ1", D("950"), D("1000"));
    const QString q = "select g_sn, jh_sl, jh_dj, jh_zje, jh_je, jh_rksl, a_name from jxc_jhsp where "
                      "j_sn='CJ1' order by id";
    EXPECT_EQ(rows(q), (QList<QStringList>{{"G1", "10", "100", "1000", "1000", "10", "admin"},
                                           {"00000000", "0", "0", "-50", "-50", "0", "admin"}}));
    // Balanced again: the total and the amount before tax (which the ledger copies) move together.
    BalancePurchaseLines("CJ1", D("900"), D("1000"));
    EXPECT_EQ(rows(q).value(1), (QStringList{"00000000", "0", "0", "-100", "-100", "0", "admin"}));
    EXPECT_EQ(value("select j_yfje || '/' || j_sfje from jxc_jhd where j_sn='CJ1'"), "1000/950"); // untouched

    addSale("XS1", "2026-12-16", 100, 120, {{"G1", 1, 100}});
    BalanceSalesLines("XS1", D("120"), D("100"));
    EXPECT_EQ(rows("select g_sn, ls_zje, ls_je, ls_dzl, ghs_sn, coalesce(t_zp,'x') from jxc_lsxssp where "
                   "g_sn='00000000'"),
              (QList<QStringList>{{"00000000", "20", "20", "1", "100001", ""}}));
}

TEST_F(BalancingTest, SpreadingTakesTheShareOffEachLine) {
    SysParams().cs_xsjgts = "0";
    addSale("XS1", "2026-12-16", 1000, 950, {{"G1", 1, 600}, {"G2", 2, 200}});
    BalanceSalesLines("XS1", D("950"), D("1000"));
    EXPECT_EQ(saleLines("XS1"), (QList<QStringList>{{"G1", "575", "575", "575", "575", "0"},
                                                    {"G2", "375", "187.5", "187.5", "375", "0"}}));
    EXPECT_EQ(saleHeader("XS1"), (QStringList{"950", "950"}));
}

TEST_F(BalancingTest, SpreadingRecomputesTaxedPrices) {
    SysParams().cs_xsjgts = "0";
    addPurchase("CJ1", "2026-12-16", 1170, 1053, {{"G1", 2, 500, -1, "", 1170}});
    RunSql("update jxc_jhsp set jh_tax=17");
    BalancePurchaseLines("CJ1", D("1053"), D("1170"));
    EXPECT_EQ(rows("select jh_zje, jh_taxdj, jh_dj, jh_je, jh_taxje from jxc_jhsp"),
              (QList<QStringList>{{"1053", "526.5", "450", "900", "153"}}));
    EXPECT_EQ(value("select j_yfje || '/' || j_sfje from jxc_jhd"), "1053/1053");
}

TEST_F(BalancingTest, LinesAddUpToExactlyWhatWasPaid) {
    SysParams().cs_xsjgts = "0";
    struct Case {
        const char* name;
        QList<double> lines;
        const char* paid;
        QStringList totals;
    } cases[] = {
        // 100 / 3 = 33.333 per line leaves 0.001: it goes onto the largest line.
        {"thirds", {100, 100, 100}, "200", {"66.666", "66.667", "66.667"}},
        // An excess of 0.4 or less used to stay in the header: now it is taken off too.
        {"small excess", {500, 400}, "899.7", {"499.7", "400"}},
        // A share that rounds up (0.5 / 3 = 0.167) takes 0.001 too much; the residual gives it back.
        {"overshoot", {10, 10, 10}, "29.5", {"9.834", "9.833", "9.833"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString no = QString("XS%1").arg(++n);
        QList<SaleLine> lines;
        double due = 0;
        for (int i = 0; i < c.lines.size(); ++i) {
            lines.append({QString("G%1").arg(i + 1), 1, c.lines[i]});
            due += c.lines[i];
        }
        addSale(no, "2026-12-16", due, 0, lines);
        BalanceSalesLines(no, D(c.paid), Decimal::fromDouble(due));
        QStringList totals;
        for (const QStringList& r : saleLines(no))
            totals << r[1];
        EXPECT_EQ(totals, c.totals) << c.name;
        EXPECT_EQ(saleHeader(no), (QStringList{c.paid, c.paid})) << c.name;
    }
}

TEST_F(BalancingTest, SpreadingEndsWhenNoLineCanTakeTheShare) {
    SysParams().cs_xsjgts = "0";
    // One line of 10 takes part; the priced gift of 100 does not. 50 received: the share of 60 fits
    // no line, which once made the routine loop for ever.
    addSale("XS1", "2026-12-16", 110, 50,
            {{"G1", 1, 10}, {"G2", 1, 100, 1e99, "", 0, QStringLiteral("(赠品)")}});
    BalanceSalesLines("XS1", D("50"), D("110"));
    EXPECT_EQ(saleLines("XS1"),
              (QList<QStringList>{{"G1", "0", "0", "0", "0", "0"}, {"G2", "100", "100", "100", "100", "0"}}));
    // What the lines could not absorb stays due and is waived at approval; paid stays what was paid.
    EXPECT_EQ(saleHeader("XS1"), (QStringList{"100", "50"}));
}

TEST_F(BalancingTest, NothingIsSpreadWhenMoreWasPaidOrNoLineTakesPart) {
    SysParams().cs_xsjgts = "0";
    addSale("XS1", "2026-12-16", 100, 130, {{"G1", 1, 100}});
    BalanceSalesLines("XS1", D("130"), D("100"));
    EXPECT_EQ(saleLines("XS1").value(0).value(1), "100");
    EXPECT_EQ(saleHeader("XS1"), (QStringList{"100", "100"}));

    // Goods taken back (negative quantity) do not take part either.
    addSale("XS2", "2026-12-16", -50, -60, {{"G1", -1, 50}});
    BalanceSalesLines("XS2", D("-60"), D("-50"));
    EXPECT_EQ(saleHeader("XS2"), (QStringList{"-50", "-60"}));

    SysParams().cs_xsjgts = "2";
    addSale("XS3", "2026-12-16", 100, 50, {{"G1", 1, 100}});
    BalanceSalesLines("XS3", D("50"), D("100"));
    EXPECT_EQ(saleLines("XS3").value(0).value(1), "100");
    EXPECT_EQ(value("select count(*) from jxc_lsxssp where gl_djh='XS3'"), "1");
}
