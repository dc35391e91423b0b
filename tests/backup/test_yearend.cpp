/*
 * Tests the year-end closing, which replaces the documents and ledger rows up to a year's end with
 * carry-over rows dated 31 December. SetUp posts business in 2025 and 2026 through the normal
 * approvals, so the closing has history to fold up and later rows to leave alone. The main check
 * takes a picture of the balances, closes, recomputes the ledgers and compares again: a wrong
 * opening figure would show up there. The other tests look at the summary rows in jxc_nj and at
 * the refusal while documents of the year are still pending.
 */
#include "../postings/postingfixture.h"
#include "approval.h"
#include "backupfixture.h"
#include "balances.h"
#include "core/nzjs.h"
#include "dataaccess.h"
#include "ledger.h"
#include "session.h"

namespace {
const QString W1 = QStringLiteral("100001");
// G1 lies in both warehouses at different costs, 100 in the first and 120 in this one, so a
// closing that mixed them would be noticed.
const QString W2 = QStringLiteral("100002");

class YearEnd : public PostingTest {
protected:
    // The 2025 figures lead to the carry-over rows expected later. G1 in W1: 10 bought less 4 sold
    // leaves 6 at 100 = 600; G1 in W2: 3 at 120 = 360; G2 in W1: 5 at 40 = 200.
    void SetUp() override {
        PostingTest::SetUp();
        session().CurOperName = "admin";
        session().CurRoleSn = "100001";
        addGoods("G1", "phone", 100);
        addGoods("G2", "case", 40);
        // 2025: two purchases (one into the second warehouse), a sale, cash in and out.
        approvePurchase("CJ25030110001", "2025-03-01", 1200, 500, {{"G1", 10, 100}, {"G2", 5, 40}});
        approvePurchase("CJ25040110001", "2025-04-01", 360, 360, {{"G1", 3, 120}}, W2);
        approveSale("XS25060110001", "2025-06-01", 600, 100, {{"G1", 4, 150}});
        cash("2025-07-01", 1000);
        cash("2025-08-01", -250);
        RunSql("insert into jxc_log (log_time, a_name, log_note) values ('2025-06-01 10:00:00', 'admin', "
               "'old')");
        // 2026: more business on the same goods and parties.
        approvePurchase("CJ26020110001", "2026-02-01", 650, 0, {{"G1", 5, 130}});
        approveSale("XS26030110001", "2026-03-01", 300, 300, {{"G1", 2, 150}});
        cash("2026-03-02", 40);
    }
    void approvePurchase(const QString& no, const QString& date, double due, double paid,
                         const QList<PurchaseLine>& lines, const QString& warehouse = W1) {
        const qint64 id = addPurchase(no, date, due, paid, lines);
        // addPurchase is given no warehouse, so it is written into the header before the approval
        // posts the stock.
        RunSql("update jxc_jhd set ck_sn=? where id=?", {warehouse, id});
        const ApprovalOutcome o = ApprovePurchaseDoc(id);
        // A failed ASSERT leaves only this helper, not the calling SetUp, so the postings after it
        // would still run.
        ASSERT_TRUE(o.ok) << o.text.toStdString();
    }
    void approveSale(const QString& no, const QString& date, double due, double paid,
                     const QList<SaleLine>& lines) {
        const ApprovalOutcome o = ApproveSalesDoc(addSale(no, date, due, paid, lines));
        ASSERT_TRUE(o.ok) << o.text.toStdString();
    }
    // A positive amount is money in, a negative one money out. The running balances are then
    // recomputed from the entry's date, so the new row and those after it agree.
    static void cash(const QString& date, double amount) {
        RunSql("insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_chk, xj_kmmc, xj_note) "
               "values (?, '', 'x', ?, '1', '现金', '')",
               {date, amount});
        RecalcCashBalances(QStringLiteral("现金"), date);
    }
    // Every running figure the closing must leave alone: the state after each goods and warehouse's
    // last ledger row, stock rows, serials, party balances (ledger and record), cash balances.
    QList<QStringList> balances() {
        QList<QStringList> out;
        // The inner select picks the last row of each pair by date, then by id for rows of the
        // same day. The id is not part of the result, because a carry-over row may stand in for
        // the original one.
        out << rows(
            "select g_sn, ck_sn, gl_kc, gl_pjjj, gl_kczje from jxc_goodslist g where id = (select id "
            "from jxc_goodslist h where h.g_sn=g.g_sn and h.ck_sn=g.ck_sn order by gl_kdrq desc, id desc "
            "limit 1) order by g_sn, ck_sn");
        out << rows("select g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj from jxc_kcsp order by g_sn, ck_sn");
        out << rows("select g_sn, ck_sn, t_xlh, t_sl from jxc_tkc order by id");
        // Party balances are read from the ledger and from the party's own record, so a closing
        // that changed just one of the two is caught.
        out << QStringList{GetAccountBalance("100001", "ghs"), GetAccountBalance("100001", "kh"),
                           value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"),
                           value("select kh_lwje from jxc_khxx where kh_sn='100001'")};
        out << QStringList{GetCashBalance(QStringLiteral("现金")), GetCashBalance(QStringLiteral("银行"))};
        return out;
    }
    // Recomputes the running ledgers as later postings do: the stock ledger from the first day after
    // the closing (a posting recomputes from its own date), the balances from their very first row.
    void recomputeEverything() {
        // Starting on 2026-01-01 leaves the rows of 2025-12-31 untouched, so they serve as the
        // opening quantity and cost. An empty date makes the other recomputes begin at the first
        // row.
        for (const QStringList& pair : rows("select distinct g_sn, ck_sn from jxc_goodslist"))
            RecalcMovingCostFrom(pair[0], pair[1], "2026-01-01");
        RecalcAccountBalances("100001", "ghs", "");
        RecalcAccountBalances("100001", "kh", "");
        for (const QStringList& a : rows("select distinct xj_kmmc from jxc_xjyh"))
            RecalcCashBalances(a[0], "");
    }
};
} // namespace

TEST_F(YearEnd, KeepsEveryBalanceAndSurvivesARecomputeFromScratch) {
    const auto before = balances();
    // Compared as text, '2026-02-01' sorts after '2026' and '2025-12-31' before it, so the bare
    // year splits the ledger at New Year.
    const auto laterLedger = rows("select * from jxc_goodslist where gl_kdrq>='2026' order by id");
    ASSERT_TRUE(CheckYearEndClosing("2025").ok);
    const Outcome o = RunYearEndClosing("2025");
    ASSERT_TRUE(o.ok) << o.text.toStdString();
    EXPECT_EQ(o.text, QStringLiteral("结算完成！"));
    EXPECT_EQ(balances(), before);
    EXPECT_EQ(rows("select * from jxc_goodslist where gl_kdrq>='2026' order by id"), laterLedger);

    // Only the carry-over rows stand for 2025 and before, one per goods and warehouse, party, account.
    EXPECT_EQ(rows("select g_sn, ck_sn, gl_flag, gl_kdrq, gl_sl, gl_pjjj, gl_kczje from jxc_goodslist "
                   "where gl_kdrq<'2026' order by g_sn, ck_sn"),
              (QList<QStringList>{{"G1", W1, "qc", "2025-12-31", "6", "100", "600"},
                                  {"G1", W2, "qc", "2025-12-31", "3", "120", "360"},
                                  {"G2", W1, "qc", "2025-12-31", "5", "40", "200"}}));
    // Supplier: 1200 - 500 from the first purchase and 360 - 360 from the second leave 700.
    // Customer: 600 - 100 leaves 500.
    EXPECT_EQ(rows("select k_type, k_rq, k_qcje, k_ljje from jxc_ysyfk where k_rq<'2026' order by k_type"),
              (QList<QStringList>{{"ghs", "2025-12-31", "700", "700"}, {"kh", "2025-12-31", "500", "500"}}));
    EXPECT_EQ(value("select count(*) from jxc_xjyh where xj_rq<'2026' and xj_kmmc='现金'"), "1");
    for (const char* t : {"jxc_jhd", "jxc_jhsp", "jxc_lsxsd", "jxc_lsxssp"})
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(t)), "1") << t; // the 2026 ones
    EXPECT_EQ(value("select count(*) from jxc_log where log_note='old'"), "0");

    // Equal balances right after closing could still rest on stored figures; recomputing shows
    // that the carry-over rows alone lead to the same results.
    recomputeEverything();
    EXPECT_EQ(balances(), before);
    EXPECT_EQ(rows("select * from jxc_goodslist where gl_kdrq>='2026' order by id"), laterLedger);

    // Closing the current year as well: nothing but carry-over rows is left, and still every balance.
    ASSERT_TRUE(RunYearEndClosing("2026").ok);
    EXPECT_EQ(balances(), before);
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_kdrq<>'2026-12-31'"), "0");
    // Three rows, one for each goods and warehouse pair, now dated at the end of 2026: the
    // carry-over rows of 2025 have been folded in as well.
    EXPECT_EQ(value("select count(*) from jxc_goodslist"), "3");
    EXPECT_EQ(value("select count(*) from jxc_jhd"), "0");
}

TEST_F(YearEnd, SummaryRowsCountApprovedDocumentsOfTheYearAndBefore) {
    ASSERT_TRUE(RunYearEndClosing("2025").ok);
    const auto r = rows("select nj_year, nj_xm, nj_ds, nj_sl, nj_je from jxc_nj order by id");
    ASSERT_EQ(r.size(), 15);
    // Two purchases of 2025 with 10 + 5 + 3 = 18 pieces, worth 1200 + 360 = 1560. The purchase of
    // 2026 is not counted.
    EXPECT_EQ(r[0], (QStringList{"2025", "采购进货单", "2", "18", "1560"}));
    EXPECT_EQ(r[2], (QStringList{"2025", "商品销售单", "1", "4", "600"}));
    EXPECT_EQ(r[14], (QStringList{"2025", "赠品兑换单", "0", "0", "0"}));
    QStringList labels;
    for (const QStringList& row : r)
        labels << row[1];
    EXPECT_EQ(labels,
              (QStringList{"采购进货单", "采购退货单", "商品销售单", "顾客退货单", "商品入库单", "商品出库单",
                           "库存调拨单", "商品报损单", "商品报溢单", "被拆分商品", "拆分成的商品",
                           "捆绑成的商品", "被捆绑的商品", "库存盘点单", "赠品兑换单"}));
    // A year closed once is refused; an earlier year finds nothing left and writes zeros.
    EXPECT_EQ(RunYearEndClosing("2025").text, QStringLiteral("2025年已经结算过了，不能重复结算！"));
    // Closing 2024 after 2025 is accepted, since only a year that was itself closed is refused,
    // and it still writes its full set of 15 rows.
    ASSERT_TRUE(RunYearEndClosing("2024").ok);
    EXPECT_EQ(
        value("select count(*) from jxc_nj where nj_year='2024' and (nj_ds<>0 or nj_sl<>0 or nj_je<>0)"),
        "0");
    EXPECT_EQ(value("select count(*) from jxc_nj where nj_year='2024'"), "15");
    // 2024 was closed last, yet 2025 heads the list, so the newest closing does not simply come
    // first.
    EXPECT_EQ(ClosingRows().first().at(1), "2025");
}

TEST_F(YearEnd, PendingDocumentsOfTheYearStopTheClosingAndAreListed) {
    // Left unapproved on purpose: addSale only enters the document, and that alone must block the
    // year.
    addSale("XS25110110001", "2025-11-01", 50, 0, {{"G2", 1, 50}});
    addPurchase("CJ26050110001", "2026-05-01", 10, 0, {{"G2", 1, 10}}); // a later year: no matter
    // UNION ALL keeps the two counts as separate rows even when they are equal; UNION would merge
    // them.
    const auto before = rows("select count(*) from jxc_goodslist union all select count(*) from jxc_lsxsd");
    const Outcome o = RunYearEndClosing("2025");
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.text.contains(QStringLiteral("商品销售单 XS25110110001"))) << o.text.toStdString();
    EXPECT_FALSE(o.text.contains("CJ26050110001"));
    // The refusal has to come before the first write: no summary rows, and the ledger and sales
    // counts as they were.
    EXPECT_EQ(value("select count(*) from jxc_nj"), "0");
    EXPECT_EQ(rows("select count(*) from jxc_goodslist union all select count(*) from jxc_lsxsd"), before);
}
