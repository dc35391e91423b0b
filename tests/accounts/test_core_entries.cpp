// Registered receivables and payables, collections and payments: saving, approving into the ledger
// and the cash journal, cancelling, and the refusals that leave everything as it was.
#include "accountstest.h"
#include "core/yskdj.h"

namespace {
using Rows = QList<QStringList>;

// Builds entries, saves them and takes snapshots for the tests below. A typical test calls
// everything(), acts, and compares a second snapshot with the first, so a changed running balance
// or party balance shows up as well as an extra row. The snapshot leaves out the entries' own
// table jxc_ysyfk_dj and the log. A saved but pending entry therefore compares equal, and a test
// that cares about those two tables reads them itself.
class Entries : public AccountsTest {
protected:
    // Party 100001 is a customer as well as a supplier, so one input serves all four kinds. The
    // note carries blanks at both ends, and the stored note is expected without them. The amount
    // passes through QString::number, which keeps six significant digits: 12.25 arrives exact, but
    // 12345.67 would arrive as 12345.7.
    static EntryInput input(double amount, const QString& date = "2026-12-05",
                            const QString& account = QStringLiteral("现金")) {
        EntryInput in;
        in.party = "100001";
        in.date = date;
        in.amount = Decimal::fromString(QString::number(amount));
        in.handler = "100001";
        in.account = account;
        in.note = QStringLiteral("  备注  ");
        return in;
    }
    // EXPECT_TRUE is needed here because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one. After a failed save the test therefore goes on, and
    // later failures in it may only follow from this one.
    static QString add(EntryKind kind, const EntryInput& in) {
        QString number;
        EXPECT_TRUE(AddEntry(kind, in, &number));
        return number;
    }
    // The ids set the order but are not among the columns, so snapshots compare contents and
    // sequence. The running balances k_ljje and xj_ljje are included: a cancel that removed its
    // row without recalculating the later ones would not compare equal.
    static Rows everything() {
        Rows all = rows("select gl_djh, k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje from jxc_ysyfk "
                        "order by id");
        all += rows("select gl_djh, xj_rq, xj_je, xj_ljje, xj_kmmc from jxc_xjyh order by id");
        all += rows("select kh_lwje from jxc_khxx where kh_sn='100001'");
        all += rows("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'");
        return all;
    }
};
} // namespace

// The fixed clock stands at 2026-12-16.
TEST_F(Entries, ReceivableIsSavedPendingThenApprovedIntoTheLedgerAndCancelledAgain) {
    ledger("kh", "100001", "2026-12-01", "XS1", 100, 0);
    ledger("kh", "100001", "2026-12-10", "XS2", 20, 0);
    // The number is the kind's prefix, the entry's own date as yymmdd (not the clock's day) and a
    // counter that starts at 10001. Asking for it reserves nothing: the save that follows gets the
    // same number.
    EXPECT_EQ(NextEntryNo(EntryKind::Receivable, "2026-12-05"), "YS26120510001");
    const QString number = add(EntryKind::Receivable, input(30.5));
    EXPECT_EQ(number, "YS26120510001");
    // A receivable puts its amount in k_yfje with k_flag 1 and leaves k_sfje at 0. The account
    // given in the input is not kept: k_fkfs holds the kind's own text instead. k_check 0 and the
    // empty checker mark the entry as pending.
    EXPECT_EQ(
        rows("select gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_flag, k_type, k_djlx, k_djtxt, k_note, "
             "k_check, k_checker, u_sn, a_name, k_ghskh from jxc_ysyfk_dj"),
        (Rows{{number, "2026-12-05", QStringLiteral("应收款"), "30.5", "0", "1", "kh", "YS",
               QStringLiteral("增加应收款"), QStringLiteral("备注"), "0", "", "100001", "admin", "100001"}}));
    EXPECT_EQ(lastLog(), QStringLiteral("增加应收款，客户：普通客户，金额：30.5"));
    // Taken after the save, so it is the state that cancelling has to restore: XS1 at 100 and XS2
    // at 120, with the entry itself still pending.
    const Rows before = everything();

    // Placed by its date: the later row's balance moves with it.
    ASSERT_TRUE(ApproveEntry(EntryKind::Receivable, number));
    EXPECT_EQ(rows("select gl_djh, k_rq, k_yfje, k_ljje from jxc_ysyfk order by k_rq, id"),
              (Rows{{"XS1", "2026-12-01", "100", "100"},
                    {number, "2026-12-05", "30.5", "130.5"},
                    {"XS2", "2026-12-10", "20", "150.5"}}));
    // The customer's own balance has to equal the last running balance of the chain, 100 + 30.5 +
    // 20 = 150.5.
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), "150.5");
    // The approval is dated by the clock, 2026-12-16, while the ledger row keeps the entry's date,
    // 2026-12-05.
    EXPECT_EQ(rows("select k_check, k_checker, k_chkrq from jxc_ysyfk_dj"),
              (Rows{{"1", "admin", "2026-12-16"}}));
    EXPECT_EQ(lastLog(), QStringLiteral("审核应收款，客户：普通客户，金额：30.5"));
    EXPECT_EQ(value("select count(*) from jxc_xjyh"), "0");

    // Approving again (another operator's list was old) writes nothing.
    const int logs = logCount();
    EXPECT_TRUE(ApproveEntry(EntryKind::Receivable, number));
    EXPECT_EQ(value("select count(*) from jxc_ysyfk"), "3");
    EXPECT_EQ(logCount(), logs);

    ASSERT_TRUE(CancelEntry(EntryKind::Receivable, number));
    // Cancelling takes the ledger row out and brings XS2 back from 150.5 to 120. The entry stays
    // in jxc_ysyfk_dj as pending, with checker and approval date emptied.
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(rows("select k_check, k_checker, k_chkrq from jxc_ysyfk_dj"), (Rows{{"0", "", ""}}));
    EXPECT_EQ(lastLog(), QStringLiteral("取消审核应收款，客户：普通客户，金额：30.5"));
    // A pending entry has nothing to cancel.
    EXPECT_TRUE(CancelEntry(EntryKind::Receivable, number));
    EXPECT_EQ(everything(), before);
}

TEST_F(Entries, CollectionAndPaymentMoveMoneyThroughTheNamedAccount) {
    // One run of the test. The ledger falls by 50 for both kinds, while the journal amount takes
    // its sign from the direction of the money, so cash is "50" for a collection and "-50" for a
    // payment.
    struct Case {
        EntryKind kind;
        const char* partyKind;
        const char* prefix;
        const char* cash;            // journal amount
        const char* movement;        // xj_dlx
        const char *balance, *later; // the account's balance after the entry and after the later row
        QString approveLog, cancelLog;
    };
    // The account starts with journal rows of 10 and 5, and the entry's date falls between them. A
    // collection gives 10, 10 + 50 = 60, 60 + 5 = 65; a payment gives 10, 10 - 50 = -40, -40 + 5 =
    // -35. The log texts are compared literally, and the collection's cancel text also names the
    // entry number.
    const Case cases[] = {
        {EntryKind::Collection, "kh", "SK", "50", "收款单", "60", "65",
         QStringLiteral("审核收款，客户：普通客户，金额：50"),
         QStringLiteral("取消审核收款，单据号：SK26120510001，客户：普通客户，金额：50")},
        {EntryKind::Payment, "ghs", "FK", "-50", "付款单", "-40", "-35",
         QStringLiteral("审核付款，供货商：普通供货商，金额：50"),
         QStringLiteral("取消审核付款，供货商：普通供货商，金额：50")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // The first case leaves its cancelled entry pending in jxc_ysyfk_dj. Without these deletes
        // the second case would find two rows where its queries, which have no filter, expect one.
        RunSql("delete from jxc_ysyfk");
        RunSql("delete from jxc_ysyfk_dj");
        RunSql("delete from jxc_xjyh");
        ledger(c.partyKind, "100001", "2026-12-01", "DOC1", 120, 0);
        // An earlier and a later journal row of the same account, and one of another account.
        RunSql("insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc, xj_chk, xj_ljje) values "
               "('2026-12-02', 'A', 'x', 10, ?, '1', 0), ('2026-12-08', 'B', 'x', 5, ?, '1', 0), "
               "('2026-12-03', 'C', 'x', 7, ?, '1', 0)",
               {QStringLiteral("工行帐号"), QStringLiteral("工行帐号"), QStringLiteral("现金")});
        // The rows above were inserted with a balance of 0. They need their real balances (A 10, B
        // 15, C 7) before the snapshot is taken, or the balances that cancelling recalculates
        // would differ from it.
        RecalcCashBalances(QStringLiteral("工行帐号"), "2000-01-01");
        RecalcCashBalances(QStringLiteral("现金"), "2000-01-01");
        const Rows before = everything();

        const QString number = add(c.kind, input(50, "2026-12-05", QStringLiteral("工行帐号")));
        EXPECT_EQ(number, QString::fromLatin1(c.prefix) + "26120510001");
        // A settlement is stored the other way round from a receivable: the amount goes to k_sfje,
        // k_yfje stays 0, k_flag is -1, and k_fkfs keeps the account that approval will post to.
        EXPECT_EQ(
            rows("select k_fkfs, k_yfje, k_sfje, k_flag, k_djtxt from jxc_ysyfk_dj"),
            (Rows{{QStringLiteral("工行帐号"), "0", "50", "-1",
                   c.kind == EntryKind::Collection ? QStringLiteral("收款") : QStringLiteral("付款")}}));
        EXPECT_EQ(everything(), before) << "a pending entry has no effect";

        ASSERT_TRUE(ApproveEntry(c.kind, number));
        EXPECT_EQ(rows("select gl_djh, k_sfje, k_ljje from jxc_ysyfk order by k_rq, id"),
                  (Rows{{"DOC1", "0", "120"}, {number, "50", "70"}}));
        // Approval places the row by its date between A (12-02) and B (12-08) and moves B's
        // balance with it. It also fills in the handler's name and the party's number. Row C is
        // dated between them too, but balances run per account, so it must keep its 7.
        EXPECT_EQ(rows("select gl_djh, xj_dlx, xj_je, xj_ljje, u_name, ghs_sn from jxc_xjyh where xj_kmmc=? "
                       "order by xj_rq, id",
                       {QStringLiteral("工行帐号")}),
                  (Rows{{"A", "x", "10", "10", "", ""},
                        {number, QString::fromUtf8(c.movement), c.cash, c.balance, QStringLiteral("默认员工"),
                         "100001"},
                        {"B", "x", "5", c.later, "", ""}}));
        EXPECT_EQ(num("select xj_ljje from jxc_xjyh where gl_djh='C'"), "7") << "other accounts stay";
        EXPECT_EQ(lastLog(), c.approveLog);

        ASSERT_TRUE(CancelEntry(c.kind, number));
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(lastLog(), c.cancelLog);
    }
}

TEST_F(Entries, RefusalsWriteNothing) {
    const QString approved = add(EntryKind::Collection, input(10));
    ASSERT_TRUE(ApproveEntry(EntryKind::Collection, approved));
    const qint64 approvedId = value("select id from jxc_ysyfk_dj where gl_djh=?", {approved}).toLongLong();
    // The full entry rows and the log count are kept beside the snapshot, because everything()
    // covers neither and a refused edit could change just those.
    const Rows entries = rows("select * from jxc_ysyfk_dj order by id");
    const Rows books = everything();
    const int logs = logCount();

    struct Case {
        EntryKind kind;
        EntryInput in;
        QString text;
    };
    // The account of noAccount is a single blank, not an empty string, so these cases also show
    // that a blank account counts as none.
    EntryInput noParty = input(5), zero = input(0), noHandler = input(5),
               noAccount = input(5, "2026-12-05", " ");
    noParty.party.clear();
    noHandler.handler.clear();
    const Case cases[] = {
        {EntryKind::Receivable, noParty, QStringLiteral("请选择客户！")},
        {EntryKind::Payable, noParty, QStringLiteral("请选择供货商！")},
        {EntryKind::Receivable, zero, QStringLiteral("应收款不能为0！")},
        {EntryKind::Payable, zero, QStringLiteral("应付款不能为0！")},
        {EntryKind::Collection, zero, QStringLiteral("收款不能为0！")},
        {EntryKind::Payment, zero, QStringLiteral("付款不能为0！")},
        {EntryKind::Collection, noHandler, QStringLiteral("经办人不能为空！")},
        {EntryKind::Collection, noAccount, QStringLiteral("收款账户不能为空！")},
        {EntryKind::Payment, noAccount, QStringLiteral("付款账户不能为空！")},
    };
    for (const Case& c : cases) {
        QString number;
        const Outcome o = AddEntry(c.kind, c.in, &number);
        EXPECT_FALSE(o) << c.text.toStdString();
        EXPECT_EQ(o.text, c.text);
        EXPECT_TRUE(number.isEmpty());
        // The id belongs to an approved collection, yet the expected text is the one about the
        // input. EditEntry must therefore check the input before it looks at the approval; with
        // the order turned round, these cases would get the "already approved" text.
        EXPECT_EQ(EditEntry(c.kind, approvedId, c.in).text, c.text);
    }
    // An approved entry is neither changed nor deleted.
    EXPECT_EQ(EditEntry(EntryKind::Collection, approvedId, input(99)).text,
              QStringLiteral("该单据已审核，不能修改！"));
    // The two Check functions give the refusal without attempting the change. EditEntry and
    // DeleteEntry make the same test themselves and must answer with the same text.
    EXPECT_EQ(CheckEntryEditable(approvedId).text, QStringLiteral("该单据已审核，不能修改！"));
    EXPECT_EQ(CheckEntryDeletable(approvedId).text, QStringLiteral("该单据已审核，不能删除！"));
    EXPECT_EQ(DeleteEntry(approvedId).text, QStringLiteral("该单据已审核，不能删除！"));
    EXPECT_EQ(rows("select * from jxc_ysyfk_dj order by id"), entries);
    EXPECT_EQ(everything(), books);
    EXPECT_EQ(logCount(), logs);
}

TEST_F(Entries, ApprovalRefusesEntriesWhoseHandlerPartyOrAccountIsGone) {
    // All three are saved in good order first and then spoilt by SQL, since saving would already
    // refuse an entry without an account. Approval has to repeat such checks, as handler, party
    // and account may have changed since the save.
    const QString handlerGone = add(EntryKind::Collection, input(10));
    const QString partyGone = add(EntryKind::Payment, input(10));
    const QString accountless = add(EntryKind::Collection, input(10));
    RunSql("update jxc_ysyfk_dj set u_sn='999999' where gl_djh=?", {handlerGone});
    RunSql("update jxc_ysyfk_dj set k_ghskh='999999' where gl_djh=?", {partyGone});
    // Made elsewhere without an account.
    RunSql("update jxc_ysyfk_dj set k_fkfs='' where gl_djh=?", {accountless});
    const Rows books = everything();
    EXPECT_EQ(ApproveEntry(EntryKind::Collection, handlerGone).text,
              QStringLiteral("该单据的经办人不存在，不能审核！"));
    EXPECT_EQ(ApproveEntry(EntryKind::Payment, partyGone).text,
              QStringLiteral("该单据的供货商不存在，不能审核！"));
    EXPECT_EQ(ApproveEntry(EntryKind::Collection, accountless).text, QStringLiteral("收款账户不能为空！"));
    EXPECT_EQ(ApproveEntry(EntryKind::Collection, "SK0000000000").text,
              QStringLiteral("该单据不存在或已被删除！"));
    // A number of another kind is not this kind's entry.
    EXPECT_FALSE(ApproveEntry(EntryKind::Receivable, handlerGone));
    // The refused approvals must leave no trace: no ledger or journal row, no moved balance, and
    // no entry marked as approved.
    EXPECT_EQ(everything(), books);
    EXPECT_EQ(value("select count(*) from jxc_ysyfk_dj where k_check=1"), "0");
}

TEST_F(Entries, EditKeepsTheNumberAndDeletingASettlementGivesTheDocumentItsAmountBack) {
    const QString number = add(EntryKind::Collection, input(10));
    const qint64 id = value("select id from jxc_ysyfk_dj where gl_djh=?", {number}).toLongLong();
    // The date moves from 12-05 to 12-09, but the number keeps the 261205 it was given at the
    // save.
    EntryInput changed = input(12.25, "2026-12-09", QStringLiteral("建行帐号"));
    changed.note = QStringLiteral("改过");
    // Another operator makes the change, and a_name is expected to follow: it names whoever last
    // saved the entry, not who created it.
    loginAs("li", "100007", "100001");
    ASSERT_TRUE(EditEntry(EntryKind::Collection, id, changed));
    EXPECT_EQ(
        rows("select gl_djh, k_rq, k_sfje, k_fkfs, k_note, a_name from jxc_ysyfk_dj"),
        (Rows{{number, "2026-12-09", "12.25", QStringLiteral("建行帐号"), QStringLiteral("改过"), "li"}}));
    EXPECT_EQ(lastLog(), QStringLiteral("修改收款，客户：普通客户，金额：12.25"));
    const EntryView v = LoadEntry(id);
    EXPECT_EQ(v.number, number);
    EXPECT_EQ(v.handlerName, QStringLiteral("默认员工"));
    EXPECT_EQ(v.amount.toString(), "12.25");

    // Entries the single-document dialog made against a sale, a customer return, a purchase and a
    // purchase return: deleting one takes its amount off the document's collected (paid) amount.
    RunSql("insert into jxc_lsxsd (gl_djh, ls_hkje) values ('XS26120110001', 80)");
    RunSql("insert into jxc_xsthd (gl_djh, th_hkje) values ('XT26120110001', -5)");
    RunSql("insert into jxc_jhd (j_sn, j_hkje) values ('CJ26120110001', 60)");
    RunSql("insert into jxc_thd (gl_djh, th_hkje) values ('CT26120110001', 0)");
    struct Case {
        EntryKind kind;
        const char* source;
        double amount;
        const char* check;
        const char* left;
    };
    // The entry's signed amount is subtracted from the document's: 80 - 30 = 50, -5 - (-5) = 0, 60
    // - 60 = 0, and 0 - 2.5 = -2.5. A return can thus rise from a negative amount or fall below
    // zero.
    const Case cases[] = {
        {EntryKind::Collection, "XS26120110001", 30, "select ls_hkje from jxc_lsxsd", "50"},
        {EntryKind::Collection, "XT26120110001", -5, "select th_hkje from jxc_xsthd", "0"},
        {EntryKind::Payment, "CJ26120110001", 60, "select j_hkje from jxc_jhd", "0"},
        {EntryKind::Payment, "CT26120110001", 2.5, "select th_hkje from jxc_thd", "-2.5"},
    };
    for (const Case& c : cases) {
        const QString n = add(c.kind, input(c.amount));
        // The link to the document is the number in gl_djh2. AddEntry is given no source here, so
        // the link is written by hand before the entry is deleted.
        RunSql("update jxc_ysyfk_dj set gl_djh2=? where gl_djh=?", {c.source, n});
        const qint64 entry = value("select id from jxc_ysyfk_dj where gl_djh=?", {n}).toLongLong();
        ASSERT_TRUE(DeleteEntry(entry));
        EXPECT_EQ(num(c.check), c.left) << c.source;
    }
    // A plain entry changes no document.
    ASSERT_TRUE(DeleteEntry(id));
    // The sale still stands at the 50 left by the loop, since the entry just deleted had no source
    // document.
    EXPECT_EQ(num("select ls_hkje from jxc_lsxsd"), "50");
    EXPECT_EQ(value("select count(*) from jxc_ysyfk_dj"), "0");
}

TEST_F(Entries, NewNumbersFollowEveryTableThatHoldsThem) {
    // This number exists in the ledger alone, with no row in the entries' table. A count over the
    // entries would start again at 10001 and hand out a number below one already in use.
    RunSql(
        "insert into jxc_ysyfk (gl_djh, k_rq, k_type, k_ghskh) values ('SK26120510007', '2026-12-05', 'kh', "
        "'100001')");
    EXPECT_EQ(NextEntryNo(EntryKind::Collection, "2026-12-05"), "SK26120510008");
    EXPECT_EQ(add(EntryKind::Collection, input(1)), "SK26120510008");
    EXPECT_EQ(add(EntryKind::Collection, input(1)), "SK26120510009");
    EXPECT_EQ(add(EntryKind::Payable, input(1)), "YF26120510001");
    // 0 stands for a pending entry and -1 for a number that no entry has.
    EXPECT_EQ(EntryState("SK26120510009"), 0);
    EXPECT_EQ(EntryState("SK26120519999"), -1);
}

TEST_F(Entries, ListShowsTheKindsEntriesOfThePeriodNewestFirst) {
    addCustomer("200001", QStringLiteral("甲"), 1); // disabled after the entry was made
    const QString first = add(EntryKind::Collection, input(10, "2026-12-02"));
    EntryInput other = input(20, "2026-12-16");
    other.party = "200001";
    other.note = QStringLiteral("定金_一");
    const QString second = add(EntryKind::Collection, other);
    add(EntryKind::Collection, input(30, "2026-11-30"));                      // before the period
    add(EntryKind::Receivable, input(40, "2026-12-03"));                      // another kind
    // The row must still be listed, with an empty handler name: a lookup that drops entries
    // without a matching employee would lose it.
    RunSql("update jxc_ysyfk_dj set u_sn='999999' where gl_djh=?", {second}); // the handler has left

    auto list = [](const EntryFilter& f) {
        Rows out;
        QSqlQuery q = ListEntries(f);
        while (q.next())
            out << QStringList{ValueText(q.value("gl_djh")), ValueText(q.value("kh_name")),
                               ValueText(q.value("u_name"))};
        return out;
    };
    EntryFilter f;
    f.kind = EntryKind::Collection;
    // Both ends of the period count: the second entry is dated on its last day and is listed.
    f.from = "2026-12-01";
    f.to = "2026-12-16";
    EXPECT_EQ(list(f), (Rows{{second, QStringLiteral("甲"), ""},
                             {first, QStringLiteral("普通客户"), QStringLiteral("默认员工")}}));
    f.party = "100001";
    EXPECT_EQ(list(f), (Rows{{first, QStringLiteral("普通客户"), QStringLiteral("默认员工")}}));
    f.party.clear();
    // In an SQL LIKE pattern a bare underscore matches any character and would find both entries.
    // Only the second has one in its note.
    f.text = "_";
    EXPECT_EQ(list(f), (Rows{{second, QStringLiteral("甲"), ""}})) << "the underscore is a plain character";
    f.text = QStringLiteral("定金");
    EXPECT_EQ(list(f).size(), 1);

    // With the warehouse binding the disabled customer's entries are no longer listed.
    SysParams().cs_shtc = "1";
    RunSql("update jxc_khxx set ck_sn='-1'");
    loginAs("li", "100007", "100007");
    f.text.clear();
    EXPECT_EQ(list(f), (Rows{{first, QStringLiteral("普通客户"), QStringLiteral("默认员工")}}));
}
