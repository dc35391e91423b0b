// The stock query's figures: the cost over all warehouses and in one, the find dialog's filters, and
// the stock at the end of a past day read from a small ledger.
#include "core/kccx.h"
#include "dataaccess.h"
#include "invfixture.h"
#include "settingscache.h"

using namespace inventory;

namespace {
class StockQuery : public InventoryTest {
protected:
    // The rows of the stock page as "g_sn kcsl kczsl cbjj kczje xszje".
    static QStringList figures(const StockFilter& f) {
        const StockRows r = CurrentStock(f);
        QStringList out;
        const auto at = [&](const QVariantList& row, const char* field) {
            return Decimal::fromVariant(row[r.fields.indexOf(field)]).toString();
        };
        for (const QVariantList& row : r.rows)
            out << QStringList{row[0].toString(), at(row, "kcsl"), row[r.fields.indexOf("kczsl")].isNull() ? "-" : at(row, "kczsl"),
                               at(row, "cbjj"), at(row, "kczje"), at(row, "xszje")}
                       .join(' ');
        return out;
    }
};
} // namespace

TEST_F(StockQuery, CostOverAllWarehousesAndInOne) {
    StockFilter all;
    // P1: (3 × 500 + 1 × 600) / 4 = 525 over both warehouses.
    EXPECT_EQ(figures(all), (QStringList{"C1 10 10 5 50 200", "P1 4 4 525 2100 3600"}));
    StockFilter one;
    one.warehouseSn = B;
    EXPECT_EQ(figures(one), (QStringList{"P1 1 1 600 600 900"}));
    // Book stock 0 in both warehouses: the goods' own average.
    RunSql("update jxc_kcsp set kc_zsl=0 where g_sn='P1'");
    EXPECT_EQ(figures(all).value(1), "P1 4 0 500 2000 3600");
    // Keyword, zero stock and disabled goods.
    RunSql("update jxc_kcsp set kc_sl=0 where g_sn='C1'");
    all.hideZero = true;
    EXPECT_EQ(figures(all).size(), 1);
    all.hideZero = false;
    RunSql("update jxc_goods set g_jy=1 where g_sn='P1'");
    EXPECT_EQ(figures(all).size(), 1);
    all.showDisabled = true;
    all.keyword = QStringLiteral("手机");
    EXPECT_EQ(figures(all).size(), 2);
    all.keyword = QStringLiteral("手机壳");
    EXPECT_EQ(figures(all), (QStringList{"C1 0 10 5 0 0"}));
}

TEST_F(StockQuery, FindBySupplierAndComparison) {
    RunSql("update jxc_goods set ghs_sn='100001' where g_sn='P1'");
    StockFilter f;
    f.find = true;
    // The same weighting as the stock page; the book stock stays empty.
    EXPECT_EQ(figures(f), (QStringList{"C1 10 - 5 50 200", "P1 4 - 525 2100 3600"}));
    f.supplierSn = "100001";
    EXPECT_EQ(figures(f), (QStringList{"P1 4 - 525 2100 3600"}));
    f.supplierSn.clear();
    struct Case {
        const char* op;
        int with;
        int rows;
    };
    for (const Case& c : {Case{"=", 4, 1}, Case{">=", 4, 2}, Case{"<=", 4, 1}, Case{"<>", 10, 1}, Case{"", 99, 2}}) {
        f.compare = c.op;
        f.compareWith = c.with;
        EXPECT_EQ(figures(f).size(), c.rows) << c.op << c.with;
    }
}

// One goods item's ledger in A: the page shows the running figures of the last row up to the end of
// the chosen day, the higher id among rows of the same date.
TEST_F(StockQuery, StockAtAPastDate) {
    RunSql("delete from jxc_goodslist");
    addGoods("G1", QStringLiteral("耳机"), 10, 30);
    setStock("G1", A, 9, 10);
    ledgerRow("qc", "QC1", "G1", A, "2026-12-01", 5, 5, 10);
    ledgerRow("xs", "XS1", "G1", A, "2026-12-05 10:00:00", 2, 3, 10);
    ledgerRow("cj", "CJ2", "G1", A, "2026-12-10", 5, 8, 10);
    ledgerRow("xs", "XS3", "G1", A, "2026-12-10", 1, 7, 10);
    ledgerRow("cj", "CJ4", "G1", A, "2026-12-20", 2, 9, 10);
    // A goods item whose only row lies after the day does not show.
    ledgerRow("cj", "CJ5", "C1", A, "2026-12-11", 10, 10, 5);
    struct Case {
        const char* day;
        QStringList rows; // "g_sn gl_kc"
    };
    const Case cases[] = {
        {"2026-11-30", {}},
        {"2026-12-04", {"G1 5"}},
        {"2026-12-05", {"G1 3"}},
        {"2026-12-10", {"G1 7"}},
        {"2026-12-31", {"C1 10", "G1 9"}},
    };
    for (const Case& c : cases) {
        QSqlQuery q = StockAtDate(A, c.day, QString(), QString());
        QStringList got;
        while (q.next())
            got << q.value(0).toString() + " " + Decimal::fromVariant(q.value(7)).toString();
        EXPECT_EQ(got, c.rows) << c.day;
    }
    // The warehouse B has no row of G1; the keyword matches the warehouse's name too.
    QSqlQuery b = StockAtDate(B, "2026-12-31", QString(), QString());
    EXPECT_FALSE(b.next());
    QSqlQuery k = StockAtDate(A, "2026-12-31", QString(), QStringLiteral("主仓"));
    int n = 0;
    while (k.next())
        ++n;
    EXPECT_EQ(n, 2);
}

// With the warehouse restriction an operator sees only his warehouses, without "所有仓库".
TEST_F(StockQuery, RestrictedOperatorSeesHisWarehouseOnly) {
    loginWithRight("kcgl", 6);
    RunSql("update jxc_ckxx set ck_asn='' where ck_sn=?", {A});
    params("cs_cgyh=1");
    const ComboItems c = StockWarehouses(true);
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(GetComboCode(c, 0), B);
    EXPECT_EQ(figures(StockFilter{}), (QStringList{"P1 1 1 600 600 900"}));
    QSqlQuery s = StockSerials(QString(), kAllCode, false, QString(), false);
    QStringList serials;
    while (s.next())
        serials << s.value(3).toString();
    EXPECT_EQ(serials, QStringList{"S9"});
}
