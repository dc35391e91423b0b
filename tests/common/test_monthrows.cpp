#include "commontest.h"
#include "monthrows.h"

namespace {
class MonthRows : public CommonTest {
protected:
    static void stock(const char* goods, const char* warehouse, const char* qty, const char* cost) {
        RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj, kc_zsl, kc_xssl) values (?, ?, ?, ?, ?, 0)",
               {goods, warehouse, qty, cost, qty});
    }
    // A ledger row as the moving-cost recomputation leaves it: the running state after the movement.
    static void ledger(const char* goods, const char* warehouse, const char* date, const char* runningQty,
                       const char* runningValue) {
        RunSql("insert into jxc_goodslist (gl_flag, g_sn, ck_sn, gl_kdrq, gl_kc, gl_kczje) values ('cj', ?, "
               "?, ?, ?, ?)",
               {goods, warehouse, date, runningQty, runningValue});
    }
    static QList<QStringList> month(const QString& m) {
        return rows("select ck_sn, js_sl, js_zje, js_xssl, js_cgsl, js_xscb from jxc_kcjs where js_rq = ? "
                    "order by ck_sn",
                    {m});
    }
};
} // namespace

// The fixed clock stands in 2026-12.
TEST_F(MonthRows, FirstActivationOfAMonthTakesTheStock) {
    stock("20000001", "100001", "3", "10.5");
    stock("20000002", "100001", "2", "1.25");
    InitMonthStockRows("2026-12");
    EXPECT_EQ(rows("select ck_sn, kc_sl, kc_cbj, kc_xssl, kc_zsl from jxc_kcsp where g_sn = '00000000' order "
                   "by ck_sn"),
              (QList<QStringList>{{"100001", "0", "0", "0", "0"}, {"100002", "0", "0", "0", "0"}}));
    EXPECT_EQ(month("2026-12"), (QList<QStringList>{{"100001", "5", "34", "0", "0", "0"},
                                                    {"100002", "0", "0", "0", "0", "0"}}));

    // Rows that exist are left alone, also when the stock moved meanwhile.
    RunSql("update jxc_kcsp set kc_sl = 100 where g_sn = '20000001'");
    InitMonthStockRows("2026-12");
    EXPECT_EQ(month("2026-12").at(0).at(1), "5");
    EXPECT_EQ(value("select count(*) from jxc_kcsp where g_sn = '00000000'"), "2");
}

TEST_F(MonthRows, NewWarehouseGetsItsRowsAtTheNextActivation) {
    InitMonthStockRows("2026-12");
    stock("20000001", "100001", "4", "2");
    RunSql("insert into jxc_ckxx (ck_sn, ck_name) values ('100003', 'C')");
    InitMonthStockRows("2026-12");
    EXPECT_EQ(value("select count(*) from jxc_kcsp where g_sn = '00000000' and ck_sn = '100003'"), "1");
    EXPECT_EQ(month("2026-12"), (QList<QStringList>{{"100001", "4", "8", "0", "0", "0"},
                                                    {"100002", "0", "0", "0", "0", "0"},
                                                    {"100003", "0", "0", "0", "0", "0"}}));
}

TEST_F(MonthRows, UpdateTakesTheCurrentStockForTheCurrentMonth) {
    InitMonthStockRows("2026-12");
    stock("20000001", "100001", "4", "2.5");
    stock("20000002", "100001", "-1", "3");
    UpdateMonthStockTotal("100001", "2026-12");
    UpdateMonthStockTotal("100002", "2026-12"); // no stock rows but its placeholder
    RunSql("delete from jxc_kcsp where ck_sn = '100002'");
    UpdateMonthStockTotal("100002", "2026-12"); // none at all
    EXPECT_EQ(month("2026-12"),
              (QList<QStringList>{{"100001", "3", "7", "0", "0", "0"}, {"100002", "0", "0", "0", "0", "0"}}));
    // A month without rows is not created by the update.
    UpdateMonthStockTotal("100001", "2027-01");
    EXPECT_TRUE(month("2027-01").isEmpty());
}

TEST_F(MonthRows, EarlierMonthKeepsItsOwnBalanceNotTodaysStock) {
    // November closed with 5 pieces worth 50; December bought more, the stock is now 10 worth 100.
    ledger("20000001", "100001", "2026-11-20", "5", "50");
    ledger("20000001", "100001", "2026-12-05", "10", "100");
    ledger("20000002", "100002", "2026-11-02", "1", "4");
    ledger("00000000", "100001", "2026-11-20", "7", "7"); // the difference line never counts
    stock("20000001", "100001", "10", "10");
    stock("20000002", "100002", "1", "4");
    InitMonthStockRows("2026-12");
    RunSql("insert into jxc_kcjs (js_rq, ck_sn, js_sl, js_zje) values ('2026-11', '100001', 5, 50)");

    // A purchase dated in November is approved now: the recomputed ledger has 2 more at month end.
    ledger("20000001", "100001", "2026-11-25", "7", "72");
    UpdateMonthStockTotal("100001", "2026-11");
    EXPECT_EQ(rows("select js_sl, js_zje from jxc_kcjs where js_rq = '2026-11' and ck_sn = '100001'"),
              (QList<QStringList>{{"7", "72"}}));

    // The missing November row of the other warehouse is created from its November ledger too, and
    // the warehouse that had its row keeps its November figures.
    InitMonthStockRows("2026-11");
    EXPECT_EQ(rows("select ck_sn, js_sl, js_zje from jxc_kcjs where js_rq = '2026-11' order by ck_sn"),
              (QList<QStringList>{{"100001", "7", "72"}, {"100002", "1", "4"}}));

    // A month before any movement holds nothing.
    InitMonthStockRows("2026-10");
    EXPECT_EQ(rows("select ck_sn, js_sl, js_zje from jxc_kcjs where js_rq = '2026-10' order by ck_sn"),
              (QList<QStringList>{{"100001", "0", "0"}, {"100002", "0", "0"}}));
    // The current month still follows the stock.
    EXPECT_EQ(rows("select js_sl, js_zje from jxc_kcjs where js_rq = '2026-12' and ck_sn = '100001'"),
              (QList<QStringList>{{"10", "100"}}));
}

TEST_F(MonthRows, SameDayRowsAreOrderedById) {
    stock("20000001", "100001", "9", "10");
    ledger("20000001", "100001", "2026-11-30", "5", "50");
    ledger("20000001", "100001", "2026-11-30", "3", "30");
    RunSql("insert into jxc_kcjs (js_rq, ck_sn) values ('2026-11', '100001')");
    UpdateMonthStockTotal("100001", "2026-11");
    EXPECT_EQ(rows("select js_sl, js_zje from jxc_kcjs where js_rq = '2026-11'"),
              (QList<QStringList>{{"3", "30"}}));
}
