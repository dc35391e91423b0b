#include "dataaccess.h"
#include "ledger.h"
#include "postingfixture.h"

namespace {
// Each expected row: movement, date, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje.
using Table = QList<QStringList>;

class LedgerTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        addGoods("G1", "cable", 0);
        addGoods("G2", "phone");
    }
    static Table pair(const QString& goods = "G1", const QString& warehouse = "W1") {
        return rows("select gl_flag, gl_kdrq, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje from jxc_goodslist "
                    "where g_sn=? and ck_sn=? order by gl_kdrq, id",
                    {goods, warehouse});
    }
    static void recalc(qint64 id, const char* mode = "0") { RecalcMovingCost(QString::number(id), mode); }
};
} // namespace

TEST_F(LedgerTest, MovingAverageThroughPurchasesSalesAndReturns) {
    // Each row recomputed as it is written, the way the postings write them.
    recalc(ledger("cj", "2026-01-01", "G1", "W1", 10, 1000));
    recalc(ledger("xs", "2026-01-02", "G1", "W1", 4, 240));
    recalc(ledger("cj", "2026-01-03", "G1", "W1", 3, 330));
    recalc(ledger("xt", "2026-01-04", "G1", "W1", -1, -60));
    recalc(ledger("xs", "2026-01-05", "G1", "W1", 10, 700));
    recalc(ledger("xs", "2026-01-06", "G1", "W1", 2, 150));
    EXPECT_EQ(pair(), (Table{
                          {"cj", "2026-01-01", "0", "0", "10", "100", "1000"},
                          {"xs", "2026-01-02", "10", "1000", "6", "100", "600"},
                          // The value is the sum 600 + 330, not 103.333 x 9.
                          {"cj", "2026-01-03", "6", "600", "9", "103.333", "930"},
                          {"xt", "2026-01-04", "9", "930", "10", "103.333", "1033.33"},
                          // Down to zero: no value left.
                          {"xs", "2026-01-05", "10", "1033.33", "0", "103.333", "0"},
                          // Below zero: the value follows the average.
                          {"xs", "2026-01-06", "0", "0", "-2", "103.333", "-206.666"},
                      }));
}

TEST_F(LedgerTest, BackDatedPurchaseRecomputesTheLaterRowsAtTheNewAverage) {
    recalc(ledger("cj", "2026-01-01", "G1", "W1", 10, 1000));
    recalc(ledger("xs", "2026-01-03", "G1", "W1", 4, 0));
    recalc(ledger("xs", "2026-01-04", "G1", "W1", 1, 0));
    const qint64 back = ledger("cj", "2026-01-02", "G1", "W1", 10, 1400);
    ledger("cj", "2026-01-02", "G1", "W2", 5, 5); // another warehouse: left alone
    recalc(back);
    EXPECT_EQ(pair(), (Table{
                          {"cj", "2026-01-01", "0", "0", "10", "100", "1000"},
                          {"cj", "2026-01-02", "10", "1000", "20", "120", "2400"},
                          {"xs", "2026-01-03", "20", "2400", "16", "120", "1920"},
                          {"xs", "2026-01-04", "16", "1920", "15", "120", "1800"},
                      }));
    EXPECT_EQ(pair("G1", "W2"), (Table{{"cj", "2026-01-02", "0", "0", "0", "0", "0"}}));
}

TEST_F(LedgerTest, RowsOfOneDateFollowTheirIdsWhateverTheDocument) {
    recalc(ledger("cj", "2026-01-01", "G1", "W1", 10, 1000));
    const qint64 sale = ledger("xs", "2026-01-02", "G1", "W1", 5, 0);
    ledger("cj", "2026-01-02", "G1", "W1", 5, 600);
    recalc(sale);
    EXPECT_EQ(pair(), (Table{
                          {"cj", "2026-01-01", "0", "0", "10", "100", "1000"},
                          {"xs", "2026-01-02", "10", "1000", "5", "100", "500"},
                          {"cj", "2026-01-02", "5", "500", "10", "110", "1100"},
                      }));
}

TEST_F(LedgerTest, ModeOneRecomputesAsIfTheRowWereGoneAndKeepsItsOwnValues) {
    recalc(ledger("cj", "2026-01-01", "G1", "W1", 10, 1000));
    const qint64 middle = ledger("cj", "2026-01-02", "G1", "W1", 10, 1400);
    recalc(middle);
    recalc(ledger("xs", "2026-01-03", "G1", "W1", 4, 0));
    recalc(middle, "1");
    EXPECT_EQ(pair(), (Table{
                          {"cj", "2026-01-01", "0", "0", "10", "100", "1000"},
                          {"cj", "2026-01-02", "10", "1000", "20", "120", "2400"},
                          {"xs", "2026-01-03", "10", "1000", "6", "100", "600"},
                      }));

    const qint64 only = ledger("cj", "2026-01-01", "G2", "W1", 2, 20);
    recalc(only, "1");
    EXPECT_EQ(pair("G2"), (Table{{"cj", "2026-01-01", "0", "0", "0", "0", "0"}}));
    recalc(999999); // no such row: nothing happens
}

TEST_F(LedgerTest, StartingAverageComesFromTheCatalogueWhenThePairHasNoEarlierRow) {
    recalc(ledger("xs", "2026-01-01", "G2", "W1", 2, 0)); // empty catalogue average: 0
    RunSql("update jxc_goods set g_pjjj=50 where g_sn='G1'");
    recalc(ledger("xs", "2026-01-01", "G1", "W1", 2, 0));
    EXPECT_EQ(pair("G2"), (Table{{"xs", "2026-01-01", "0", "0", "-2", "0", "0"}}));
    EXPECT_EQ(pair("G1"), (Table{{"xs", "2026-01-01", "0", "0", "-2", "50", "-100"}}));
}

TEST_F(LedgerTest, MovementCodesAndTheRowsThatEnterTheAverage) {
    RunSql("update jxc_goods set g_pjjj=100 where g_sn='G1'");
    recalc(ledger("xs", "2026-01-01", "G1", "W1", 5, 0)); // oversold
    // A purchase that leaves the stock below zero keeps the average; its amount still counts.
    recalc(ledger("cj", "2026-01-02", "G1", "W1", 3, 330));
    recalc(ledger("db", "2026-01-03", "G1", "W1", 12, 1200)); // incoming transfer: enters the average
    recalc(ledger("db", "2026-01-04", "G1", "W1", -2, -999)); // outgoing: at the average
    recalc(ledger("pd", "2026-01-05", "G1", "W1", 1, 0));
    recalc(ledger("bs", "2026-01-06", "G1", "W1", -1, 0));
    recalc(ledger("ly", "2026-01-07", "G1", "W1", 1, 0));  // department requisition takes goods out
    recalc(ledger("zz", "2026-01-08", "G1", "W1", 7, 70)); // unknown code: no movement
    // A purchase return at a price other than the average shifts what remains.
    recalc(ledger("ct", "2026-01-09", "G1", "W1", -2, -300));
    EXPECT_EQ(pair(), (Table{
                          {"xs", "2026-01-01", "0", "0", "-5", "100", "-500"},
                          {"cj", "2026-01-02", "-5", "-500", "-2", "100", "-170"},
                          {"db", "2026-01-03", "-2", "-170", "10", "103", "1030"},
                          {"db", "2026-01-04", "10", "1030", "8", "103", "824"},
                          {"pd", "2026-01-05", "8", "824", "9", "103", "927"},
                          {"bs", "2026-01-06", "9", "927", "8", "103", "824"},
                          {"ly", "2026-01-07", "8", "824", "7", "103", "721"},
                          {"zz", "2026-01-08", "7", "721", "7", "103", "721"},
                          {"ct", "2026-01-09", "7", "721", "5", "84.2", "421"},
                      }));
}

TEST(LedgerStepTest, AverageRoundsHalfAwayFromZeroToThreePlaces) {
    struct Case {
        const char* qty;
        const char* amount;
        const char* avg;
    } cases[] = {
        {"3", "1", "0.333"},     // 0.3333...
        {"8", "4.004", "0.501"}, // 0.5005 exactly: away from zero
        {"3", "2", "0.667"},
        {"1.0005", "1000", "999.001"}, // the quantity is rounded to 1.001 first
    };
    for (const Case& c : cases) {
        LedgerState s;
        ApplyLedgerRow(s, "cj", Decimal::fromString(c.qty), Decimal::fromString(c.amount));
        EXPECT_EQ(s.avg.toString(), c.avg) << c.qty << " " << c.amount;
    }
}

TEST(LedgerStepTest, EveryMovementCodeMovesTheQuantityItsWay) {
    // From 10 on hand, a row of 2: the codes that bring goods in, those that take them out, and
    // anything else (case and spaces count: the walk trims the stored code, nothing more).
    const QStringList in{"cj", "ct", "db", "pd", "bs", "by", "cf", "kb", "qc",
                         "sc", "st", "jg", "pl", "bf", "wp", "ws", "wt"};
    const QStringList out{"xs", "xt", "dh", "lt", "ly"};
    const QStringList none{"", "c", "zz", "CJ", "Xs", "cjx", " xs", "jc", "sx", QStringLiteral("ｃｊ")};
    auto after = [](const QString& flag) {
        LedgerState s{Decimal::fromString("10"), Decimal::fromString("5"), Decimal::fromString("50")};
        ApplyLedgerRow(s, flag, Decimal::fromString("2"), Decimal());
        return s.qty.toString();
    };
    for (const QString& f : in)
        EXPECT_EQ(after(f), "12") << f.toStdString();
    for (const QString& f : out)
        EXPECT_EQ(after(f), "8") << f.toStdString();
    for (const QString& f : none)
        EXPECT_EQ(after(f), "10") << f.toStdString();
}

TEST_F(LedgerTest, LongTailsAcrossManyRowsOfOneDate) {
    // More rows than one read of the recomputation takes, most of them on one date, so the rows of
    // that date continue from one read to the next; a row lost or taken twice there shows in the
    // running quantity of every row after it.
    const int n = 1300;
    RunSql("begin");
    for (int i = 0; i < n; ++i)
        ledger("cj", i < 100 ? "2026-01-01" : i < 1250 ? "2026-01-02" : "2026-01-03", "G1", "W1", 1, 10);
    RunSql("commit");
    RecalcMovingCostFrom("G1", "W1", "2026-01-01");
    const Table t = pair();
    ASSERT_EQ(t.size(), n);
    for (int k = 1; k <= n; ++k) {
        const QString before = QString::number(k - 1), after = QString::number(k);
        ASSERT_EQ(t[k - 1].mid(2),
                  (QStringList{before, QString::number(10 * (k - 1)), after, "10", QString::number(10 * k)}))
            << k;
    }
}
