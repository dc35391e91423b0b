// Movements of one goods item from the approved documents, the stock alarm and the monthly stock
// cost.
#include "core/stockmoves.h"
#include "dataaccess.h"
#include "decimal.h"
#include "invfixture.h"

using namespace inventory;

namespace {
class StockMoves : public InventoryTest {
protected:
    // "xh dnote rksl cksl ck_sn" per row.
    static QStringList moves(const QString& warehouse, const QString& to = "2026-12-31 23:59:59",
                             bool four = false) {
        QStringList out;
        QSqlQuery q = GoodsMovements("P1", "2026-12-01", to, warehouse, four);
        while (q.next())
            out << QStringList{q.value("xh").toString(), q.value("dnote").toString(),
                               Decimal::fromVariant(q.value("rksl")).toString(),
                               Decimal::fromVariant(q.value("cksl")).toString(), q.value("ck_sn").toString()}
                       .join(' ');
        return out;
    }
};
} // namespace

TEST_F(StockMoves, MovementsFromEveryApprovedKind) {
    RunSql(
        "insert into jxc_jhd (j_sn, ck_sn, j_jhrq, j_status, ghs_sn) values ('CJ1', ?, '2026-12-02', 1, '')",
        {A});
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_dj, jh_zje) values ('CJ1', 'P1', 2, 500, 1000)");
    RunSql("insert into jxc_jhd (j_sn, ck_sn, j_jhrq, j_status) values ('CJ2', ?, '2026-12-02', 0)", {A});
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl) values ('CJ2', 'P1', 7)");
    // A sale on the last day of the range, with a time part.
    RunSql("insert into jxc_lsxsd (gl_djh, ck_sn, ls_xsrq, ls_status) values ('XS1', ?, '2026-12-10 "
           "18:30:00', 1)",
           {A});
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_dj, ls_zje) values ('XS1', 'P1', 1, 900, 900)");
    RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status) values ('DB1', ?, ?, "
           "'2026-12-04', 1)",
           {A, B});
    RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_zje) values ('DB1', 'P1', 1, 500, 500)");
    RunSql(
        "insert into jxc_bsd (gl_djh, ck_sn, bs_bsrq, bs_status, bs_note) values ('BS1', ?, '2026-12-05', 1, "
        "'摔坏')",
        {B});
    RunSql("insert into jxc_bssp (gl_djh, g_sn, bs_sl) values ('BS1', 'P1', 1)");
    RunSql("insert into jxc_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_sl, cf_cbj, cf_status) values ('CF1', ?, "
           "'2026-12-06', 'P1', 1, 500, 1)",
           {A});
    RunSql("insert into jxc_dhd (gl_djh, ck_sn, dh_dhrq) values ('DH1', ?, '2026-12-07')", {A});
    RunSql("insert into jxc_dhzp (gl_djh, g_sn, dh_sl) values ('DH1', 'P1', 1)");
    const QString ab = QStringLiteral("从(主仓库)调拨到(配件仓库)");
    EXPECT_EQ(
        moves("-1"),
        (QStringList{QStringLiteral("1 进货入库 2 0 ") + A, QStringLiteral("3 销售出库 0 1 ") + A,
                     "5 " + ab + " 0 1 " + A, "6 " + ab + " 1 0 " + B, QStringLiteral("7 报损:摔坏 0 1 ") + B,
                     QStringLiteral("9 拆分减少 0 1 ") + A, QStringLiteral("13 积分兑换 0 1 ") + A}));
    // In B only the incoming transfer and the loss.
    EXPECT_EQ(moves(B), (QStringList{"6 " + ab + " 1 0 " + B, QStringLiteral("7 报损:摔坏 0 1 ") + B}));
    // The range ends the day before: the sale drops out; the alarm's four sources only.
    EXPECT_EQ(moves(A, "2026-12-09 23:59:59", true), (QStringList{QStringLiteral("1 进货入库 2 0 ") + A}));
    // The stock beside it, by warehouse.
    QSqlQuery s = GoodsStockRows("P1");
    QStringList stock;
    while (s.next())
        stock << s.value("ck_name").toString();
    EXPECT_EQ(stock, (QStringList{QStringLiteral("主仓库"), QStringLiteral("配件仓库")}));
}

// A gift exchange has no state, no employee and no price: written, it is a movement out to its
// member, shown at 0 whatever points the gifts cost.
TEST_F(StockMoves, GiftExchangeGoesOutToItsMemberAtNoPrice) {
    RunSql("insert into jxc_hyxx (hy_sn, hy_name) values ('M1', ?)", {QStringLiteral("张三")});
    RunSql("insert into jxc_dhd (gl_djh, hy_sn, ck_sn, dh_dhrq, a_name) values ('DH2', 'M1', ?, '2026-12-08', "
           "'admin')",
           {A});
    RunSql("insert into jxc_dhzp (gl_djh, g_sn, dh_zpjf, dh_sl, dh_jf) values ('DH2', 'P1', 50, 2, 100)");
    QSqlQuery q = GoodsMovements("P1", "2026-12-01", "2026-12-31 23:59:59", A, false);
    QList<QStringList> got;
    while (q.next())
        got << QStringList{q.value("xh").toString(), q.value("djh").toString(), q.value("ghskh").toString(),
                           Decimal::fromVariant(q.value("cksl")).toString(),
                           Decimal::fromVariant(q.value("dj")).toString(),
                           Decimal::fromVariant(q.value("zje")).toString(), q.value("u_name").toString(),
                           q.value("a_name").toString()};
    EXPECT_EQ(got, (QList<QStringList>{{"13", "DH2", QStringLiteral("张三"), "2", "0", "0", "", "admin"}}));
    // Not among the purchases and sales the alarm looks at.
    EXPECT_FALSE(GoodsMovements("P1", "2026-12-01", "2026-12-31 23:59:59", A, true).next());
}

TEST_F(StockMoves, AlarmListsGoodsBelowTheirLimit) {
    const auto listed = [](const QString& warehouse) {
        QStringList out;
        QSqlQuery q = StockAlarm(warehouse, "");
        while (q.next())
            out << q.value(0).toString() + ":" + Decimal::fromVariant(q.value("kcsl")).toString();
        return out;
    };
    // P1 holds 4 over both warehouses, 3 in A; C1 10.
    RunSql("update jxc_goods set g_zdkc=4 where g_sn='P1'");
    EXPECT_TRUE(listed("-1").isEmpty());
    EXPECT_EQ(listed(A), QStringList{"P1:3"});
    RunSql("update jxc_goods set g_zdkc=5 where g_sn='P1'");
    EXPECT_EQ(listed("-1"), QStringList{"P1:4"});
    // A limit of 0 lists only negative stock; disabled goods are left out over all warehouses.
    RunSql("update jxc_goods set g_kc=-1 where g_sn='C1'");
    EXPECT_EQ(listed("-1"), (QStringList{"C1:-1", "P1:4"}));
    RunSql("update jxc_goods set g_jy=1 where g_sn='C1'");
    EXPECT_EQ(listed("-1"), QStringList{"P1:4"});
    // The new limit at the stock removes it.
    ASSERT_EQ(SetGoodsLowerLimit("P1", 4), "");
    EXPECT_TRUE(listed("-1").isEmpty());
    // A restricted operator sees his own warehouses' stock only.
    RunSql("update jxc_goods set g_zdkc=4 where g_sn='P1'");
    loginWithRight("kcgl", 4);
    RunSql("update jxc_ckxx set ck_asn='' where ck_sn=?", {B});
    params("cs_cgyh=1");
    EXPECT_EQ(listed("-1"), QStringList{"P1:3"});
}

TEST_F(StockMoves, MonthlyCostBesidePurchasesAndSales) {
    RunSql("delete from jxc_kcjs");
    RunSql("insert into jxc_kcjs (js_rq, ck_sn, js_sl, js_zje) values ('2026-11', ?, 4, 2000.004), "
           "('2026-11', ?, 1, 600), ('2026-12', ?, 5, 2500)",
           {A, B, A});
    ledgerRow("cj", "CJ1", "P1", A, "2026-11-03", 10, 0, 500);
    ledgerRow("ct", "CT1", "P1", A, "2026-11-04", -3, 0, 500);
    ledgerRow("xs", "XS1", "P1", A, "2026-12-05", 2, 0, 500);
    ledgerRow("cj", "CJ9", "P1", A, "2026-10-05", 2, 0, 500);
    QSqlQuery q = StockCostByMonth("2026-01", "2026-12", "-1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("js_rq").toString(), "2026-12");
    EXPECT_EQ(Decimal::fromVariant(q.value("xssl")).toString(), "2");
    EXPECT_TRUE(q.value("cgsl").isNull());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Decimal::fromVariant(q.value("sl")).toString(), "5");
    EXPECT_EQ(Decimal::fromVariant(q.value("zje")).toString(), "2600");
    EXPECT_EQ(Decimal::fromVariant(q.value("cgsl")).toString(), "7");
    EXPECT_TRUE(q.value("xssl").isNull());
    // October has purchases but no balance row.
    EXPECT_FALSE(q.next());
    QSqlQuery b = StockCostByMonth("2026-11", "2026-11", B);
    ASSERT_TRUE(b.next());
    EXPECT_EQ(Decimal::fromVariant(b.value("sl")).toString(), "1");
    EXPECT_TRUE(b.value("cgsl").isNull());
}
