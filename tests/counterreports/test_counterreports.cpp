// The counter reports read the day as the counter wrote it: the ranking from the ledger and the
// cashier takings from the receipts reconcile per cashier; holds count nowhere, returns reduce both;
// back-office sales stay out of the ranking.
#include "core/posth.h"
#include "counterday.h"
#include "dataaccess.h"
#include "poslsz.h"
#include "posph.h"
#include "possytj.h"
#include "session.h"

namespace {
QStringList fieldRows(const SourceRows& rows, const QStringList& fields) {
    QStringList out;
    for (int r = 0; r < rows.rows.size(); ++r) {
        QStringList cells;
        for (const QString& f : fields)
            cells << Decimal::fromVariant(rows.value(r, f)).toString(2);
        out << ValueText(rows.value(r, fields.first() == "a_sn" ? "a_name" : fields.first())) + ":" +
                   cells.mid(1).join('/');
    }
    return out;
}

SourceParams period(const QString& from, const QString& to) {
    SourceParams p;
    p.from = from;
    p.to = to;
    return p;
}

QString sumOf(const SourceRows& rows, const QString& field) {
    Decimal s;
    for (int r = 0; r < rows.rows.size(); ++r)
        s += Decimal::fromVariant(rows.value(r, field));
    return s.toString(2);
}
} // namespace

class CounterReports : public CounterDay {};

TEST_F(CounterReports, RankingAndTakingsReconcilePerCashier) {
    const SourceParams month = period("2026-12-01", "2026-12-16");
    const SourceRows byCashier = PosRankSource(PosRankBy::Cashier, "-1").fetch(month);
    // Net of the return, before the cashier's round-off of 1; highest profit rate first.
    EXPECT_EQ(fieldRows(byCashier, {"a_sn", "xssl", "xsje", "xslr", "lrl"}),
              (QStringList{"cashier:2.00/50.00/34.00/68.00", "admin:1.00/1999.00/499.00/24.96"}));
    const SourceRows takings =
        PosCashierTotalsSource("2026-12-01 00:00:00", "2026-12-16 23:59:59", "-1").fetch({});
    EXPECT_EQ(fieldRows(takings, {"a_sn", "yfje", "sfje"}),
              (QStringList{"admin:1999.00/1999.00", "cashier:49.00/49.00"}));
    EXPECT_EQ(value("select a_sn from jxc_admin where a_name='cashier'"),
              PosCashierTotalsSource("2026-12-01 00:00:00", "2026-12-16 23:59:59", "cashier")
                  .fetch({})
                  .value(0, "a_sn")
                  .toString());
    // What the cashiers took and rounded off is what the ledger says they sold.
    const SourceRows receipts =
        PosCashierReceiptsSource("2026-12-01 00:00:00", "2026-12-16 23:59:59", "-1").fetch({});
    EXPECT_EQ(sumOf(byCashier, "xsje"),
              (Decimal::fromString(sumOf(takings, "yfje")) + Decimal::fromString(sumOf(receipts, "pos_mlje")))
                  .toString(2));
    EXPECT_EQ(sumOf(receipts, "pos_mlje"), "1.00");

    // The cashier's receipts: his sale, not his held one.
    const SourceRows mine =
        PosCashierReceiptsSource("2026-12-01 00:00:00", "2026-12-16 23:59:59", "cashier").fetch({});
    ASSERT_EQ(mine.rows.size(), 1);
    EXPECT_EQ(mine.value(0, "gl_djh").toString(), walkInSale);
    EXPECT_EQ(Decimal::fromVariant(mine.value(0, "pos_mlje")).toString(2), "1.00");
    // Admin's: the return first (newest), as a negative receipt.
    const SourceRows admins =
        PosCashierReceiptsSource("2026-12-01 00:00:00", "2026-12-16 23:59:59", "admin").fetch({});
    ASSERT_EQ(admins.rows.size(), 2);
    EXPECT_EQ(admins.value(0, "gl_djh").toString(), returnNo);
    EXPECT_EQ(Decimal::fromVariant(admins.value(0, "pos_yfje")).toString(2), "-25.00");
    EXPECT_EQ(value("select count(*) from jxc_posxsd where gl_djh=? and pos_note='gd'", {heldSale}), "1");
}

TEST_F(CounterReports, TakingsBoundsIncludeBothEnds) {
    struct Case {
        const char *from, *to, *expected;
    } cases[] = {
        {"2026-12-15 00:00:00", "2026-12-15 23:59:59", "admin:2024.00/2024.00"},
        {"2026-12-16 00:00:00", "2026-12-16 09:59:59", "cashier:49.00/49.00"},
        {"2026-12-16 00:00:01", "2026-12-16 10:00:00", "admin:-25.00/-25.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(
            fieldRows(PosCashierTotalsSource(c.from, c.to, QString()).fetch({}), {"a_sn", "yfje", "sfje"}),
            QStringList{QString::fromUtf8(c.expected)});
    }
}

TEST_F(CounterReports, CashierChoiceMatchesPartOfTheName) {
    // A cashier whose name holds another's: choosing the shorter name lists both.
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100004', 'cashier2', '100002', '')");
    pay("cashier2", "2026-12-16 10:00:00", {"SJK"});
    EXPECT_EQ(PosCashierChoices().texts(),
              (QStringList{"admin", "cashier", "boss", "cashier2", QStringLiteral("所有收银员")}));
    const SourceRows both =
        PosCashierTotalsSource("2026-12-16 00:00:00", "2026-12-16 23:59:59", "cashier").fetch({});
    EXPECT_EQ(fieldRows(both, {"a_sn", "yfje", "sfje"}),
              (QStringList{"cashier:49.00/49.00", "cashier2:25.00/25.00"}));
    // Two operators sharing a name: one row, the larger code, every receipt once.
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100009', 'cashier', '100002', '')");
    const SourceRows shared =
        PosCashierTotalsSource("2026-12-16 00:00:00", "2026-12-16 23:59:59", "cashier").fetch({});
    EXPECT_EQ(fieldRows(shared, {"a_sn", "yfje", "sfje"}),
              (QStringList{"cashier:49.00/49.00", "cashier2:25.00/25.00"}));
    EXPECT_EQ(shared.value(0, "a_sn").toString(), "100009");
    const SourceRows ranked =
        PosRankSource(PosRankBy::Cashier, "cashier").fetch(period("2026-12-16", "2026-12-16"));
    EXPECT_EQ(sumOf(ranked, "xsje"), "75.00");
    // A cashier no longer among the operators drops out of both, though his rows stay.
    RunSql("delete from jxc_admin where a_name='cashier'");
    EXPECT_EQ(fieldRows(PosRankSource(PosRankBy::Cashier, "-1").fetch(period("2026-12-01", "2026-12-16")),
                        {"a_sn", "xsje"}),
              (QStringList{"cashier2:25.00", "admin:1999.00"}));
    EXPECT_EQ(
        PosCashierTotalsSource("2026-12-16 00:00:00", "2026-12-16 23:59:59", "cashier").fetch({}).rows.size(),
        1);
}

TEST_F(CounterReports, GoodsAndClassRankings) {
    const SourceParams month = period("2026-12-01", "2026-12-16");
    // The back-office sale of the phone is not counted; the case's return nets out.
    EXPECT_EQ(fieldRows(PosRankSource(PosRankBy::Goods, QString()).fetch(month),
                        {"g_sn", "xssl", "xsje", "xslr", "lrl"}),
              (QStringList{"10010001:1.00/1999.00/499.00/24.96", "10010002:2.00/50.00/34.00/68.00"}));
    struct Case {
        const char* filter;
        QStringList goods;
    } goodsCases[] = {{"hwsj", {"10010001"}},
                      {"壳", {"10010002"}},
                      {"1001000", {"10010001", "10010002"}},
                      {"%", {}},
                      {"_", {}}};
    for (const Case& c : goodsCases) {
        SCOPED_TRACE(c.filter);
        const SourceRows rows = PosRankSource(PosRankBy::Goods, QString::fromUtf8(c.filter)).fetch(month);
        QStringList sns;
        for (int r = 0; r < rows.rows.size(); ++r)
            sns << rows.value(r, "g_sn").toString();
        EXPECT_EQ(sns, c.goods);
    }
    // The parent class takes the phone of its sub-class; every class when none is chosen.
    EXPECT_EQ(fieldRows(PosRankSource(PosRankBy::Class, "2000").fetch(month), {"gc_sn", "xsje", "lrl"}),
              (QStringList{"2000100:1999.00/24.96"}));
    EXPECT_EQ(fieldRows(PosRankSource(PosRankBy::Class, QString()).fetch(month), {"gc_sn", "xsje", "lrl"}),
              (QStringList{"2001:50.00/68.00", "2000100:1999.00/24.96"}));
    // Only the 15th: the member sale before its return.
    EXPECT_EQ(fieldRows(PosRankSource(PosRankBy::Goods, QString()).fetch(period("2026-12-15", "2026-12-15")),
                        {"g_sn", "xsje"}),
              (QStringList{"10010001:1999.00", "10010002:25.00"}));
}

TEST_F(CounterReports, SalesCancelledByReturnsRateZero) {
    // The rest of the cases back: nothing left sold of them, so no rate.
    as("cashier");
    PosReturn r;
    r.prepare();
    ASSERT_TRUE(r.loadSale(walkInSale));
    ASSERT_TRUE(r.confirm(r.proposedRefund(), boss));
    const SourceRows rows = PosRankSource(PosRankBy::Goods, "SJK").fetch(period("2026-12-01", "2026-12-16"));
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(Decimal::fromVariant(rows.value(0, "xsje")).toString(2), "0.00");
    EXPECT_EQ(Decimal::fromVariant(rows.value(0, "lrl")).toString(2), "0.00");
}
