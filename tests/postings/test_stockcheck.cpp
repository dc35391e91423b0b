/*
 * Tests the guards that decide whether a document may be approved or cancelled, given the
 * stocktakes and the stock on hand. The two stocktake guards answer "ok" or a refusal text,
 * whereas CheckNegativeStock answers with an empty text when nothing is short, so the results
 * cannot be tested alike. The tests build up stocktakes, ledger rows or document lines step by
 * step and call the guard again after each change, so the order of the statements matters.
 */
#include "dataaccess.h"
#include "postingfixture.h"
#include "settingscache.h"
#include "stockcheck.h"

namespace {
class StockCheckTest : public PostingTest {
protected:
    // State 1 is an approved stocktake and 0 one still pending, which gets a message of its own.
    static void stocktake(const QString& no, const QString& date, int state) {
        RunSql("insert into jxc_kcpd (gl_djh, pd_rq, pd_status) values (?, ?, ?)", {no, date, state});
    }
    // The start of the message is shared; the ending depends on the kind of document and on cs_kc.
    static QString shortage(const QString& goods, const QString& ending) {
        return QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + goods + ending;
    }
};
} // namespace

TEST_F(StockCheckTest, ApprovalGuardAgainstStocktakes) {
    const QString after =
        QStringLiteral("在单据‘XS1’之后已做过盘点，\r\n\r\n在盘点日期之前不能审核任何单据！");
    const QString pending = QStringLiteral(
        "还有未审核的库存盘点单，请先审核库存盘点单，\r\n\r\n在库存盘点单未审核之前不能审核任何单据！");
    stocktake("PD1", "2015-03-01", 1);
    EXPECT_EQ(CheckStocktakeBeforeApprove("XS1", "2015-03-01"), "ok"); // same date does not block
    stocktake("PD2", "2015-03-02", 1);
    EXPECT_EQ(CheckStocktakeBeforeApprove("XS1", "2015-03-01"), after);
    stocktake("PD3", "2015-03-05", 0);
    EXPECT_EQ(CheckStocktakeBeforeApprove("XS1", "2015-03-01"), pending); // a pending one comes first
    // PD2 of March 2 no longer lies after the document, but the pending PD3 of March 5 still does.
    EXPECT_EQ(CheckStocktakeBeforeApprove("XS1", "2015-03-03"), pending);
    // A pending stocktake blocks earlier dates only, so a document of the same day passes.
    EXPECT_EQ(CheckStocktakeBeforeApprove("XS1", "2015-03-05"), "ok");
}

TEST_F(StockCheckTest, CancellationGuardSeesStocktakesPostedAfterTheDocument) {
    ledger("pd", "2015-03-01", "G1", "W1", 1, 0); // an earlier stocktake, posted before the document
    // This update has no where clause, so it has to run before the rows of the other documents are
    // added.
    RunSql("update jxc_goodslist set gl_djh='PD1'");
    ledger("xs", "2015-03-02", "G1", "W1", 1, 0);
    RunSql("update jxc_goodslist set gl_djh='XS1' where gl_flag='xs'");
    EXPECT_EQ(CheckStocktakeBeforeUnapprove("XS1"), "ok");
    EXPECT_EQ(CheckStocktakeBeforeUnapprove("CJ9"), "ok"); // no ledger rows

    ledger("pd", "2015-03-02", "G1", "W1", -1, 0); // same date, posted after it
    RunSql("update jxc_goodslist set gl_djh='PD2' where gl_flag='pd' and gl_djh<>'PD1'");
    // PD2 has the same date as the document, so the posting order decides. PD1 was posted earlier
    // and is not named.
    EXPECT_EQ(CheckStocktakeBeforeUnapprove("XS1"),
              QStringLiteral("在此单据‘XS1’之后已做过库存盘点单，\r\n\r\n单号为：【PD2】，\r\n\r\n在库存盘点"
                             "单之前的单据不能取消审核！"));
}

TEST_F(StockCheckTest, ShortageIsMeasuredAgainstTheBookStock) {
    addGoods("G1", "a");
    addGoods("G2", "b");
    addGoods("G3", "c");
    setStock("G1", "100001", 0, 10, 3); // kc_sl 0, book quantity kc_zsl 3
    setStock("G2", "100001", 9, 10);
    // Selling all 3 pieces of the book stock is allowed, as the balance ends at 0. The pseudo
    // goods 00000000 has no stock row and is not reported.
    addSale("XS1", "2026-12-16", 0, 0, {{"G1", 3, 1}, {"00000000", 5, 1}});
    EXPECT_EQ(CheckNegativeStock("XS1", "100001", "XS"), "");

    // Each G1 line fits the stock of 3, but together they need 4, so quantities have to be summed
    // per goods. G2 needs 2 of 9.
    addSale("XS2", "2026-12-16", 0, 0, {{"G2", 2, 1}, {"G1", 2, 1}, {"G1", 2, 1}});
    // With "1" the text is a question the operator may confirm; with "0" it is a refusal.
    SysParams().cs_kc = "1";
    EXPECT_EQ(CheckNegativeStock("XS2", "100001", "XS"),
              shortage("G1", QStringLiteral("”：销售将会出现负库存，是否继续？")));
    SysParams().cs_kc = "0";
    EXPECT_EQ(CheckNegativeStock("XS2", "100001", "XS"), shortage("G1", QStringLiteral("”：不能销售！")));
    EXPECT_EQ(CheckNegativeStock("XS2", "100002", "XS"), shortage("G1", QStringLiteral("”：不能销售！")));
    // A document kind the check does not know gives an empty text, the same as no shortage.
    EXPECT_EQ(CheckNegativeStock("XS2", "100001", "QQ"), "");

    // Goods never stocked in the warehouse have nothing to give.
    addSale("XS3", "2026-12-16", 0, 0, {{"G3", 1, 1}});
    EXPECT_EQ(CheckNegativeStock("XS3", "100001", "XS"), shortage("G3", QStringLiteral("”：不能销售！")));

    // The kind selects the table the lines are read from: CT uses th_sl in jxc_thsp, and CJ below
    // uses jh_sl in jxc_jhsp. Both ask for 10 of the 9 in stock.
    RunSql("insert into jxc_thsp (gl_djh, g_sn, th_sl) values ('CT1', 'G2', 10)");
    EXPECT_EQ(CheckNegativeStock("CT1", "100001", "CT"), shortage("G2", QStringLiteral("”：不能退货！")));
    SysParams().cs_kc = "1";
    EXPECT_EQ(CheckNegativeStock("CT1", "100001", "CT"),
              shortage("G2", QStringLiteral("”：退货将会出现负库存，是否继续？")));
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl) values ('CJ1', 'G2', 10)");
    EXPECT_EQ(CheckNegativeStock("CJ1", "100001", "CJ"),
              shortage("G2", QStringLiteral("”：出库将会出现负库存，是否继续？")));
}

TEST_F(StockCheckTest, OneOperatorsLinesWhenCopiesOfTheNumberClash) {
    addGoods("G1", "a");
    setStock("G1", "100001", 3, 10);
    addSale("XS1", "2026-12-16", 0, 0, {{"G1", 2, 1}}, 1, "amy");
    addSale("XS1", "2026-12-16", 0, 0, {{"G1", 2, 1}}, 1, "bob");
    // Without an operator the lines of both copies are added up, 2 + 2 = 4 against a stock of 3.
    // Naming bob leaves his 2, which fit.
    EXPECT_NE(CheckNegativeStock("XS1", "100001", "XS"), "");
    EXPECT_EQ(CheckNegativeStock("XS1", "100001", "XS", "bob"), "");
}
