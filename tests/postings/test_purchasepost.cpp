/*
 * Approves or posts purchase documents in a small test shop and checks the rows they leave in the
 * cash, supplier account, invoice, expense, ledger, stock and serial tables. Stock and earlier
 * ledger rows are put in place first, because costs and running balances are worked out from what
 * exists at the moment of approval. One test follows a full document through every table; the
 * others vary the stock, the settlement method and the master data the posting needs.
 */
#include "approval.h"
#include "dataaccess.h"
#include "dberror.h"
#include "ledger.h"
#include "postingfixture.h"
#include "purchasepost.h"
#include "settingscache.h"

namespace {
const QString N = QStringLiteral("CJ26121610001");
// The supplier, the employee and the department carry the same digits, so a 100001 in an expected
// row has to be read by its column.
const QString W = QStringLiteral("100001");

class PurchasePostTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        addGoods("G1", "cable", 100);
        addGoods("G2", "phone");
    }
};
} // namespace

TEST_F(PurchasePostTest, ApprovalWritesEveryTableAsItShould) {
    // Switches the invoice register on. Without this the posting writes nothing to jxc_fpdjb, as
    // the settlement test shows.
    SysParams().cs_kp = "1";
    setStock("G1", W, 10, 100);
    // A second warehouse at another cost makes the average of the goods differ from the cost in W,
    // so the two can be told apart below.
    setStock("G1", "100002", 5, 80);
    // The ledger opens with the same 10 pieces worth 1000 that the book stock holds, so both start
    // from an average of 100.
    RecalcMovingCost(QString::number(ledger("qc", "2026-12-01", "G1", W, 10, 1000)), "0");
    // A later sale: the purchase is back-dated relative to it.
    const qint64 later = ledger("xs", "2026-12-20", "G1", W, 4, 0);
    // Before the purchase this sale stands at 6 pieces worth 600. Approval has to recompute it,
    // although it belongs to another document.
    RecalcMovingCost(QString::number(later), "0");
    // The total of 900 is 5 x 110 + 2 x 200 - 50, the last line being a discount on pseudo goods
    // with no quantity. With 600 paid, 300 stays owed.
    const qint64 id =
        addPurchase(N, "2026-12-16", 900, 600,
                    {{"G1", 5, 110}, {"G2", 2, 200, -1, "IM1\r\nIM2"}, {"00000000", 0, 0, -1, "", -50}});
    // Freight of 15 paid by the shop itself is what produces the second cash row and the expense
    // row below.
    RunSql("update jxc_jhd set j_yf=15, j_bzf=0, j_yffs=? where id=?", {QStringLiteral("我方付运费"), id});

    const ApprovalOutcome r = ApprovePurchaseDoc(id);
    ASSERT_TRUE(r.ok) << r.text.toStdString();
    EXPECT_EQ(r.docNo, N);

    // The coalesce turns NULL into a visible dash: with this settlement method no waived amount is
    // written to j_yhje, not even 0.
    EXPECT_EQ(rows("select j_status, j_checker, j_chkrq, coalesce(cast(j_yhje as text),'-') from jxc_jhd"),
              (QList<QStringList>{{"1", "admin", "2026-12-16", "-"}}));
    const QString op = QStringLiteral("默认员工"), sup = QStringLiteral("普通供货商"),
                  cash = QStringLiteral("现金");
    // The cash row and the expense row carry the same note, so it is built once.
    const QString fee = QStringLiteral("采购单") + N + QStringLiteral("产生的运费");
    // Money going out is negative and xj_ljje runs on from row to row: -600 for the goods, then
    // -600 - 15 = -615 after the freight. The freight row names no warehouse.
    EXPECT_EQ(
        rows("select xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, coalesce(ck_name,'-'), xj_kmmc, "
             "xj_note, a_name, xj_chk, xj_ljje from jxc_xjyh order by id"),
        (QList<QStringList>{{"2026-12-16", N, QStringLiteral("采购进货"), "-600", op, sup, "100001",
                             QStringLiteral("主仓库"), cash, "note", "admin", "1", "-600"},
                            {"2026-12-16", N, QStringLiteral("费用付款"), "-15", op, sup, "100001", "-", cash,
                             fee, "admin", "1", "-615"}}));
    // The running balance k_ljje is 0 + 900 - 600 = 300. The freight does not enter it, since it
    // is not owed to the supplier.
    EXPECT_EQ(
        rows("select k_ghskh, k_type, k_djlx, k_djtxt, k_rq, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_fkfs, "
             "k_note, k_flag, u_sn, a_name, gl_djh from jxc_ysyfk"),
        (QList<QStringList>{{"100001", "ghs", "CJ", QStringLiteral("采购进货单"), "2026-12-16", "900", "600",
                             "0", "0", "300", cash, "note", "1", "100001", "admin", N}}));
    // The supplier's own record repeats the last running balance of the account, so the two must
    // agree.
    EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), "300");
    // The invoice balance sets the amount due against the amount invoiced, 900 - 900 = 0; the 600
    // paid plays no part in it.
    EXPECT_EQ(
        rows(
            "select fp_ghskh, fp_type, fp_djlx, fp_djtxt, fp_rq, fp_yfje, fp_sfje, fp_kpje, fp_no, fp_qcje, "
            "fp_ljje, fp_note, fp_flag, fp_check, fp_checker, fp_chkrq, u_sn, a_name, gl_djh from jxc_fpdjb"),
        (QList<QStringList>{{"100001", "ghs", "CJ", QStringLiteral("采购进货单"), "2026-12-16", "900", "600",
                             "900", "FP1", "0", "0", "note", "1", "1", "admin", "2026-12-16", "100001",
                             "admin", N}}));
    // The expense names the account its cash row pays from.
    EXPECT_EQ(
        rows("select gl_djh, fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc, de_sn, fy_kmmc, fy_chk, "
             "fy_flag from jxc_yyfy"),
        (QList<QStringList>{{N, "2026-12-16", QStringLiteral("运费"), "-15", "100001", fee, "admin",
                             QStringLiteral("费用"), "100001", cash, "1", "1"}}));

    EXPECT_EQ(rows("select count(*) from jxc_jhsp where id2=id and jh_qxsl=0"), (QList<QStringList>{{"3"}}));
    // Ids are not fixed values, so the case expression turns a correct link from the ledger row to
    // its document line into the word line. This needs each goods to appear only once in the
    // document, or the inner select would find several lines.
    const QString ledgerCols =
        "select gl_flag, g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_xlh, gl_dj, gl_sl, gl_zje, "
        "gl_je, "
        "gl_lr, gl_dzl, gl_sysl, gl_lsj, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_sqsl, gl_sqje, "
        "gl_kc, "
        "gl_pjjj, gl_kczje, gl_checker, gl_chkrq, gl_note, gl_djh2, gl_fdmc, gl_dqkc, "
        "case when id2 = (select l.id from jxc_jhsp l where l.j_sn=gl_djh and l.g_sn=jxc_goodslist.g_sn) "
        "then 'line' else 'x' end from jxc_goodslist where gl_djh=? order by id";
    const QString main = QStringLiteral("主仓库");
    // G1 goes from 10 pieces worth 1000 to 15 worth 1550, and 1550 / 15 rounds to 103.333. The
    // value is the sum, not the rounded average times 15. G2 has no earlier row and starts from
    // zero.
    EXPECT_EQ(rows(ledgerCols, {N}),
              (QList<QStringList>{{"cj",
                                   "G1",
                                   "cable",
                                   "ca",
                                   QStringLiteral("个"),
                                   "std",
                                   "red",
                                   "",
                                   "110",
                                   "5",
                                   "550",
                                   "550",
                                   "0",
                                   "1",
                                   "5",
                                   "0",
                                   op,
                                   "admin",
                                   W,
                                   main,
                                   "100001",
                                   sup,
                                   "10",
                                   "1000",
                                   "15",
                                   "103.333",
                                   "1550",
                                   "admin",
                                   "2026-12-16",
                                   "note",
                                   "ORIG",
                                   "",
                                   "0",
                                   "line"},
                                  {"cj",
                                   "G2",
                                   "phone",
                                   "ph",
                                   QStringLiteral("个"),
                                   "std",
                                   "red",
                                   "IM1\r\nIM2",
                                   "200",
                                   "2",
                                   "400",
                                   "400",
                                   "0",
                                   "1",
                                   "2",
                                   "0",
                                   op,
                                   "admin",
                                   W,
                                   main,
                                   "100001",
                                   sup,
                                   "0",
                                   "0",
                                   "2",
                                   "200",
                                   "400",
                                   "admin",
                                   "2026-12-16",
                                   "note",
                                   "ORIG",
                                   "",
                                   "0",
                                   "line"},
                                  // The pseudo goods get their row but no running state.
                                  {"cj",    "00000000",   QStringLiteral("优惠商品"),
                                   "YHSP",  "",           "",
                                   "red",   "",           "0",
                                   "0",     "-50",        "-50",
                                   "0",     "1",          "0",
                                   "0",     op,           "admin",
                                   W,       main,         "100001",
                                   sup,     "0",          "0",
                                   "0",     "0",          "0",
                                   "admin", "2026-12-16", "note",
                                   "ORIG",  "",           "0",
                                   "line"}}));
    // The later sale now stands on the new average.
    EXPECT_EQ(
        rows("select gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje from jxc_goodslist where id=?", {later}),
        (QList<QStringList>{{"15", "1550", "11", "103.333", "1136.663"}}));

    // The cost in W is (10 x 100 + 5 x 110) / 15 = 103.333, and the other warehouse keeps its 80.
    // The book stock shows 15 while the ledger ends at 11, because the later sale was written to
    // the ledger alone and never took goods out of jxc_kcsp.
    EXPECT_EQ(rows("select g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl from jxc_kcsp where g_sn<>'00000000' "
                   "order by id"),
              (QList<QStringList>{{"G1", W, "15", "15", "103.333", "0"},
                                  {"G1", "100002", "5", "5", "80", "0"},
                                  {"G2", W, "2", "2", "200", "0"}}));
    // The goods' average is the stock-weighted average of its warehouses: (103.333 x 15 + 80 x 5) / 20.
    EXPECT_EQ(rows("select g_sn, g_kc, g_cgpl, g_scjj, ghs_sn, g_pjjj from jxc_goods where g_sn like 'G%' "
                   "order by id"),
              (QList<QStringList>{{"G1", "20", "1", "110", "100001", "97.5"},
                                  {"G2", "2", "1", "200", "100001", "200"}}));
    // The serials of a line are separated by line breaks, and each becomes a stock row of its own
    // with quantity 1, two for the two phones. G1 came without serials and gets none.
    EXPECT_EQ(rows("select g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele from jxc_tkc order by id"),
              (QList<QStringList>{{"G2", W, "IM1", "1", "2026-12-16", "0"},
                                  {"G2", W, "IM2", "1", "2026-12-16", "0"}}));
    // The document has three lines, but the pseudo goods are not counted as a kind of goods.
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加进货单") + N + QStringLiteral("，共2种商品"));
    // The month is taken from the document date, and the warehouse has exactly one row for it.
    EXPECT_EQ(value("select count(*) from jxc_kcjs where js_rq='2026-12' and ck_sn=?", {W}), "1");
    EXPECT_EQ(value("select u_cgpl from jxc_user where u_sn='100001'"), "1");
}

// For the oversold case an average would give (-500 + 330) / -2 = 85, so the expected 110 shows
// that the purchase price is taken instead.
TEST_F(PurchasePostTest, WarehouseCostPriceCases) {
    struct Case {
        const char* name;
        double stockQty; // < -1e98: no stock row
        double putIn;
        const char* cost;
        const char* stock; // kc_sl / kc_zsl
    } cases[] = {
        {"averaged with the book stock", 10, -1, "103.333", "15/15"},
        {"oversold: the purchase price", -5, -1, "110", "-2/-2"},
        {"first purchase into the warehouse", -1e99, -1, "110", "3/3"},
        {"not yet put in: only the book stock rises", 10, 0, "103.333", "10/15"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case starts without stock, but the documents, ledger rows and serials of earlier
        // cases remain. That is why every case needs its own document number and serial.
        RunSql("delete from jxc_kcsp");
        RunSql("update jxc_goods set g_kc=0");
        // The sentinel leaves the row out altogether, which is a different start from a row
        // holding 0.
        if (c.stockQty > -1e98) setStock("G1", W, c.stockQty, 100);
        // The cases with 10 on hand buy 5 and reach 15; the others buy 3, so -5 becomes -2 and
        // stays below zero.
        const double qty = c.stockQty == 10 ? 5 : 3;
        const QString no = QString("CJ2612161000%1").arg(++n);
        const qint64 id =
            addPurchase(no, "2026-12-16", qty * 110, qty * 110, {{"G1", qty, 110, c.putIn, "IMX" + no}});
        ASSERT_TRUE(ApprovePurchaseDoc(id).ok) << c.name;
        // Goods not yet put in count towards the cost all the same: the last case has 103.333
        // although kc_sl is still 10.
        EXPECT_EQ(value("select kc_cbj from jxc_kcsp where g_sn='G1'"), c.cost) << c.name;
        EXPECT_EQ(value("select kc_sl || '/' || kc_zsl from jxc_kcsp where g_sn='G1'"), c.stock) << c.name;
        // Serials enter only with the goods.
        EXPECT_EQ(value("select count(*) from jxc_tkc where t_xlh=?", {"IMX" + no}), c.putIn == 0 ? "0" : "1")
            << c.name;
    }
}

TEST_F(PurchasePostTest, SettlementMethodDecidesWhatTheSupplierIsOwed) {
    // The last argument is the settlement method. With 0 the unpaid 1000 - 600 = 400 is waived and
    // recorded on the header.
    const qint64 waived = addPurchase("CJ26121610001", "2026-12-16", 1000, 600, {{"G1", 10, 100}}, 0);
    ASSERT_TRUE(ApprovePurchaseDoc(waived).ok);
    EXPECT_EQ(value("select j_yhje from jxc_jhd where id=?", {waived}), "400");
    // The amount due is lowered to the 600 paid, so the balance is 0. This is read before the
    // second approval, while jxc_ysyfk holds a single row.
    EXPECT_EQ(value("select k_yfje || '/' || k_sfje || '/' || k_ljje from jxc_ysyfk"), "600/600/0");
    EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx"), "0");

    // The same figures under method 1 leave the 400 owed, on top of a balance of 0 from the first
    // document.
    const qint64 owed = addPurchase("CJ26121610002", "2026-12-16", 1000, 600, {{"G1", 10, 100}}, 1);
    ASSERT_TRUE(ApprovePurchaseDoc(owed).ok);
    EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx"), "400");
    // The cash paid is 600 under both methods; the waived 400 is no cash movement.
    EXPECT_EQ(value("select group_concat(xj_je) from (select xj_je from jxc_xjyh order by id) t"),
              "-600,-600");
    EXPECT_EQ(value("select count(*) from jxc_yyfy"), "0");  // no shop-paid freight
    EXPECT_EQ(value("select count(*) from jxc_fpdjb"), "0"); // invoice register off
}

TEST_F(PurchasePostTest, PostingRefusesAMissingSupplierOrGoodsAndLeavesNothing) {
    // GX is not in the catalogue, as SetUp adds only G1 and G2.
    addPurchase("CJ26121610001", "2026-12-16", 10, 10, {{"GX", 1, 10}});
    // Taken once the document exists, so the comparison covers only what posting adds. The two
    // updates below must not show in footprint(), or the final check would fail without any
    // posting.
    const QStringList before = footprint();
    EXPECT_THROW(PostPurchaseDoc("CJ26121610001"), DbError);
    // The goods are put right before the supplier is broken, so the second refusal can come only
    // from the missing supplier.
    RunSql("update jxc_jhsp set g_sn='G1'");
    RunSql("update jxc_jhd set ghs_sn='999999'");
    EXPECT_THROW(PostPurchaseDoc("CJ26121610001"), DbError);
    // One comparison covers both refused postings: a row left behind by either would show here.
    EXPECT_EQ(footprint(), before);
}
