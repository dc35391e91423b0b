/*
 * Checks the running balances of three ledgers: party accounts, invoices and cash. Tests insert
 * rows whose stored balance is wrong, recalculate from a date and read the rows back. A balance is
 * the previous one plus the row's increase minus its decrease, in order of date and then id, so a
 * back-dated row shifts the later ones. Rows before the from-date only supply the start and must
 * be right beforehand. Recalculating an account also copies its last balance into the party's
 * record.
 */
#include "balances.h"
#include "dataaccess.h"
#include "postingfixture.h"
#include "sqlrow.h"
#include <QDate>

namespace {
// The helpers store 0 for accounts and -1 for invoices and cash as the balance, so a row that a
// recalculation left alone can be told from one it wrote.
class BalancesTest : public PostingTest {
protected:
    static qint64 entry(const QString& party, const QString& kind, const QString& date,
                        const QVariant& opening, double due, double paid) {
        RunSql("insert into jxc_ysyfk (k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) values (?, ?, "
               "?, ?, ?, ?, 0)",
               {party, kind, date, opening, due, paid});
        return GetSqlValue("select max(id) from jxc_ysyfk").toLongLong();
    }
    static QList<QStringList> account(const QString& party, const QString& kind = "kh") {
        return rows("select k_rq, k_ljje from jxc_ysyfk where k_ghskh=? and k_type=? order by k_rq, id",
                    {party, kind});
    }
    // Books to party 100001 of kind ghs. An approved row adds due minus invoiced to the balance;
    // with approved = 0 the row stays out of it.
    static void invoice(const QString& date, double due, double invoiced, int approved) {
        RunSql(
            "insert into jxc_fpdjb (fp_ghskh, fp_type, fp_rq, fp_qcje, fp_yfje, fp_kpje, fp_check, fp_ljje) "
            "values ('100001', 'ghs', ?, 0, ?, ?, ?, -1)",
            {date, due, invoiced, approved});
    }
    static void cash(const QString& account, const QString& date, double amount, const char* chk = "1") {
        RunSql("insert into jxc_xjyh (xj_kmmc, xj_rq, xj_je, xj_chk, xj_ljje) values (?, ?, ?, ?, -1)",
               {account, date, amount, chk});
    }
};
} // namespace

TEST_F(BalancesTest, BackDatedEntryRewritesEveryLaterBalanceAndThePartyBalance) {
    entry("100001", "kh", "2026-01-01", 100, 0, 0);
    entry("100001", "kh", "2026-01-03", QVariant(), 50, 20); // no opening amount: counts 0
    entry("100001", "kh", "2026-01-03", 0, 10, 0);
    entry("100002", "kh", "2026-01-01", 0, 999, 0);  // another party
    entry("100001", "ghs", "2026-01-01", 0, 888, 0); // same code, other kind
    RecalcAccountBalances("100001", "kh", "2026-01-01");
    entry("100001", "kh", "2026-01-02", 0, 0, 30);
    // Starts from the 100 stored on 2026-01-01 and continues 100 - 30 = 70, 70 + 50 - 20 = 100,
    // 100 + 10 = 110. The two rows of 2026-01-03 are taken in id order.
    RecalcAccountBalances("100001", "kh", "2026-01-02");
    EXPECT_EQ(
        account("100001"),
        (QList<QStringList>{
            {"2026-01-01", "100"}, {"2026-01-02", "70"}, {"2026-01-03", "100"}, {"2026-01-03", "110"}}));
    EXPECT_EQ(value("select kh_lwje from jxc_khxx where kh_sn='100001'"), "110");
    EXPECT_EQ(account("100002"), (QList<QStringList>{{"2026-01-01", "0"}}));
    EXPECT_EQ(account("100001", "ghs"), (QList<QStringList>{{"2026-01-01", "0"}}));

    // A from-date before the first row makes the balance start at zero. For kind ghs the last
    // balance goes to the supplier's record instead of the customer's.
    RecalcAccountBalances("100001", "ghs", "2020-01-01");
    EXPECT_EQ(value("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), "888");
}

TEST_F(BalancesTest, BalanceAtADateOrBeforeARow) {
    entry("100001", "kh", "2026-01-01", 0, 100, 0);
    const qint64 second = entry("100001", "kh", "2026-01-03", 0, 50.456, 0);
    entry("100001", "kh", "2026-01-03", 0, 10, 0);
    RecalcAccountBalances("100001", "kh", "2026-01-01");
    // A row id of 0 or an empty string sets no row limit: everything up to and including the date
    // counts, 100 + 50.456 + 10.
    EXPECT_EQ(GetAccountBalanceAt("100001", "kh", "0", "2026-01-03"), "160.456");
    EXPECT_EQ(GetAccountBalanceAt("100001", "kh", "", "2026-01-02"), "100");
    // The given row itself is excluded. second + 1 is the row inserted next, which leaves 100 +
    // 50.456; with second only the 100 remains.
    EXPECT_EQ(GetAccountBalanceAt("100001", "kh", QString::number(second + 1), "2026-01-03"), "150.456");
    EXPECT_EQ(GetAccountBalanceAt("100001", "kh", QString::number(second), "2026-01-03"), "100");
    EXPECT_EQ(GetAccountBalanceAt("100001", "kh", "0", "2025-12-31"), "0");
    // This function rounds to two decimals, 160.456 to 160.46, while the dated one keeps the
    // fraction. An account without rows gives 0, not an empty string.
    EXPECT_EQ(GetAccountBalance("100001", "kh"), "160.46");
    EXPECT_EQ(GetAccountBalance("100009", "kh"), "0");
}

TEST_F(BalancesTest, PartyWithoutRowsGetsBalanceZero) {
    RunSql("update jxc_khxx set kh_lwje=99");
    RecalcAccountBalances("100001", "kh", "2026-01-01");
    EXPECT_EQ(value("select kh_lwje from jxc_khxx where kh_sn='100001'"), "0");
    EXPECT_EQ(GetAccountBalanceAt("100001", "kh", "0", "2026-01-01"), "0");
}

TEST_F(BalancesTest, InvoiceBalancesSkipUnapprovedRows) {
    invoice("2026-01-01", 100, 0, 1);
    invoice("2026-01-02", 500, 0, 0); // unapproved: neither counted nor rewritten
    invoice("2026-01-02", 50, 30, 1);
    invoice("2026-01-03", 0, 100, 1);
    // The row of 2026-01-01 still stores -1, so the results are -1 + 50 - 30 = 19 and 19 - 100 =
    // -81. Carrying the wrong start along shows that it was read, not summed anew.
    RecalcInvoiceBalances("100001", "ghs", "2026-01-02");
    // Rows before the from-date keep their value and give the start.
    EXPECT_EQ(rows("select fp_rq, fp_ljje from jxc_fpdjb order by id"),
              (QList<QStringList>{
                  {"2026-01-01", "-1"}, {"2026-01-02", "-1"}, {"2026-01-02", "19"}, {"2026-01-03", "-81"}}));
    RecalcInvoiceBalances("100001", "ghs", "2026-01-01");
    EXPECT_EQ(rows("select fp_ljje from jxc_fpdjb order by id"),
              (QList<QStringList>{{"100"}, {"-1"}, {"120"}, {"20"}}));
    EXPECT_EQ(GetInvoiceBalanceAt("100001", "ghs", "0", "2026-01-02"), "120");
    EXPECT_EQ(GetInvoiceBalanceAt("100002", "ghs", "0", "2026-01-02"), "0");
}

TEST_F(BalancesTest, CashBalancesPerAccountInDateThenIdOrder) {
    cash(QStringLiteral("现金"), "2026-01-02", 100);
    cash(QStringLiteral("现金"), "2026-01-01", 50);
    cash(QStringLiteral("现金"), "2026-01-02 09:30:00", -30); // a time sorts after the plain date
    cash(QStringLiteral("现金"), "2026-01-02", 999, "0");     // not approved
    cash(QStringLiteral("工行帐号"), "2026-01-01", 7);
    // In date order the balances are 50, 50 + 100 = 150 and 150 - 30 = 120. The unapproved 999 and
    // the other account keep their -1.
    RecalcCashBalances(QStringLiteral("现金"), "2026-01-01");
    EXPECT_EQ(rows("select xj_kmmc, xj_rq, xj_ljje from jxc_xjyh order by id"),
              (QList<QStringList>{{QStringLiteral("现金"), "2026-01-02", "150"},
                                  {QStringLiteral("现金"), "2026-01-01", "50"},
                                  {QStringLiteral("现金"), "2026-01-02 09:30:00", "120"},
                                  {QStringLiteral("现金"), "2026-01-02", "-1"},
                                  {QStringLiteral("工行帐号"), "2026-01-01", "-1"}}));
    EXPECT_EQ(GetCashBalance(QStringLiteral("现金")), "120");
    EXPECT_EQ(GetCashBalance(QStringLiteral("建行帐号")), "0");
}

TEST_F(BalancesTest, SettleComboAndRebateTotals) {
    EXPECT_EQ(SettleComboItems("cg"),
              (QList<QPair<QString, QString>>{{QStringLiteral("按实付款结算"), "1"},
                                              {QStringLiteral("余款记入应付帐"), "2"}}));
    EXPECT_EQ(SettleComboItems("xs").value(1).first, QStringLiteral("余款记入应收帐"));
    EXPECT_EQ(SettleComboItems("other").size(), 1);

    RunSql("insert into jxc_ghsjbd (ghs_sn, jb_sfje) values ('100001', 100.5)");
    // Fills the shared totals that the lines below read, so it must come first. The one row
    // supplies only a protection amount, and the paid rebate must then read 0 rather than empty.
    LoadSupplierRebateTotals("100001");
    EXPECT_EQ(SharedRebateTotals().ProtectionPaidTotal, "100.5");
    EXPECT_EQ(SharedRebateTotals().RebatePaidTotal, "0");
    EXPECT_EQ(SharedRebateTotals().ProtectionRebateTotal, "100.5");
}

TEST_F(BalancesTest, LongAccountsAcrossManyRowsOfOneDate) {
    const int n = 2500;
    RunSql("begin");
    // Puts 1200 rows on the first date and 1300 on the second, each adding 1, so row k must hold
    // k. A row skipped or read twice shifts the values from there on.
    for (int i = 0; i < n; ++i)
        entry("100001", "kh", i < 1200 ? "2026-01-01" : "2026-01-02", 0, 1, 0);
    RunSql("commit");
    RecalcAccountBalances("100001", "kh", "2026-01-01");
    const QList<QStringList> rows = account("100001");
    ASSERT_EQ(rows.size(), n);
    for (int k = 1; k <= n; ++k)
        ASSERT_EQ(rows[k - 1][1], QString::number(k)) << k;
    EXPECT_EQ(value("select kh_lwje from jxc_khxx where kh_sn='100001'"), QString::number(n));
}

// A long tail crosses several read slices and write chunks; rows already right are left alone and
// the others are rewritten with exactly the running balance (cents and a fraction kept).
TEST_F(BalancesTest, LongTailRewritesEveryWrongBalanceAcrossSlicesAndChunks) {
    postings::WorkUnit unit;
    QList<QStringList> expected;
    Decimal balance;
    for (int i = 0; i < 2300; ++i) {
        // Seven rows share a date, so the id decides their order, and a read that resumed by date
        // alone would lose or repeat some of them.
        const QString date = QDate(2026, 1, 1).addDays(i / 7).toString("yyyy-MM-dd");
        const double due = (i % 13) * 10.25, paid = (i % 5) * 3.5;
        balance += Decimal::fromDouble(due) - Decimal::fromDouble(paid);
        // Every third row already holds its balance; the others hold something else.
        RunSql("insert into jxc_ysyfk (k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) values "
               "('100001', 'kh', ?, 0, ?, ?, ?)",
               {date, due, paid, i % 3 == 0 ? balance.toVariant() : QVariant(-1)});
        expected << QStringList{date, balance.toString()};
    }
    unit.commit();
    RecalcAccountBalances("100001", "kh", "2026-01-01");
    EXPECT_EQ(account("100001"), expected);
    EXPECT_EQ(value("select kh_lwje from jxc_khxx where kh_sn='100001'"), balance.toString());
}

// The changed balances are written a chunk of rows per statement, what is left below a chunk in
// short statements whose last one repeats its last row: every count of changed rows, whole chunks,
// a remainder of one row or of a short statement exactly, and changed rows with unchanged ones
// between them, ends with every balance right.
TEST_F(BalancesTest, EveryCountOfChangedRowsIsWrittenWhole) {
    // The counts lie on and next to 8 and 64, then go on to 72 = 64 + 8 and 130 = 2 * 64 + 2.
    for (const int count : {1, 7, 8, 9, 63, 64, 65, 72, 130}) {
        // Rows of the previous count would be added to the sums. New ids need not start at 1
        // again, which is why the update below counts from min(id).
        RunSql("delete from jxc_xjyh");
        for (int i = 0; i < count; ++i)
            cash("现金", QDate(2026, 1, 1).addDays(i).toString("yyyy-MM-dd"), i + 1);
        // Every third row of the second half already right: left out of the writes.
        RunSql("update jxc_xjyh set xj_ljje=(select sum(c.xj_je) from jxc_xjyh c where c.id<=jxc_xjyh.id) "
               "where id % 3 = 0 and id > (select min(id) + ? from jxc_xjyh)",
               {count / 2});
        // For a count of 1 the update changed nothing, as no id is above min(id) + 0, so the
        // single row still holds -1 and has to be written.
        RecalcCashBalances("现金", "2026-01-01");
        QList<QStringList> expected;
        for (int i = 0, sum = 0; i < count; ++i) {
            sum += i + 1;
            expected << QStringList{QString::number(i + 1), QString::number(sum)};
        }
        EXPECT_EQ(rows("select xj_je, xj_ljje from jxc_xjyh order by xj_rq, id"), expected) << count;
    }
}
