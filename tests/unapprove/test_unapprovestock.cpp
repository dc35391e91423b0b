/*
 * Seeds a small stock, writes stock documents first unapproved and then posted, and compares the
 * database around the cancellation call. The add helpers and header() leave a document with status
 * 0, and the post helpers turn it to 1 and book its movements through the shared ledger, quantity,
 * cost, month and serial writers. A round trip takes its snapshot between those two steps, so the
 * unapproved document belongs to the state that must come back. Expected messages are queued
 * before the call that shows them, in the order they appear. The remaining tests cover refusals,
 * which must leave the posted state as it was, and the batch run after a stocktake.
 */
#include "dataaccess.h"
#include "ledger.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "unapprove.h"
#include "unapprovefixture.h"
#include "unapprovestock.h"

// The stock documents' own approvals belong to the inventory windows; these tests write what such an
// approval posts (header state, ledger rows, stock, costs, month rows, serials, cost-difference entry)
// with small writers that follow the inventory documents' rules, and check that the cancellation takes
// exactly that back.
namespace {
using Row = QStringList;
const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString A = "100001", B = "100002";
// The posting helpers that take no date use this one. It has to stay in December 2026, because
// month() books into that month by a fixed key, and after the opening rows of the 1st.
const QString kDate = "2026-12-10";

// The document helpers are static so that the captureless lambdas in the case tables can call them
// without a fixture object.
class StockCancel : public UnapproveTest {
protected:
    void SetUp() override {
        UnapproveTest::SetUp();
        // G1: 5 at 10 in A, 2 at 20 in B. P1 phones: 3 at 500 in A with serials T-1..T-3, 2 at 520 in B.
        addGoods("G1", "G1", 12.857);
        // The average given to addGoods is the stock value over the quantity in both warehouses:
        // (5*10 + 2*20) / 7 = 12.857 for G1, and (3*500 + 2*520) / 5 = 508 for P1. Change a
        // quantity or cost here and that figure has to follow.
        stock("G1", A, 5, 10);
        stock("G1", B, 2, 20);
        addGoods("P1", "phone", 508);
        stock("P1", A, 3, 500);
        stock("P1", B, 2, 520);
        for (const char* s : {"T-1", "T-2", "T-3"})
            addSerial("P1", A, s, 1);
        // Split source S1 (2 at 100, serials ), result R1 (1 at 30), result R2 never stocked.
        addGoods("S1", "source", 100);
        stock("S1", A, 2, 100);
        addSerial("S1", A, "X-1", 1);
        addSerial("S1", A, "X-2", 1);
        addGoods("R1", "result1", 30);
        stock("R1", A, 1, 30);
        addGoods("R2", "result2", 50);
        // Bundle components C1 (5 at 10); the bundle B1 is new.
        addGoods("C1", "component", 10);
        stock("C1", A, 5, 10);
        addGoods("B1", "bundle", 20);
        // Comes last, once all the opening stock above has been entered.
        settleMonths();
    }
    // Enters the same quantity and cost twice, as an opening row and as the current stock. The two
    // have to agree, since postings later recalculate the cost from a date on while the tests read
    // the stock row.
    static void stock(const QString& goods, const QString& warehouse, double qty, double cost) {
        openingRow(goods, warehouse, "2026-12-01", qty, cost);
        setStock(goods, warehouse, qty, cost);
    }

    // One movement of one goods in one warehouse. Quantity and value carry the sign, negative for
    // goods going out, while the price stays positive: one S1 leaving at 100 is -1, -100, 100.
    // Serials are one comma-separated string, empty for goods without them.
    struct Mv {
        QString goods, warehouse;
        double qty, value, price;
        QString serials;
    };
    // The value fills both amount columns. id2 stays null except for a stocktake, which passes the
    // id of its document line.
    static void ledgerRow(const QString& flag, const QString& number, const QString& date, const Mv& m,
                          const QVariant& id2 = QVariant()) {
        RunSql(
            "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_dj, gl_sl, gl_je, gl_zje, "
            "g_xlh, id2) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {flag, number, date, m.goods, m.warehouse, m.price, m.qty, m.value, m.value, m.serials, id2});
    }
    // Quantity only; a missing stock row is made at the row's price.
    static void moveQty(const Mv& m, bool goodsToo) {
        // The number of updated rows tells whether the stock row exists. For the new bundle B1 it
        // is 0, so a row with quantity 1 at cost 20 is inserted; an existing row keeps its cost.
        if (RunSqlCount("update jxc_kcsp set kc_sl=kc_sl+?, kc_zsl=kc_zsl+? where g_sn=? and ck_sn=?",
                        {m.qty, m.qty, m.goods, m.warehouse}) == 0)
            RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values (?, ?, ?, ?, "
                   "?, 0)",
                   {m.goods, m.warehouse, m.qty, m.qty, m.price});
        // Left out for a transfer, where the goods' total over all warehouses does not change.
        if (goodsToo) RunSql("update jxc_goods set g_kc=g_kc+? where g_sn=?", {m.qty, m.goods});
    }
    // Goods coming in at their value, averaged into the warehouse's cost (and the goods' average).
    static void comeIn(const Mv& m, bool goodsToo) {
        const QList<Row> r =
            rows("select kc_zsl, kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {m.goods, m.warehouse});
        if (r.isEmpty()) {
            // With no row to average into, moveQty inserts one at the movement's price. It also
            // raises the goods' total, which is why the other branch has to do that itself and
            // this one must not do it again.
            moveQty(m, goodsToo);
        } else {
            const double zsl = r[0][0].toDouble(), cbj = r[0][1].toDouble();
            // Old value plus incoming value over the new quantity, to three decimals. Two P1 worth
            // 1000 arriving at 2 pieces of 520 give (1040 + 1000) / 4 = 510. If the new quantity
            // is zero or negative there is nothing sensible to divide by, and the movement's price
            // is taken.
            const double cost =
                zsl + m.qty > 0 ? qRound64((zsl * cbj + m.value) / (zsl + m.qty) * 1000) / 1000.0 : m.price;
            RunSql("update jxc_kcsp set kc_sl=kc_sl+?, kc_zsl=kc_zsl+?, kc_cbj=? where g_sn=? and ck_sn=?",
                   {m.qty, m.qty, cost, m.goods, m.warehouse});
            if (goodsToo) RunSql("update jxc_goods set g_kc=g_kc+? where g_sn=?", {m.qty, m.goods});
        }
        // Must follow the stock update, because the sums are read back from the stock rows and
        // have to include the goods that just came in. With no positive quantity left the price is
        // used again.
        if (goodsToo) {
            const QList<Row> s =
                rows("select sum(kc_zsl*kc_cbj), sum(kc_zsl) from jxc_kcsp where g_sn=?", {m.goods});
            const double q = s[0][1].toDouble();
            RunSql("update jxc_goods set g_pjjj=? where g_sn=?",
                   {q > 0 ? qRound64(s[0][0].toDouble() / q * 1000) / 1000.0 : m.price, m.goods});
        }
    }
    // Only updates, so a warehouse without a row for 2026-12 would get nothing and raise no error.
    // The sign of the movement decides whether the month goes up or down.
    static void month(const Mv& m) {
        RunSql("update jxc_kcjs set js_sl=js_sl+?, js_zje=js_zje+? where js_rq='2026-12' and ck_sn=?",
               {m.qty, m.value, m.warehouse});
    }
    // Books the value a document gained or lost. The amount keeps its sign: a loss of 500 is
    // stored as -500 with flag 1, and a split that gains 10 as 10 with flag 2. The entry carries
    // the document's number in gl_djh as well as in its note, unlike the foreign entries the tests
    // add, which only mention it in the note.
    static void costEntry(const QString& number, const QString& word, double sum) {
        // A document whose values cancel out gets no entry at all.
        if (sum == 0) return;
        RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, fy_note, fy_chk, fy_flag) values (?, ?, "
               "?, ?, ?, '1', ?)",
               {number, kDate, sum < 0 ? QStringLiteral("费用") : QStringLiteral("收入"), sum,
                word + number + QStringLiteral("成本差额"), sum < 0 ? "1" : "2"});
    }
    // Called after all the document's ledger rows are written, so that the recalculation does not
    // start from a half-booked document.
    static void recompute(const QList<Mv>& moves, const QString& date) {
        for (const Mv& m : moves)
            RecalcMovingCostFrom(m.goods, m.warehouse, date);
    }
    // Table and column names cannot be bound as parameters, so they are put into the text with
    // arg(), and only the values use placeholders. The order matters: %1 is the table, %2 the date
    // column and %3 the prefix of the status columns.
    static void header(const QString& table, const QString& prefix, const QString& dateCol,
                       const QString& number, const QString& date, const QString& warehouse = A) {
        RunSql(QString("insert into %1 (gl_djh, ck_sn, %2, %3_status, %3_checker, %3_chkrq, u_sn, a_name) "
                       "values (?, ?, ?, 0, '', '', '100001', 'admin')")
                   .arg(table, dateCol, prefix),
               {number, warehouse, date});
    }
    // Here %2 is the prefix, not the date column as in header(). The approval date is later than
    // the documents' own dates.
    static void approveHeader(const QString& table, const QString& prefix, const QString& number) {
        RunSql(QString("update %1 set %2_status=1, %2_checker='admin', %2_chkrq='2026-12-16' where gl_djh=?")
                   .arg(table, prefix),
               {number});
    }

    // Two P1 phones (T-1, T-2) from A to B.
    static void addTransfer(const QString& number) {
        RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, db_checker, db_chkrq, "
               "u_sn, a_name) "
               "values (?, ?, ?, ?, 0, '', '', '100001', 'admin')",
               {number, A, B, kDate});
        RunSql(
            "insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_zje, g_xlh) values (?, 'P1', 2, 500, 1000, "
            "'T-1,T-2')",
            {number});
    }
    static void postTransfer(const QString& number) {
        RunSql("update jxc_kcdbd set db_status=1, db_checker='admin', db_chkrq='2026-12-16' where gl_djh=?",
               {number});
        // Both sides carry the same value at A's cost of 500, so the transfer gains or loses
        // nothing and needs no cost entry. The goods' average holds too: 3*500 + 2*520 and 1*500 +
        // 4*510 are both 2540.
        const Mv in{"P1", B, 2, 1000, 500, "T-1,T-2"}, out{"P1", A, -2, -1000, 500, "T-1,T-2"};
        ledgerRow("db", number, kDate, in);
        ledgerRow("db", number, kDate, out);
        // The receiving side is averaged in because its own cost differs, 520 against 500. Goods
        // leaving A at A's cost do not change that cost, so the quantity alone is enough there.
        comeIn(in, false);
        moveQty(out, false);
        month(in);
        month(out);
        SetSerialsStock("P1", A, out.serials, kDate, "0");
        SetSerialsStock("P1", B, in.serials, kDate, "1");
        recompute({in, out}, kDate);
    }

    // One S1 split into two R1 at 30 and one R2 at 50.
    static QList<Mv> splitMoves() {
        // The results are worth more than the source: -100 + 60 + 50 = 10, which becomes an income
        // entry. R2 has no stock row yet, so this also covers a row made by the posting itself.
        return {{"S1", A, -1, -100, 100, "X-1"}, {"R1", A, 2, 60, 30, "R-1,R-2"}, {"R2", A, 1, 50, 50, ""}};
    }
    static void postSplit(const QString& number) {
        approveHeader("jxc_cfd", "cf", number);
        double sum = 0;
        for (const Mv& m : splitMoves()) {
            ledgerRow("cf", number, kDate, m);
            sum += m.value;
            // The source's serials already exist and are only marked as gone, while those of the
            // results are new and have to be added.
            if (m.qty < 0) {
                moveQty(m, true);
                SetSerialsStock(m.goods, m.warehouse, m.serials, kDate, "0");
            } else {
                comeIn(m, true);
                AddSerials(m.goods, m.warehouse, m.serials, kDate);
            }
            month(m);
        }
        recompute(splitMoves(), kDate);
        costEntry(number, QStringLiteral("拆分单"), sum);
    }

    // One bundle B1 (B-1) made of two C1; quantities only.
    static QList<Mv> bundleMoves() { return {{"B1", A, 1, 20, 20, "B-1"}, {"C1", A, -2, -20, 10, ""}}; }
    static void postBundle(const QString& number) {
        approveHeader("jxc_kbd", "kb", number);
        for (const Mv& m : bundleMoves()) {
            ledgerRow("kb", number, kDate, m);
            moveQty(m, true);
            month(m);
            if (m.qty < 0)
                SetSerialsStock(m.goods, m.warehouse, m.serials, kDate, "0");
            else
                AddSerials(m.goods, m.warehouse, m.serials, kDate);
        }
        recompute(bundleMoves(), kDate);
    }

    // A loss of one P1 (T-3) or an overflow of three G1.
    static void postAdjustment(const QString& table, const QString& prefix, const QString& number,
                               const Mv& m) {
        // The prefix serves as column prefix and as ledger flag, and it also picks the word in the
        // cost entry's note below.
        approveHeader(table, prefix, number);
        ledgerRow(prefix, number, kDate, m);
        // Quantity alone is enough because both callers pass the warehouse's present cost as the
        // price: three G1 at 10 added to five at 10 still cost 10.
        moveQty(m, true);
        month(m);
        SetSerialsStock(m.goods, m.warehouse, m.serials, kDate, m.qty < 0 ? "0" : "1");
        recompute({m}, kDate);
        costEntry(number, prefix == "bs" ? QStringLiteral("报损单") : QStringLiteral("报溢单"), m.value);
    }

    // A stocktake of A: G1 counted 4 of 5, P1 counted 3 of 3 with T-3 missing from the serials found.
    static void addStocktake(const QString& number, const QString& date) {
        // The header holds the totals of the two lines below, 4 + 3 = 7 counted against 5 + 3 = 8
        // in stock.
        RunSql("insert into jxc_kcpd (gl_djh, pd_sl, kc_sl, pd_rq, pd_status, pd_checker, pd_chkrq, ck_sn, "
               "u_sn, "
               "a_name) values (?, 7, 8, ?, 0, '', '', ?, '100001', 'admin')",
               {number, date, A});
        RunSql("insert into jxc_kcpdsp (gl_djh, g_sn, pd_sl, pd_dj, pd_zje, kc_sl, kc_zsl, g_xlh, g_xlh2, "
               "a_name) "
               "values (?, 'G1', 4, 10, -10, 5, 5, '', '', 'admin')",
               {number});
        // The quantity difference is 0 but the serials differ: g_xlh holds those found at the
        // count, g_xlh2 those recorded before it. The cancellation needs the second list to bring
        // T-3 back.
        RunSql("insert into jxc_kcpdsp (gl_djh, g_sn, pd_sl, pd_dj, pd_zje, kc_sl, kc_zsl, g_xlh, g_xlh2, "
               "a_name) "
               "values (?, 'P1', 3, 500, 0, 3, 3, 'T-1,T-2,T-4', 'T-1,T-2,T-3', 'admin')",
               {number});
    }
    static void postStocktake(const QString& number, const QString& date) {
        approveHeader("jxc_kcpd", "pd", number);
        // Has to run before the select, which reads id2 to tie each ledger row to its document
        // line.
        RunSql("update jxc_kcpdsp set id2=id where gl_djh=?", {number});
        const QList<Row> lines = rows("select id2, g_sn, pd_sl - kc_sl, pd_zje, pd_sl, pd_dj, g_xlh from "
                                      "jxc_kcpdsp where gl_djh=? order by id",
                                      {number});
        double sum = 0;
        for (const Row& l : lines) {
            // The movement is the difference, not the count: G1 gives 4 - 5 = -1 worth -10, P1
            // gives 0 worth 0 and still gets its ledger row.
            const Mv m{l[1], A, l[2].toDouble(), l[3].toDouble(), l[5].toDouble(), l[6]};
            ledgerRow("pd", number, date, m, l[0].toLongLong());
            // Warehouse stock is set to the counted quantity, whereas the goods' total takes only
            // the difference, since it also includes other warehouses.
            RunSql("update jxc_kcsp set kc_sl=?, kc_zsl=? where g_sn=? and ck_sn=?",
                   {l[4], l[4], m.goods, A});
            RunSql("update jxc_goods set g_kc=g_kc+? where g_sn=?", {m.qty, m.goods});
            month(m);
            RecalcMovingCostFrom(m.goods, A, date);
            // Works from the full list of serials found, so T-3 drops out of stock and T-4 comes
            // in although P1's quantity stays at 3.
            ResetSerialsStock(m.goods, A, m.serials, date, "1");
            sum += m.value;
        }
        costEntry(number, QStringLiteral("商品盘点单"), sum);
    }

    // Queues the question and answers it with Yes. It does not fit a stocktake, which asks with a
    // text of its own.
    void expectConfirm(const QString& number) { messages.expectAsk(unapprove::ConfirmText(number), true); }
};
} // namespace

TEST_F(StockCancel, EachKindRoundTrip) {
    struct Case {
        const char* name;
        QString number;
        std::function<void()> add, post;
        std::function<bool(const QString&)> cancel;
        QString log;
    };
    const QList<Case> cases = {
        {"transfer", "DB2612100001", [] { addTransfer("DB2612100001"); },
         [] { postTransfer("DB2612100001"); }, UnapproveTransferDoc,
         QStringLiteral("取消审核库存调拨单DB2612100001")},
        {"split", "CF2612100001",
         [] {
             // The update has no where clause and relies on this being the only split in the
             // table. The source serial X-1 has to match the one splitMoves() takes out.
             header("jxc_cfd", "cf", "cf_cfrq", "CF2612100001", kDate);
             RunSql("update jxc_cfd set g_sn='S1', cf_sl=1, cf_cbj=100, t_ph='X-1'");
         },
         [] { postSplit("CF2612100001"); }, UnapproveSplitDoc,
         QStringLiteral("取消审核商品拆分单CF2612100001")},
        {"bundle", "KB2612100001", [] { header("jxc_kbd", "kb", "kb_kbrq", "KB2612100001", kDate); },
         [] { postBundle("KB2612100001"); }, UnapproveBundleDoc,
         QStringLiteral("取消审核商品捆绑单KB2612100001")},
        {"loss", "BS2612100001", [] { header("jxc_bsd", "bs", "bs_bsrq", "BS2612100001", kDate); },
         [] {
             postAdjustment("jxc_bsd", "bs", "BS2612100001", {"P1", A, -1, -500, 500, "T-3"});
         },
         UnapproveLossDoc, QStringLiteral("取消审核商品报损单BS2612100001")},
        {"overflow", "BY2612100001", [] { header("jxc_byd", "by", "by_byrq", "BY2612100001", kDate); },
         [] {
             postAdjustment("jxc_byd", "by", "BY2612100001", {"G1", A, 3, 30, 10, ""});
         },
         UnapproveOverflowDoc, QStringLiteral("取消审核商品报溢单BY2612100001")},
    };
    // All kinds run on one database, so each case starts from what the previous cancellation
    // restored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.add();
        // An entry of someone else's whose note names the document stays.
        RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, fy_note) values ('FY2612110001', "
               "'2026-12-11', "
               "'x', -1, ?)",
               {QStringLiteral("关于") + c.number});
        // Taken after the foreign entry is added, so the comparison also fails if the cancellation
        // deletes that entry.
        const Snapshot before = snapshot();
        c.post();
        // Makes sure the posting really changed the ledger; otherwise a cancellation that does
        // nothing would pass the comparison below.
        ASSERT_NE(snapshot()["ledger"], before["ledger"]);
        const int logs = logCount();
        expectConfirm(c.number);
        EXPECT_TRUE(c.cancel(c.number));
        EXPECT_EQ(session().UnapproveResult, kUnapproveOk);
        expectSame(before, snapshot());
        EXPECT_EQ(logCount(), logs + 1);
        EXPECT_EQ(lastLog(), c.log);
        // Cleared so that the next case cannot pass on this one's result.
        session().UnapproveResult.clear();
        RunSql("delete from jxc_yyfy");
    }
}

TEST_F(StockCancel, TransferTakenBackFromTheReceivingWarehouse) {
    addTransfer("DB2612100001");
    postTransfer("DB2612100001");
    ASSERT_EQ(rows("select ck_sn, kc_sl, kc_cbj from jxc_kcsp where g_sn='P1' order by ck_sn"),
              (QList<Row>{{A, "1", "500"}, {B, "4", "510"}}));
    expectConfirm("DB2612100001");
    EXPECT_TRUE(UnapproveTransferDoc("DB2612100001"));
    // A gets its phones back at its own cost; B's cost is what it was without them.
    EXPECT_EQ(rows("select ck_sn, kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn='P1' order by ck_sn"),
              (QList<Row>{{A, "3", "3", "500"}, {B, "2", "2", "520"}}));
    // The total over both warehouses is 5 before, during and after the transfer.
    EXPECT_EQ(value("select g_kc from jxc_goods where g_sn='P1'"), "5");
    EXPECT_EQ(value("select group_concat(ck_sn || ':' || t_xlh || ':' || t_sl) from "
                    "(select * from jxc_tkc where g_sn='P1' order by id) t"),
              "100001:T-1:1,100001:T-2:1,100001:T-3:1");
}

TEST_F(StockCancel, TransferWhoseGoodsWereSoldSinceAsksOrRefuses) {
    addTransfer("DB2612100001");
    postTransfer("DB2612100001");
    // B has sold three of its four since.
    RunSql("update jxc_kcsp set kc_sl=1, kc_zsl=1 where g_sn='P1' and ck_sn=?", {B});
    const QString shortage = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“P1") +
                             QStringLiteral("”：出库将会出现负库存，是否继续？");
    const Snapshot posted = snapshot();
    const int logs = logCount();

    // With cs_kc at 0 negative stock is forbidden and the user is only told so; with 1 it is a
    // second question. Either way the normal confirmation comes first.
    SysParams().cs_kc = "0";
    expectConfirm("DB2612100001");
    messages.expectInfo(QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“P1”：不能出库！"));
    EXPECT_FALSE(UnapproveTransferDoc("DB2612100001"));
    SysParams().cs_kc = "1";
    expectConfirm("DB2612100001");
    messages.expectAsk(shortage, false);
    EXPECT_FALSE(UnapproveTransferDoc("DB2612100001"));
    // Covers both failed attempts: the refusal and the No must leave stock, ledger and log
    // untouched.
    expectSame(posted, snapshot());
    EXPECT_EQ(logCount(), logs);

    expectConfirm("DB2612100001");
    messages.expectAsk(shortage, true);
    EXPECT_TRUE(UnapproveTransferDoc("DB2612100001"));
    // B had 1 left and gives back 2, so accepting the shortage really takes it to -1.
    EXPECT_EQ(num("select kc_zsl from jxc_kcsp where g_sn='P1' and ck_sn=?", {B}), "-1");
}

TEST_F(StockCancel, RightsStocktakeGuardAndQuestionComeFirst) {
    // An empty table marks the two kinds posted by their own helpers. right is the position in the
    // kcgl string counted from 1; split and bundle share 12, loss and overflow share 11.
    struct Case {
        const char* name;
        std::function<bool(const QString&)> cancel;
        QString number, table, prefix, dateCol;
        int right;
        QString refusal;
    };
    const QList<Case> cases = {
        {"transfer", UnapproveTransferDoc, "DB2612100001", "", "", "", 9,
         QStringLiteral("您没有取消审核库存调拨单的权限！")},
        {"split", UnapproveSplitDoc, "CF2612100001", "jxc_cfd", "cf", "cf_cfrq", 12,
         QStringLiteral("您没有取消审核商品拆分单的权限！")},
        {"bundle", UnapproveBundleDoc, "KB2612100001", "jxc_kbd", "kb", "kb_kbrq", 12,
         QStringLiteral("您没有取消审核商品捆绑单的权限！")},
        {"loss", UnapproveLossDoc, "BS2612100001", "jxc_bsd", "bs", "bs_bsrq", 11,
         QStringLiteral("您没有取消审核商品报损单的权限！")},
        {"overflow", UnapproveOverflowDoc, "BY2612100001", "jxc_byd", "by", "by_byrq", 11,
         QStringLiteral("您没有取消审核商品报溢单的权限！")},
        {"stocktake", UnapproveStocktakeDoc, "PD2612100001", "", "", "", 10,
         QStringLiteral("您没有取消审核库存盘点单的权限！")},
    };
    // The stocktake first: a stocktake booked after a document keeps that document approved.
    addStocktake("PD2612100001", kDate);
    postStocktake("PD2612100001", kDate);
    addTransfer("DB2612100001");
    postTransfer("DB2612100001");
    for (const Case& c : cases) {
        if (c.table.isEmpty()) continue;
        // A header and one ledger row are enough here, because no cancellation in this test gets
        // past its question.
        header(c.table, c.prefix, c.dateCol, c.number, kDate);
        approveHeader(c.table, c.prefix, c.number);
        ledgerRow(c.prefix, c.number, kDate, {"G1", A, c.prefix == "by" ? 1.0 : -1.0, -10, 10, ""});
    }
    addRole("100002", {{"kcgl", QString(12, '1')}});
    addOperator("li", "100002", "100002");
    loginAs("li", "100002", "100002");
    const Snapshot posted = snapshot();
    const int logs = logCount();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString rights(12, '1');
        // Positions count from 1, so the transfer's right 9 is character 8 of the string.
        rights[c.right - 1] = '0';
        // Changed in the database after the login, so the cancellation has to notice the new
        // rights at the time of the call.
        RunSql("update jxc_role set kcgl=? where r_sn='100002'", {rights});
        messages.expectInfo(c.refusal);
        EXPECT_FALSE(c.cancel(c.number));
        RunSql("update jxc_role set kcgl=? where r_sn='100002'", {QString(12, '1')});
        // Anyone with the right may cancel anyone's approval: only the question is left; No stops.
        messages.expectAsk(c.name == std::string("stocktake")
                               ? QStringLiteral("您的操作将取消当前的单据，确认吗？")
                               : unapprove::ConfirmText(c.number),
                           false);
        // The stocktake also gets as far as its question, although its goods moved after it; that
        // check follows only after a Yes.
        EXPECT_FALSE(c.cancel(c.number));
    }
    // A stocktake posted after them: the others are refused, with its number.
    RunSql("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je) "
           "values ('pd', 'PD2612150001', '2026-12-15', 'G2', ?, 0, 0)",
           {A});
    for (const Case& c : cases) {
        if (c.name == std::string("stocktake")) continue;
        SCOPED_TRACE(c.name);
        // No question is queued, so the refusal has to come before it. The later stocktake counts
        // G2, which none of these documents contain: its warehouse and date are enough to block
        // them.
        messages.expectInfo(QStringLiteral("在此单据‘") + c.number +
                            QStringLiteral("’之后已做过库存盘点单，") + kCrLf2 +
                            QStringLiteral("单号为：【PD2612150001】，") + kCrLf2 +
                            QStringLiteral("在库存盘点单之前的单据不能取消审核！"));
        EXPECT_FALSE(c.cancel(c.number));
    }
    // Removes the extra stocktake row so that the comparison covers only what the refused
    // cancellations might have changed.
    RunSql("delete from jxc_goodslist where gl_djh='PD2612150001'");
    expectSame(posted, snapshot());
    EXPECT_EQ(logCount(), logs);
    EXPECT_EQ(session().UnapproveResult, "");
}

TEST_F(StockCancel, StocktakeRoundTrip) {
    addStocktake("PD2612100001", kDate);
    RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, fy_je, fy_note) values ('FY2612110001', "
           "'2026-12-11', 'x', "
           "-1, ?)",
           {QStringLiteral("关于PD2612100001")});
    const Snapshot before = snapshot();
    postStocktake("PD2612100001", kDate);
    // Checks the starting point: the missing T-3 is out of stock and the found T-4 is in.
    ASSERT_EQ(value("select group_concat(t_xlh || ':' || t_sl) from (select * from jxc_tkc where g_sn='P1' "
                    "order by id) t"),
              "T-1:1,T-2:1,T-3:0,T-4:1");
    messages.expectAsk(QStringLiteral("您的操作将取消当前的单据，确认吗？"), true);
    EXPECT_TRUE(UnapproveStocktakeDoc("PD2612100001"));
    // T-4, found at the count, keeps its row but is no longer in stock: the serials in stock are
    // exactly those recorded before the count.
    RunSql("delete from jxc_tkc where t_xlh='T-4' and t_sl=0");
    expectSame(before, snapshot());
    EXPECT_EQ(lastLog(), QStringLiteral("取消审核库存盘点单：PD2612100001"));
    EXPECT_EQ(session().UnapproveResult, kUnapproveOk);
}

TEST_F(StockCancel, StocktakeRefusedOnceItsGoodsMovedAfterIt) {
    struct Case {
        const char* name;
        QString goods, date;
        bool blocks;
    };
    // P1 is included although its count changed no quantity: being on the stocktake is enough to
    // block. The plain date of the third case equals the stocktake's own, so there only the
    // booking order can decide.
    const QList<Case> cases = {
        {"counted goods sold the next day", "G1", "2026-12-11", true},
        {"counted goods sold later the same day", "P1", "2026-12-10 15:00:00", true},
        {"counted goods moved on the day, booked after the count", "G1", "2026-12-10", true},
        {"other goods sold the next day", "C1", "2026-12-11", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSql("delete from jxc_kcpd");
        RunSql("delete from jxc_kcpdsp");
        RunSql("delete from jxc_goodslist where gl_flag in ('pd','xs')");
        // A sale of the same day booked before the count never blocks.
        ledgerRow("xs", "XS2612100009", kDate, {"G1", A, 1, 10, 10, ""});
        // The stocktake must be booked between the two sales, since for rows of the same day the
        // order of booking is what counts.
        addStocktake("PD2612100001", kDate);
        postStocktake("PD2612100001", kDate);
        ledgerRow("xs", "XS2612110001", c.date, {c.goods, A, 1, 10, 10, ""});
        messages.expectAsk(QStringLiteral("您的操作将取消当前的单据，确认吗？"), true);
        // Unlike the other documents, a stocktake asks first and refuses afterwards. The number in
        // the message shows that the later sale was found and not the earlier XS2612100009.
        if (c.blocks)
            messages.expectInfo(QStringLiteral("在【2026-12-10】日期之后盘点商品已发生业务，") + kCrLf2 +
                                QStringLiteral("单号为：【XS2612110001】，") + kCrLf2 +
                                QStringLiteral("该盘点单 PD2612100001 不能撤销！"));
        EXPECT_EQ(UnapproveStocktakeDoc("PD2612100001"), !c.blocks);
        // The header table was emptied at the start of the case, so this reads the only stocktake
        // there is.
        EXPECT_EQ(value("select pd_status from jxc_kcpd"), c.blocks ? "1" : "0");
    }
}

TEST_F(StockCancel, BatchCancelsEverythingAfterTheLastStocktake) {
    // Before the stocktake: never touched.
    approve("XS", addSale([] {
                Doc d;
                d.number = "XS2612040001";
                d.date = "2026-12-04";
                d.due = d.paid = 30;
                d.lines = {{"C1", 1, 30, -1, "", 10}};
                return d;
            }()));
    // The last stocktake is dated the 5th; an older one on the 1st does not count.
    RunSql(
        "insert into jxc_kcpd (gl_djh, pd_rq, pd_status, ck_sn) values ('PD2612010001', '2026-12-01', 1, ?)",
        {A});
    // Dated four days after the older one, so it is the one the batch has to start from.
    addStocktake("PD2612050001", "2026-12-05");
    postStocktake("PD2612050001", "2026-12-05");
    // After it: a purchase, a loss, a gift exchange (not cancellable here), a sale of the same day
    // booked after the count, an opening row.
    Doc p;
    p.number = "CJ2612080001";
    p.date = "2026-12-08";
    p.due = 30;
    p.lines = {{"R1", 1, 30}};
    const qint64 purchase = addPurchase(p);
    approve("CJ", purchase);
    header("jxc_bsd", "bs", "bs_bsrq", "BS2612090001", "2026-12-09");
    postAdjustment("jxc_bsd", "bs", "BS2612090001", {"C1", A, -1, -10, 10, ""});
    // Only the ledger knows this exchange. It is counted among the documents found but cannot be
    // cancelled, which makes 4 listed and 3 cancelled.
    ledgerRow("dh", "DH2612100001", kDate, {"C1", A, 1, 10, 10, ""});
    // An opening row has no document number and must not show up in the list.
    ledgerRow("qc", "", kDate, {"C1", B, 1, 10, 10, ""});
    Doc s;
    s.number = "XS2612050002";
    s.date = "2026-12-05";
    s.due = s.paid = 40;
    s.lines = {{"S1", 1, 40, -1, "", 100}};
    approve("XS", addSale(s));

    // The list runs from the last booked to the first, not by date: the sale of the 5th was booked
    // last and therefore stands first. Later bookings are thus taken back before the ones they may
    // build on.
    EXPECT_EQ(DocsAfterStocktake(LastApprovedStocktake()),
              (QStringList{"XS2612050002", "DH2612100001", "BS2612090001", "CJ2612080001"}));
    // The only question queued for the whole run, so the single cancellations must not ask their
    // own.
    messages.expectAsk(
        QStringLiteral("您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：PD2612050001，开单日期："
                       "2026-12-05，\r\n\r\n之后的所有其他业务单据，确认吗？"),
        true);
    messages.expectInfo(QStringLiteral("取消审核完成，共4个单据，\r\n\r\n取消审核 3 个单据。"));
    const StocktakeBatchOutcome r = UnapproveDocsAfterLastStocktake();
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.listed, 4);
    EXPECT_EQ(r.cancelled, 3);
    EXPECT_EQ(value("select j_status from jxc_jhd"), "0");
    EXPECT_EQ(value("select bs_status from jxc_bsd"), "0");
    EXPECT_EQ(value("select ls_status from jxc_lsxsd where gl_djh='XS2612050002'"), "0");
    EXPECT_EQ(value("select ls_status from jxc_lsxsd where gl_djh='XS2612040001'"), "1");
    // The stocktake itself stays approved; only what came after it is cancelled.
    EXPECT_EQ(value("select pd_status from jxc_kcpd where gl_djh='PD2612050001'"), "1");
    // Afterwards every cancellation asks its question again.
    EXPECT_EQ(session().ContextCode, "");

    // No: nothing at all.
    messages.expectAsk(QStringLiteral("之后的所有其他业务单据"), false, true);
    // The stocktake is still approved and the exchange still follows it, so the question appears
    // again. Only a fragment of its text is given here, hence the extra argument.
    EXPECT_FALSE(UnapproveDocsAfterLastStocktake().ran);
}
