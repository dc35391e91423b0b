// The stock repairs: the recalculation over a damaged ledger gives the rows of the engine's own
// recomputation and merges duplicate stock rows without losing stock; the synchronisation, the
// average-cost edit and the serial settings, each refused without its right.
#include "core/stocktools.h"
#include "dataaccess.h"
#include "invfixture.h"
#include "ledger.h"
#include "settingscache.h"

using namespace inventory;

namespace {
class StockTools : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // P1 in A: opening 3 at 500, a purchase of 2 at 800, a sale of 4, a purchase of 1 at 700.
        ledgerRow("cj", "CJ1", "P1", A, "2026-12-03", 2, 0, 800);
        ledgerRow("xs", "XS1", "P1", A, "2026-12-05", 4, 0, 0);
        ledgerRow("cj", "CJ2", "P1", A, "2026-12-07", 1, 0, 700);
        RecalcMovingCostFrom("P1", A, "2026-12-01");
        RunSql("update jxc_kcsp set kc_sl=2, kc_zsl=2, kc_xssl=4 where g_sn='P1' and ck_sn=?", {A});
        RunSql("update jxc_goods set g_kc=3 where g_sn='P1'");
    }
    // A database an older release left: no unique index yet, so that stock rows could be doubled.
    static void withoutSingleStockRows() {
        RunSql("drop index ix_jxc_kcsp_1");
        RunSql("create index ix_jxc_kcsp_1 on jxc_kcsp (g_sn, ck_sn)");
    }
    static QList<QStringList> ledger() {
        return rows("select id, gl_flag, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje from jxc_goodslist "
                    "order by id");
    }
};
} // namespace

TEST_F(StockTools, RecalculationRepairsADamagedLedgerAsTheEngineComputesIt) {
    const QList<QStringList> engine = ledger();
    const InventoryTest::Snapshot before = snapshot();
    // Damage: running figures of the later rows, the total stock, the sold quantity, and a second
    // stock row of P1 in A holding 1 more at cost 400.
    RunSql("update jxc_goodslist set gl_kc=99, gl_pjjj=1, gl_kczje=5, gl_sqsl=7 where gl_kdrq>='2026-12-05'");
    RunSql("update jxc_goods set g_kc=0");
    RunSql("update jxc_kcsp set kc_xssl=0");
    withoutSingleStockRows();
    RunSql(
        "insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values ('P1', ?, 1, 1, 400, 3)",
        {A});
    ASSERT_EQ(RecalcStockFigures("2026-12-04", "-1"), "");
    EXPECT_EQ(ledger(), engine);
    // The opening rows stay.
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_flag='qc'"), "3");
    // Merged: 2 + 1 on the shelf, the cost weighted by it, the sold quantity from the sales rows.
    EXPECT_EQ(
        rows("select kc_sl, kc_zsl, kc_cbj, kc_xssl from jxc_kcsp where g_sn='P1' and ck_sn=?", {A}).size(),
        1);
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='P1' and ck_sn=?", {A}), "3");
    EXPECT_EQ(num("select kc_zsl from jxc_kcsp where g_sn='P1' and ck_sn=?", {A}), "3");
    EXPECT_EQ(num("select kc_cbj from jxc_kcsp where g_sn='P1' and ck_sn=?", {A}), "466.667");
    EXPECT_EQ(num("select kc_xssl from jxc_kcsp where g_sn='P1' and ck_sn=?", {A}), "4");
    // Total stock: 3 in A and 1 in B; the case keeps its 10.
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn='P1'"), "4");
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn='C1'"), "10");
    // Rows of other pairs untouched; the log holds the repair.
    EXPECT_EQ(snapshot()["jxc_tkc"], before["jxc_tkc"]);
    EXPECT_EQ(value("select count(*) from jxc_log where log_note like '重新计算结存数据%'"), "1");
}

TEST_F(StockTools, DuplicateStockRowsMergeInTheChosenWarehouseOnly) {
    withoutSingleStockRows();
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values ('C1', ?, -2, 0, 9, 1)",
           {A});
    RunSql(
        "insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values ('P1', ?, 2, 2, 600, 0)",
        {B});
    EXPECT_EQ(MergeDuplicateStockRows(B), 1);
    EXPECT_EQ(value("select count(*) from jxc_kcsp where g_sn='C1'"), "2");
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='P1' and ck_sn=?", {B}), "3");
    EXPECT_EQ(MergeDuplicateStockRows("-1"), 1);
    // 10 - 2 on the shelf, 10 in the book, the sold 1 kept; the cost weighted (50 - 18) / 8.
    EXPECT_EQ(rows("select kc_sl, kc_zsl, kc_xssl, kc_cbj from jxc_kcsp where g_sn='C1'"),
              (QList<QStringList>{{"8", "10", "1", "4"}}));
}

TEST_F(StockTools, CheckListAndSynchronisation) {
    // P1 in A: stock 2 against the balance 2 — not listed; make A 5 and B 0 against balances 2 and 1.
    RunSql("update jxc_kcsp set kc_sl=5, kc_zsl=5 where g_sn='P1' and ck_sn=?", {A});
    RunSql("update jxc_kcsp set kc_sl=0, kc_zsl=0 where g_sn='P1' and ck_sn=?", {B});
    const auto listed = [] {
        QStringList out;
        QSqlQuery q = StockCheckList("-1", "");
        while (q.next())
            out << q.value(0).toString() + "@" + q.value(5).toString() + ":" + q.value(7).toString() + "/" +
                       Decimal::fromVariant(q.value(9)).toString();
        return out;
    };
    const QStringList first = listed();
    ASSERT_EQ(first.size(), 2);
    EXPECT_TRUE(first[0].startsWith("P1@" + A));
    // One pass handles the first warehouse of the goods item: a "qc" row moves the balance to 5.
    ASSERT_EQ(SyncStock(SyncWay::StockToBalance, "-1", ""), "");
    EXPECT_EQ(listed().size(), 1);
    const QList<QStringList> qc = rows("select gl_sl, gl_kc, ghs_name, gl_note, gl_sqsl from jxc_goodslist "
                                       "where gl_flag='qc' and ghs_name=?",
                                       {QStringLiteral("同步")});
    ASSERT_EQ(qc.size(), 1);
    EXPECT_EQ(Decimal::fromString(qc[0][0]).toString(), "3");
    EXPECT_EQ(Decimal::fromString(qc[0][1]).toString(), "5");
    EXPECT_EQ(qc[0][3], QStringLiteral("库存同步"));
    // The other direction for B: the stock takes the balance 1, the total follows.
    ASSERT_EQ(SyncStock(SyncWay::BalanceToStock, "-1", ""), "");
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='P1' and ck_sn=?", {B}), "1");
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn='P1'"), "6");
    EXPECT_EQ(value("select count(*) from jxc_log where log_note like '库存同步%'"), "2");
}

TEST_F(StockTools, AverageCostPatchesTheLastRowByDate) {
    // A back-dated row has the highest id but is not the last row.
    ledgerRow("by", "BY1", "P1", A, "2026-12-02", 0, 3, 500);
    const QString lastId = value("select id from jxc_goodslist where gl_djh='CJ2'");
    ASSERT_EQ(SetStockAverage("P1", A, Decimal::fromString("650")), "");
    EXPECT_EQ(num("select gl_pjjj from jxc_goodslist where id=?", {lastId}), "650");
    EXPECT_EQ(num("select gl_pjjj from jxc_goodslist where gl_djh='BY1'"), "500");
    // Goods average over the warehouses: (2 × 650 + 1 × 600) / 3.
    EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn='P1'"), "633.333");
    EXPECT_EQ(SetStockAverage("P1", "-1", Decimal::fromString("-1")), QStringLiteral("商品均价不能为负数！"));
    ASSERT_EQ(SetStockAverage("P1", "-1", Decimal::fromString("610")), "");
    EXPECT_EQ(rows("select distinct kc_cbj from jxc_kcsp where g_sn='P1'").size(), 1);
    EXPECT_EQ(num("select g_cbj from jxc_goods where g_sn='P1'"), "610");
}

TEST_F(StockTools, SerialSettingsAndRights) {
    const QString id = value("select id from jxc_tkc where t_xlh='S2'");
    ASSERT_EQ(SetSerialRow(id, 1), "");
    EXPECT_EQ(num("select t_sl from jxc_tkc where id=?", {id}), "0");
    ASSERT_EQ(SetSerialRow(id, 0), "");
    EXPECT_EQ(num("select t_sl from jxc_tkc where id=?", {id}), "1");
    ASSERT_EQ(SetSerialRow(id, 2), "");
    EXPECT_EQ(value("select count(*) from jxc_tkc where id=?", {id}), "0");
    // The stock figures stay.
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='P1' and ck_sn=?", {A}), "2");
    // Another role may not run the repairs, whatever button let him reach them.
    loginWithRight("kcgl", 6);
    const InventoryTest::Snapshot before = snapshot();
    EXPECT_NE(RecalcStockFigures("2026-12-01", "-1"), "");
    EXPECT_NE(SyncStock(SyncWay::BalanceToStock, "-1", ""), "");
    EXPECT_NE(SetSerialRow(value("select id from jxc_tkc where t_xlh='S1'"), 2), "");
    EXPECT_NE(SetStockAverage("P1", A, Decimal::fromString("1")), "");
    EXPECT_EQ(snapshot(), before);
}
