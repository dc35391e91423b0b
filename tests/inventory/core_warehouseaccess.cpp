// The warehouse restriction matches operator codes as whole entries of the access list: operator 12
// is not taken for 112 or 1200, and an empty or missing list holds nobody. Checked through the stock
// query, its serials, the warehouse combo, the pending-document list and the right check.
#include "core/kccx.h"
#include "dataaccess.h"
#include "instalments.h"
#include "invfixture.h"
#include "rights.h"
#include "session.h"

using namespace inventory;

namespace {
class WarehouseAccessList : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // The built-in warehouses belong to the administrator only.
        RunSql("update jxc_ckxx set ck_asn='100001,'");
        addGoods("G", QStringLiteral("测试机"), 10, 20);
        const struct {
            const char* sn;
            const char* list; // nullptr: NULL
            int qty;
        } warehouses[] = {
            {"W1", "112,", 1}, {"W2", "12,", 2}, {"W3", "1200,100001,", 4}, {"W4", "", 8}, {"W5", nullptr, 16},
            {"W6", "7,12", 32}, // the last entry lost its comma
        };
        int n = 0;
        for (const auto& w : warehouses) {
            const QString sn = QString::fromLatin1(w.sn);
            RunSql("insert into jxc_ckxx (ck_sn, ck_name, ck_aname, ck_asn) values (?, ?, '', ?)",
                   {sn, "仓" + sn, w.list ? QVariant(QString::fromLatin1(w.list)) : QVariant(QMetaType(QMetaType::QString))});
            setStock("G", sn, w.qty, 10);
            addSerial("G", sn, "X" + sn, 1);
            RunSql("insert into jxc_rkd (gl_djh, rk_rq, rk_zsl, ck_sn, ghs_sn, u_sn, rk_note, a_name, rk_status) "
                   "values (?, '2026-12-17', 1, ?, '', '', '', 'admin', 0)",
                   {QStringLiteral("RK%1").arg(++n), sn});
        }
        RunSql("insert into jxc_role (r_sn, r_name) values ('200001', 'clerk')");
        params("cs_cgyh=1");
    }
    static void loginAs(const QString& operatorSn) {
        session().CurOperName = "op" + operatorSn;
        session().CurOperSn = operatorSn;
        session().CurRoleSn = "200001";
    }
    static QStringList comboCodes() {
        const ComboItems c = StockWarehouses(true);
        QStringList codes;
        for (int i = 0; i < c.size(); ++i)
            codes << GetComboCode(c, i);
        return codes;
    }
    static QString stockOfG() {
        const StockRows r = CurrentStock(StockFilter{});
        for (const QVariantList& row : r.rows)
            if (row[r.fields.indexOf("g_sn")].toString() == QLatin1String("G"))
                return Decimal::fromVariant(row[r.fields.indexOf("kcsl")]).toString();
        return QStringLiteral("none");
    }
    static QStringList serials() {
        QSqlQuery q = StockSerials(QString(), kAllCode, false, QString(), false);
        QStringList out;
        while (q.next())
            if (q.value(3).toString().startsWith('X')) out << q.value(3).toString();
        out.sort();
        return out;
    }
    static QStringList pendingDocs() {
        QSqlQuery q = PendingInstalmentDocs(InstalmentSide::Warehousing, QString());
        QStringList out;
        while (q.next())
            out << q.value("gl_djh").toString();
        out.sort();
        return out;
    }
};
} // namespace

TEST_F(WarehouseAccessList, OperatorsSeeExactlyTheWarehousesListingThem) {
    const struct Case {
        const char* operatorSn;
        QStringList warehouses, serials, docs;
        const char* stock;
        bool hasWarehouse;
    } cases[] = {
        {"12", {"W2", "W6"}, {"XW2", "XW6"}, {"RK2", "RK6"}, "34", true},
        {"112", {"W1"}, {"XW1"}, {"RK1"}, "1", true},
        {"1", {}, {}, {}, "none", false},  // a part of 12, 112 and 1200
        {"120", {}, {}, {}, "none", false}, // a part of 1200
        {"", {}, {}, {}, "none", false},    // no code matches the empty list
    };
    for (const Case& c : cases) {
        loginAs(QString::fromLatin1(c.operatorSn));
        SCOPED_TRACE(c.operatorSn);
        EXPECT_EQ(comboCodes(), c.warehouses);
        EXPECT_EQ(serials(), c.serials);
        EXPECT_EQ(pendingDocs(), c.docs);
        EXPECT_EQ(stockOfG(), QString::fromLatin1(c.stock));
        EXPECT_EQ(OperatorHasWarehouse(session().CurOperSn), c.hasWarehouse);
    }
}

TEST_F(WarehouseAccessList, WildcardsInTheCodeAreLiteral) {
    // A code with LIKE wildcards matches only a list entry spelled the same.
    RunSql("update jxc_ckxx set ck_asn='1_2,' where ck_sn='W4'");
    loginAs("1_2");
    EXPECT_EQ(comboCodes(), QStringList{"W4"});
    loginAs("1%");
    EXPECT_EQ(comboCodes(), QStringList{});
    EXPECT_EQ(pendingDocs(), QStringList{});
}

TEST_F(WarehouseAccessList, UnrestrictedAndAdministratorSeeEveryWarehouse) {
    loginAs("12");
    params("cs_cgyh=0");
    EXPECT_EQ(pendingDocs().size(), 6);
    params("cs_cgyh=1");
    session().CurRoleSn = "100001";
    EXPECT_EQ(pendingDocs().size(), 6);
    EXPECT_EQ(serials().size(), 6);
}
