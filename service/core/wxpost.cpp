// The repair's bookings: saving the charges books the order like a cash sale of the parts warehouse
// (ledger rows of kind xs, warehouse and goods stock, serials, moving cost, the cash and the
// current-account row, the handler's sales count), every row dated with the repair date; deleting an
// order takes exactly those rows back. Each runs as one unit of work.
#include "approval.h"
#include "cashjournal.h"
#include "clock.h"
#include "dataaccess.h"
#include "dberror.h"
#include "defaults.h"
#include "goodscodes.h"
#include "ledger.h"
#include "oplog.h"
#include "postcommon.h"
#include "recalcset.h"
#include "rights.h"
#include "serials.h"
#include "session.h"
#include "sqlrow.h"
#include "stockwriters.h"
#include "textutil.h"
#include "transaction.h"
#include "writtentexts.h"
#include "wxgl.h"
#include <QSqlQuery>
#include <vector>

using namespace postings;

namespace repair {

namespace {
const EntryKind kAccountKind{QStringLiteral("kh"), QStringLiteral("XS"), QStringLiteral("客户维修单")};

// The order as the bookings read it, with the names they copy.
struct OrderHeader {
    // Stays false when no order row matches; bookCharges treats that as an error, reverseCharges
    // as nothing to do.
    bool found = false;
    QString number, customerSn, customerName, registered, repairDate, warehouseSn, warehouseName;
    QString handlerSn, handlerName, note;
    Decimal partsFee, total;
};

// Reads the order as it stands in the database, so SaveCharges must have stored fees, handler and
// repair date before the bookings start.
OrderHeader readOrder(const QString& orderNo) {
    OrderHeader h;
    QSqlQuery q = SelectSql(
        "select o.kh_sn, k.kh_name, o.wx_rq, o.wx_rq2, o.ck_sn, w.ck_name, o.u_sn, u.u_name, o.wx_note, "
        "o.wx_pjfy, o.wx_zje from jxc_wxdjlist o left join jxc_khxx k on k.kh_sn=o.kh_sn "
        "left join jxc_ckxx w on w.ck_sn=o.ck_sn left join jxc_user u on u.u_sn=o.u_sn "
        "where o.gl_djh=? order by o.id limit 1",
        {orderNo});
    if (!q.next()) return h;
    h.found = true;
    h.number = orderNo;
    h.customerSn = Txt(q, 0);
    h.customerName = Txt(q, 1);
    h.registered = Txt(q, 2);
    h.repairDate = Txt(q, 3);
    // An order without a warehouse is booked on the parts warehouse, the one the parts picker and
    // the price checks work with.
    h.warehouseSn = Txt(q, 4).isEmpty() ? kPartsWarehouse : Txt(q, 4);
    h.warehouseName = Txt(q, 5);
    h.handlerSn = Txt(q, 6);
    h.handlerName = Txt(q, 7);
    h.note = Txt(q, 8);
    h.partsFee = Dec(q, 9);
    h.total = Dec(q, 10);
    return h;
}

// One header feeds the cash row, the account row and every ledger entry, so they agree on party,
// handler, warehouse and date. The date is the repair date, not the registration date.
PostedHeader postedHeader(const OrderHeader& o) {
    PostedHeader h;
    h.number = o.number;
    h.date = o.repairDate;
    h.due = h.paid = o.total; // charged and paid in cash at once
    h.settleByPaid = false;
    h.account = CashAccountName();
    h.partySn = o.customerSn;
    h.partyName = o.customerName;
    h.userSn = o.handlerSn;
    h.userName = o.handlerName;
    h.warehouseSn = o.warehouseSn;
    h.warehouseName = o.warehouseName;
    h.note = o.note;
    return h;
}

// Filled by position in orderLines and for the difference line: goods, operator, serials, then
// price, quantity, discount, amount. Reordering the fields breaks both places without a compile
// error, as neighbouring fields share a type.
struct BookedLine {
    QString goods, op, serials;
    Decimal price, qty, discount, amount;
};

std::vector<BookedLine> orderLines(const QString& orderNo) {
    std::vector<BookedLine> out;
    QSqlQuery q = SelectSql("select g_sn, a_name, g_xlh, wx_dj, wx_sl, wx_dzl, wx_zje from jxc_wxsp where "
                            "gl_djh=? order by id",
                            {orderNo});
    while (q.next())
        out.push_back({Txt(q, 0), Txt(q, 1), Txt(q, 2), Dec(q, 3), Dec(q, 4), Dec(q, 5), Dec(q, 6)});
    return out;
}

// Books the charged order: everything dated with the repair date. Runs inside the caller's unit of
// work once the order carries its fees, handler and repair date.
void bookCharges(const QString& orderNo) {
    const OrderHeader o = readOrder(orderNo);
    // Throws instead of returning, because SaveCharges commits once this function comes back
    // normally.
    if (!o.found) throw DbError(kDocumentGoneText);
    const PostedHeader ph = postedHeader(o);
    // Collects the stock, cash and account positions touched on the way; they are recalculated
    // together at the end, when all rows are written.
    RecalcSet rc;

    InsertCashRow(ph, kRepairCashMovement, o.total, rc);
    InsertAccountRow(ph, kAccountKind, rc);

    // The parts fee typed may differ from the lines: the difference line books the rest.
    std::vector<BookedLine> lines = orderLines(orderNo);
    // An order without lines, such as one with labour only, gets no difference line and no ledger
    // entries, just the cash and account rows.
    if (!lines.empty()) {
        Decimal sum;
        for (const BookedLine& l : lines)
            sum += l.amount;
        // With lines adding up to 150 and a typed fee of 180, the difference is 30; a typed fee of
        // 120 gives -30. Either way the ledger amounts then add up to the fee.
        const Decimal diff = o.partsFee - sum;
        if (!diff.isZero()) {
            RunSql(
                "insert into jxc_wxsp (gl_djh, g_sn, wx_dj, wx_sl, wx_dzl, wx_zje, wx_zhje, g_xlh, a_name) "
                "values (?, ?, 0, 0, 1, ?, 0, '', ?)",
                {orderNo, kPseudoGoodsSn, Val(diff), session().CurOperName});
            // Also added to the lines in memory, so the loop below writes its ledger entry.
            // Quantity 0 and discount 1 match the row just inserted.
            lines.push_back({kPseudoGoodsSn, session().CurOperName, QString(), Decimal(), Decimal(),
                             Decimal::fromString("1"), diff});
        }
    }

    // The difference line has no stock behind it and is kept out of the goods to refresh.
    QStringList goodsList;
    for (const BookedLine& l : lines)
        if (l.goods != kPseudoGoodsSn) goodsList << l.goods;
    MonthRowsRefresh month({o.warehouseSn}, goodsList, o.repairDate);

    GoodsLookup goods(QStringLiteral("维修单%1中的配件“%2”已不存在，不能保存。"));
    Stmt colorOf("select color_name from jxc_goods where g_sn=?");
    LedgerWriter ledger;
    int parts = 0;
    for (const BookedLine& l : lines) {
        const GoodsNames n = goods.get(orderNo, l.goods);
        // The average cost before this sale; it serves both the profit and the stock movement.
        const Decimal avg = Decimal::fromVariant(n.avgCost);
        LedgerEntry e = PostedLedgerEntry(QStringLiteral("xs"), ph, o.repairDate, l.goods, n, o.repairDate);
        QSqlQuery& c = colorOf.run({l.goods});
        e.color = c.next() ? c.value(0) : QVariant(QString());
        // The prepared statement is run again for the next line, so its result is released first.
        c.finish();
        e.price = e.taxPrice = Val(l.price);
        e.qty = e.shelfQty = Val(l.qty);
        e.gross = e.amount = Val(l.amount);
        e.discount = Val(l.discount);
        // Profit is the amount less quantity times average cost: 90 for one piece at cost 70
        // leaves 20. The difference line has quantity 0, so its whole amount counts as profit or
        // loss.
        e.profit = Val(l.amount - l.qty * avg);
        e.op = l.op;
        e.serials = l.serials;
        e.note = QStringLiteral("维修单");
        e.tax = e.taxAmount = e.retail = 0;
        // Read before SetSerialsStock below changes the serial rows.
        e.serialDays = SerialArrivalDays(l.goods, o.warehouseSn, l.serials);
        ledger.append(e);
        // The difference line ends here: it has a ledger entry but moves no stock and raises no
        // sales count.
        if (l.goods == kPseudoGoodsSn) continue;
        ++parts;
        // Called before the stock moves, under the order number and the kind xs; reverseCharges
        // passes the same pair to RestoreStockBefore.
        NoteStockBefore(orderNo, QStringLiteral("xs"));
        MoveStock(l.goods, o.warehouseSn, -l.qty, -l.qty, l.qty, true, avg);
        // The popularity count rises by one per line whatever the quantity, and reverseCharges
        // lowers it by one per ledger row, so the two balance.
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-?, g_xspl=coalesce(g_xspl,0)+1 where g_sn=?",
               {Val(l.qty), l.goods});
        SetSerialsStock(l.goods, o.warehouseSn, l.serials, o.repairDate, QStringLiteral("0"));
        rc.stock(l.goods, o.warehouseSn, o.repairDate);
    }
    // Runs after the loop so that the recalculation sees the complete set of ledger rows; the
    // month rows are refreshed after it.
    rc.run();
    month.refresh();
    WriteLog(QStringLiteral("增加销售单") + orderNo + QStringLiteral("，共") + QString::number(parts) +
             QStringLiteral("种商品"));
}

// Takes back what bookCharges wrote, inside the caller's unit of work; the order row itself is the
// caller's.
void reverseCharges(const QString& orderNo) {
    const OrderHeader o = readOrder(orderNo);
    if (!o.found) return;
    // Ledger rows are copied out first, since the loop works from their goods, serials and dates
    // and the rows are deleted afterwards.
    struct Row {
        qint64 id;
        QString goods, serials, date, days;
        Decimal qty;
    };
    std::vector<Row> rows;
    {
        QSqlQuery q = SelectSql("select id, g_sn, g_xlh, gl_kdrq, gl_sl, gl_xlhrq from jxc_goodslist where "
                                "gl_djh=? and gl_flag=? order by id",
                                {orderNo, QStringLiteral("xs")});
        // The braces follow the field order of Row, so column 5 is read before column 4.
        while (q.next())
            rows.push_back({q.value(0).toLongLong(), Txt(q, 1), Txt(q, 2), Txt(q, 3), Txt(q, 5), Dec(q, 4)});
    }
    QStringList goodsList;
    // The month rows are refreshed from the earliest date involved: the repair date, or a ledger
    // row's date if that is earlier. Dates are compared as text.
    QString earliest = o.repairDate;
    for (const Row& r : rows) {
        if (r.goods != kPseudoGoodsSn) goodsList << r.goods;
        if (earliest.isEmpty() || r.date < earliest) earliest = r.date;
    }
    // A charged order without lines has no ledger rows, so its cash row is what proves the
    // booking.
    const bool booked =
        !rows.empty() || !GetSqlValue("select 1 from jxc_xjyh where gl_djh=? limit 1", {orderNo}).isEmpty();
    // An order that was never charged leaves here, before any count, stock or log entry is
    // touched.
    if (!booked) return;
    WriteLog(QStringLiteral("删除维修单") + orderNo);
    MonthRowsRefresh month({o.warehouseSn}, goodsList, earliest);
    RecalcSet rc;
    Stmt putBack("update jxc_tkc set t_sl=1 where g_sn=? and ck_sn=? and t_xlh=?");
    for (const Row& r : rows) {
        if (r.goods == kPseudoGoodsSn) continue;
        // Mirrors the update in bookCharges, with both signs turned round.
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+?, g_xspl=coalesce(g_xspl,0)-1 where g_sn=?",
               {Val(r.qty), r.goods});
        MoveStock(r.goods, o.warehouseSn, r.qty, r.qty, -r.qty, false);
        // The serials go back to the rows they left: their arrival day stays what it was.
        for (const QString& s : SplitSerialList(r.serials))
            putBack.run({r.goods, o.warehouseSn, s});
        rc.stock(r.goods, o.warehouseSn, r.date);
    }
    // Uses the key that bookCharges gave NoteStockBefore, and follows the loop that has already
    // put the quantities back.
    RestoreStockBefore(orderNo, QStringLiteral("xs"), false);
    // The handler whose count the save raised.
    if (!o.handlerSn.isEmpty() && !o.repairDate.isEmpty())
        RunSql("update jxc_user set u_xspl=coalesce(u_xspl,0)-1 where u_sn=? and coalesce(u_xspl,0)>0",
               {o.handlerSn});
    RunSql("delete from jxc_goodslist where gl_djh=? and gl_flag=?", {orderNo, QStringLiteral("xs")});
    // Accounts and dates are noted before the delete, because afterwards nothing would tell which
    // cash balances to recalculate.
    QSqlQuery cash =
        SelectSql("select distinct coalesce(xj_kmmc,''), xj_rq from jxc_xjyh where gl_djh=?", {orderNo});
    QList<QPair<QString, QString>> accounts;
    while (cash.next())
        accounts.append({Txt(cash, 0), Txt(cash, 1)});
    cash.finish();
    RunSql("delete from jxc_xjyh where gl_djh=?", {orderNo});
    // The same for the current account: party, type and date are read before their rows go.
    QSqlQuery acc = SelectSql("select k_ghskh, k_type, k_rq from jxc_ysyfk where gl_djh=?", {orderNo});
    QList<QStringList> parties;
    while (acc.next())
        parties.append({Txt(acc, 0), Txt(acc, 1), Txt(acc, 2)});
    acc.finish();
    RunSql("delete from jxc_ysyfk where gl_djh=?", {orderNo});
    for (const auto& [account, date] : accounts)
        rc.cash(account, date);
    for (const QStringList& p : parties)
        rc.account(p[0], p[1], p[2]);
    // Comes after all deletes, so the balances are recalculated without the removed rows.
    rc.run();
    month.refresh();
}
} // namespace

void InstallRepairDocKinds() {
    // Makes repeated calls harmless: SaveCharges and DeleteRepair both call this, and whichever
    // runs first registers the kind.
    if (FindKind(QStringLiteral("WX"))) return;
    DocKindDef k;
    k.code = k.prefix = QStringLiteral("WX");
    k.title = QStringLiteral("维修单");
    k.headerTable = QStringLiteral("jxc_wxdjlist");
    k.lineTable = QStringLiteral("jxc_wxsp");
    k.numberCol = QStringLiteral("gl_djh");
    k.stateCol = QStringLiteral("wx_status");
    k.textState = true;
    k.dateCol = QStringLiteral("wx_rq2");
    k.warehouseCol = QStringLiteral("ck_sn");
    k.partyCol = QStringLiteral("kh_sn");
    k.partyTable = QStringLiteral("jxc_khxx");
    k.partyKind = QStringLiteral("kh");
    k.qtyCol = QStringLiteral("wx_sl");
    // Must stay the flag that bookCharges writes and reverseCharges selects by; otherwise the rows
    // of a repair are no longer found.
    k.ledgerFlag = QStringLiteral("xs");
    k.cashMovements = {kRepairCashMovement};
    k.userCountCol = QStringLiteral("u_xspl");
    // A number is drawn from the orders, which exist before any line does.
    k.sharedNumberTables = {QStringLiteral("jxc_wxdjlist")};
    k.logCancel = QStringLiteral("删除维修单");
    k.printKind = QStringLiteral("wxd");
    k.templateWithCost = k.templateWithoutCost = QStringLiteral("wxd");
    k.printLinesSql = PrintLinesSql();
    k.printVariables = [](const QString& docNo, QList<QPair<QString, QString>>& vars) {
        vars = PrintVariables(docNo, QStringLiteral("(天)"));
    };
    k.printClearsVariables = true;
    // Neither handler opens a transaction of its own; whoever calls them through the document kind
    // has to provide one and commit it.
    k.post = [](const QString& docNo) { bookCharges(docNo); };
    k.reverse = [](const CancelTarget& t) { reverseCharges(t.docNo); };
    RegisterDocKind(k);
}

// Stores the charges on the order, then books them, in one transaction. The total is taken as
// passed in and not recomputed from parts and labour.
Outcome SaveCharges(const Charges& c) {
    InstallRepairDocKinds();
    if (c.handlerSn.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("请选择经办人！"));
    if (c.repairDate.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("请输入维修日期！"));
    // The transaction lives inside the try block, so on an exception it is destroyed uncommitted
    // before the catch body runs. Only TextRefused becomes a refusal; other errors go on to the
    // caller.
    try {
        Transaction t;
        const QString refusal = ActionRefusal(Action::Charge, ReadOrderState(c.orderNo), false);
        if (!refusal.isEmpty()) {
            t.rollback();
            return Outcome::refuse(refusal);
        }
        // Raised ahead of the update; if the update then matches no order, the rollback takes the
        // count back as well.
        IncUserSalesCount(c.handlerSn);
        // The condition tests the state once more within the update: open (0), or state 3 with no
        // repair date yet. An order charged in the meantime matches nothing, so it is not booked
        // twice.
        const int n =
            RunSqlCount("update jxc_wxdjlist set wx_sn2=?, wx_bcxx=?, wx_rq2=?, wx_pjfy=?, wx_wxfy=?, "
                        "wx_zje=?, wx_note=?, "
                        "u_sn=?, wx_status='1' where gl_djh=? and (wx_status='0' or (wx_status='3' and "
                        "coalesce(wx_rq2,'')=''))",
                        {ReplaceSpecialChars(c.newSn.trimmed()), ReplaceSpecialChars(c.extraInfo.trimmed()),
                         c.repairDate, Val(c.partsFee), Val(c.labourFee), Val(c.total),
                         ReplaceSpecialChars(c.note.trimmed()), c.handlerSn, c.orderNo});
        if (n != 1) {
            t.rollback();
            return Outcome::refuse(kChargeOnlyOpenText);
        }
        bookCharges(c.orderNo);
        t.commit();
    } catch (const TextRefused& e) {
        return Outcome::refuse(e.text());
    }
    return Outcome::success();
}

Outcome DeleteRepair(const QString& orderNo) {
    InstallRepairDocKinds();
    Transaction t;
    const OrderState s = ReadOrderState(orderNo);
    const QString refusal = ActionRefusal(Action::Delete, s, IsSystemAdmin());
    if (!refusal.isEmpty()) {
        t.rollback();
        return Outcome::refuse(refusal);
    }
    // Read now, because the order row that holds the registration number is deleted below.
    const QString registration =
        GetSqlValue("select wx_bh from jxc_wxdjlist where gl_djh=? order by id limit 1", {orderNo});
    // Has to precede the deletes: it reads warehouse, handler and repair date from the order row
    // and returns without doing anything if that row is gone.
    reverseCharges(orderNo);
    RunSql("delete from jxc_wxsp where gl_djh=?", {orderNo});
    RunSql("delete from jxc_wxdjlist where gl_djh=?", {orderNo});
    // The registration goes with its last order.
    if (!registration.isEmpty() &&
        GetSqlValue("select 1 from jxc_wxdjlist where wx_bh=? limit 1", {registration}).isEmpty())
        RunSql("delete from jxc_wxdj where wx_bh=?", {registration});
    t.commit();
    return Outcome::success();
}

// Deletes order by order through DeleteRepair, so each one passes its own check and has its
// bookings taken back. The first refusal stops the loop, rolls back and is handed to the caller.
Outcome DeleteRegistration(const QString& registrationNo) {
    Transaction t;
    // The numbers are a finished list before the loop starts, so deleting orders does not disturb
    // the iteration.
    for (const QString& order : RegistrationOrderNumbers(registrationNo)) {
        const Outcome o = DeleteRepair(order);
        if (!o.ok) {
            t.rollback();
            return o;
        }
    }
    // DeleteRepair already removes the registration with its last order; this covers a
    // registration that has no orders, and otherwise finds nothing to delete.
    RunSql("delete from jxc_wxdj where wx_bh=?", {registrationNo});
    t.commit();
    return Outcome::success();
}

} // namespace repair
