// The average-cost editor: the stock row, the ledger's current state and the goods' average, with a
// log line; the list by warehouse and filters.
#include "core/spjjxg.h"
#include "ledger.h"
#include "mdtest.h"
#include "spjjxg.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

// The tests build a small stock with plain SQL, correct the average cost of one stock row directly
// or through the window, and read the tables back. A correction reaches the stock row, the last
// written ledger row of the same goods and warehouse, and the goods' average over its warehouses.
// The window tests check which rows are listed, and when a corrected row leaves the list. Settings
// and session values are set before a window is created.
class AverageCostTest : public MdTest {
protected:
    void SetUp() override {
        MdTest::SetUp();
        // The comma-ended list in ck_asn ties this warehouse to operator 100007, which the last
        // test relies on.
        RunSql("insert into jxc_ckxx (ck_sn, ck_name, ck_asn) values ('100009', ?, '100007,')",
               {QStringLiteral("二号库")});
        addGoods("G1", QStringLiteral("螺丝"));
        addGoods("G2", QStringLiteral("螺母"));
        // The final 1 disables the goods. They get stock below, so their absence from the list is
        // due to that flag.
        addGoods("G3", QStringLiteral("停用件"), "1000", 2, 1);
        stock("G1", "100001", "10", "2");
        stock("G1", "100009", "30", "4");
        stock("G2", "100001", "0", "0");
        stock("G3", "100001", "1", "0");
        // 3.5 is the true average of the stock above: (10 x 2 + 30 x 4) / 40. The 9 given to G2
        // could not come from its empty stock, so keeping it is visible.
        RunSql("update jxc_goods set g_pjjj = 3.5, g_cbj = 3.5 where g_sn = 'G1'");
        RunSql("update jxc_goods set g_pjjj = 9, g_cbj = 9 where g_sn = 'G2'");
        ledger("G1", "100001", "2026-12-01", "10");
        ledger("G1", "100001", "2026-12-10", "10"); // the pair's current state
    }
    static void stock(const char* g, const char* ck, const char* qty, const char* cost) {
        RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values (?, ?, ?, ?, ?, 0)",
               {g, ck, qty, qty, cost});
    }
    // Average 2 and value 20 are fixed whatever the quantity, which marks a row that has not been
    // patched.
    static void ledger(const char* g, const char* ck, const char* date, const char* kc) {
        RunSql("insert into jxc_goodslist (gl_flag, g_sn, ck_sn, gl_kdrq, gl_kc, gl_pjjj, gl_kczje) "
               "values ('cj', ?, ?, ?, ?, 2, 20)",
               {g, ck, date, kc});
    }
};

TEST_F(AverageCostTest, NewCostGoesIntoStockLedgerStateGoodsAverageAndLog) {
    const qint64 row = value("select id from jxc_kcsp where g_sn = 'G1' and ck_sn = '100001'").toLongLong();
    ApplyNewAverageCost(row, Decimal::fromString("3.333"));
    EXPECT_EQ(value("select kc_cbj from jxc_kcsp where id = ?", {row}), "3.333");
    // The newer row takes the new cost and its value becomes 10 x 3.333 = 33.33; the older one
    // stays as history.
    EXPECT_EQ(rows("select gl_kdrq, gl_pjjj, gl_kczje from jxc_goodslist order by id"),
              (QList<QStringList>{{"2026-12-01", "2", "20"}, {"2026-12-10", "3.333", "33.33"}}));
    // (10 x 3.333 + 30 x 4) / 40 = 3.83325, rounded once to three places.
    EXPECT_EQ(rows("select g_pjjj, g_cbj from jxc_goods where g_sn = 'G1'"),
              (QList<QStringList>{{"3.833", "3.833"}}));
    EXPECT_EQ(
        value("select count(*) from jxc_log where log_note like ?", {QStringLiteral("修改商品均价：G1%")}),
        "1");

    // Without stock the goods keep their average; no ledger row is invented; 0 is a valid cost.
    const qint64 g2 = value("select id from jxc_kcsp where g_sn = 'G2'").toLongLong();
    ApplyNewAverageCost(g2, Decimal::fromString("5"));
    EXPECT_EQ(value("select kc_cbj from jxc_kcsp where id = ?", {g2}), "5");
    EXPECT_EQ(value("select g_pjjj from jxc_goods where g_sn = 'G2'"), "9");
    EXPECT_EQ(value("select count(*) from jxc_goodslist where g_sn = 'G2'"), "0");
    // A default Decimal is zero, and it is stored as a cost like any other value.
    ApplyNewAverageCost(g2, Decimal());
    EXPECT_EQ(value("select kc_cbj from jxc_kcsp where id = ?", {g2}), "0");
}

TEST_F(AverageCostTest, TheLedgerRowWrittenLastIsPatchedEvenWhenItIsBackDated) {
    ledger("G1", "100009", "2026-12-20", "30");
    ledger("G1", "100009", "2026-12-05", "30"); // a back-dated document written afterwards
    const qint64 row = value("select id from jxc_kcsp where g_sn = 'G1' and ck_sn = '100009'").toLongLong();
    ApplyNewAverageCost(row, Decimal::fromString("4.5"));
    // The row with the higher id wins over the one with the later date: 30 x 4.5 = 135 lands on
    // the fifth of December.
    EXPECT_EQ(rows("select gl_kdrq, gl_pjjj, gl_kczje from jxc_goodslist where ck_sn = '100009' order by id"),
              (QList<QStringList>{{"2026-12-20", "2", "20"}, {"2026-12-05", "4.5", "135"}}));
}

TEST_F(AverageCostTest, WindowListsByWarehouseAndKeepsACorrectedRowUntilTheNextQuery) {
    TF_Spjjxg w;
    w.show();
    auto* ck = Drive::get<QComboBox>(&w, "comCk");
    EXPECT_EQ(ck->itemText(0), QStringLiteral("所有仓库"));
    // Disabled goods and the pseudo goods never show.
    EXPECT_EQ(w.list().rowCount(), 3);
    EXPECT_EQ(w.footerText("g_sn"), QStringLiteral("记录数：3"));
    EXPECT_EQ(w.footerText("kc_sl"), "40.00");
    ck->setCurrentIndex(ck->findText(QStringLiteral("二号库")));
    EXPECT_EQ(w.list().rowCount(), 1);
    ck->setCurrentIndex(0);
    // The tick keeps rows whose cost is zero, which here is G2 alone.
    Drive::click(&w, "chkZero");
    EXPECT_EQ(w.list().rowCount(), 1);
    ASSERT_EQ(w.currentText("g_sn"), "G2");
    // The dialog blocks the click that opens it, so what happens inside has to be set up
    // beforehand.
    modal.expect("TF_Spjjxg_Modi", [&](QDialog& d) {
        Drive::get<QLineEdit>(&d, "txdj")->setText("1.25");
        Drive::key(Drive::get<QLineEdit>(&d, "txdj"), Qt::Key_F5);
        return d.result();
    });
    Drive::click(&w, "btn_Modi");
    EXPECT_EQ(w.list().rowCount(), 1) << "the corrected row stays until the next query";
    EXPECT_EQ(w.list().text(0, "kc_cbj"), "1.25");
    // F2 runs the query again; with cost 1.25, G2 no longer passes the zero-cost filter.
    Drive::key(w.grid(), Qt::Key_F2);
    EXPECT_EQ(w.list().rowCount(), 0);
    Drive::click(&w, "chkZero");
    Drive::type(&w, "tName", QStringLiteral("螺,丝"));
    EXPECT_EQ(Drive::get<QLineEdit>(&w, "tName")->text(), QStringLiteral("螺丝"));
    Drive::click(&w, "btnSearch1");
    // The name matches G1 in both warehouses, while G2 shares only its first character.
    EXPECT_EQ(w.list().rowCount(), 2);
}

TEST_F(AverageCostTest, BoundOperatorsSeeOnlyTheirWarehouses) {
    SysParams().cs_cgyh = "1";
    session().CurOperSn = "100007";
    session().CurRoleSn = "100002";
    TF_Spjjxg w;
    w.show();
    auto* ck = Drive::get<QComboBox>(&w, "comCk");
    // A bound operator gets no entry for all warehouses, so the choice itself cannot widen the
    // list.
    ASSERT_EQ(ck->count(), 1);
    EXPECT_EQ(ck->itemText(0), QStringLiteral("二号库"));
    EXPECT_EQ(w.list().rowCount(), 1);
    EXPECT_EQ(w.currentText("ck_sn"), "100009");
}
