/*
 * Approves purchases (CJ), purchase returns (CT), sales (XS) and customer returns (XT), cancels
 * the approvals and checks that their effects are undone. A round trip saves a document, takes a
 * snapshot, approves, cancels and expects the snapshot's state again; a refusal takes its snapshot
 * after the approval and expects no change. Expected questions and messages are registered before
 * the call that raises them. The login, the context code, UnapproveResult and the system settings
 * are shared state, so tests that change them in a loop also reset what the next pass depends on.
 */
#include "dataaccess.h"
#include "ledger.h"
#include "memberpos.h"
#include "receivablecancel.h"
#include "receivablepost.h"
#include "session.h"
#include "settingscache.h"
#include "transaction.h"
#include "unapprove.h"
#include "unapprovefixture.h"
#include <functional>

namespace {
using Row = QStringList;
// The refusal texts separate their sentences with an empty line, written as two CR LF pairs.
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

class Unapprove : public UnapproveTest {
protected:
    // G1 (2 at 4) and G2 (5 at 20) in the main warehouse, the phone P2 with serials Q-1 and Q-2 (2 at
    // 600) there too, the phone P1 (1 at 500) in the other warehouse; the supplier owes... is owed 300,
    // the customer owes 200.
    static void shop() {
        // Each goods item gets the same opening quantity and cost in the ledger and in its stock
        // row. They have to agree, because the cancellations are judged on both.
        addGoods("G1", "G1", 4);
        openingRow("G1", "100001", "2026-12-01", 2, 4);
        setStock("G1", "100001", 2, 4);
        addGoods("G2", "G2", 20);
        openingRow("G2", "100001", "2026-12-01", 5, 20);
        setStock("G2", "100001", 5, 20);
        addGoods("P1", "phone", 500);
        openingRow("P1", "100002", "2026-12-01", 1, 500);
        setStock("P1", "100002", 1, 500);
        addSerial("P1", "100002", "P-0", 1);
        addGoods("P2", "phone2", 600);
        openingRow("P2", "100001", "2026-12-01", 2, 600);
        setStock("P2", "100001", 2, 600);
        // Q-1 and Q-2 match the 2 pieces of P2 in stock; the tests sell or return them by these
        // names.
        addSerial("P2", "100001", "Q-1", 1);
        addSerial("P2", "100001", "Q-2", 1);
        setParty("ghs", 300);
        setParty("kh", 200);
        // Comes after all the opening rows, so that it works on the complete set.
        settleMonths();
    }
    // A collection (SK) or payment (FK) entry, approved at once.
    static void settle(const QString& number, const QString& date, double amount, const QString& account,
                       const QString& forDoc = QString()) {
        // The kind is read from the number, so a number must begin with SK or FK; anything but SK
        // is posted as a payment.
        const bool collection = number.startsWith("SK");
        // The settled document, if any, is named in gl_djh2 and again inside the note. The entry
        // is saved with k_check 0, since posting accepts only a pending one.
        RunSql(
            "insert into jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, "
            "k_type, k_djlx, k_djtxt, gl_djh2, k_note, k_check, u_sn, a_name, k_ghskh) "
            "values (?, ?, ?, 0, ?, 0, 0, 0, -1, ?, ?, ?, ?, ?, 0, '100001', 'admin', '100001')",
            {number, date, account, amount, collection ? "kh" : "ghs", number.left(2),
             QStringLiteral("单据收款"), forDoc,
             QStringLiteral("单据【") + forDoc + QStringLiteral("】收款 ")});
        EXPECT_TRUE(collection ? PostReceivableDoc(number) : PostPayableDoc(number));
    }
    // Must be called before the cancellation it belongs to. Passing false for yes plays an
    // operator who declines the question.
    void expectConfirm(const QString& docNo, bool yes = true) {
        messages.expectAsk(unapprove::ConfirmText(docNo), yes);
    }
    // Fields not passed here keep the defaults of Doc; callers set freight or packing on the
    // result before saving it.
    static Doc doc(const QString& number, const QString& date, double due, double paid,
                   const QList<Line>& lines) {
        Doc d;
        d.number = number;
        d.date = date;
        d.due = due;
        d.paid = paid;
        d.lines = lines;
        return d;
    }

    // One approved document of a kind, for the refusals.
    struct Kind {
        // The code is handed to approve and, together with add and cancel, lets one loop run all
        // four kinds through the same refusals.
        const char* code;
        QString number;
        std::function<qint64(const Doc&)> add;
        std::function<bool(const QString&)> cancel;
        const char* column;
        // Positions counted from 1 in the rights string held in column: right allows cancelling
        // this kind, othersRight on the approver's role lets other people cancel his approvals.
        int right, othersRight;
        QString refusal;
        double sign; // returns store their amounts negative
    };

    static QList<Kind> kinds() {
        // Purchases and their returns share cggl and position 10 for othersRight; sales and their
        // returns share xsgl and position 11. Only the position of the cancelling right differs
        // within a pair.
        return {
            {"CJ", "CJ2612100001", [](const Doc& d) { return addPurchase(d); }, UnapprovePurchaseDoc, "cggl",
             6, 10, QStringLiteral("您没有取消审核采购进货单的权限！"), 1},
            {"CT", "CT2612100001", [](const Doc& d) { return addPurchaseReturn(d); },
             UnapprovePurchaseReturnDoc, "cggl", 7, 10, QStringLiteral("您没有取消审核采购退货单的权限！"),
             -1},
            {"XS", "XS2612100001", [](const Doc& d) { return addSale(d); }, UnapproveSalesDoc, "xsgl", 7, 11,
             QStringLiteral("您没有取消审核商品销售单的权限！"), 1},
            {"XT", "XT2612100001", [](const Doc& d) { return addSalesReturn(d); }, UnapproveSalesReturnDoc,
             "xsgl", 8, 11, QStringLiteral("您没有取消审核顾客退货单的权限！"), -1},
        };
    }
};

// Builds a rights string with everything granted except the given positions, counted from 1:
// length 10 without 7 gives 1111110111. Positions must lie between 1 and length, as they are used
// as indexes without a check.
QString rightsWithout(int length, const QList<int>& positions) {
    QString s(length, '1');
    for (int p : positions)
        s[p - 1] = '0';
    return s;
}
} // namespace

// ---- Round trips: approve, cancel, and every table is as it was before the approval ----------------

TEST_F(Unapprove, PurchaseRoundTrip) {
    shop();
    // Later movements of the same goods, supplier and account, whose running figures the purchase moves.
    approve("XS", addSale(doc("XS2612120001", "2026-12-12", 9, 9, {{"G1", 1, 9, -1, "", 4}})));
    // A payment to the same supplier from the same account, dated four days after the purchase, so
    // both running balances behind the purchase have to be recomputed twice.
    settle("FK2612140001", "2026-12-14", 30, QStringLiteral("现金"));
    // Two lines of the same goods and warehouse, a new phone with serials, freight and packing paid.
    Doc p = doc("CJ2612100001", "2026-12-10", 1092.8, 500,
                {{"G1", 3, 10}, {"G1", 3, 7.6}, {"G2", 2, 20}, {"P2", 2, 600, -1, "P2-1,P2-2"}});
    // The sum of the four lines, 3 x 10 + 3 x 7.6 + 2 x 20 + 2 x 600 = 1292.8, replaces the due
    // amount given to doc().
    p.due = 30 + 22.8 + 40 + 1200;
    p.freight = 15;
    p.packing = 5;
    // Saved but not yet approved: this is the state the cancellation must return to, so the
    // snapshot follows the save and not the approval.
    const qint64 id = addPurchase(p);
    const Snapshot before = snapshot();

    approve("CJ", id);
    // One ledger row per line, although two lines share goods and warehouse. Each must be found
    // again when the approval is cancelled.
    ASSERT_EQ(value("select count(*) from jxc_goodslist where gl_djh=?", {p.number}), "4");
    // The purchase payment, the freight and the packing each have their own cash row; the last two
    // also appear as expenses.
    ASSERT_EQ(value("select count(*) from jxc_xjyh where gl_djh=?", {p.number}), "3");
    ASSERT_EQ(value("select count(*) from jxc_yyfy where gl_djh=?", {p.number}), "2");
    // Shows that the approval did change the ledger; otherwise the comparison after the
    // cancellation would pass without proving anything.
    ASSERT_NE(snapshot()["ledger"], before["ledger"]);

    const int logs = logCount();
    expectConfirm(p.number);
    EXPECT_TRUE(UnapprovePurchaseDoc(p.number));
    EXPECT_EQ(session().UnapproveResult, kUnapproveOk);
    expectSame(before, snapshot());
    // The log is the one thing not rolled back: the cancellation adds its own line to it.
    EXPECT_EQ(logCount(), logs + 1);
    EXPECT_EQ(lastLog(), QStringLiteral("取消审核采购进货单CJ2612100001"));
}

TEST_F(Unapprove, PurchaseReturnRoundTrip) {
    shop();
    approve("XS", addSale(doc("XS2612120001", "2026-12-12", 9, 9, {{"G1", 1, 9, -1, "", 4}})));
    settle("FK2612140001", "2026-12-14", 30, QStringLiteral("现金"));
    // 4 + 2 x 25 + 600 = 654. G2 goes back at 25 against a cost of 20, so its average falls to
    // (100 - 50) / 3 = 16.67 and the cancellation has to bring it up to 20 again.
    const Doc r = doc("CT2612100001", "2026-12-10", -654, -100,
                      {{"G1", 1, 4}, {"G2", 2, 25}, {"P2", 1, 600, -1, "Q-1"}});
    const qint64 id = addPurchaseReturn(r);
    const Snapshot before = snapshot();

    approve("CT", id);
    // Makes sure the serial has left the stock, so that its return to 1 is really tested by the
    // snapshot.
    ASSERT_EQ(value("select t_sl from jxc_tkc where t_xlh='Q-1'"), "0");
    expectConfirm(r.number);
    EXPECT_TRUE(UnapprovePurchaseReturnDoc(r.number));
    expectSame(before, snapshot());
    EXPECT_EQ(lastLog(), QStringLiteral("取消审核采购退货单CT2612100001"));
}

TEST_F(Unapprove, SaleRoundTrip) {
    shop();
    // An unpaid later sale and a later collection give the customer's ledger rows after the sale
    // under test, whose balances must move and move back.
    approve("XS", addSale(doc("XS2612120001", "2026-12-12", 30, 0, {{"G2", 1, 30, -1, "", 20}})));
    settle("SK2612130001", "2026-12-13", 20, QStringLiteral("现金"));
    // Part of G1 not issued yet, a phone with its serial, freight paid by the shop.
    Doc s = doc("XS2612100001", "2026-12-10", 948, 900,
                {{"G1", 2, 9, 1, "", 4}, {"G2", 1, 30, -1, "", 20}, {"P2", 1, 900, -1, "Q-1", 600}});
    // The freight is not part of the 948 due, which is 2 x 9 + 30 + 900. With 900 paid, 48 is left
    // on the customer's account.
    s.freight = 10;
    const qint64 id = addSale(s);
    const Snapshot before = snapshot();

    approve("XS", id);
    ASSERT_EQ(value("select t_sl from jxc_tkc where t_xlh='Q-1'"), "0");
    expectConfirm(s.number);
    EXPECT_TRUE(UnapproveSalesDoc(s.number));
    expectSame(before, snapshot());
    EXPECT_EQ(lastLog(), QStringLiteral("取消审核商品销售单XS2612100001"));
}

TEST_F(Unapprove, CustomerReturnRoundTrip) {
    shop();
    RunSql("update jxc_tkc set t_sl=0 where t_xlh='Q-2'"); // sold earlier
    approve("XS", addSale(doc("XS2612120001", "2026-12-12", 9, 9, {{"G1", 1, 9, -1, "", 4}})));
    settle("SK2612130001", "2026-12-13", 20, QStringLiteral("现金"));
    // Refunded in full, 900 + 9 = 909, so the customer's balance stays while stock, cash and the
    // serial move.
    const Doc r = doc("XT2612100001", "2026-12-10", -909, -909,
                      {{"P2", 1, 900, -1, "Q-2", 600}, {"G1", 1, 9, -1, "", 4}});
    const qint64 id = addSalesReturn(r);
    const Snapshot before = snapshot();

    approve("XT", id);
    ASSERT_EQ(value("select t_sl from jxc_tkc where t_xlh='Q-2'"), "1");
    expectConfirm(r.number);
    EXPECT_TRUE(UnapproveSalesReturnDoc(r.number));
    expectSame(before, snapshot());
    // Back to 0 and not to 1: cancelling a return takes the phone out of the warehouse again.
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='Q-2'"), "0");
    EXPECT_EQ(lastLog(), QStringLiteral("取消审核商品退货单XT2612100001"));
}

TEST_F(Unapprove, CounterSaleAndReturnGiveTheMemberEffectBack) {
    shop();
    SysParams().jf_mfje = "10";
    SysParams().jf_jfgz = "1";
    SysParams().jf_yelj = "1";
    RunSql("insert into jxc_hyxx (hy_sn, hy_name, hy_jf, hy_zje, hy_cs, hy_zhje, hy_ye, hl_sn, hh_sn, hy_sj) "
           "values ('M1', 'member', 40, 1003, 2, 300, 3, '100001', '100001', 1)");
    // The whole row is kept, so a figure not given back fails the comparison whichever column it
    // is in.
    const QList<Row> member = rows("select * from jxc_hyxx where hy_sn='M1'");

    // What the counter writes: its own header and lines, then the sale and its posting, then the effect.
    struct Counter {
        // table and marker name the back-office header and the column that flags it as a counter
        // document; cancelling must clear that flag.
        QString number, table, marker;
        double amount;
        std::function<bool(const QString&)> cancel;
        const char* kind;
        const char* mode;
    };
    // The sign of the amount decides the direction: 18 makes a sale, -9 a return.
    const Counter docs[] = {
        {"XS2612100002", "jxc_lsxsd", "ls_dhbz", 18, UnapproveSalesDoc, "XS", "XS"},
        {"XT2612100002", "jxc_xsthd", "th_qk", -9, UnapproveSalesReturnDoc, "XT", "XT"},
    };
    for (const Counter& c : docs) {
        SCOPED_TRACE(c.kind);
        RunSql(
            "insert into jxc_posxsd (gl_djh, hy_sn, pos_xsrq, pos_yfje, pos_czk) values (?, 'M1', ?, ?, 10)",
            {c.number, QStringLiteral("2026-12-10 09:30:00"), c.amount});
        RunSql("insert into jxc_posxssp (gl_djh, g_sn, pos_zje) values (?, 'G1', ?)", {c.number, c.amount});
        // The quantity comes from the price of 9 and is positive in both cases: 18 / 9 = 2 sold,
        // and -9 x -1 / 9 = 1 returned.
        const double sign = c.amount < 0 ? -1 : 1, qty = c.amount * sign / 9;
        const Doc d = doc(c.number, "2026-12-10 09:30:00", c.amount, c.amount, {{"G1", qty, 9, -1, "", 4}});
        const qint64 id = sign > 0 ? addSale(d) : addSalesReturn(d);
        // The flag and the member must be on the header before the approval and the cancellation,
        // since that is what ties the document to the counter. Table and column names cannot be
        // bound as parameters, so they are put into the text.
        RunSql(QString("update %1 set %2=1, hy_sn='M1' where id=?").arg(c.table, c.marker), {id});
        approve(c.kind, id);
        // Posted after the approval, in the order the counter uses.
        PostMemberPosEffect(c.number, "M1", c.mode);
        // Without a visible change to the member here, the equality after the cancellation would
        // prove nothing.
        ASSERT_NE(rows("select * from jxc_hyxx where hy_sn='M1'"), member);

        expectConfirm(c.number);
        EXPECT_TRUE(c.cancel(c.number));
        // The member must be restored exactly, also because the next document in the loop is
        // compared with the same starting row.
        EXPECT_EQ(rows("select * from jxc_hyxx where hy_sn='M1'"), member);
        // What is left is an ordinary saved back-office document.
        EXPECT_EQ(value("select count(*) from jxc_posxsd where gl_djh=?", {c.number}), "0");
        EXPECT_EQ(value("select count(*) from jxc_posxssp where gl_djh=?", {c.number}), "0");
        EXPECT_EQ(value(QString("select %1 from %2 where id=?").arg(c.marker, c.table), {id}), "0");
    }
}

// ---- What the cancellation removes, and what it leaves -------------------------------------------

TEST_F(Unapprove, RowsThatOnlyMentionTheNumberStay) {
    shop();
    // 90 due and 40 paid leave 50 open, which the collection below settles exactly.
    const Doc s = doc("XS2612100001", "2026-12-10", 90, 40, {{"G1", 1, 90, -1, "", 4}});
    approve("XS", addSale(s));
    // A collection against the sale on another account, and an expense whose note names the sale.
    settle("SK2612110001", "2026-12-11", 50, QStringLiteral("银行"), s.number);
    // The collected amount on the sale is set by hand, as settle() itself writes only the entry
    // and posts it.
    RunSql("update jxc_lsxsd set ls_hkje=50 where gl_djh=?", {s.number});
    RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, fy_note, fy_chk) values ('FY2612110001', "
           "'2026-12-11', ?, -5, ?, '1')",
           {QStringLiteral("运费"), QStringLiteral("送货") + s.number});
    // Kept in full and in order of id, so that a cash row removed, added or changed by the refused
    // call would show.
    const QList<Row> journal = rows("select * from jxc_xjyh order by id");

    // While the collection stands the approval stays: nothing is asked and nothing changes.
    messages.expectInfo(QStringLiteral("该单据XS2612100001已有收款记录，不能取消审核！"), true);
    EXPECT_FALSE(UnapproveSalesDoc(s.number));
    EXPECT_EQ(rows("select * from jxc_xjyh order by id"), journal);
    EXPECT_EQ(value("select ls_status from jxc_lsxsd"), "1");

    // The collection taken back (its postings, the amount on the sale, the entry), the cancellation
    // goes through and leaves the expense that only mentions the number.
    {
        // The three steps belong to one transaction. The entry is deleted last, because it is the
        // row that names the settled sale and the amount to take off it.
        Transaction t;
        ASSERT_TRUE(UnpostReceivableDoc("SK2612110001"));
        ReleaseDocSettlement("SK2612110001", "SK");
        RunSql("delete from jxc_ysyfk_dj where gl_djh='SK2612110001'");
        t.commit();
    }
    // 50 collected less the 50 released leaves 0, which removes the reason for the refusal above.
    EXPECT_EQ(num("select ls_hkje from jxc_lsxsd where gl_djh=?", {s.number}), "0");
    EXPECT_EQ(value("select count(*) from jxc_xjyh where gl_djh='SK2612110001'"), "0");
    EXPECT_EQ(value("select count(*) from jxc_ysyfk where gl_djh='SK2612110001'"), "0");
    expectConfirm(s.number);
    // The same call that was refused above now succeeds, with nothing changed but the collection.
    EXPECT_TRUE(UnapproveSalesDoc(s.number));
    EXPECT_EQ(value("select count(*) from jxc_xjyh where gl_djh=?", {s.number}), "0");
    EXPECT_EQ(value("select count(*) from jxc_ysyfk where gl_djh=?", {s.number}), "0");
    EXPECT_EQ(value("select count(*) from jxc_fpdjb where gl_djh=?", {s.number}), "0");
    EXPECT_EQ(value("select count(*) from jxc_yyfy where gl_djh='FY2612110001'"), "1");
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), "200"); // the opening balance again
    // A cancelled document is pending again: the status is 0 and both the approver and the
    // approval date are emptied.
    EXPECT_EQ(rows("select ls_status, ls_checker, ls_chkrq from jxc_lsxsd"), (QList<Row>{{"0", "", ""}}));
}

// Returns that the warehousing and outbound windows make for the rest of a purchase never received or
// of a sale never shipped are tied to the source lines and moved only the book stock: cancelling them
// gives back just that, and reopens the source lines.
TEST_F(Unapprove, TiedReturnsGiveBackOnlyWhatTheyMoved) {
    addGoods("G1", "G1", 8);
    openingRow("G1", "100001", "2026-12-01", 2, 8);
    setStock("G1", "100001", 2, 8);
    settleMonths();
    struct Case {
        // sourceLines is the line table of the original purchase or sale, and cancelledCol its
        // column for the quantity that will no longer be received or shipped.
        const char* kind;
        QString source, number, returnTable, lineTable, sourceLines, cancelledCol;
    };
    // The second case starts from the stock the first one leaves: the purchase stays approved, and
    // only its return is cancelled.
    const Case cases[] = {
        {"CT", "CJ2612100001", "CT2612160001", "jxc_thd", "jxc_thsp", "jxc_jhsp", "jh_qxsl"},
        {"XT", "XS2612100001", "XT2612160001", "jxc_xsthd", "jxc_xsthsp", "jxc_lsxssp", "ls_qxsl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const bool purchase = QString(c.kind) == "CT";
        // 10 bought of which 6 received (book 12 at 5.5), or 5 sold of which 2 shipped.
        if (purchase)
            approve("CJ", addPurchase(doc(c.source, "2026-12-10", 50, 0, {{"G1", 10, 5, 6}})));
        else
            approve("XS", addSale(doc(c.source, "2026-12-10", 50, 0, {{"G1", 5, 10, 2, "", 5}})));
        // The open rest: 10 - 6 = 4 at 5 for the purchase, 5 - 2 = 3 at 10 for the sale. The
        // return is therefore worth 20 or 30.
        const double rest = purchase ? 4 : 3, price = purchase ? 5 : 10;
        // Taken with the source document approved and before its rest is given up, so this is the
        // state the cancellation must restore.
        const Snapshot before = snapshot();

        // What the windows post for the rest.
        const QString numberCol = purchase ? "j_sn" : "gl_djh";
        // id2 of the source line is copied to the return's line and ledger row; it is the tie by
        // which the cancellation recognises this sort of return.
        const QString line =
            value(QString("select id2 from %1 where %2=?").arg(c.sourceLines, numberCol), {c.source});
        RunSql(QString("update %1 set %2=? where %3=?").arg(c.sourceLines, c.cancelledCol, numberCol),
               {rest, c.source});
        const QString note = QStringLiteral("单据") + c.source +
                             (purchase ? QStringLiteral("取消入库") : QStringLiteral("取消出库"));
        const QString date = purchase ? "th_thrq" : "th_xsrq", party = purchase ? "ghs_sn" : "kh_sn";
        // Written directly with status 1 instead of going through approve(), which would move
        // goods that never came in or went out. Nothing is paid back, so there is no cash row
        // either.
        RunSql(
            QString(
                "insert into %1 (gl_djh, %2, ck_sn, %3, th_yfje, th_sfje, th_hkje, u_sn, th_note, th_status, "
                "th_checker, th_chkrq, th_jsfs, th_kmmc, th_fpje, a_name, th_qk) values (?, '100001', "
                "'100001', "
                "'2026-12-16', ?, 0, 0, '100001', ?, 1, 'admin', '2026-12-16', 1, ?, 0, 'admin', 0)")
                .arg(c.returnTable, party, date),
            {c.number, -rest * price, note, QStringLiteral("现金")});
        RunSql(QString("insert into %1 (gl_djh, g_sn, th_dj, th_sl, th_je, th_zje, id2, a_name) values (?, "
                       "'G1', ?, ?, "
                       "?, ?, ?, 'admin')")
                   .arg(c.lineTable),
               {c.number, price, rest, rest * price, rest * price, line});
        // The ledger row carries a negative quantity and amount, with the same id2 as the return
        // line.
        RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_dj, gl_sl, gl_je, "
               "gl_zje, id2) "
               "values (?, ?, '2026-12-16', 'G1', '100001', ?, ?, ?, ?, ?)",
               {QString(c.kind).toLower(), c.number, price, -rest, -rest * price, -rest * price, line});
        // Only the book stock kc_zsl moves and kc_sl is left alone: for the purchase it falls from
        // 12 to 8; for the sale it rises by 3 while the sold quantity falls by 3.
        if (purchase)
            RunSql("update jxc_kcsp set kc_zsl=kc_zsl-? where g_sn='G1' and ck_sn='100001'", {rest});
        else
            RunSql(
                "update jxc_kcsp set kc_zsl=kc_zsl+?, kc_xssl=kc_xssl-? where g_sn='G1' and ck_sn='100001'",
                {rest, rest});
        RunSql("insert into jxc_ysyfk (k_ghskh, k_type, k_djlx, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, "
               "k_ljje, gl_djh) "
               "values ('100001', ?, ?, '2026-12-16', 0, ?, 0, 0, 0, ?)",
               {purchase ? "ghs" : "kh", c.kind, -rest * price, c.number});
        // The rows above were inserted by hand, so the running quantities and costs from their
        // date on have to be computed before the cancellation starts.
        RecalcMovingCostFrom("G1", "100001", "2026-12-16");

        expectConfirm(c.number);
        EXPECT_TRUE(purchase ? UnapprovePurchaseReturnDoc(c.number) : UnapproveSalesReturnDoc(c.number));
        Snapshot after = snapshot();
        for (Snapshot* s : {&after, const_cast<Snapshot*>(&before)}) {
            s->remove(purchase ? "purchase returns" : "customer returns");
            s->remove(purchase ? "purchase return lines" : "customer return lines");
        }
        // Stock, costs, counts, ledger and accounts as before the rest was cancelled; the source line is
        // open.
        expectSame(before, after);
        // With the cancelled quantity at 0 again, the 4 or 3 pieces can once more be received or
        // shipped.
        EXPECT_EQ(value(QString("select %1 from %2 where %3=?").arg(c.cancelledCol, c.sourceLines, numberCol),
                        {c.source}),
                  "0");
        // With id2 cleared, the saved return is no longer bound to a line of the source document.
        EXPECT_EQ(value(QString("select id2 from %1 where gl_djh=?").arg(c.lineTable), {c.number}), "0");
        // The note is the document's own; only the tie goes.
        EXPECT_EQ(value(QString("select th_note from %1 where gl_djh=?").arg(c.returnTable), {c.number}),
                  note);
    }
}

TEST_F(Unapprove, WarehouseCostComesBackAsItWasBeforeThePurchase) {
    addGoods("G1", "G1", 4);
    openingRow("G1", "100001", "2026-12-01", 2, 4);
    setStock("G1", "100001", 2, 4);
    addGoods("G3", "G3", 4);
    // An opening of 0 at cost 4 leaves a cost on record while there is no stock. Without it there
    // would be nothing to restore once the purchase is gone.
    openingRow("G3", "100001", "2026-12-01", 0, 4);
    setStock("G3", "100001", 0, 4);
    // The averages become (2 x 4 + 3 x 10) / 5 = 7.6 for G1 and 30 / 3 = 10 for G3, where the
    // purchase is the whole stock.
    approve("CJ", addPurchase(doc("CJ2612100001", "2026-12-10", 60, 0, {{"G1", 3, 10}, {"G3", 3, 10}})));
    ASSERT_EQ(rows("select g_sn, kc_zsl, kc_cbj from jxc_kcsp where g_sn in ('G1','G3') order by g_sn"),
              (QList<Row>{{"G1", "5", "7.6"}, {"G3", "3", "10"}}));
    expectConfirm("CJ2612100001");
    EXPECT_TRUE(UnapprovePurchaseDoc("CJ2612100001"));
    // (5 x 7.6 - 30) / 2 = 4; the purchase that was the whole book stock gives back the cost the empty
    // row had before it, not its own price, and the row stays.
    EXPECT_EQ(
        rows("select g_sn, kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn in ('G1','G3') order by g_sn"),
        (QList<Row>{{"G1", "2", "2", "4"}, {"G3", "0", "0", "4"}}));
    // The average on the goods themselves has to follow the warehouse row back to 4.
    EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn='G3'"), "4");
}

// ---- Refusals: their texts, and nothing written -------------------------------------------------

TEST_F(Unapprove, RightsAndApproverDecideWhoMayCancel) {
    addGoods("G1", "G1", 4);
    // 10 in stock is plenty for documents of one piece, so no shortage question mixes with the
    // refusals.
    setStock("G1", "100001", 10, 4);
    // wang's role has every right except the last of each string, the one that lets others cancel
    // what he approved.
    addRole("100003", {{"cggl", rightsWithout(10, {10})}, {"xsgl", rightsWithout(11, {11})}});
    addOperator("wang", "100003", "100003");
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.code);
        const Doc d = doc(k.number, "2026-12-10", 4 * k.sign, 0, {{"G1", 1, 4, -1, "", 4}});
        const qint64 id = k.add(d);
        // wang logs in just before the approval, which makes him the recorded approver that the
        // later checks look up.
        loginAs("wang", "100003", "100003");
        approve(k.code, id);
        // The role and operator changes further down do not disturb the comparison, so one
        // snapshot serves all the refusals of a kind.
        const Snapshot approved = snapshot();
        const int logs = logCount();
        // Checked after each refusal: no table in the snapshot, no log line and no result code may
        // have changed. The empty result also depends on the clear at the end of the previous
        // pass.
        const auto unchanged = [&] {
            expectSame(approved, snapshot());
            EXPECT_EQ(logCount(), logs);
            EXPECT_EQ(session().UnapproveResult, "");
        };

        // Without the right to cancel.
        RunSql("delete from jxc_role where r_sn='100002'");
        // The role is rebuilt for each kind, with the one column this kind needs and only its
        // cancelling right missing. li is recreated with it and logs in afterwards.
        addRole("100002", {{k.column, rightsWithout(k.column == QString("cggl") ? 10 : 11, {k.right})}});
        RunSql("delete from jxc_admin where a_name='li'");
        addOperator("li", "100002", "100002");
        loginAs("li", "100002", "100002");
        messages.expectInfo(k.refusal);
        EXPECT_FALSE(k.cancel(k.number));
        unchanged();

        // With it, but the approver's role does not let others cancel his approvals.
        RunSql(QString("update jxc_role set %1=? where r_sn='100002'").arg(k.column),
               {QString(k.column == QString("cggl") ? 10 : 11, '1')});
        // li now holds every right in the column and is still stopped, because the right of the
        // approver's role is asked for as well. No new login takes place, so the call must see the
        // changed role row.
        messages.expectInfo(QStringLiteral("单据：") + k.number + QStringLiteral("，的审核人：wang") +
                            kCrLf2 + QStringLiteral("不允许其他人取消审核！"));
        EXPECT_FALSE(k.cancel(k.number));
        unchanged();

        // Once it does, only the question stands in the way.
        RunSql(QString("update jxc_role set %1=? where r_sn='100003'").arg(k.column),
               {QString(k.column == QString("cggl") ? 10 : 11, '1')});
        // The question is reached only after both rights have passed, and declining it must leave
        // the same state as a refusal.
        expectConfirm(k.number, false);
        EXPECT_FALSE(k.cancel(k.number));
        unchanged();

        // The administrator may cancel anybody's approval.
        RunSql(QString("update jxc_role set %1=? where r_sn='100003'").arg(k.column),
               {rightsWithout(k.column == QString("cggl") ? 10 : 11, {k.othersRight})});
        // The right to let others cancel was just taken from wang's role again, so success here
        // rests on the administrator alone.
        loginAs("admin", "100001", "100001");
        expectConfirm(k.number);
        EXPECT_TRUE(k.cancel(k.number));
        EXPECT_EQ(session().UnapproveResult, kUnapproveOk);
        // Cleared so that the next kind can again require an empty result after its refusals.
        session().UnapproveResult.clear();
    }
}

TEST_F(Unapprove, LaterStocktakeFollowUpDocumentsAndUnapprovedNumbersRefuse) {
    addGoods("G1", "G1", 4);
    setStock("G1", "100001", 10, 4);
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.code);
        approve(k.code, k.add(doc(k.number, "2026-12-10", 4 * k.sign, 0, {{"G1", 1, 4, -1, "", 4}})));
    }
    // A receipt row points to the purchase through j_sn, and a shipment row to the sale through
    // gl_djh2. These links alone are enough to block the two cancellations.
    RunSql(
        "insert into jxc_rksp (gl_djh, j_sn, g_sn, rk_sl) values ('RK2612110001', 'CJ2612100001', 'G1', 1)");
    RunSql("insert into jxc_cksp (gl_djh, gl_djh2, g_sn, ck_sl) values ('CK2612110001', 'XS2612100001', "
           "'G1', 1)");
    // Taken after the follow-up rows are in, because the refusals below must leave those untouched
    // too.
    const Snapshot approved = snapshot();
    const int logs = logCount();

    messages.expectInfo(QStringLiteral("该单据CJ2612100001已有入库信息，不能取消审核！") + kCrLf2 +
                        QStringLiteral("请在商品入库单中删除该单据的所有信息，") + kCrLf2 +
                        QStringLiteral("然后再取消审核！"));
    EXPECT_FALSE(UnapprovePurchaseDoc("CJ2612100001"));
    messages.expectInfo(QStringLiteral("该单据XS2612100001已有出库信息，不能取消审核！") + kCrLf2 +
                        QStringLiteral("请在商品出库单中删除该单据的所有信息，") + kCrLf2 +
                        QStringLiteral("然后再取消审核！"));
    EXPECT_FALSE(UnapproveSalesDoc("XS2612100001"));
    // This number was never saved, and it is refused with the text for a document that is not
    // approved.
    messages.expectInfo(unapprove::NotApprovedText("CT2612990009"));
    EXPECT_FALSE(UnapprovePurchaseReturnDoc("CT2612990009"));

    // A stocktake posted after the documents: none of them may be cancelled, even in the batch.
    RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je) "
           "values ('pd', 'PD2612150001', '2026-12-15', 'G1', '100001', 0, 0)");
    // The batch context suppresses the question but not the stocktake check, so the refusals below
    // must still appear. It stays set until the end of the test.
    session().ContextCode = kStocktakeBatchContext;
    for (const Kind& k : kinds()) {
        // These two are left out because their receipt and shipment rows already refuse them for
        // another reason.
        if (QString(k.code) == "CJ" || QString(k.code) == "XS") continue;
        SCOPED_TRACE(k.code);
        messages.expectInfo(QStringLiteral("在此单据‘") + k.number +
                            QStringLiteral("’之后已做过库存盘点单，") + kCrLf2 +
                            QStringLiteral("单号为：【PD2612150001】，") + kCrLf2 +
                            QStringLiteral("在库存盘点单之前的单据不能取消审核！"));
        EXPECT_FALSE(k.cancel(k.number));
    }
    // The stocktake row was added after the snapshot, so it must go before the comparison. This
    // also lifts the block for the last cancellation.
    RunSql("delete from jxc_goodslist where gl_flag='pd'");
    expectSame(approved, snapshot());
    EXPECT_EQ(logCount(), logs);
    EXPECT_EQ(session().UnapproveResult, "");

    // In the batch nothing is asked.
    EXPECT_TRUE(UnapprovePurchaseReturnDoc("CT2612100001"));
    EXPECT_EQ(session().UnapproveResult, kUnapproveOk);
}

TEST_F(Unapprove, ShortageWhenGoodsComeOutAgain) {
    struct Case {
        const char* kind;
        // Whether negative stock is permitted. If it is not, the shortage is a plain refusal and
        // answer is not used.
        bool allowed; // cs_kc
        bool answer;
        bool cancelled;
    };
    // Purchases and customer returns are the two kinds whose cancellation takes goods out, so each
    // is run with a refusal, a declined question and an accepted one.
    const Case cases[] = {
        {"CJ", false, false, false}, {"CJ", true, false, false}, {"CJ", true, true, true},
        {"XT", false, false, false}, {"XT", true, false, false}, {"XT", true, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.allowed ? " allowed" : " refused"));
        // New goods for each case, as an accepted cancellation leaves its stock negative.
        const QString goods = QString("S%1").arg(++n);
        addGoods(goods, goods, 4);
        setStock(goods, "100001", 2, 4);
        // The document brings 3 in; a later sale of 4 leaves 1, fewer than the document would take out.
        const QString number = QString("%1261210%2").arg(c.kind).arg(n, 4, 10, QChar('0'));
        const Doc d =
            doc(number, "2026-12-10", QString(c.kind) == "CJ" ? 12 : -12, 0, {{goods, 3, 4, -1, "", 4}});
        approve(c.kind, QString(c.kind) == "CJ" ? addPurchase(d) : addSalesReturn(d));
        approve("XS", addSale(doc(QString("XS261212%1").arg(n, 4, 10, QChar('0')), "2026-12-12", 36, 36,
                                  {{goods, 4, 9, -1, "", 4}})));
        // Set only after both approvals, so that it governs the cancellation alone.
        SysParams().cs_kc = c.allowed ? "1" : "0";
        const Snapshot approved = snapshot();
        const int logs = logCount();

        // Both outcomes begin with the same words and name the first goods that fall short; only
        // the ending differs.
        const QString head = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + goods;
        // The usual confirmation is expected in every case, even where the shortage then refuses
        // the cancellation outright.
        expectConfirm(number);
        if (c.allowed)
            messages.expectAsk(head + QStringLiteral("”：出库将会出现负库存，是否继续？"), c.answer);
        else
            messages.expectInfo(head + QStringLiteral("”：不能出库！"));
        EXPECT_EQ(QString(c.kind) == "CJ" ? UnapprovePurchaseDoc(number) : UnapproveSalesReturnDoc(number),
                  c.cancelled);
        if (c.cancelled) {
            // 2 + 3 - 4 = 1 piece is left, and taking the document's 3 out again gives 1 - 3 = -2.
            EXPECT_EQ(num("select kc_zsl from jxc_kcsp where g_sn=?", {goods}), "-2");
        } else {
            expectSame(approved, snapshot());
            EXPECT_EQ(logCount(), logs);
        }
        // The setting is shared, so it is put back to 1 before the next case approves its
        // documents.
        SysParams().cs_kc = "1";
    }
}
