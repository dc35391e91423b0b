// The cash and bank journal: manual payments, receipts and transfers through their lifecycle, the
// running balances row by row, the refusals, and the accounts with their opening rows and renames.
#include "approval.h"
#include "balances.h"
#include "cashjournal.h"
#include "core/xjyh.h"
#include "core/yhzh.h"
#include "dataaccess.h"
#include "receivablepost.h"
#include "session.h"
#include "settingscache.h"
#include "testkit.h"

namespace {
using Rows = QList<QStringList>;
const QString kCash = QStringLiteral("现金");
const QString kBank = QStringLiteral("工行帐号");
// Documents refer to the handler by name, so SetUp has to insert a user with exactly this name.
const QString kHandler = QStringLiteral("张三");
} // namespace

// Each test starts with two accounts opened on 2026-12-01, cash with 1000 and bank with 500, and
// as administrator. The helpers change data through the journal's own functions and read the
// result back from the tables, so both the returned outcome and the stored rows are checked.
class CashJournal : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        login("admin", "100001", "100001");
        // Both tables are emptied so that balances and account numbers are predictable. A later
        // test relies on the third account getting number 100003.
        RunSql("delete from jxc_xjyh");
        RunSql("delete from jxc_yhzh");
        RunSql("insert into jxc_user (u_sn, u_name) values ('200001', ?)", {kHandler});
        // The types end in a space. Refusals adds 工行合计 without that space and expects it to be
        // taken as the same type.
        addAccount(QStringLiteral("现金 "), kCash, "1000", "2026-12-01");
        addAccount(QStringLiteral("工行合计 "), kBank, "500", "2026-12-01");
    }
    void TearDown() override {
        // Tests switch approval on save through the global settings, which would otherwise leak
        // into the next test.
        ResetSystemParams();
        DbTest::TearDown();
    }
    static void login(const QString& name, const QString& sn, const QString& role) {
        session().CurOperName = name;
        session().CurOperSn = sn;
        session().CurRoleSn = role;
    }
    static void addAccount(const QString& type, const QString& name, const char* amount,
                           const QString& date) {
        CashAccountInput in;
        in.type = type;
        in.name = name;
        in.amount = Decimal::fromString(amount);
        in.openingDate = date;
        const Outcome o = AddCashAccount(in);
        ASSERT_TRUE(o.ok) << o.text.toStdString();
    }
    static CashDocInput input(const QString& date, const QString& account, const char* amount,
                              const QString& to = QString()) {
        CashDocInput in;
        in.date = date;
        in.account = account;
        in.toAccount = to;
        in.handler = kHandler;
        in.amount = Decimal::fromString(amount);
        // The surrounding spaces show whether the note is trimmed when it is stored.
        in.note = QStringLiteral(" 备用金 ");
        return in;
    }
    static QString create(CashDocKind kind, const CashDocInput& in) {
        const CashDocResult r = CreateCashDoc(kind, in);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a
        // failure the test goes on with whatever number came back.
        EXPECT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
        return r.docNo;
    }
    static void approve(const QString& docNo) {
        const Outcome o = ApproveCashDoc(docNo);
        ASSERT_TRUE(o.ok) << o.text.toStdString();
    }
    // An account's journal in its running order: date, number, kind, amount, balance, state.
    static Rows journal(const QString& account) {
        // The id decides between rows of the same day, so the order in which they were entered
        // counts. Opening rows have an empty document number.
        return rows("select xj_rq, gl_djh, xj_dlx, xj_je, xj_ljje, xj_chk from jxc_xjyh where xj_kmmc=? "
                    "order by xj_rq, id",
                    {account});
    }
    // Looks up by the current name, so after a rename the new name has to be passed.
    static QString sn(const QString& name) {
        return value("select yh_sn from jxc_yhzh where yh_name=?", {name});
    }
    // Answers yes to the questions of UnapproveCashDoc, so that no dialog is needed.
    static bool yes(const QString&, const QString&) { return true; }
};

// Takes one receipt, one payment and one transfer through their whole life. They are created and
// approved out of date order, which shows that the balances follow the dates and not the order of
// the calls.
TEST_F(CashJournal, DocumentsThroughApprovalUnapprovalModifyAndDeleteKeepBothChains) {
    const QString in = create(CashDocKind::Receipt, input("2026-12-10", kCash, "200"));
    const QString out = create(CashDocKind::Payment, input("2026-12-12", kCash, "-50"));
    const QString xz = create(CashDocKind::Transfer, input("2026-12-11", kCash, "300", kBank));
    // Numbers follow each document's own date, not today's.
    EXPECT_EQ(in, "XJ26121010001");
    // The number is a prefix for the kind, the date as 261212, and a counter. All three documents
    // end in 10001, as each is the first of its kind on its date.
    EXPECT_EQ(out, "XC26121210001");
    EXPECT_EQ(xz, "XZ26121110001");
    // Pending rows count nowhere; a payment typed negative is stored positive.
    EXPECT_EQ(journal(kCash), (Rows{{"2026-12-01", "", "期初金额", "1000", "1000", "1"},
                                    {"2026-12-10", in, "现金银行收款", "200", "0", "0"},
                                    {"2026-12-11", xz, "现金银行转账", "-300", "0", "0"},
                                    {"2026-12-12", out, "现金银行付款", "50", "0", "0"}}));
    // The handler is stored in u_name and the note without its outer spaces. The party and
    // warehouse names stay empty for manual documents.
    EXPECT_EQ(rows("select u_name, xj_note, a_name, ghs_name, ck_name from jxc_xjyh where gl_djh=?", {in}),
              (Rows{{kHandler, QStringLiteral("备用金"), "admin", "", ""}}));
    // Still the opening amount, although three documents are waiting.
    EXPECT_EQ(GetCashBalance(kCash), "1000");

    // The latest document is approved first, so the approvals of the two earlier ones have to move
    // its balance.
    approve(out);
    approve(in);
    // Either row of a transfer approves the whole document.
    approve(xz);
    // By date: 1000 + 200 = 1200, then 1200 - 300 = 900, then 900 + 50 = 950. A payment is stored
    // with its sign reversed, so -50 as entered raises the balance.
    EXPECT_EQ(journal(kCash), (Rows{{"2026-12-01", "", "期初金额", "1000", "1000", "1"},
                                    {"2026-12-10", in, "现金银行收款", "200", "1200", "1"},
                                    {"2026-12-11", xz, "现金银行转账", "-300", "900", "1"},
                                    {"2026-12-12", out, "现金银行付款", "50", "950", "1"}}));
    // The other half of the transfer: the same number with the opposite sign, 500 + 300 = 800.
    EXPECT_EQ(journal(kBank), (Rows{{"2026-12-01", "", "期初金额", "500", "500", "1"},
                                    {"2026-12-11", xz, "现金银行转账", "300", "800", "1"}}));
    // A second approval is refused, otherwise the 200 could be booked twice.
    EXPECT_EQ(ApproveCashDoc(in).text, kAlreadyApprovedText);

    // A back-dated receipt rebalances every later row of its account.
    const QString back = create(CashDocKind::Receipt, input("2026-12-05", kCash, "10.5"));
    approve(back);
    // The added 10.5 shifts all rows after 2026-12-05, so 1200, 900 and 950 become 1210.5, 910.5
    // and 960.5. The opening row before it keeps 1000.
    EXPECT_EQ(rows("select gl_djh, xj_ljje from jxc_xjyh where xj_kmmc=? order by xj_rq, id", {kCash}),
              (Rows{{"", "1000"}, {back, "1010.5"}, {in, "1210.5"}, {xz, "910.5"}, {out, "960.5"}}));
    EXPECT_EQ(GetCashBalance(kCash), "960.5");

    // Un-approving the transfer takes both rows back and rebuilds both chains.
    ASSERT_TRUE(UnapproveCashDoc(xz, yes).ok);
    // Ordered by id, the paying account comes first: the outgoing row of a transfer is written
    // before the incoming one.
    EXPECT_EQ(rows("select xj_kmmc, xj_chk from jxc_xjyh where gl_djh=? order by id", {xz}),
              (Rows{{kCash, "0"}, {kBank, "0"}}));
    // Pending rows are filtered out, as they do not belong to the chain. Without the -300 the
    // payment's balance is 1210.5 + 50 = 1260.5.
    EXPECT_EQ(rows("select gl_djh, xj_ljje from jxc_xjyh where xj_kmmc=? and xj_chk='1' order by xj_rq, id",
                   {kCash}),
              (Rows{{"", "1000"}, {back, "1010.5"}, {in, "1210.5"}, {out, "1260.5"}}));
    // Back from 800 to the opening 500, so the receiving account is rebuilt as well.
    EXPECT_EQ(GetCashBalance(kBank), "500");

    // The pending transfer goes whole; a modified payment keeps its number on its new date.
    ASSERT_TRUE(DeleteCashDoc(xz).ok);
    // One call removes both rows. Half a transfer left behind would put the two accounts out of
    // step.
    EXPECT_EQ(value("select count(*) from jxc_xjyh where gl_djh=?", {xz}), "0");
    // Has to come before the modification, because approved entries cannot be modified.
    ASSERT_TRUE(UnapproveCashDoc(out, yes).ok);
    // ModifyCashDoc takes the row id and not the document number, and the row keeps this id while
    // date, account and amount change.
    const qint64 outRow = value("select id from jxc_xjyh where gl_djh=?", {out}).toLongLong();
    CashDocInput moved = input("2026-12-03", kBank, "80");
    moved.note = QStringLiteral("改");
    ASSERT_TRUE(ModifyCashDoc(outRow, moved).ok);
    // The amount 80 is stored as -80, since the document is still a payment. The number keeps the
    // old date 261212 in it although the row is now dated 2026-12-03.
    EXPECT_EQ(
        rows("select gl_djh, xj_rq, xj_kmmc, xj_je, xj_dlx, xj_note from jxc_xjyh where id=?", {outRow}),
        (Rows{{out, "2026-12-03", kBank, "-80", "现金银行付款", QStringLiteral("改")}}));
    approve(out);
    // Booked on the new account at its new date: 500 - 80 = 420.
    EXPECT_EQ(journal(kBank), (Rows{{"2026-12-01", "", "期初金额", "500", "500", "1"},
                                    {"2026-12-03", out, "现金银行付款", "-80", "420", "1"}}));
    // The payment has left the cash account, so 1000 + 10.5 + 200 = 1210.5 remains.
    EXPECT_EQ(GetCashBalance(kCash), "1210.5");
}

// Covers two rules for saving: documents that are approved at once when the setting is on, and the
// highest amount a transfer may move.
TEST_F(CashJournal, ApprovalOnSaveAndTheTransferLimit) {
    SysParams().cs_shdj = "1";
    // An operator without the approval right still saves straight into the approved journal.
    RunSql("insert into jxc_role (r_sn, r_name, rcgl) values ('100009', 'clerk', '0000000000000000')");
    login("clerk", "100009", "100009");
    const CashDocResult r = CreateCashDoc(CashDocKind::Payment, input("2026-12-02", kCash, "100"));
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    EXPECT_TRUE(r.approved);
    // A payment entered as 100 is booked as -100, so 1000 becomes 900. This is also the limit for
    // the transfers below.
    EXPECT_EQ(GetCashBalance(kCash), "900");
    // Switched off so that the transfers below are saved as pending and do not change the balance
    // they are measured against.
    SysParams().cs_shdj = "0";
    // The limit is the latest balance, whatever the transfer's date; equal is accepted.
    EXPECT_EQ(CreateCashDoc(CashDocKind::Transfer, input("2026-11-01", kCash, "900.01", kBank)).outcome.text,
              QStringLiteral("转出的金额不能大于出款账户中的金额！"));
    // Both transfers are dated before the opening row of 2026-12-01, when the account had no
    // balance yet. The clerk is still logged in, so saving one needs no approval right.
    EXPECT_TRUE(CreateCashDoc(CashDocKind::Transfer, input("2026-11-01", kCash, "900", kBank)).outcome.ok);
}

// Prepares an approved receipt, a pending transfer and a row that belongs to a sale, then runs a
// table of calls that must all fail with the right text and change nothing.
TEST_F(CashJournal, Refusals) {
    const QString xj = create(CashDocKind::Receipt, input("2026-12-10", kCash, "20"));
    const QString xz = create(CashDocKind::Transfer, input("2026-12-10", kCash, "10", kBank));
    approve(xj);
    const qint64 approvedRow = value("select id from jxc_xjyh where gl_djh=?", {xj}).toLongLong();
    // A transfer has two rows, and min(id) picks the first of them for a function that takes a
    // single row.
    const qint64 transferRow = value("select min(id) from jxc_xjyh where gl_djh=?", {xz}).toLongLong();
    // Written directly as an approved row, as if a sale had posted it. Manual un-approval has to
    // refuse it because of its kind.
    RunSql("insert into jxc_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_ljje, xj_chk, xj_kmmc) values "
           "('2026-12-11', 'XS26121110001', ?, 5, 0, '1', ?)",
           {QStringLiteral("商品销售"), kCash});
    // Just the last digit is 0 here and approval is refused below, so that position is the one
    // that decides.
    RunSql("insert into jxc_role (r_sn, r_name, rcgl) values ('100009', 'clerk', '1111111111111110')");
    // Changes the operator for a single call and then logs the administrator in again, so that the
    // other cases in the table do not fail for lack of rights.
    const auto asClerk = [](const std::function<Outcome()>& f) {
        login("clerk", "100009", "100009");
        const Outcome o = f();
        login("admin", "100001", "100001");
        return o;
    };
    const QString noRight = QStringLiteral("您没有权限进行现金银行审核");

    // The call is held as a function, so building the table runs nothing. With partial set only
    // the start of the message is compared, as noRight is the beginning of a longer text.
    struct Case {
        const char* what;
        std::function<Outcome()> run;
        QString text;
        bool partial = false;
    };
    // The lambdas capture by reference, which works because the loop runs them while the local
    // variables still exist. Each case breaks one rule and is otherwise valid, so the expected
    // text identifies the check that stopped it.
    const QList<Case> cases{
        {"modify an approved entry",
         [&] { return ModifyCashDoc(approvedRow, input("2026-12-10", kCash, "9")); },
         QStringLiteral("该单据已经审核，不能修改！")},
        {"modify a transfer", [&] { return ModifyCashDoc(transferRow, input("2026-12-10", kCash, "9")); },
         QStringLiteral("只能修改出款和入款信息！")},
        {"delete an opening row", [&] { return DeleteCashDoc(QString()); },
         QStringLiteral("只能删除未审核的出款、入款和转账信息！")},
        {"delete an approved entry", [&] { return DeleteCashDoc(xj); },
         QStringLiteral("只能删除未审核的出款、入款和转账信息！")},
        {"approve without the right", [&] { return asClerk([&] { return ApproveCashDoc(xz); }); }, noRight,
         true},
        {"un-approve without the right", [&] { return asClerk([&] { return UnapproveCashDoc(xj, yes); }); },
         noRight, true},
        {"un-approve a sale's row", [&] { return UnapproveCashDoc("XS26121110001", yes); },
         QStringLiteral("只能取消审核出款、入款和转账信息！")},
        {"un-approve an opening row", [&] { return UnapproveCashDoc(QString(), yes); },
         QStringLiteral("只能取消审核出款、入款和转账信息！")},
        {"payment of nothing",
         [&] { return CreateCashDoc(CashDocKind::Payment, input("2026-12-10", kCash, "0")).outcome; },
         QStringLiteral("金额必须填写！")},
        {"receipt without handler",
         [&] {
             // The input helper fills in a handler, so it has to be cleared here to reach this
             // check.
             CashDocInput in = input("2026-12-10", kCash, "5");
             in.handler.clear();
             return CreateCashDoc(CashDocKind::Receipt, in).outcome;
         },
         QStringLiteral("请选择经办人！")},
        {"transfer to itself",
         [&] { return CreateCashDoc(CashDocKind::Transfer, input("2026-12-10", kCash, "5", kCash)).outcome; },
         QStringLiteral("出款、入款不能为同一个账户！")},
        {"negative transfer",
         [&] {
             // Unlike a payment, which accepts a negative amount, a transfer must be above 0, as
             // its direction is given by the two accounts.
             return CreateCashDoc(CashDocKind::Transfer, input("2026-12-10", kCash, "-5", kBank)).outcome;
         },
         QStringLiteral("金额必须大于0！")},
        {"modify the cash account", [&] { return CheckCashAccountModify(sn(kCash)); },
         QStringLiteral("“现金”不能修改！")},
        {"delete the cash account", [&] { return DeleteCashAccountAsked(sn(kCash)); },
         QStringLiteral("“现金”不能删除！")},
        {"delete an account with business", [&] { return DeleteCashAccountAsked(sn(kBank)); },
         QStringLiteral("该账户已发生过业务，不能删除！")},
        {"an account named twice",
         [&] {
             // The type is new and the name is taken; the next case is the other way round. Either
             // one alone is enough for the refusal.
             CashAccountInput a{QStringLiteral("新类型"), kBank, QString(), Decimal(), "2026-12-01"};
             return AddCashAccount(a);
         },
         QStringLiteral("账户名称或账户类型不能重复！")},
        {"a type used twice",
         [&] {
             CashAccountInput a{QStringLiteral("工行合计"), QStringLiteral("新账户"), QString(), Decimal(),
                                "2026-12-01"};
             return AddCashAccount(a);
         },
         QStringLiteral("账户名称或账户类型不能重复！")},
        {"an account without name",
         [&] {
             // A name of spaces counts as no name.
             CashAccountInput a{QStringLiteral("类型"), QStringLiteral("  "), QString(), Decimal(),
                                "2026-12-01"};
             return AddCashAccount(a);
         },
         QStringLiteral("账户名称必须填写！")},
    };
    // The snapshots are taken after the preparation and before the first case runs, so any
    // difference afterwards comes from a refused call.
    const Rows before = rows("select * from jxc_xjyh order by id");
    const Rows accounts = rows("select * from jxc_yhzh order by id");
    for (const Case& c : cases) {
        const Outcome o = c.run();
        EXPECT_FALSE(o.ok) << c.what;
        if (c.partial)
            EXPECT_TRUE(o.text.startsWith(c.text)) << c.what << ": " << o.text.toStdString();
        else
            EXPECT_EQ(o.text, c.text) << c.what;
    }
    // Nothing of the refused work was written.
    EXPECT_EQ(rows("select * from jxc_xjyh order by id"), before);
    // Compares whole rows, so a changed name, amount or note would be noticed as well as an added
    // or deleted account.
    EXPECT_EQ(rows("select * from jxc_yhzh order by id"), accounts);
}

// Shows when the opening amount of an account can still be changed and when an account can be
// deleted. The dividing line is whether the account has rows besides its opening row.
TEST_F(CashJournal, OpeningAmountsAndAccountDeletion) {
    const QString in = create(CashDocKind::Receipt, input("2026-12-10", kCash, "200"));
    approve(in);
    // The cash account's opening amount can be set; every later row shifts.
    ASSERT_TRUE(SetCashAccountOpening(sn(kCash), Decimal::fromString("1500")).ok);
    // The opening row takes the new amount as its balance too, and the receipt follows with 1500 +
    // 200 = 1700.
    EXPECT_EQ(journal(kCash), (Rows{{"2026-12-01", "", "期初金额", "1500", "1500", "1"},
                                    {"2026-12-10", in, "现金银行收款", "200", "1700", "1"}}));
    // The opening amount is kept in two places, the account and its opening row, and they have to
    // agree.
    EXPECT_EQ(value("select yh_zje from jxc_yhzh where yh_name=?", {kCash}), "1500");

    // An account with business keeps its amount on modification, but is renamed and rebalanced.
    const QString xz = create(CashDocKind::Transfer, input("2026-12-10", kCash, "100", kBank));
    // From here on the bank account has business, which the modification below depends on.
    approve(xz);
    // Wipes the balances, so that the correct figures further down can only come from a
    // recalculation during the modification.
    RunSql("update jxc_xjyh set xj_ljje=0 where xj_kmmc=?", {kBank});
    // The fields are type, name, note, amount and opening date, in this order. The 9999 is there
    // to be ignored.
    CashAccountInput edit{QStringLiteral("工行"), QStringLiteral("工行基本户"), QStringLiteral("备注"),
                          Decimal::fromString("9999"), QString()};
    ASSERT_TRUE(ModifyCashAccount(sn(kBank), edit).ok);
    EXPECT_EQ(rows("select yh_type, yh_name, yh_zje, yh_note from jxc_yhzh where yh_sn=?",
                   {sn(QStringLiteral("工行基本户"))}),
              (Rows{{QStringLiteral("工行"), QStringLiteral("工行基本户"), "500", QStringLiteral("备注")}}));
    // The rows are found under the new name with rebuilt balances: 500, then 500 + 100 = 600.
    EXPECT_EQ(journal(QStringLiteral("工行基本户")),
              (Rows{{"2026-12-01", "", "期初金额", "500", "500", "1"},
                    {"2026-12-10", xz, "现金银行转账", "100", "600", "1"}}));

    // Without business the amount is taken; a new account without business is deleted with its
    // opening row.
    addAccount(QStringLiteral("建行合计 "), QStringLiteral("建行帐号"), "0", "2026-12-02");
    const QString ccb = sn(QStringLiteral("建行帐号"));
    // The two accounts of SetUp come first, so this third one gets 100003.
    EXPECT_EQ(ccb, "100003");
    ASSERT_TRUE(ModifyCashAccount(ccb, {QStringLiteral("建行"), QStringLiteral("建行帐号"), QString(),
                                        Decimal::fromString("70"), QString()})
                    .ok);
    // The opening row goes from 0 to 70 and keeps its date 2026-12-02, although the edit passed an
    // empty one.
    EXPECT_EQ(journal(QStringLiteral("建行帐号")), (Rows{{"2026-12-02", "", "期初金额", "70", "70", "1"}}));
    // The answer has to be registered before the call that asks.
    messages.expectAsk(QStringLiteral("您确定要删除该银行账户吗！"), true);
    ASSERT_TRUE(DeleteCashAccountAsked(ccb).ok);
    // The opening row is a journal row too. If it stayed, it would belong to an account that no
    // longer exists.
    EXPECT_EQ(value("select count(*) from jxc_xjyh where xj_kmmc=?", {QStringLiteral("建行帐号")}), "0");
    EXPECT_EQ(value("select count(*) from jxc_yhzh where yh_sn=?", {ccb}), "0");
    // Confirms that the question was in fact asked.
    messages.verify();
}

// A collection entered on an account that is renamed before its approval books to the account as it
// is named now, and the balances agree.
TEST_F(CashJournal, RenameReachesEntriesSavedUnderTheOldName) {
    // The account is referred to by name and not by number, so a rename has to reach all tables
    // that store the name. Three kinds of pending document are entered under the old name to check
    // this.
    RunSql("insert into jxc_khxx (kh_sn, kh_name) values ('300001', ?)", {QStringLiteral("甲客户")});
    // The account name sits in k_fkfs here, a column named differently from those in the other two
    // tables. With k_check 0 the collection is not yet posted.
    RunSql(
        "insert into jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_type, k_djlx, "
        "k_check, u_sn, a_name, k_ghskh) values ('SK26121010001', '2026-12-10', ?, 0, 120, 0, 0, 'kh', 'SK', "
        "0, '200001', 'admin', '300001')",
        {kBank});
    RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, fy_kmmc, fy_chk) values ('FY26121010001', "
           "'2026-12-10', ?, -30, ?, '0')",
           {QStringLiteral("费用"), kBank});
    RunSql("insert into jxc_lsxsd (gl_djh, ls_kmmc, ls_status) values ('XS26121010001', ?, 0)", {kBank});

    const QString renamed = QStringLiteral("招行帐号");
    // Type and amount stay as they were, so only the name changes.
    ASSERT_TRUE(ModifyCashAccount(sn(kBank), {QStringLiteral("工行合计 "), renamed, QString(),
                                              Decimal::fromString("500"), QString()})
                    .ok);
    EXPECT_EQ(value("select fy_kmmc from jxc_yyfy where gl_djh='FY26121010001'"), renamed);
    EXPECT_EQ(value("select ls_kmmc from jxc_lsxsd where gl_djh='XS26121010001'"), renamed);
    // The opening row has moved to the new name as well, and nothing is left under the old one.
    EXPECT_EQ(value("select count(*) from jxc_xjyh where xj_kmmc=?", {kBank}), "0");

    // Posted after the rename. Had k_fkfs kept the old name, the 120 would land on an account that
    // no longer exists.
    ASSERT_TRUE(PostReceivableDoc("SK26121010001"));
    // 500 + 120 = 620, in one chain with the opening row.
    EXPECT_EQ(journal(renamed), (Rows{{"2026-12-01", "", "期初金额", "500", "500", "1"},
                                      {"2026-12-10", "SK26121010001", "收款单", "120", "620", "1"}}));
    EXPECT_EQ(GetCashBalance(renamed), "620");
}

// Spoils the stored balances on purpose and has them rebuilt, first for all accounts and then for
// one account from a given date.
TEST_F(CashJournal, RecalculationRebuildsEveryAccountInOrder) {
    const QString in = create(CashDocKind::Receipt, input("2026-12-10", kBank, "40"));
    approve(in);
    // Rows another document's approval wrote are rebalanced with the rest.
    CashRow sale;
    sale.date = "2026-12-11";
    sale.docNo = "XS26121110001";
    sale.kind = QStringLiteral("商品销售");
    sale.amount = Decimal::fromString("25");
    sale.account = kCash;
    // Appended without a manual document, as the posting of a sale would do it.
    AppendCashRow(sale);
    // Sets a value that no correct balance here has, so a row the recalculation skips is easy to
    // see.
    RunSql("update jxc_xjyh set xj_ljje=-1");
    RecalcCashAccounts(kAllAccounts, "2026-12-01");
    // Each account starts from its own opening amount: 500 + 40 = 540 for the bank and 1000 + 25 =
    // 1025 for cash.
    EXPECT_EQ(rows("select xj_kmmc, xj_ljje from jxc_xjyh order by xj_kmmc, xj_rq, id"),
              (Rows{{kBank, "500"}, {kBank, "540"}, {kCash, "1000"}, {kCash, "1025"}}));
    RunSql("update jxc_xjyh set xj_ljje=-1 where xj_kmmc=?", {kCash});
    // The start date leaves out the opening row of 2026-12-01, whose balance was just set to -1.
    // The sale row therefore becomes -1 + 25 = 24. Callers must start no later than the first row
    // that is wrong.
    RecalcCashAccounts(kCash, "2026-12-11");
    // From a date on: the rows before it stay as they are and the walk starts from their balance.
    EXPECT_EQ(rows("select xj_ljje from jxc_xjyh where xj_kmmc=? order by xj_rq, id", {kCash}),
              (Rows{{"-1"}, {"24"}}));
}

TEST_F(CashJournal, JournalListsBindTheirFiltersAndMatchWildcardsLiterally) {
    // Two receipts whose notes differ in one character, plus a payment on the other account and a
    // later date, so each filter has something to leave out.
    CashDocInput a = input("2026-12-10", kCash, "5");
    a.note = QStringLiteral("A_B到账");
    const QString underscore = create(CashDocKind::Receipt, a);
    a.note = QStringLiteral("AxB到账");
    const QString plain = create(CashDocKind::Receipt, a);
    const QString bank = create(CashDocKind::Payment, input("2026-12-16", kBank, "5"));
    // The parameters come by reference, which matters: the SQL functions fill p while the first
    // argument is evaluated, and the reference sees the filled list in whatever order the
    // arguments are evaluated. Column 2 of the result is the document number.
    const auto numbers = [](const QString& sql, const QVariantList& p) {
        QStringList out;
        QSqlQuery q = SelectSql(sql, p);
        while (q.next())
            out << q.value(2).toString();
        return out;
    };
    // The list is cleared before each reuse, so that it holds just the values for the next
    // statement.
    QVariantList p;
    EXPECT_EQ(numbers(PendingCashRowsSql({"2026-12-01", "2026-12-16", kAllAccounts, QString()}, p), p),
              (QStringList{bank, plain, underscore}));
    p.clear();
    // An underscore is no wildcard: "A_B" is not "AxB".
    EXPECT_EQ(
        numbers(PendingCashRowsSql({"2026-12-01", "2026-12-16", kAllAccounts, QStringLiteral("A_B")}, p), p),
        QStringList{underscore});
    // Unescaped, a single percent sign would match any note. Taken literally it finds nothing, as
    // no note contains one.
    p.clear();
    EXPECT_EQ(
        numbers(PendingCashRowsSql({"2026-12-01", "2026-12-16", kAllAccounts, QStringLiteral("%")}, p), p),
        QStringList{});
    // The quote does not end the string, because the text is bound as a value. It is searched for
    // as it stands and found in no row.
    p.clear();
    EXPECT_EQ(
        numbers(PendingCashRowsSql({"2026-12-01", "2026-12-15", kCash, QStringLiteral("' or 1=1 --")}, p), p),
        QStringList{});
    p.clear();
    EXPECT_EQ(numbers(PendingCashRowsSql({"2026-12-01", "2026-12-16", kBank, QString()}, p), p),
              QStringList{bank});
    approve(bank);
    // Gives the row a time of day. As text, "2026-12-16 18:30:00" sorts after "2026-12-16", so a
    // plain comparison with the end date would lose it; the list has to include the whole last
    // day.
    RunSql("update jxc_xjyh set xj_rq='2026-12-16 18:30:00' where gl_djh=?", {bank});
    p.clear();
    EXPECT_EQ(numbers(ApprovedCashRowsSql({"2026-12-16", "2026-12-16", kAllAccounts, QString()}, p), p),
              QStringList{bank});
}
