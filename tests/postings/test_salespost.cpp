/*
 * Approves sales documents against a seeded shop database and compares the rows that
 * ApproveSalesDoc leaves behind with exact values. The fixture gives G1 an opening balance, stock
 * and serials; the tests add documents with addSale or addPurchase, approve them and then read the
 * tables with rows and value. One test follows a mixed document through cash, receivables, ledger,
 * stock, serials and log, and another loops over ways to settle the remainder and pay the freight.
 * The last posts two documents out of date order and checks that the ledger is still valued by
 * date. The expected figures build on the seed, so changing it shifts most of them.
 */
#include "approval.h"
#include "dataaccess.h"
#include "ledger.h"
#include "postingfixture.h"
#include "salespost.h"
#include "settingscache.h"

namespace {
// The digits 261216 after the XS prefix are the sale date 2026-12-16, which the tests also pass to
// addSale.
const QString N = QStringLiteral("XS26121610001");
// The customer and the operator have the code 100001 as well, so in the expected rows tell them
// apart by column position, not by value.
const QString W = QStringLiteral("100001");

class SalesPostTest : public PostingTest {
protected:
    // The base SetUp has to run first, since the goods, stock and serials below are added on top
    // of what it prepares.
    void SetUp() override {
        PostingTest::SetUp();
        addGoods("G1", "phone", 100);
        addGoods("G2", "case", 40);
        setStock("G1", W, 10, 100);
        // The opening ledger row holds 10 pieces for 1000. Recalculating from its id fills in the
        // running balance of 10 at an average of 100, from which the rows posted later carry on.
        RecalcMovingCost(QString::number(ledger("qc", "2026-12-01", "G1", W, 10, 1000)), "0");
        // Three of the ten pieces have a serial. IM1 and IM2 are sold by the big sale below, while
        // IM3 is the one taken back.
        addSerial("G1", W, "IM1", 1);
        addSerial("G1", W, "IM2", 1);
        addSerial("G1", W, "IM3", 1);
    }
};
} // namespace

// One sale mixes an issued line, a line not yet issued, a line taken back and the discount pseudo
// goods 00000000, so a change to how one kind is posted shows up beside the others.
TEST_F(SalesPostTest, ApprovalWritesEveryTableAsItShould) {
    // The line totals add up to the amount due: 2 x 150 + 50 - 150 - 10 = 190. With 150 paid, 40
    // is left for the customer's account.
    const qint64 id = addSale(N, "2026-12-16", 190, 150,
                              {{"G1", 2, 150, 2, "IM1\r\nIM2", 100},
                               {"G2", 1, 50, 0, "", 30},        // not issued yet
                               {"G1", -1, 150, -1, "IM3", 100}, // taken back within the sale
                               {"00000000", 0, 0, 0, "", 0, "", -10}});
    // The mark stored on the line has to come back appended to the goods name in the ledger, where
    // "case" becomes "case(赠)".
    RunSql("update jxc_lsxssp set t_zp=? where g_sn='G2'", {QStringLiteral("(赠)")});
    // G2 was never stocked in the warehouse.
    messages.expectAsk(QStringLiteral("“G2”：销售将会出现负库存，是否继续？"), true, true);

    // The shortage question has to be registered before this call, because approval raises it
    // while it runs. The sale goes through although G2 drops to -1 in the book.
    const ApprovalOutcome r = ApproveSalesDoc(id);
    // A failed approval ends the test here, since the comparisons below would otherwise report a
    // long list of missing rows and hide the refusal text.
    ASSERT_TRUE(r.ok) << r.text.toStdString();

    EXPECT_EQ(rows("select ls_status, ls_checker, ls_chkrq from jxc_lsxsd"),
              (QList<QStringList>{{"1", "admin", "2026-12-16"}}));
    const QString op = QStringLiteral("默认员工"), cust = QStringLiteral("普通客户"),
                  cash = QStringLiteral("现金"), main = QStringLiteral("主仓库");
    // The cash book gets the 150 actually paid, not the 190 due. The running total xj_ljje is 150
    // too, because no cash row comes before this one.
    EXPECT_EQ(rows("select xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, "
                   "xj_note, a_name, "
                   "xj_chk, xj_ljje from jxc_xjyh"),
              (QList<QStringList>{{"2026-12-16", N, QStringLiteral("商品销售"), "150", op, cust, "100001",
                                   main, cash, "note", "admin", "1", "150"}}));
    // The receivable row starts from an opening balance of 0 and ends at k_ljje = 0 + 190 - 150 =
    // 40. k_yhje stays 0 because the remainder is owed, not waived.
    EXPECT_EQ(
        rows("select k_ghskh, k_type, k_djlx, k_djtxt, k_rq, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_fkfs, "
             "k_note, k_flag, u_sn, a_name, gl_djh from jxc_ysyfk"),
        (QList<QStringList>{{"100001", "kh", "XS", QStringLiteral("商品销售单"), "2026-12-16", "190", "150",
                             "0", "0", "40", cash, "note", "1", "100001", "admin", N}}));
    // The balance on the customer record has to agree with k_ljje in the row above.
    EXPECT_EQ(value("select kh_lwje from jxc_khxx where kh_sn='100001'"), "40");
    EXPECT_EQ(value("select count(*) from jxc_fpdjb"), "0");
    EXPECT_EQ(value("select count(*) from jxc_yyfy"), "0");

    // Reading by id gives the rows in posting order, and the balance chains from one G1 row to the
    // next: 10 pieces worth 1000, less 2 at 100, leaves 8 worth 800, and the piece taken back
    // makes it 9 worth 900. G2 starts at 0 and goes to -1 worth -40, valued at the 40 from
    // addGoods, while its profit uses the line's own cost: 50 - 30 = 20. The other profits are 300
    // - 200 = 100, -150 + 100 = -50, and -10 for the discount, which has no cost.
    EXPECT_EQ(
        rows("select gl_flag, g_sn, g_name, g_jm, dw_name, gg_name, gl_dj, gl_sl, gl_zje, gl_je, gl_lr, "
             "gl_dzl, "
             "gl_cbj, gl_zcb, gl_sysl, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, color_name, t_ph, "
             "g_xlh, "
             "gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje, gl_checker, gl_chkrq, gl_note, gl_djh2, gl_fdmc "
             "from jxc_goodslist where gl_djh=? order by id",
             {N}),
        (QList<QStringList>{{"xs",
                             "G1",
                             "phone",
                             "ph",
                             QStringLiteral("个"),
                             "std",
                             "150",
                             "2",
                             "300",
                             "300",
                             "100",
                             "1",
                             "100",
                             "200",
                             "2",
                             op,
                             "admin",
                             W,
                             main,
                             "100001",
                             cust,
                             "red",
                             "P1",
                             "IM1\r\nIM2",
                             "10",
                             "1000",
                             "8",
                             "100",
                             "800",
                             "admin",
                             "2026-12-16",
                             "note",
                             "ORIG",
                             ""},
                            {"xs",
                             "G2",
                             QStringLiteral("case(赠)"),
                             "ca",
                             QStringLiteral("个"),
                             "std",
                             "50",
                             "1",
                             "50",
                             "50",
                             "20",
                             "1",
                             "30",
                             "30",
                             "1",
                             op,
                             "admin",
                             W,
                             main,
                             "100001",
                             cust,
                             "red",
                             "P1",
                             "",
                             "0",
                             "0",
                             "-1",
                             "40",
                             "-40",
                             "admin",
                             "2026-12-16",
                             "note",
                             "ORIG",
                             ""},
                            {"xs",         "G1",    "phone", "ph",   QStringLiteral("个"),
                             "std",        "150",   "-1",    "-150", "-150",
                             "-50",        "1",     "100",   "-100", "-1",
                             op,           "admin", W,       main,   "100001",
                             cust,         "red",   "P1",    "IM3",  "8",
                             "800",        "9",     "100",   "900",  "admin",
                             "2026-12-16", "note",  "ORIG",  ""},
                            {"xs",
                             "00000000",
                             QStringLiteral("优惠商品"),
                             "YHSP",
                             "",
                             "",
                             "0",
                             "0",
                             "-10",
                             "-10",
                             "-10",
                             "1",
                             "0",
                             "0",
                             "0",
                             op,
                             "admin",
                             W,
                             main,
                             "100001",
                             cust,
                             "red",
                             "P1",
                             "",
                             "0",
                             "0",
                             "0",
                             "0",
                             "0",
                             "admin",
                             "2026-12-16",
                             "note",
                             "ORIG",
                             ""}}));

    // Stock: the issued quantity leaves the warehouse, the sold quantity the book; the line taken back
    // comes in again. Goods never stocked here get a row of their own.
    EXPECT_EQ(
        rows("select g_sn, kc_sl, kc_zsl, kc_xssl, kc_cbj from jxc_kcsp where g_sn<>'00000000' order by id"),
        (QList<QStringList>{{"G1", "9", "9", "1", "100"}, {"G2", "0", "-1", "1", "30"}}));
    // g_kc follows the issued quantity, so G1 ends at 10 - 2 + 1 = 9 and G2 stays at 0. g_xspl is
    // not the net quantity sold: for G1 it is 2, where the net is 1.
    EXPECT_EQ(rows("select g_sn, g_kc, g_xspl from jxc_goods where g_sn like 'G%' order by id"),
              (QList<QStringList>{{"G1", "9", "2"}, {"G2", "0", "1"}}));
    // Serials of the issued line go out; those of the line taken back are not touched.
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc order by id"),
              (QList<QStringList>{{"IM1", "0"}, {"IM2", "0"}, {"IM3", "1"}}));
    // The log counts distinct goods, not lines: the four lines hold G1 twice, G2 and 00000000,
    // which makes 3.
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("审核销售单") + N + QStringLiteral("，共3种商品"));
    EXPECT_EQ(value("select count(*) from jxc_kcjs where js_rq='2026-12' and ck_sn=?", {W}), "1");
    // The operator's counter goes up by one for the whole sale, however many lines it has.
    EXPECT_EQ(value("select u_xspl from jxc_user where u_sn='100001'"), "1");
}

// The same sale of 100 with 90 paid is approved once per case, so differences in the results come
// from the settlement, the invoice setting or the freight fields.
TEST_F(SalesPostTest, SettlementInvoiceAndFreightCases) {
    struct Case {
        const char* name;
        // With 0 the unpaid 10 is waived and the receivable is booked as 90/90/0. With 1 it stays
        // on the customer's account as 100/90/10.
        int settle;
        // Value for the cs_kp setting; with "1" the approval adds a row to jxc_fpdjb.
        const char* kp;
        // Stored as is in ls_yffs. The approval tells from this text who pays, so the wording has
        // to match exactly.
        const char* payer;
        double freight, packing;
        const char* account; // k_yfje / k_sfje / balance
        int invoices;
        const char* cashRows; // xj_dlx:xj_je, in id order
    } cases[] = {
        {"remainder waived", 0, "0", "", 0, 0, "90/90/0", 0, "商品销售:90"},
        {"remainder on account", 1, "0", "", 0, 0, "100/90/10", 0, "商品销售:90"},
        {"invoice register kept", 1, "1", "", 0, 0, "100/90/10", 1, "商品销售:90"},
        {"shop pays the freight", 1, "0", "我方付运费", 15, 0, "100/90/10", 0, "商品销售:90,费用付款:-15"},
        {"shop pays both", 1, "0", "我方付运费", 15, 5, "100/90/10", 0,
         "商品销售:90,费用付款:-15,费用付款:-5"},
        {"customer pays the freight", 1, "0", "对方付运费", 15, 5, "100/90/10", 0, "商品销售:90"},
    };
    // The sales of earlier cases stay in the database, so each case needs a document number of its
    // own.
    int n = 0;
    for (const Case& c : cases) {
        // The queries below have no where clause and expect the rows of the current case alone, so
        // what earlier sales left has to go first.
        for (const char* t : {"jxc_xjyh", "jxc_ysyfk", "jxc_fpdjb", "jxc_yyfy"})
            RunSql(QStringLiteral("delete from ") + t);
        // The setting lives in memory and carries over from case to case, which is why it is
        // assigned in each round, before the approval reads it.
        SysParams().cs_kp = c.kp;
        // The counter fills the last digit of the number, so the usual length holds for up to nine
        // cases.
        const qint64 id =
            addSale(QString("XS2612161000%1").arg(++n), "2026-12-16", 100, 90, {{"G1", 1, 100}}, c.settle);
        // Freight, packing and payer are written to the header after addSale and before the
        // approval, which picks them up from there.
        RunSql("update jxc_lsxsd set ls_yffs=?, ls_yf=?, ls_bzf=? where id=?",
               {QString::fromUtf8(c.payer), c.freight, c.packing, id});
        ASSERT_TRUE(ApproveSalesDoc(id).ok) << c.name;
        EXPECT_EQ(value("select k_yfje || '/' || k_sfje || '/' || k_ljje from jxc_ysyfk"), c.account)
            << c.name;
        EXPECT_EQ(value("select count(*) from jxc_fpdjb").toInt(), c.invoices) << c.name;
        // The inner select sorts by id so that the joined text follows posting order. Freight 15
        // and packing 5 paid by the shop give two separate negative rows; when the customer pays,
        // neither appears.
        EXPECT_EQ(
            value("select group_concat(xj_dlx || ':' || xj_je) from (select * from jxc_xjyh order by id) t"),
            QString::fromUtf8(c.cashRows))
            << c.name;
        // A waived remainder is recorded on the header as 100 - 90 = 10. On account the field
        // stays empty rather than 0.
        EXPECT_EQ(value("select ls_yhje from jxc_lsxsd where id=?", {id}), c.settle == 0 ? "10" : "")
            << c.name;
        // The customer's balance is cleared along with the receivable rows, so the 10 left owing
        // by one case cannot add to the next one's k_ljje.
        RunSql("update jxc_khxx set kh_lwje=0");
        RunSql("delete from jxc_ysyfk");
    }
}

// Guards the recalculation of ledger rows already posted: approving an earlier-dated purchase has
// to change the opening and closing figures of the sale that was approved before it.
TEST_F(SalesPostTest, CurrentDatedSaleAfterAPurchaseBackDatedBeforeIt) {
    // Two documents, posted in the order the operators approved them, give the ledger order by date.
    const qint64 sale = addSale(N, "2026-12-16", 100, 100, {{"G1", 4, 25}});
    ASSERT_TRUE(ApproveSalesDoc(sale).ok);
    // Approved second but dated a day before the sale, this purchase moves the average from 100 to
    // (1000 + 1400) / 20 = 120.
    const qint64 buy = addPurchase("CJ26121510001", "2026-12-15", 1400, 1400, {{"G1", 10, 140}});
    ASSERT_TRUE(ApprovePurchaseDoc(buy).ok);
    // Sorting by date before id puts the purchase ahead of the sale despite its higher id. The
    // sale now has to open at 20 pieces worth 2400 instead of 10 worth 1000, and to close at 2400
    // - 4 x 120 = 1920 for 16 pieces.
    EXPECT_EQ(rows("select gl_flag, gl_kdrq, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje from jxc_goodslist "
                   "where g_sn='G1' order by gl_kdrq, id"),
              (QList<QStringList>{{"qc", "2026-12-01", "0", "0", "10", "100", "1000"},
                                  {"cj", "2026-12-15", "10", "1000", "20", "120", "2400"},
                                  {"xs", "2026-12-16", "20", "2400", "16", "120", "1920"}}));
}
