// Losses and overflows through their rules: lines staged in the picker and copied at the
// warehouse's cost, the save, the approval in the registry's shape and its cancellation, with stock,
// book stock, ledger, month, serial and expense rows compared.
#include "core/bsby.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "invfixture.h"
#include "monthrows.h"
#include "session.h"
#include "unapprovestock.h"

using namespace inventory;

namespace {
// Document numbers carry this date as 261216 and the month rows are looked up as 2026-12, so
// changing it means changing those literals as well.
const QString kDate = QStringLiteral("2026-12-16");

// Drives a document through its stages: entry() stages and copies the lines, save() writes the
// header over them, and headerId() finds the row id that ApproveAdjust wants. The steps build on
// each other through the document number, and everything happens in warehouse A.
class LossOverflow : public InventoryTest {
protected:
    // Stages each (goods, quantity, serials) in the picker and copies them onto the entry page of A.
    QString entry(Adjust k, const QList<std::tuple<QString, int, QString>>& lines) {
        // Without this, lines staged by an earlier call could be copied into this document too.
        ClearPickedLines();
        for (const auto& [g, q, s] : lines) {
            AdjustLineEdit e;
            e.kind = k;
            e.mode = LineMode::NewPick;
            e.goodsSn = g;
            e.warehouse = A;
            e.qty = q;
            e.serials = s;
            const Outcome o = ApplyAdjustLine(e);
            EXPECT_TRUE(o.ok) << o.text.toStdString();
        }
        // The number has to exist before the copy, since the lines are stored under it while there
        // is no header yet.
        const QString no = DrawEntryDocNo(AdjustKindOf(k).tables, kDate);
        return CopyAdjustPicked(k, no, kDate, A, true);
    }
    // The answer to the save question must be prepared before SaveAdjust asks it, and verify()
    // then checks the prepared questions. The note is given with blanks around it; the stored
    // header is expected without them.
    SaveResult save(Adjust k, const QString& no) {
        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true, true);
        const SaveResult r = SaveAdjust({k, no, A, "100001", kDate, QStringLiteral(" 摔坏 ")});
        messages.verify();
        return r;
    }
    // Only the number is bound; the table name is joined into the statement because SQL cannot
    // bind identifiers.
    qint64 headerId(const QString& table, const QString& no) {
        return value("select id from " + table + " where gl_djh=?", {no}).toLongLong();
    }
    // Book stock per goods item and the expense rows, compared alongside the snapshot. Callers
    // index into the result: row 0 is C1 and row 1 is P1 by the sort, the expense rows follow, and
    // their column 5 is the note.
    QList<QStringList> others() {
        return rows("select g_sn, g_kc from jxc_goods where g_sn in ('P1','C1') order by g_sn") +
               rows("select gl_djh, fy_rq, fy_lx, fy_sc, fy_je, fy_note, fy_flag from jxc_yyfy order by id");
    }
};
} // namespace

// Two phones by serial and three cases are written off in A, approved and cancelled: the ledger rows
// carry the negated quantities and amounts, stock, book stock and the month row fall, the serials
// leave stock, the value is booked as an expense, and the cancellation restores every table.
TEST_F(LossOverflow, LossApprovedAndCancelled) {
    // Quantity 1 is asked for P1 but two serials are given, and the serials count: the line holds
    // 2 at 500, so 1000. C1 has no serials and keeps its 3 at 5, so 15.
    const QString no = entry(Adjust::Loss, {{"P1", 1, "S1\r\nS2"}, {"C1", 3, ""}});
    EXPECT_EQ(no, "BS26121610001");
    EXPECT_EQ(
        rows("select g_sn, bs_sl, bs_dj, bs_zje, g_xlh, a_name from jxc_bssp where gl_djh=? order by id",
             {no}),
        (QList<QStringList>{{"P1", "2", "500", "1000", "S1\r\nS2", "admin"},
                            {"C1", "3", "5", "15", "", "admin"}}));
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");

    const SaveResult s = save(Adjust::Loss, no);
    ASSERT_TRUE(s.saved) << s.outcome.text.toStdString();
    EXPECT_FALSE(s.approved);
    EXPECT_EQ(
        rows("select ck_sn, bs_bsrq, bs_status, bs_checker, bs_chkrq, u_sn, bs_note, a_name from jxc_bsd"),
        (QList<QStringList>{{A, kDate, "0", "", "", "100001", QStringLiteral("摔坏"), "admin"}}));
    // The log counts the lines' goods, 2, and not the 5 pieces.
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加未审核商品报损单BS26121610001，共2种商品"));
    // Taken after the save and before the approval, because cancelling must lead back to the
    // pending document, not to the state before entry.
    const Snapshot before = snapshot();
    const QList<QStringList> othersBefore = others();
    const QString monthA = num("select js_sl from jxc_kcjs where js_rq='2026-12' and ck_sn=?", {A});

    const ApprovalOutcome a = ApproveAdjust(Adjust::Loss, headerId("jxc_bsd", no));
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_EQ(rows("select bs_status, bs_checker, bs_chkrq from jxc_bsd"),
              (QList<QStringList>{{"1", "admin", kDate}}));
    // Quantity and amounts are negative while gl_sysl stays positive. gl_kc is the warehouse's
    // stock after the posting: 3 - 2 = 1 phone and 10 - 3 = 7 cases. ghs_name carries the kind of
    // document instead of a supplier.
    EXPECT_EQ(
        rows("select gl_flag, g_sn, ck_sn, gl_sl, gl_zje, gl_je, gl_sysl, gl_dj, ghs_name, g_xlh, gl_kc, "
             "u_name, gl_checker, gl_note from jxc_goodslist where gl_djh=? order by id",
             {no}),
        (QList<QStringList>{{"bs", "P1", A, "-2", "-1000", "-1000", "2", "500", QStringLiteral("商品报损"),
                             "S1\r\nS2", "1", QStringLiteral("默认员工"), "admin", QStringLiteral("摔坏")},
                            {"bs", "C1", A, "-3", "-15", "-15", "3", "5", QStringLiteral("商品报损"), "", "7",
                             QStringLiteral("默认员工"), "admin", QStringLiteral("摔坏")}}));
    // Only A falls; the phone in B keeps its 1. The row of goods 00000000 is left out of the
    // comparison.
    EXPECT_EQ(
        rows("select g_sn, ck_sn, kc_sl, kc_zsl from jxc_kcsp where g_sn<>'00000000' order by g_sn, ck_sn"),
        (QList<QStringList>{{"C1", A, "7", "7"}, {"P1", A, "1", "1"}, {"P1", B, "1", "1"}}));
    EXPECT_EQ(rows("select g_sn, g_kc from jxc_goods where g_sn in ('P1','C1') order by g_sn"),
              (QList<QStringList>{{"C1", QString::number(othersBefore[0][1].toInt() - 3)},
                                  {"P1", QString::number(othersBefore[1][1].toInt() - 2)}}));
    // The month row covers the whole warehouse, so both lines come off it: 2 phones + 3 cases = 5.
    EXPECT_EQ(num("select js_sl from jxc_kcjs where js_rq='2026-12' and ck_sn=?", {A}),
              QString::number(monthA.toDouble() - 5));
    // Serials written off keep their rows with quantity 0, which is what lets the cancellation
    // bring them back.
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc where ck_sn=? order by t_xlh", {A}),
              (QList<QStringList>{{"S1", "0"}, {"S2", "0"}, {"S3", "1"}}));
    // One expense row for the whole document, not one per line: -(1000 + 15) = -1015. fy_flag is 1
    // for a loss; the overflow test expects 2.
    EXPECT_EQ(
        rows("select gl_djh, fy_rq, fy_lx, fy_sc, fy_je, fy_note, fy_flag, fy_kmmc, fy_chk from jxc_yyfy"),
        (QList<QStringList>{{no, kDate, QStringLiteral("费用"), QStringLiteral("费用"), "-1015",
                             QStringLiteral("报损单BS26121610001成本差额"), "1", QStringLiteral("现金"),
                             "1"}}));
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加已审核商品报损单BS26121610001，共2种商品"));

    // Approving it again posts nothing and has nothing to say.
    const ApprovalOutcome twice = ApproveAdjust(Adjust::Loss, headerId("jxc_bsd", no));
    EXPECT_FALSE(twice.ok);
    EXPECT_TRUE(twice.text.isEmpty());

    // An expense typed by hand that mentions the number stays.
    RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, fy_note, fy_flag) values ('', ?, 'x', -1, ?, "
           "'1')",
           {kDate, QStringLiteral("赔偿BS26121610001")});
    messages.expectAsk(CancelConfirmText(no), true);
    // The hand-typed row has an empty gl_djh and the number only in its note, so a cancellation
    // that removed expenses by searching the note would take it away as well.
    EXPECT_TRUE(UnapproveLossDoc(no));
    const Snapshot after = snapshot();
    // Comparing table by table lets a failure name the table that was not restored.
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    // Not const, because takeLast() below removes the hand-typed expense. It is last since the
    // expenses are sorted by id, and what remains must equal the earlier state exactly.
    QList<QStringList> othersAfter = others();
    ASSERT_EQ(othersAfter.size(), othersBefore.size() + 1);
    EXPECT_EQ(othersAfter.takeLast()[5], QStringLiteral("赔偿BS26121610001"));
    EXPECT_EQ(othersAfter, othersBefore);
    EXPECT_EQ(rows("select bs_status, bs_checker, bs_chkrq from jxc_bsd"),
              (QList<QStringList>{{"0", "", ""}}));
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("取消审核商品报损单BS26121610001"));
}

// A new phone and two cases found in A: stock rises, the new serial is in stock from the document's
// date, the value is income; cancelled, everything is as before. Once the found phone has been sold,
// the cancellation is refused.
TEST_F(LossOverflow, OverflowApprovedAndCancelled) {
    const QString no = entry(Adjust::Overflow, {{"P1", 1, "S7"}, {"C1", 2, ""}});
    EXPECT_EQ(no, "BY26121610001");
    ASSERT_TRUE(save(Adjust::Overflow, no).saved);
    const Snapshot before = snapshot();
    const QList<QStringList> othersBefore = others();

    const ApprovalOutcome a = ApproveAdjust(Adjust::Overflow, headerId("jxc_byd", no));
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    // The signs are positive here, and gl_kc again shows stock after posting: 3 + 1 = 4 phones, 10
    // + 2 = 12 cases.
    EXPECT_EQ(
        rows(
            "select gl_flag, g_sn, gl_sl, gl_zje, gl_sysl, ghs_name, gl_kc from jxc_goodslist where gl_djh=? "
            "order by id",
            {no}),
        (QList<QStringList>{{"by", "P1", "1", "500", "1", QStringLiteral("商品报溢"), "4"},
                            {"by", "C1", "2", "10", "2", QStringLiteral("商品报溢"), "12"}}));
    EXPECT_EQ(
        rows("select g_sn, kc_sl, kc_zsl from jxc_kcsp where ck_sn=? and g_sn<>'00000000' order by g_sn",
             {A}),
        (QList<QStringList>{{"C1", "12", "12"}, {"P1", "4", "4"}}));
    EXPECT_EQ(rows("select ck_sn, t_sl, t_jhrq from jxc_tkc where t_xlh='S7'"),
              (QList<QStringList>{{A, "1", kDate}}));
    // The income is the value found: 1 * 500 + 2 * 5 = 510.
    EXPECT_EQ(rows("select fy_lx, fy_je, fy_note, fy_flag from jxc_yyfy"),
              (QList<QStringList>{
                  {QStringLiteral("收入"), "510", QStringLiteral("报溢单BY26121610001成本差额"), "2"}}));

    // Sold since: the serial is no longer in stock, and the cancellation would take it out again.
    RunSql("update jxc_tkc set t_sl=0 where t_xlh='S7'");
    const QString sold = CancelApproval("BY", no).text;
    EXPECT_TRUE(sold.contains(QStringLiteral("已不在库存中"))) << sold.toStdString();
    EXPECT_EQ(value("select by_status from jxc_byd"), "1");
    // Puts the serial back in stock, otherwise the cancellation below would be refused for the
    // same reason.
    RunSql("update jxc_tkc set t_sl=1 where t_xlh='S7'");

    messages.expectAsk(CancelConfirmText(no), true);
    EXPECT_TRUE(UnapproveOverflowDoc(no));
    Snapshot after = snapshot();
    // The found phone's row stays, out of stock: its history is kept.
    QList<QStringList> serials = after.take("jxc_tkc");
    // Index 3 is where S7 sorts in the snapshot; another serial added to the fixture may move it.
    // mid(2) leaves the serial and its quantity, which must be 0.
    const QStringList found = serials.takeAt(3);
    EXPECT_EQ(found.mid(2), (QStringList{"S7", "0"}));
    after.insert("jxc_tkc", serials);
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(others(), othersBefore);
    EXPECT_EQ(value("select by_status from jxc_byd"), "0");
}

// The line editor's refusals: nothing is staged.
TEST_F(LossOverflow, LineRefusals) {
    // The label only serves the failure messages. The expected text is a fragment, so a case holds
    // even if the wording around it changes.
    struct Case {
        const char* what;
        Adjust kind;
        QString goods, serials;
        int qty;
        QString text; // part of the refusal
    };
    // S9 is in stock, but not in A: a loss in A cannot write it off, and an overflow cannot find
    // it anew. In the S1 and XX case one unknown serial refuses the whole line although S1 is
    // good. Zero and negative quantities have different texts.
    const Case cases[] = {
        {"loss of a serial not in the warehouse", Adjust::Loss, "P1", "S9", 1, QStringLiteral("S9")},
        {"loss of an unknown serial", Adjust::Loss, "P1", "S1\r\nXX", 2,
         QStringLiteral("不存在，请重新输入！")},
        {"serial listed twice", Adjust::Loss, "P1", "S1\r\nS1", 2, QStringLiteral("重复")},
        {"overflow of a serial in stock elsewhere", Adjust::Overflow, "P1", "S9", 1, QStringLiteral("S9")},
        {"quantity 0", Adjust::Loss, "C1", "", 0, QStringLiteral("数量不能为0，重新输入！")},
        {"negative loss", Adjust::Loss, "C1", "", -2, QStringLiteral("数量必须大于0")},
        {"negative overflow", Adjust::Overflow, "C1", "", -2, QStringLiteral("数量必须大于0")},
    };
    // Uses EXPECT and not ASSERT, so one failing case does not hide the later ones. The staging
    // table is checked once after the loop, for all cases together.
    for (const Case& c : cases) {
        AdjustLineEdit e;
        e.kind = c.kind;
        e.mode = LineMode::NewPick;
        e.goodsSn = c.goods;
        e.warehouse = A;
        e.qty = c.qty;
        e.serials = c.serials;
        const Outcome o = ApplyAdjustLine(e);
        EXPECT_FALSE(o.ok) << c.what;
        EXPECT_TRUE(o.text.contains(c.text)) << c.what << ": " << o.text.toStdString();
    }
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
}

// Refusals of the approval, each leaving the document pending with nothing posted.
TEST_F(LossOverflow, ApprovalRefusals) {
    // meanwhile stands for what happens between entry and approval. It runs after the document is
    // written, so each case starts from a document that already exists.
    struct Case {
        const char* what;
        Adjust kind;
        QString goods;
        int qty;
        QString serials;
        std::function<void()> meanwhile;
        QString text;
    };
    // Changes made by meanwhile are not undone between cases. The deleted handler therefore has to
    // stay last: every document here names user 100001, and a later case would meet the same
    // refusal. 11 is one more than the 10 cases in stock.
    const Case cases[] = {
        {"more lost than in stock", Adjust::Loss, "C1", 11, "", [] {}, QStringLiteral("不能报损")},
        {"a negative quantity written past the editor", Adjust::Loss, "C1", -1, "", [] {},
         QStringLiteral("数量必须大于0")},
        {"serial gone since it was entered", Adjust::Loss, "P1", 1, "S2",
         [] { RunSql("update jxc_tkc set t_sl=0 where t_xlh='S2'"); }, QStringLiteral("S2")},
        {"overflow serial taken into stock since", Adjust::Overflow, "P1", 1, "S8",
         [] { RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl) values ('P1', '100002', 'S8', 1)"); },
         QStringLiteral("S8")},
        {"handler deleted", Adjust::Overflow, "C1", 1, "",
         [] { RunSql("delete from jxc_user where u_sn='100001'"); },
         QStringLiteral("经办人或仓库资料已不存在")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Table names and the column prefix come from the kind, so the same statements serve both:
        // bs_status for a loss, by_status for an overflow.
        const AdjustKind& a = AdjustKindOf(c.kind);
        const QString no = a.code + QStringLiteral("26121610009");
        // Clears the previous case's document. The number is the same for each case of a kind, and
        // the status query below has no condition, so it relies on a single header.
        RunSql("delete from " + a.tables.headerTable);
        RunSql("delete from " + a.tables.lineTable);
        RunSql("insert into " + a.tables.headerTable + " (gl_djh, ck_sn, " + a.dateCol + ", " + a.p +
                   "_status, " + a.p + "_checker, " + a.p +
                   "_chkrq, u_sn, a_name) values (?, ?, ?, 0, '', '', '100001', 'admin')",
               {no, A, kDate});
        // Written straight into the table, because the editor refuses a quantity of -1 and the
        // save refuses a loss of 11. The price is 5 for any goods, so 11 pieces give 55 and -1
        // gives -5.
        RunSql("insert into " + a.tables.lineTable + " (gl_djh, g_sn, " + a.p + "_sl, " + a.p + "_dj, " +
                   a.p + "_zje, a_name, g_xlh) values (?, ?, ?, 5, ?, 'admin', ?)",
               {no, c.goods, c.qty, c.qty * 5, c.serials});
        c.meanwhile();
        // Taken after meanwhile, so its own change does not count as something the approval
        // posted.
        const Snapshot before = snapshot();
        const ApprovalOutcome o = ApproveAdjust(c.kind, headerId(a.tables.headerTable, no));
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.text.contains(c.text)) << o.text.toStdString();
        EXPECT_EQ(value("select " + a.p + "_status from " + a.tables.headerTable), "0");
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(value("select count(*) from jxc_yyfy"), "0");
    }
}

// The pending page lists both kinds; deleting the last line of a pending document deletes it; a new
// date gives it a number of that date.
TEST_F(LossOverflow, PendingPage) {
    const QString bs = entry(Adjust::Loss, {{"C1", 1, ""}});
    ASSERT_TRUE(save(Adjust::Loss, bs).saved);
    // Two lines of the same goods stay two rows; the count after the new date relies on that.
    const QString by = entry(Adjust::Overflow, {{"C1", 2, ""}, {"C1", 1, ""}});
    ASSERT_TRUE(save(Adjust::Overflow, by).saved);
    QList<QStringList> listed;
    QSqlQuery q = PendingAdjusts(QString());
    while (q.next())
        listed << QStringList{q.value("gl_djh").toString(), q.value("kind_name").toString()};
    // The overflow comes first although it was saved second.
    EXPECT_EQ(listed,
              (QList<QStringList>{{by, QStringLiteral("商品报溢")}, {bs, QStringLiteral("商品报损")}}));

    // The return value is the number the document has afterwards. Header and lines must move
    // together, as the number is what joins them; an approved document gets its old number back
    // instead.
    const QString moved = RedatePendingAdjust(by, "BY26121710001", "2026-12-17");
    EXPECT_EQ(moved, "BY26121710001");
    EXPECT_EQ(rows("select gl_djh, by_byrq from jxc_byd"), (QList<QStringList>{{moved, "2026-12-17"}}));
    EXPECT_EQ(value("select count(*) from jxc_bysp where gl_djh=?", {moved}), "2");

    const qint64 line = value("select id from jxc_bssp where gl_djh=?", {bs}).toLongLong();
    // True means that the document itself is gone, not just the line. With a line left over the
    // same call returns false, as ApprovedDocumentsKeepTheirLines shows.
    EXPECT_TRUE(DeletePendingAdjustLine(bs, line));
    EXPECT_EQ(value("select count(*) from jxc_bsd"), "0");
}

// Saving a loss beyond the warehouse's stock is refused before anything is written; with negative
// stock allowed it is asked about.
TEST_F(LossOverflow, SavingALossBeyondStock) {
    // The picker accepts 11 pieces with only 10 in stock; the shortage is caught when saving.
    const QString no = entry(Adjust::Loss, {{"C1", 11, ""}});
    const SaveResult refused = SaveAdjust({Adjust::Loss, no, A, "100001", kDate, QString()});
    EXPECT_FALSE(refused.saved);
    EXPECT_TRUE(refused.outcome.text.contains(QStringLiteral("不能报损")))
        << refused.outcome.text.toStdString();
    EXPECT_EQ(value("select count(*) from jxc_bsd"), "0");
    params("cs_kc=1");
    // Answered with no, so the shortage only counts as permitted once the operator agrees, and
    // again no header may be written.
    messages.expectAsk(QStringLiteral("该单据中至少一种商品库存不足"), false, true);
    EXPECT_FALSE(SaveAdjust({Adjust::Loss, no, A, "100001", kDate, QString()}).saved);
    messages.verify();
    EXPECT_EQ(value("select count(*) from jxc_bsd"), "0");
}

// A loss dated back into November, approved in December: the November balance and the December one
// already written both lose it (December's balance is the stock at its end), and the cancellation
// gives it back to both.
TEST_F(LossOverflow, DatedBackLossMovesTheLaterMonths) {
    InitMonthStockRows("2026-11");
    // Gives November a known balance of 10 pieces worth 50, so the loss of 2 at 5 can be checked
    // in figures: 8 pieces worth 40.
    RunSql("update jxc_kcjs set js_sl=10, js_zje=50 where js_rq='2026-11' and ck_sn=?", {A});
    const QList<QStringList> monthsBefore =
        rows("select js_rq, ck_sn, js_sl, js_zje from jxc_kcjs order by js_rq, ck_sn");
    // Staged by hand because entry() would draw the number and copy the lines under kDate.
    ClearPickedLines();
    AdjustLineEdit e;
    e.kind = Adjust::Loss;
    e.mode = LineMode::NewPick;
    e.goodsSn = "C1";
    e.warehouse = A;
    e.qty = 2;
    ASSERT_TRUE(ApplyAdjustLine(e).ok);
    const QString no = CopyAdjustPicked(
        Adjust::Loss, DrawEntryDocNo(AdjustKindOf(Adjust::Loss).tables, "2026-11-20"), "2026-11-20", A, true);
    messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态"), true, true);
    ASSERT_TRUE(SaveAdjust({Adjust::Loss, no, A, "100001", "2026-11-20", QString()}).saved);
    const QString decA = num("select js_sl from jxc_kcjs where js_rq='2026-12' and ck_sn=?", {A});
    ASSERT_TRUE(ApproveAdjust(Adjust::Loss, headerId("jxc_bsd", no)).ok);
    // Only the first row, November, is compared in figures. December's starting balance is not set
    // here, so it is checked below as a difference of 2.
    EXPECT_EQ(
        rows("select js_rq, js_sl, js_zje from jxc_kcjs where ck_sn=? and js_rq in ('2026-11','2026-12') "
             "order by js_rq",
             {A})
            .first(),
        (QStringList{"2026-11", "8", "40"}));
    EXPECT_EQ(num("select js_sl from jxc_kcjs where js_rq='2026-12' and ck_sn=?", {A}),
              QString::number(decA.toDouble() - 2));
    messages.expectAsk(CancelConfirmText(no), true);
    EXPECT_TRUE(UnapproveLossDoc(no));
    // Covers every month and warehouse, so a cancellation that gave the loss back to the wrong row
    // would show.
    EXPECT_EQ(rows("select js_rq, ck_sn, js_sl, js_zje from jxc_kcjs order by js_rq, ck_sn"), monthsBefore);
}

// Cancelling an overflow whose goods have left since: refused while negative stock is refused, asked
// about when it is allowed.
TEST_F(LossOverflow, OverflowCancelBeyondStock) {
    const QString no = entry(Adjust::Overflow, {{"C1", 4, ""}});
    ASSERT_TRUE(save(Adjust::Overflow, no).saved);
    ASSERT_TRUE(ApproveAdjust(Adjust::Overflow, headerId("jxc_byd", no)).ok);
    // Stock had risen to 14; set to 3, taking the 4 found cases back would leave -1.
    RunSql("update jxc_kcsp set kc_sl=3, kc_zsl=3 where g_sn='C1' and ck_sn=?", {A});
    const Snapshot before = snapshot();
    // The confirmation is expected even though the cancellation ends in a refusal: the shortage is
    // reported after the operator has agreed.
    messages.expectAsk(CancelConfirmText(no), true);
    const QString refused = CancelApproval("BY", no).text;
    EXPECT_TRUE(refused.contains(QStringLiteral("库存不足"))) << refused.toStdString();
    EXPECT_EQ(snapshot(), before);
    params("cs_kc=1");
    messages.expectAsk(CancelConfirmText(no), true);
    messages.expectAsk(QStringLiteral("库存不足"), false, true);
    // declined() tells the operator's own no apart from a refusal; nothing may have been posted in
    // either case.
    EXPECT_TRUE(CancelApproval("BY", no).declined());
    EXPECT_EQ(snapshot(), before);
    messages.expectAsk(CancelConfirmText(no), true);
    messages.expectAsk(QStringLiteral("库存不足"), true, true);
    EXPECT_TRUE(CancelApproval("BY", no).ok);
    // 3 - 4 = -1: after two yes answers the stock really goes below zero.
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='C1' and ck_sn=?", {A}), "-1");
    messages.verify();
}

// Once approved (by another operator meanwhile) a document's lines, date and number stay as posted;
// changes to pending documents are logged.
TEST_F(LossOverflow, ApprovedDocumentsKeepTheirLines) {
    const QString no = entry(Adjust::Loss, {{"C1", 1, ""}, {"C1", 2, ""}});
    ASSERT_TRUE(save(Adjust::Loss, no).saved);
    const qint64 first = value("select min(id) from jxc_bssp").toLongLong();
    // False although the line is deleted, because the second line keeps the document alive; the
    // log entry below shows the deletion took place.
    EXPECT_FALSE(DeletePendingAdjustLine(no, first));
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("删除未审核商品报损单BS26121610001中的商品C1"));
    ASSERT_TRUE(ApproveAdjust(Adjust::Loss, headerId("jxc_bsd", no)).ok);
    const qint64 line = value("select id from jxc_bssp").toLongLong();
    // Whole rows are kept, so a change to any column would be noticed, not just to quantity or
    // date.
    const QList<QStringList> lines = rows("select * from jxc_bssp order by id");
    const QList<QStringList> headers = rows("select * from jxc_bsd order by id");
    EXPECT_FALSE(DeletePendingAdjustLine(no, line));
    EXPECT_EQ(RedatePendingAdjust(no, "BS26121710001", "2026-12-17"), no);
    AdjustLineEdit e;
    e.kind = Adjust::Loss;
    e.mode = LineMode::Pending;
    // In Pending mode the editor works on a stored line, found by its row id, instead of staging a
    // new one. That is why the approval has to be checked here too.
    e.rowId = line;
    e.goodsSn = "C1";
    e.warehouse = A;
    e.qty = 5;
    EXPECT_EQ(ApplyAdjustLine(e).text, QStringLiteral("该单据已经审核，不能修改！"));
    // No result is looked at here; that the deletion was refused shows only in the unchanged rows
    // below.
    DeletePendingAdjust(no);
    EXPECT_EQ(rows("select * from jxc_bssp order by id"), lines);
    EXPECT_EQ(rows("select * from jxc_bsd order by id"), headers);
}

// With approval on saving the saved document is approved at once; a later stocktake leaves it saved
// and pending with the guard's text.
TEST_F(LossOverflow, ApprovedOnSaving) {
    // The save question has another text under this setting, so the save() helper does not fit and
    // SaveAdjust is called directly.
    params("cs_shdj=1");
    const QString no = entry(Adjust::Overflow, {{"C1", 2, ""}});
    messages.expectAsk(QStringLiteral("单据保存后将直接审核，是否确认保存？"), true, true);
    const SaveResult r = SaveAdjust({Adjust::Overflow, no, A, "100001", kDate, QString()});
    ASSERT_TRUE(r.saved);
    EXPECT_TRUE(r.approved);
    EXPECT_EQ(rows("select by_status, by_checker from jxc_byd"), (QList<QStringList>{{"1", "admin"}}));
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加已审核商品报溢单BY26121610001，共1种商品"));

    // An open stocktake of A dated one day after the document, which is what holds up the approval
    // below.
    RunSql(
        "insert into jxc_kcpd (gl_djh, pd_rq, pd_status, ck_sn) values ('PD26121710001', '2026-12-17', 0, ?)",
        {A});
    const QString next = entry(Adjust::Loss, {{"C1", 1, ""}});
    const Snapshot before = snapshot();
    messages.expectAsk(QStringLiteral("单据保存后将直接审核，是否确认保存？"), true, true);
    // Saving and approving succeed or fail separately: the refused approval does not undo the
    // save, and its reason comes back in the outcome's text.
    const SaveResult held = SaveAdjust({Adjust::Loss, next, A, "100001", kDate, QString()});
    EXPECT_TRUE(held.saved);
    EXPECT_FALSE(held.approved);
    EXPECT_TRUE(held.outcome.text.contains(QStringLiteral("还有未审核的库存盘点单")))
        << held.outcome.text.toStdString();
    EXPECT_EQ(value("select bs_status from jxc_bsd where gl_djh=?", {next}), "0");
    // The snapshot dates from before the save, so neither the save nor the refused approval may
    // have moved stock or ledger.
    EXPECT_EQ(snapshot(), before);
    messages.verify();
}
