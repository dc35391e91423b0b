// The detail list, the summary and the recalculation of the current accounts.
#include "accountstest.h"
#include "core/yskgl.h"
#include "gridcolumns.h"
#include <QSqlRecord>

namespace {
using Rows = QList<QStringList>;

Rows table(const SourceRows& rows, const QStringList& fields) {
    Rows out;
    for (int i = 0; i < rows.rows.size(); ++i) {
        QStringList r;
        for (const QString& f : fields) {
            const QVariant v = rows.value(i, f);
            r << (IsNumericValue(v) ? Decimal::fromVariant(v).toString() : ValueText(v));
        }
        out << r;
    }
    return out;
}

Rows table(QSqlQuery q, const QStringList& fields) {
    Rows out;
    while (q.next()) {
        QStringList r;
        for (const QString& f : fields) {
            const QVariant v = q.value(f);
            r << (IsNumericValue(v) ? Decimal::fromVariant(v).toString() : ValueText(v));
        }
        out << r;
    }
    return out;
}

const QStringList kDetail{"k_ghskh", "gl_djh", "k_rq",   "k_djtxt", "k_qcje",
                          "k_yfje",  "k_sfje", "k_ljje", "u_name",  "dsort"};
const QStringList kSummary{"k_ghskh", "qcje", "yfje", "sfje", "wfje"};

class Ledger : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        addCustomer("200001", QStringLiteral("甲"));
        addCustomer("200002", QStringLiteral("乙"));
        addCustomer("200003", QStringLiteral("丙"));
        addSupplier("200001", QStringLiteral("甲供"));
        // 甲 owes 100 from before the period, pays 30, buys 50 paying 20 (by a handler who has since
        // left), and buys again after the period.
        ledger("kh", "200001", "2026-11-20", "XS1", 100, 0);
        ledger("kh", "200001", "2026-12-01", "SK1", 0, 30);
        ledger("kh", "200001", "2026-12-05 09:30:00", "XS2", 50, 20, "999999", 0, QStringLiteral("第二单"));
        ledger("kh", "200001", "2026-12-20", "XS3", 5, 0);
        // 乙 only owes from before, 丙 only from after the period.
        ledger("kh", "200002", "2026-11-10", "YS1", 40, 0);
        ledger("kh", "200003", "2026-12-20", "XS4", 9, 0);
        // The supplier with 甲's code is another account.
        ledger("ghs", "200001", "2026-11-01", "CJ1", 500, 0);
        ledger("ghs", "200001", "2026-12-02", "FK1", 0, 100);
    }
    static LedgerFilter period(PartySide side = PartySide::Customer) {
        LedgerFilter f;
        f.side = side;
        f.from = "2026-12-01";
        f.to = "2026-12-16";
        return f;
    }
};
} // namespace

TEST_F(Ledger, DetailLeadsEachPartyWithItsOpeningBalanceAndAddsUpToTheBalances) {
    const Rows detail = table(LedgerDetail(period()), kDetail);
    const QString opening = QStringLiteral("期初应收");
    EXPECT_EQ(detail, (Rows{{"200001", "", "2026-12-01", opening, "100", "0", "0", "100", "", "1"},
                            {"200001", "SK1", "2026-12-01", "SK", "0", "0", "30", "70",
                             QStringLiteral("默认员工"), "2"},
                            {"200001", "XS2", "2026-12-05 09:30:00", "XS", "0", "50", "20", "100", "", "2"},
                            {"200002", "", "2026-12-01", opening, "40", "0", "0", "40", "", "1"}}));

    const Rows summary = table(LedgerSummary(period()), kSummary);
    EXPECT_EQ(summary, (Rows{{"200001", "100", "50", "50", "100"}}));
    LedgerFilter all = period();
    all.allParties = true;
    EXPECT_EQ(table(LedgerSummary(all), kSummary),
              (Rows{{"200001", "100", "50", "50", "100"}, {"200002", "40", "0", "0", "40"}}));

    // Opening + due - paid of the detail equals the closing figures of the summary: the balances on
    // the last day of the period (甲's purchase after it is not in them).
    Decimal detailTotal, summaryTotal;
    for (const QStringList& r : detail)
        detailTotal += Decimal::fromString(r[4]) + Decimal::fromString(r[5]) - Decimal::fromString(r[6]);
    for (const QStringList& r : table(LedgerSummary(all), kSummary))
        summaryTotal += Decimal::fromString(r[4]);
    EXPECT_EQ(detailTotal.toString(), "140");
    EXPECT_EQ(summaryTotal.toString(), "140");
}

TEST_F(Ledger, SupplierSideKeepsItsOwnAccountUnderTheSameCode) {
    EXPECT_EQ(table(LedgerDetail(period(PartySide::Supplier)),
                    {"k_ghskh", "ghs_name", "gl_djh", "k_djtxt", "k_ljje"}),
              (Rows{{"200001", QStringLiteral("甲供"), "", QStringLiteral("期初应付"), "500"},
                    {"200001", QStringLiteral("甲供"), "FK1", "FK", "400"}}));
    EXPECT_EQ(table(LedgerSummary(period(PartySide::Supplier)), kSummary),
              (Rows{{"200001", "500", "0", "100", "400"}}));
}

TEST_F(Ledger, FiltersNarrowTheRowsButTheClosingFigureStaysTheBalance) {
    // A handler: no opening rows; the summary's opening is the balance on the handler's last day
    // before the period.
    LedgerFilter byHandler = period();
    byHandler.handler = "100001";
    EXPECT_EQ(table(LedgerDetail(byHandler), {"gl_djh"}), (Rows{{"SK1"}}));
    EXPECT_EQ(table(LedgerSummary(byHandler), kSummary), (Rows{{"200001", "100", "0", "30", "100"}}));

    // Number or remark: the opening rows stay.
    LedgerFilter byText = period();
    byText.text = QStringLiteral("第二");
    EXPECT_EQ(table(LedgerDetail(byText), {"k_ghskh", "gl_djh"}),
              (Rows{{"200001", ""}, {"200001", "XS2"}, {"200002", ""}}));
    EXPECT_EQ(table(LedgerSummary(byText), kSummary), (Rows{{"200001", "100", "50", "20", "100"}}));
    // A typed wildcard is a plain character.
    byText.text = "%";
    EXPECT_EQ(table(LedgerDetail(byText), {"gl_djh"}), (Rows{{""}, {""}}));

    LedgerFilter byParty = period();
    byParty.party = "200002";
    byParty.allParties = true;
    EXPECT_EQ(table(LedgerDetail(byParty), {"k_ghskh", "k_ljje"}), (Rows{{"200002", "40"}}));
    EXPECT_EQ(table(LedgerSummary(byParty), kSummary), (Rows{{"200002", "40", "0", "0", "40"}}));
}

TEST_F(Ledger, DisabledAndForeignWarehousePartiesAreLeftOut) {
    // A disabled customer leaves the detail list but keeps its line among all customers.
    RunSql("update jxc_khxx set kh_forbid=1 where kh_sn='200002'");
    EXPECT_EQ(table(LedgerDetail(period()), {"k_ghskh"}), (Rows{{"200001"}, {"200001"}, {"200001"}}));
    LedgerFilter all = period();
    all.allParties = true;
    EXPECT_EQ(table(LedgerSummary(all), {"k_ghskh"}), (Rows{{"200001"}, {"200002"}}));
    RunSql("update jxc_khxx set kh_forbid=0");

    // With the warehouse binding an operator sees the parties of no warehouse and of his own only.
    SysParams().cs_shtc = "1";
    RunSql("update jxc_khxx set ck_sn='100002' where kh_sn='200001'");
    RunSql("update jxc_ckxx set ck_asn='100001,' where ck_sn='100002'");
    RunSql("update jxc_ckxx set ck_asn='100001,100007,' where ck_sn='100001'");
    loginAs("li", "100007", "100007");
    EXPECT_EQ(table(LedgerDetail(period()), {"k_ghskh"}), (Rows{{"200002"}}));
    EXPECT_EQ(table(LedgerSummary(all), {"k_ghskh"}), (Rows{{"200002"}}));
    const Rows pickable = table(AllowedParties(PartySide::Customer), {"p_sn"});
    EXPECT_FALSE(pickable.contains(QStringList{"200001"}));
    EXPECT_TRUE(pickable.contains(QStringList{"200002"}));
    // A customer of his own warehouse comes back.
    RunSql("update jxc_khxx set ck_sn='100001' where kh_sn='200001'");
    EXPECT_EQ(table(LedgerDetail(period()), {"k_ghskh"}),
              (Rows{{"200001"}, {"200001"}, {"200001"}, {"200002"}}));
}

TEST_F(Ledger, RecalculationRebuildsEveryPartyOrOnlyThePickedOne) {
    RunSql("update jxc_ysyfk set k_ljje=0");
    RunSql("update jxc_khxx set kh_lwje=7");
    RecalcPartyBalances(PartySide::Customer, "200002", "2000-01-01");
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn='200002'"), "40");
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn='200001'"), "7");

    RecalcPartyBalances(PartySide::Customer, QString(), "2000-01-01");
    EXPECT_EQ(rows("select kh_sn, kh_lwje from jxc_khxx where kh_sn in ('100001','200001','200002','200003') "
                   "order by kh_sn"),
              (Rows{{"100001", "0"}, {"200001", "105"}, {"200002", "40"}, {"200003", "9"}}));
    EXPECT_EQ(
        rows("select gl_djh, k_ljje from jxc_ysyfk where k_type='kh' and k_ghskh='200001' order by k_rq, id"),
        (Rows{{"XS1", "100"}, {"SK1", "70"}, {"XS2", "100"}, {"XS3", "105"}}));
    // The supplier of the same code is not touched.
    EXPECT_EQ(rows("select k_ljje from jxc_ysyfk where k_type='ghs' order by id"), (Rows{{"0"}, {"0"}}));
}
