/*
 * Approves collection and payment entries and checks what each approval leaves in the database. A
 * test saves a pending entry in jxc_ysyfk_dj, calls PostReceivableDoc or PostPayableDoc with its
 * number, then reads back the party ledger, the cash journal, the party's balance or the last log
 * line. Where earlier or later rows matter, they are seeded with running balances of 0, so the
 * recalculation calls must run before the entry is posted. The last test compares snapshots to
 * show that a refused call writes nothing.
 */
#include "balances.h"
#include "dataaccess.h"
#include "receivablepost.h"
#include "session.h"
#include "unapprovefixture.h"

namespace {
using Row = QStringList;

class Receivables : public UnapproveTest {
protected:
    // An entry as the registration windows save it: pending, entered by "li", handled by 100001.
    static void addEntry(const QString& number, const QString& kind, const QString& date, double amount,
                         const QString& account = QStringLiteral("现金"),
                         const QString& number2 = QString()) {
        // Any kind other than SK is saved as a payment to a supplier, so FK gets k_type ghs and
        // the title 付款单.
        const bool collection = kind == "SK";
        // The amount goes into k_sfje while k_yfje stays 0. Code 100001 serves as the party for
        // both kinds, because customers and suppliers are kept in separate tables.
        RunSql(
            "insert into jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, "
            "k_type, k_djlx, k_djtxt, gl_djh2, k_note, k_check, k_checker, k_chkrq, u_sn, a_name, k_ghskh) "
            "values (?, ?, ?, 0, ?, 0, 0, 0, 1, ?, ?, ?, ?, ?, 0, '', '', '100001', 'li', '100001')",
            {number, date, account, amount, collection ? "kh" : "ghs", kind,
             collection ? QStringLiteral("收款单") : QStringLiteral("付款单"), number2,
             QStringLiteral("摘要")});
    }
    // A ledger row of another document, with the cash row it paid.
    static void addAccountRow(const QString& kind, const QString& date, double due, double paid,
                              const QString& account = QStringLiteral("现金")) {
        // k_ljje is written as 0, so the running balance means nothing until RecalcAccountBalances
        // has run from this date or an earlier one.
        RunSql("insert into jxc_ysyfk (k_ghskh, k_type, k_djlx, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, "
               "k_ljje, gl_djh) "
               "values ('100001', ?, 'XS', ?, 0, ?, ?, 0, 0, 'OTHER')",
               {kind, date, due, paid});
        // xj_ljje starts at 0 too and needs RecalcCashBalances for the same account.
        RunSql("insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc, xj_chk, xj_ljje) values (?, "
               "'OTHER', "
               "'x', ?, ?, '1', 0)",
               {date, paid, account});
    }
};
} // namespace

TEST_F(Receivables, CollectionLowersTheCustomersBalanceAndBooksTheMoney) {
    addAccountRow("kh", "2026-12-01", 150, 30); // the customer owes 120
    RecalcAccountBalances("100001", "kh", "2026-12-01");
    RecalcCashBalances(QStringLiteral("现金"), "2026-12-01");
    addEntry("SK2612050001", "SK", "2026-12-05", 50);
    EXPECT_TRUE(PostReceivableDoc("SK2612050001"));

    // k_ljje continues from the seeded row: 150 - 30 = 120 owed, less the 50 collected, is 70.
    EXPECT_EQ(
        rows("select k_ghskh, k_type, k_djlx, k_djtxt, k_rq, k_sfje, k_yfje, k_ljje, k_fkfs, k_note, a_name, "
             "u_sn from jxc_ysyfk where gl_djh='SK2612050001'"),
        (QList<Row>{{"100001", "kh", "SK", QStringLiteral("收款单"), "2026-12-05", "50", "0", "70",
                     QStringLiteral("现金"), QStringLiteral("摘要"), "li", "100001"}}));
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), "70");
    // The journal row carries the customer, the handler and who entered it; money in is positive.
    EXPECT_EQ(
        rows("select xj_rq, xj_dlx, xj_je, xj_ljje, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, a_name, "
             "xj_chk from jxc_xjyh where gl_djh='SK2612050001'"),
        (QList<Row>{{"2026-12-05", QStringLiteral("收款单"), "50", "80", QStringLiteral("默认员工"),
                     QStringLiteral("普通客户"), "100001", "", QStringLiteral("现金"), "li", "1"}}));
    // Stamped by the approving operator, dated today rather than the entry's day.
    EXPECT_EQ(rows("select k_check, k_checker, k_chkrq from jxc_ysyfk_dj"),
              (QList<Row>{{"1", "admin", "2026-12-16"}}));
    EXPECT_EQ(lastLog(), QStringLiteral("审核收款，客户：普通客户，金额：50"));
}

TEST_F(Receivables, PaymentPaysOutOfTheAccountAndLowersThePayable) {
    setParty("ghs", 100);
    addEntry("FK2612050001", "FK", "2026-12-05", 30, QStringLiteral("银行"));
    EXPECT_TRUE(PostPayableDoc("FK2612050001"));
    // A payment is booked as money out, hence -30 for an entry saved with 30.
    EXPECT_EQ(rows("select xj_dlx, xj_je, xj_kmmc from jxc_xjyh"),
              (QList<Row>{{QStringLiteral("付款单"), "-30", QStringLiteral("银行")}}));
    EXPECT_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), "70");
    EXPECT_EQ(lastLog(), QStringLiteral("审核付款，供货商：普通供货商，金额：30"));
}

TEST_F(Receivables, BackDatedEntryRecomputesLaterRowsOfPartyAndAccount) {
    addAccountRow("kh", "2026-12-01", 100, 0);
    addAccountRow("kh", "2026-12-10", 40, 10);
    RecalcAccountBalances("100001", "kh", "2026-12-01");
    RecalcCashBalances(QStringLiteral("现金"), "2026-12-01");
    addEntry("SK2612050002", "SK", "2026-12-05", 99.5);
    EXPECT_TRUE(PostReceivableDoc("SK2612050002"));
    // The entry is inserted last but sorts between the two seeded rows: 100 - 99.5 = 0.5, then 0.5
    // + 40 - 10 = 30.5, where the last row stood at 130 before.
    EXPECT_EQ(rows("select k_rq, k_ljje from jxc_ysyfk order by k_rq, id"),
              (QList<Row>{{"2026-12-01", "100"}, {"2026-12-05", "0.5"}, {"2026-12-10", "30.5"}}));
    // The account moves in step: 0, then 99.5, then 99.5 + 10 = 109.5.
    EXPECT_EQ(rows("select xj_rq, xj_ljje from jxc_xjyh order by xj_rq, id"),
              (QList<Row>{{"2026-12-01", "0"}, {"2026-12-05", "99.5"}, {"2026-12-10", "109.5"}}));
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), "30.5");
    // The amount collected, never the entry's amount due (0 on collections).
    EXPECT_EQ(lastLog(), QStringLiteral("审核收款，客户：普通客户，金额：99.5"));
}

TEST_F(Receivables, OnlyAPendingEntryOfTheRightKindIsApproved) {
    addEntry("SK2612050003", "SK", "2026-12-05", 10);
    addEntry("FK2612050003", "FK", "2026-12-05", 10);
    // An ASSERT, because the first refusal below is about an entry that is already approved.
    ASSERT_TRUE(PostReceivableDoc("SK2612050003"));
    const Snapshot before = snapshot();
    const int logs = logCount();
    EXPECT_FALSE(PostReceivableDoc("SK2612050003")); // already approved
    EXPECT_FALSE(PostReceivableDoc("FK2612050003")); // a payment
    EXPECT_FALSE(PostPayableDoc("SK2612050003"));    // a collection
    EXPECT_FALSE(PostPayableDoc("FK0000000000"));    // no such entry
    expectSame(before, snapshot());
    EXPECT_EQ(logCount(), logs);
}
