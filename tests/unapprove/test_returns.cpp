/*
 * Approves purchase returns (CT) and customer returns (XT) and checks the money, stock, cost,
 * serial and log rows that follow. A test seeds goods and stock, fills a Doc, saves it with
 * addPurchaseReturn or addSalesReturn, and hands the returned id to approve, which posts it. The
 * expected figures depend on the seeded stock and party balances, so these must be in place before
 * the approval. The last test breaks a saved document on purpose and compares snapshots around the
 * failing post.
 */
#include "dataaccess.h"
#include "dberror.h"
#include "returnpost.h"
#include "session.h"
#include "settingscache.h"
#include "unapprovefixture.h"

namespace {
class Returns : public UnapproveTest {};

using Row = QStringList;
} // namespace

TEST_F(Returns, PurchaseReturnBooksMoneyStockAndSerials) {
    addGoods("G1", QStringLiteral("手机"), 100);
    setStock("G1", "100001", 10, 100);
    addSerial("G1", "100001", "S1", 1);
    addSerial("G1", "100001", "S2", 1);
    setParty("ghs", 500);
    Doc d;
    d.number = "CT2612100001";
    d.date = "2026-12-10";
    // Header amounts of a return are negative while its line quantities are positive: 2 x 90 = 180
    // goes back, and the supplier has repaid 50 of it.
    d.due = -180;
    d.paid = -50;
    d.lines = {{"G1", 2, 90, -1, "S1,S2"}};
    approve("CT", addPurchaseReturn(d));

    // The money received back comes into the account; the payable falls by the value returned less it.
    EXPECT_EQ(
        rows("select xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc, xj_chk, xj_ljje, ghs_sn, ck_name from jxc_xjyh"),
        (QList<Row>{{"2026-12-10", d.number, QStringLiteral("采购退货"), "50", QStringLiteral("现金"), "1",
                     "50", "100001", QStringLiteral("主仓库")}}));
    // The running payable is 500 - 180 + 50 = 370, and the supplier's own balance below has to
    // agree with it.
    EXPECT_EQ(
        rows("select k_type, k_djlx, k_djtxt, k_rq, k_yfje, k_sfje, k_ljje, k_flag from jxc_ysyfk "
             "where gl_djh=?",
             {d.number}),
        (QList<Row>{{"ghs", "CT", QStringLiteral("采购退货单"), "2026-12-10", "-180", "-50", "370", "1"}}));
    EXPECT_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), "370");
    EXPECT_EQ(rows("select fp_type, fp_djlx, fp_yfje, fp_sfje, fp_kpje, fp_ljje, fp_check from jxc_fpdjb"),
              (QList<Row>{{"ghs", "CT", "-180", "-50", "-180", "0", "1"}}));
    EXPECT_EQ(
        rows("select gl_flag, gl_kdrq, gl_dj, gl_sl, gl_zje, gl_je, gl_sysl, gl_lr, ghs_name, gl_checker, "
             "gl_chkrq, gl_note, g_xlh from jxc_goodslist where gl_djh=?",
             {d.number}),
        (QList<Row>{{"ct", "2026-12-10", "90", "-2", "-180", "-180", "-2", "0", QStringLiteral("普通供货商"),
                     "admin", "2026-12-16", QStringLiteral("备注"), "S1,S2"}}));

    // (10 x 100 - 180) / 8 = 102.5
    EXPECT_EQ(rows("select kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn='G1'"),
              (QList<Row>{{"8", "8", "102.5"}}));
    // g_cgpl counts the return once, downwards, whatever its quantity; the user's u_cgpl checked
    // below goes up by 1 instead.
    EXPECT_EQ(rows("select g_kc, g_cgpl, g_pjjj from jxc_goods where g_sn='G1'"),
              (QList<Row>{{"8", "-1", "102.5"}}));
    // Returned serials keep their rows and only drop to t_sl 0, which is what lets a cancellation
    // bring them back.
    EXPECT_EQ(value("select group_concat(t_xlh || ':' || t_sl) from jxc_tkc"), "S1:0,S2:0");
    EXPECT_EQ(lastLog(), QStringLiteral("增加采购退货单CT2612100001，共1种商品"));
    EXPECT_EQ(value("select u_cgpl from jxc_user where u_sn='100001'"), "1");
    EXPECT_EQ(rows("select th_status, th_checker, th_chkrq, th_note from jxc_thd"),
              (QList<Row>{{"1", "admin", "2026-12-16", QStringLiteral("备注")}}));
}

TEST_F(Returns, PurchaseReturnCostWhenTheBookStockRunsOut) {
    struct Case {
        const char* name;
        bool stocked; // a stock row of 2 at 50 exists
        double qty, price;
        Row stock;       // kc_sl, kc_zsl, kc_cbj
        QString average; // g_pjjj
    };
    const Case cases[] = {
        // The whole book stock goes back: the return price is the only cost left.
        {"whole stock", true, 2, 60, {"0", "0", "60"}, "60"},
        // No stock row in the warehouse: one is made, negative, at the return price.
        {"no stock row", false, 3, 70, {"-3", "-3", "70"}, "70"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goods of its own for each case, so that the stock left by one case cannot enter the
        // average of the next.
        const QString goods = QString("C%1").arg(++n);
        addGoods(goods, goods, 50);
        if (c.stocked) setStock(goods, "100001", 2, 50);
        // Negative stock is allowed here, so the shortage is a question.
        else
            messages.expectAsk(QStringLiteral("库存不足"), true, true);
        Doc d;
        d.number = QString("CT26121000%1").arg(n, 2, 10, QChar('0'));
        d.date = "2026-12-10";
        d.due = -c.qty * c.price;
        d.lines = {{goods, c.qty, c.price}};
        approve("CT", addPurchaseReturn(d));
        // With 2 at 50 going back at 60 the quantity left is 0, so no average can be divided out
        // and 60 is taken. Without a row, 0 - 3 = -3 at 70.
        EXPECT_EQ(rows("select kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn=?", {goods}),
                  QList<Row>{c.stock});
        EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {goods}), c.average);
    }
}

TEST_F(Returns, CustomerReturnBringsGoodsAndSerialsBack) {
    addGoods("P1", QStringLiteral("手机"), 800);
    // The last 5 is the quantity already sold, which the return of 2 lowers to 3. No ledger row is
    // made here, so the ledger's own gl_kc below counts just the 2 returned.
    setStock("P1", "100001", 5, 800, -1e99, 5);
    // Both serials start at 0, out of stock, as after a sale.
    addSerial("P1", "100001", "A1", 0);
    addSerial("P1", "100001", "A2", 0);
    Doc d;
    d.number = "XT2612110001";
    d.date = "2026-12-11";
    d.due = -2000;
    d.paid = -2000;
    // The serials are separated by a line break here and by a comma in the purchase return; both
    // forms must be split into two.
    d.lines = {{"P1", 2, 1000, -1, "A1\r\nA2", 800}};
    approve("XT", addSalesReturn(d));

    EXPECT_EQ(rows("select xj_dlx, xj_je, xj_ljje from jxc_xjyh"),
              (QList<Row>{{QStringLiteral("顾客退货"), "-2000", "-2000"}}));
    // Paid back in full: the customer's balance does not move.
    EXPECT_EQ(rows("select k_djlx, k_djtxt, k_yfje, k_sfje, k_ljje from jxc_ysyfk"),
              (QList<Row>{{"XT", QStringLiteral("顾客退货单"), "-2000", "-2000", "0"}}));
    // The profit is taken back with the sale: 2 x (1000 - 800) = 400, booked as -400. gl_sl is -2,
    // yet gl_sysl is +2 because the goods come in.
    EXPECT_EQ(
        rows("select gl_flag, gl_sl, gl_zje, gl_je, gl_lr, gl_cbj, gl_zcb, gl_sysl, t_ph, ghs_sn, ghs_name "
             "from jxc_goodslist"),
        (QList<Row>{{"xt", "-2", "-2000", "-2000", "-400", "800", "-1600", "2", "P1", "100001",
                     QStringLiteral("普通客户")}}));
    // (5 x 800 + 2 x 800) / 7 = 800, so the cost stays put.
    EXPECT_EQ(rows("select kc_sl, kc_zsl, kc_xssl, kc_cbj from jxc_kcsp where g_sn='P1'"),
              (QList<Row>{{"7", "7", "3", "800"}}));
    EXPECT_EQ(rows("select g_kc, g_xspl, g_pjjj from jxc_goods where g_sn='P1'"),
              (QList<Row>{{"7", "1", "800"}}));
    EXPECT_EQ(value("select group_concat(t_xlh || ':' || t_sl) from jxc_tkc"), "A1:1,A2:1");
    // The ledger takes the goods back at the running average, never changing it.
    EXPECT_EQ(rows("select gl_kc, gl_pjjj, gl_kczje from jxc_goodslist"), (QList<Row>{{"2", "800", "1600"}}));
    EXPECT_EQ(lastLog(), QStringLiteral("增加销售退货单XT2612110001，共1种商品"));
    EXPECT_EQ(value("select u_xspl from jxc_user where u_sn='100001'"), "1");
}

TEST_F(Returns, CustomerReturnOnAccountIntoAnEmptyWarehouse) {
    addGoods("P1", QStringLiteral("手机"), 800);
    setParty("kh", 5000);
    Doc d;
    d.number = "XT2612110002";
    d.date = "2026-12-11";
    // No stock was set up in this warehouse, so the approval has to create the row.
    d.warehouse = "100002";
    d.due = -2000;
    d.paid = 0;
    // The line's cost of 750 differs from the goods' own 800, which shows which of the two the new
    // row takes.
    d.lines = {{"P1", 2, 1000, -1, "", 750}};
    approve("XT", addSalesReturn(d));
    EXPECT_EQ(num("select xj_je from jxc_xjyh"), "0");
    // Nothing is paid back, so the whole return lowers the debt: 5000 - 2000 = 3000.
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), "3000");
    // The new stock row holds the returned goods at the line's cost, and a negative sold quantity.
    EXPECT_EQ(rows("select kc_sl, kc_zsl, kc_xssl, kc_cbj from jxc_kcsp where g_sn='P1'"),
              (QList<Row>{{"2", "2", "-2", "750"}}));
}

TEST_F(Returns, MissingSupplierLeavesNothingBehind) {
    addGoods("G1", "G1", 10);
    Doc d;
    d.number = "CT2612100009";
    d.date = "2026-12-10";
    d.due = -10;
    d.lines = {{"G1", 1, 10}};
    addPurchaseReturn(d);
    // The return is marked approved and given an unknown supplier by hand, so that posting can be
    // called directly and fails.
    RunSql("update jxc_thd set th_status=1, ghs_sn='999999'");
    // Taken after the update, so the comparison covers only what the failing post itself might
    // leave.
    const Snapshot before = snapshot();
    const int logs = logCount();
    EXPECT_THROW(PostPurchaseReturnDoc(d.number), DbError);
    expectSame(before, snapshot());
    EXPECT_EQ(logCount(), logs);
}
