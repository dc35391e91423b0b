/*
 * Saves pending sales and purchase documents in a test database, approves them, and checks how
 * each attempt ends: posted, refused with a text, declined by the operator, or stopped by an
 * exception. The returned ApprovalOutcome and the tables are compared with what is expected. Where
 * a footprint is taken before an attempt that does not go through, it must be the same afterwards.
 * Operator, settings and message seam are shared state, so a test sets them before it approves.
 */
#include "approval.h"
#include "dataaccess.h"
#include "dberror.h"
#include "decimal.h"
#include "postingfixture.h"
#include "session.h"
#include "settingscache.h"
#include <functional>

namespace {
const QString N = QStringLiteral("XS26121610001");
const QString W = QStringLiteral("100001");

// Starts each test with G1 in warehouse W: two pieces in stock and one serial row for each, IM1
// and IM2. The quantities agree, so a sale of up to two passes the stock check and a sale of three
// falls short by one.
class ApprovalTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        addGoods("G1", "phone", 100);
        setStock("G1", W, 2, 100);
        addSerial("G1", W, "IM1", 1);
        addSerial("G1", W, "IM2", 1);
    }
    static QString shortageQuestion() {
        return QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：销售将会出现负库存，是否继续？");
    }
};

// A message seam whose question box runs something else first: another operator acting while this
// one still looks at the question.
class InterleavingMessages : public MessageSeam {
public:
    std::function<void()> onAsk;
    void info(const QString&, const QString&) override {}
    bool ask(const QString&, const QString&) override {
        // Runs once: the nested approval asks its own question too.
        auto f = std::move(onAsk);
        // A moved-from std::function has unspecified content, so the member is emptied explicitly.
        // This must happen before f runs, because f leads back into ask() and could otherwise
        // start itself again.
        onAsk = nullptr;
        if (f) f();
        return true;
    }
    void error(const QString&, const QString&) override {}
};
} // namespace

TEST_F(ApprovalTest, ApprovesTheHeaderAndRemovesTheOtherPendingCopies) {
    const qint64 id = addSale(N, "2026-12-16", 100, 80, {{"G1", 1, 100, 1, "IM1"}}, 0);
    // The same operator's duplicate of the number (saved twice) shares the lines.
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, a_name, ls_status) "
           "values (?, '100001', ?, '2026-12-16', '100001', 'admin', 0)",
           {N, W});
    session().CurOperName = "boss";
    const ApprovalOutcome r = ApproveSalesDoc(id);
    ASSERT_TRUE(r.ok) << r.text.toStdString();
    // No where clause: a single row in the whole table shows that the duplicate header is gone.
    // ls_yhje is 100 - 80 = 20.
    EXPECT_EQ(rows("select id, ls_status, ls_checker, ls_chkrq, ls_yhje from jxc_lsxsd"),
              (QList<QStringList>{{QString::number(id), "1", "boss", "2026-12-16", "20"}}));
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_djh=?", {N}), "1");

    const QStringList after = footprint();
    EXPECT_EQ(ApproveSalesDoc(id).text, kAlreadyApprovedText);
    EXPECT_EQ(footprint(), after);
    EXPECT_EQ(ApproveSalesDoc(id + 100).text, kDocumentGoneText);
}

TEST_F(ApprovalTest, ShortageAsksBeforeAnythingIsWrittenAndNoStops) {
    const qint64 id = addSale(N, "2026-12-16", 300, 300, {{"G1", 3, 100}});
    const QStringList before = footprint();
    messages.expectAsk(shortageQuestion(), false);
    const ApprovalOutcome no = ApproveSalesDoc(id);
    EXPECT_FALSE(no.ok);
    // An empty text tells the caller that the operator said no and nothing is left to report.
    EXPECT_EQ(no.text, "");
    EXPECT_EQ(footprint(), before);

    // The earlier answer is not remembered, so a new attempt asks again. With yes the stock may go
    // below zero: 2 - 3 = -1.
    messages.expectAsk(shortageQuestion(), true);
    ASSERT_TRUE(ApproveSalesDoc(id).ok);
    EXPECT_EQ(value("select kc_zsl from jxc_kcsp where g_sn='G1'"), "-1");
}

TEST_F(ApprovalTest, ShortageIsRefusedWhenNegativeStockIsNotAllowed) {
    SysParams().cs_kc = "0";
    const qint64 id = addSale(N, "2026-12-16", 300, 300, {{"G1", 3, 100}});
    const QStringList before = footprint();
    const ApprovalOutcome r = ApproveSalesDoc(id);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：不能销售！"));
    EXPECT_EQ(r.caption, kInfoCaption);
    EXPECT_EQ(footprint(), before);
}

TEST_F(ApprovalTest, StocktakeAfterTheDocumentRefusesIt) {
    // Dated one day after the sale and still pending. The sale takes only one of the two pieces,
    // so this row alone causes the refusal.
    RunSql("insert into jxc_kcpd (gl_djh, pd_rq, pd_status) values ('PD1', '2026-12-17', 0)");
    const qint64 id = addSale(N, "2026-12-16", 100, 100, {{"G1", 1, 100}});
    const QStringList before = footprint();
    EXPECT_EQ(
        ApproveSalesDoc(id).text,
        QStringLiteral(
            "还有未审核的库存盘点单，请先审核库存盘点单，\r\n\r\n在库存盘点单未审核之前不能审核任何单据！"));
    EXPECT_EQ(footprint(), before);
}

TEST_F(ApprovalTest, SerialsAreCheckedAtApproval) {
    // Both cases sell two pieces and list two serials, so stock and count fit and only the serials
    // themselves can fail. One list is split by a line break, the other by a comma.
    struct Case {
        const char* name;
        QString serials;
        QString refusal;
    } cases[] = {
        {"not in stock here", "IM1\r\nIM9",
         QStringLiteral("商品“G1”的以下串号不在该仓库的库存中，不能审核：\r\nIM9\r\n")},
        {"listed twice", "IM1,IM1", QStringLiteral("串号“IM1”在本单据中重复出现，请修改后再审核！")},
    };
    for (const Case& c : cases) {
        // A refused document stays pending under number N, so it is removed before the next case
        // saves another one under that number.
        RunSql("delete from jxc_lsxsd");
        RunSql("delete from jxc_lsxssp");
        const qint64 id = addSale(N, "2026-12-16", 200, 200, {{"G1", 2, 100, 2, c.serials}});
        const QStringList before = footprint();
        const ApprovalOutcome r = ApproveSalesDoc(id);
        EXPECT_EQ(r.text, c.refusal) << c.name;
        EXPECT_EQ(footprint(), before) << c.name; // the header is still pending, nothing posted
    }

    // One IMEI cannot be sold twice: the second sale finds it gone.
    RunSql("delete from jxc_lsxsd");
    RunSql("delete from jxc_lsxssp");
    // Sells IM2 and leaves one piece of G1 in stock. The next sale of one piece therefore passes
    // the stock check and fails on the serial alone.
    ASSERT_TRUE(
        ApproveSalesDoc(addSale("XS26121610002", "2026-12-16", 100, 100, {{"G1", 1, 100, 1, "IM2"}})).ok);
    EXPECT_EQ(
        ApproveSalesDoc(addSale("XS26121610003", "2026-12-16", 100, 100, {{"G1", 1, 100, 1, "IM2"}})).text,
        QStringLiteral("商品“G1”的以下串号不在该仓库的库存中，不能审核：\r\nIM2\r\n"));
    // Nor bought twice.
    EXPECT_EQ(
        ApprovePurchaseDoc(addPurchase("CJ26121610001", "2026-12-16", 100, 100, {{"G1", 1, 100, -1, "IM2"}}))
            .text,
        QStringLiteral("G1: 串号：IM2\r\n\r\n\r\n已存在，请重新输入！"));
}

TEST_F(ApprovalTest, MissingCustomerRefusesTheApproval) {
    const qint64 id = addSale(N, "2026-12-16", 100, 100, {{"G1", 1, 100}});
    RunSql("update jxc_lsxsd set kh_sn='999999'");
    const QStringList before = footprint();
    EXPECT_EQ(ApproveSalesDoc(id).text, QStringLiteral("该单据的经办人、客户或仓库资料已不存在，不能审核！"));
    EXPECT_EQ(footprint(), before);
}

TEST_F(ApprovalTest, AFailingPostingLeavesNothingBehind) {
    const qint64 id = addSale(N, "2026-12-16", 100, 80, {{"G1", 1, 100, 1, "IM1"}}, 0);
    const QStringList before = footprint();
    // The log is written near the end of the posting: everything before it must go as well.
    RunSql("alter table jxc_log rename to jxc_log_gone");
    EXPECT_THROW(ApproveSalesDoc(id), DbError);
    RunSql("alter table jxc_log_gone rename to jxc_log");
    EXPECT_EQ(footprint(), before);
    // coalesce is needed because joining a null with || makes the whole string null. The expected
    // 0// reads as pending, no checker, no ls_yhje.
    EXPECT_EQ(value("select ls_status || '/' || coalesce(ls_checker,'') || '/' || coalesce(cast(ls_yhje as "
                    "text),'') from "
                    "jxc_lsxsd"),
              "0//");
    EXPECT_EQ(value("select count(*) from jxc_ysyfk"), "0");
    EXPECT_EQ(value("select coalesce(kh_lwje,0) from jxc_khxx where kh_sn='100001'"), "0");
    // It can be approved once the fault is gone.
    EXPECT_TRUE(ApproveSalesDoc(id).ok);
}

TEST_F(ApprovalTest, APostingWhoseBalanceWouldOverflowIsRefusedAndLeavesNothingBehind) {
    // The customer already owes close to the largest amount; a credit sale on top of it would wrap the
    // running balance into a negative one.
    RunSql("insert into jxc_ysyfk (k_ghskh, k_type, k_djlx, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, "
           "k_flag, gl_djh) values ('100001', 'kh', 'XS', '2026-12-01', 0, ?, 0, 0, ?, 1, 'XS26120110001')",
           {9000000000000.0, 9000000000000.0});
    RunSql("update jxc_khxx set kh_lwje=? where kh_sn='100001'", {9000000000000.0});
    // Nothing is paid, so the full amount goes onto the balance: 9e12 + 0.5e12 = 9.5e12, which is
    // beyond what Decimal holds.
    const qint64 id = addSale(N, "2026-12-16", 500000000000.0, 0, {{"G1", 1, 500000000000.0, 1, "IM1"}});
    const QStringList before = footprint();
    try {
        ApproveSalesDoc(id);
        ADD_FAILURE() << "the balance wrapped";
    } catch (const DecimalOverflow& e) {
        EXPECT_EQ(e.text(), kDecimalOverflowText);
    }
    EXPECT_EQ(footprint(), before);
    EXPECT_EQ(value("select ls_status || '/' || coalesce(ls_checker,'') from jxc_lsxsd"), "0/");
    EXPECT_EQ(value("select cast(kh_lwje as text) from jxc_khxx where kh_sn='100001'").toDouble(), 9e12);
    EXPECT_EQ(rows("select k_ljje from jxc_ysyfk"), (QList<QStringList>{{"9000000000000"}}));
    // Within the range the same sale posts.
    RunSql("update jxc_ysyfk set k_yfje=?, k_ljje=?", {8000000000000.0, 8000000000000.0});
    // Now 8e12 + 0.5e12 = 8.5e12 fits. kh_lwje still holds 9e12, so the new balance is built on
    // the ledger rows and not on that field.
    const ApprovalOutcome r = ApproveSalesDoc(id);
    ASSERT_TRUE(r.ok) << r.text.toStdString();
    EXPECT_EQ(value("select k_ljje from jxc_ysyfk order by id desc limit 1"), "8500000000000");
}

TEST_F(ApprovalTest, TwoOperatorsApprovingOneDocumentPostItOnce) {
    // Three pieces against two in stock force the question, and the question is the moment at
    // which the other operator steps in.
    const qint64 id = addSale(N, "2026-12-16", 300, 300, {{"G1", 3, 100}});
    InterleavingMessages seam;
    SetMessages(&seam);
    ApprovalOutcome other;
    // While this operator answers the stock question, the other one approves the same document.
    seam.onAsk = [&] {
        // Both approvals share one session, so the name is switched for the nested one and set
        // back before the outer one continues.
        session().CurOperName = "bob";
        other = ApproveSalesDoc(id);
        session().CurOperName = "admin";
    };
    const ApprovalOutcome mine = ApproveSalesDoc(id);
    SetMessages(&messages);
    EXPECT_TRUE(other.ok);
    EXPECT_FALSE(mine.ok);
    // Although the question was answered yes, the outer approval has to notice that the status
    // changed meanwhile. A check made only before the question would post the document twice and
    // leave the stock at -4.
    EXPECT_EQ(mine.text, kAlreadyApprovedText);
    EXPECT_EQ(value("select ls_checker from jxc_lsxsd"), "bob");
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_djh=?", {N}), "1");
    EXPECT_EQ(value("select count(*) from jxc_xjyh where gl_djh=?", {N}), "1");
    EXPECT_EQ(value("select kc_zsl from jxc_kcsp where g_sn='G1'"), "-1");
}

TEST_F(ApprovalTest, TheApprovingOperatorsCopyIsTheOneApproved) {
    // Pending copies of one number by bob and cat: bob (first by name) keeps the number, but it is
    // cat who approves, so it is cat's document that is posted, under its fresh number.
    const qint64 bob = addSale(N, "2026-12-16", 100, 100, {{"G1", 1, 100, 1, "IM1"}}, 1, "bob");
    // Lists IM1 as well, which bob's pending copy also holds: a pending document does not reserve
    // its serials.
    const qint64 cat = addSale(N, "2026-12-16", 200, 200, {{"G1", 2, 100, 2, "IM1 IM2"}}, 1, "cat");
    session().CurOperName = "cat";
    EXPECT_EQ(FindPendingHeaderId("XS", N), cat);
    const ApprovalOutcome r = ApproveSalesDoc(cat);
    ASSERT_TRUE(r.ok) << r.text.toStdString();
    EXPECT_EQ(r.docNo, "XS26121610002");
    EXPECT_EQ(rows("select id, gl_djh, a_name, ls_status from jxc_lsxsd order by id"),
              (QList<QStringList>{{QString::number(bob), N, "bob", "0"},
                                  {QString::number(cat), "XS26121610002", "cat", "1"}}));
    EXPECT_EQ(rows("select gl_djh, gl_sl, g_xlh from jxc_goodslist where gl_flag='xs'"),
              (QList<QStringList>{{"XS26121610002", "2", "IM1 IM2"}}));
    EXPECT_EQ(rows("select gl_djh, a_name from jxc_lsxssp order by id"),
              (QList<QStringList>{{N, "bob"}, {"XS26121610002", "cat"}}));
    EXPECT_EQ(value("select xj_je from jxc_xjyh"), "200");

    // dan saved no copy, so the search falls back to another operator's pending one. A number
    // without a pending header gives 0.
    session().CurOperName = "dan";
    EXPECT_EQ(FindPendingHeaderId("XS", N), bob); // the only pending copy left
    EXPECT_EQ(FindPendingHeaderId("XS", "XS26121610009"), 0);
}
