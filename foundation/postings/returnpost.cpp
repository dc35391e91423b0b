/*
 * Books purchase returns and customer returns, each as one unit of work with the same order of
 * steps. The header is read first and supplies the money rows, then the document lines are copied
 * into the stock ledger with their signs turned. The new ledger rows are read back, and these, not
 * the document lines, drive the stock and serial changes. Along the way a recalculation set
 * gathers what was touched; it runs once after the last row, before the log line, the month rows
 * and the commit.
 */
#include "returnpost.h"
#include "clock.h"
#include "dataaccess.h"
#include "dberror.h"
#include "defaults.h"
#include "docregistry.h"
#include "goodscodes.h"
#include "oplog.h"
#include "postcommon.h"
#include "serials.h"
#include "session.h"
#include "sqlrow.h"
#include "stockwriters.h"
#include "transaction.h"
#include <QDate>
#include <vector>

using namespace postings;

namespace {
// The purchase return's money rows are dated by the day of its date, whatever time the text carries.
QString dayOf(const QString& stored) {
    // "2024-03-05 14:20:00" becomes "2024-03-05". A text whose first ten characters are no valid
    // date comes back exactly as stored, blanks included.
    const QString day = stored.trimmed().left(10);
    return QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).isValid() ? day : stored;
}

// The two dates differ only for a purchase return, where the money rows take the bare day and the
// stock ledger keeps the stored text.
struct ReturnHeader {
    PostedHeader h;
    QString ledgerDate; // gl_kdrq of the ledger rows
};

ReturnHeader readPurchaseReturn(const QString& docNo) {
    // The inner joins drop the header when its salesman, supplier or warehouse record is missing,
    // which leads to the error below. If several headers share the number, the one with the
    // highest status wins, then the newest.
    QSqlQuery q =
        SelectSql("select h.th_thrq, h.th_yfje, h.th_sfje, h.th_kmmc, h.th_fpje, h.th_fpno, h.ghs_sn, "
                  "s.ghs_name, h.u_sn, "
                  "u.u_name, h.ck_sn, c.ck_name, h.th_note from jxc_thd h join jxc_user u on u.u_sn=h.u_sn "
                  "join jxc_ghsxx s on s.ghs_sn=h.ghs_sn join jxc_ckxx c on c.ck_sn=h.ck_sn "
                  "where h.gl_djh=? order by h.th_status desc, h.id desc limit 1",
                  {docNo});
    if (!q.next())
        throw DbError(QStringLiteral("采购退货单%1的经办人、供货商或仓库资料不存在，不能记账。").arg(docNo));
    ReturnHeader r;
    PostedHeader& h = r.h;
    h.number = docNo;
    r.ledgerDate = Txt(q, 0);
    h.date = dayOf(r.ledgerDate);
    h.due = Dec(q, 1);
    h.paid = Dec(q, 2);
    h.settleByPaid = false; // a return always goes to the current account
    h.account = Txt(q, 3);
    h.invoiced = Dec(q, 4);
    h.invoiceNo = Txt(q, 5);
    h.partySn = Txt(q, 6);
    h.partyName = Txt(q, 7);
    h.userSn = Txt(q, 8);
    h.userName = Txt(q, 9);
    h.warehouseSn = Txt(q, 10);
    h.warehouseName = Txt(q, 11);
    h.note = Txt(q, 12);
    return r;
}

ReturnHeader readSalesReturn(const QString& docNo) {
    QSqlQuery q =
        SelectSql("select h.th_xsrq, h.th_yfje, h.th_sfje, h.th_kmmc, h.th_fpje, h.th_fpno, h.kh_sn, "
                  "k.kh_name, h.u_sn, "
                  "u.u_name, h.ck_sn, c.ck_name, h.th_note from jxc_xsthd h join jxc_user u on u.u_sn=h.u_sn "
                  "join jxc_khxx k on k.kh_sn=h.kh_sn join jxc_ckxx c on c.ck_sn=h.ck_sn "
                  "where h.gl_djh=? order by h.th_status desc, h.id desc limit 1",
                  {docNo});
    if (!q.next())
        throw DbError(QStringLiteral("顾客退货单%1的经办人、客户或仓库资料不存在，不能记账。").arg(docNo));
    ReturnHeader r;
    PostedHeader& h = r.h;
    h.number = docNo;
    // The date is used as stored here, without cutting it to the day, so money rows and ledger
    // rows carry the same text.
    h.date = Txt(q, 0);
    r.ledgerDate = h.date;
    h.due = Dec(q, 1);
    h.paid = Dec(q, 2);
    h.settleByPaid = false;
    h.account = Txt(q, 3);
    h.invoiced = Dec(q, 4);
    h.invoiceNo = Txt(q, 5);
    h.partySn = Txt(q, 6);
    h.partyName = Txt(q, 7);
    h.userSn = Txt(q, 8);
    h.userName = Txt(q, 9);
    h.warehouseSn = Txt(q, 10);
    h.warehouseName = Txt(q, 11);
    h.note = Txt(q, 12);
    return r;
}

// Lines hold positive figures and the ledger takes them negative: 3 pieces for 300 become a
// quantity of -3 and an amount of -300. The shelf quantity is -3 too, because the goods leave the
// warehouse. Profit is zero, as giving goods back to a supplier earns nothing.
void insertPurchaseReturnLedger(const ReturnHeader& r, const QString& today) {
    const PostedHeader& h = r.h;
    GoodsLookup goods(QStringLiteral("退货单%1中的商品“%2”已不存在，不能记账。"));
    LedgerWriter ledger;
    QSqlQuery lines =
        SelectSql("select g_sn, color_name, g_xlh, th_dj, th_sl, th_zje, th_je, th_dzl, th_tax, "
                  "th_taxdj, th_taxje, a_name, coalesce(id2,0) from jxc_thsp where gl_djh=? order by id",
                  {h.number});
    while (lines.next()) {
        const QString g = Txt(lines, 0);
        const GoodsNames n = goods.get(h.number, g);
        const Decimal qty = Dec(lines, 4);
        LedgerEntry e = PostedLedgerEntry("ct", h, r.ledgerDate, g, n, today);
        e.color = lines.value(1);
        e.serials = lines.value(2);
        e.price = lines.value(3);
        e.qty = Val(-qty);
        e.gross = Val(-Dec(lines, 5));
        e.amount = Val(-Dec(lines, 6));
        e.profit = 0;
        e.discount = lines.value(7);
        e.tax = lines.value(8);
        e.taxPrice = lines.value(9);
        e.taxAmount = Val(-Dec(lines, 10));
        e.retail = 0;
        e.shelfQty = Val(-qty);
        e.op = lines.value(11);
        // A zero means that the line has no source line, and the link is then not set. The posting
        // loop later tells the two sorts of row apart by this value.
        if (lines.value(12).toLongLong() != 0) e.link = lines.value(12);
        ledger.append(e);
    }
}

void insertSalesReturnLedger(const ReturnHeader& r, const QString& today) {
    const PostedHeader& h = r.h;
    GoodsLookup goods(QStringLiteral("退货单%1中的商品“%2”已不存在，不能记账。"));
    LedgerWriter ledger;
    QSqlQuery lines =
        SelectSql("select g_sn, color_name, t_ph, g_xlh, th_dj, th_sl, th_zje, th_je, th_dzl, th_tax, "
                  "th_taxdj, th_taxje, th_cbj, th_zcb, a_name, coalesce(id2,0) from jxc_xsthsp where gl_djh=? "
                  "order by id",
                  {h.number});
    while (lines.next()) {
        const QString g = Txt(lines, 0);
        const GoodsNames n = goods.get(h.number, g);
        const Decimal qty = Dec(lines, 5);
        const Decimal amount = Dec(lines, 7);
        // Cost is positive on the line and negative in the ledger. Goods returned for 300 that
        // cost 180 give an amount of -300, a total cost of -180 and a profit of 180 - 300 = -120,
        // so profit still equals amount less cost.
        const Decimal totalCost = Dec(lines, 13);
        LedgerEntry e = PostedLedgerEntry("xt", h, r.ledgerDate, g, n, today);
        e.color = lines.value(1);
        e.batch = lines.value(2);
        e.serials = lines.value(3);
        e.price = lines.value(4);
        e.qty = Val(-qty);
        e.gross = Val(-Dec(lines, 6));
        e.amount = Val(-amount);
        // The profit the sale made on these goods is given back.
        e.profit = Val(totalCost - amount);
        e.discount = lines.value(8);
        e.tax = lines.value(9);
        e.taxPrice = lines.value(10);
        e.taxAmount = Val(-Dec(lines, 11));
        e.cost = lines.value(12);
        e.totalCost = Val(-totalCost);
        e.retail = 0;
        // Unlike the quantity above, this one stays positive: a return of 3 is -3 as a sale but
        // puts 3 pieces back on the shelf.
        e.shelfQty = Val(qty);
        e.op = lines.value(14);
        if (lines.value(15).toLongLong() != 0) e.link = lines.value(15);
        ledger.append(e);
    }
}

// The figures keep the ledger's sign, so a returned quantity is negative here. The stock routines
// below rely on that.
struct LedgerRow {
    QString goods;
    Decimal qty, amount, price, cost;
    QString serials;
    // The source line of a rest that was never received or shipped: only the book stock moves.
    qint64 link = 0;
};

// Only rows with an id above the given one are read, so older ledger rows under the same number do
// not move stock again. Rows of the pseudo goods number stay in the ledger but are left out here,
// as they move no stock. The list is complete before the caller begins to change stock.
std::vector<LedgerRow> postedRows(const QString& docNo, const QString& flag, qint64 after) {
    std::vector<LedgerRow> rows;
    QSqlQuery q = SelectSql("select g_sn, gl_sl, gl_je, gl_dj, gl_cbj, g_xlh, coalesce(id2,0) from jxc_goodslist "
                            "where gl_djh=? and gl_flag=? and id>? and g_sn<>? order by id",
                            {docNo, flag, after, kPseudoGoodsSn});
    while (q.next())
        rows.push_back({Txt(q, 0), Dec(q, 1), Dec(q, 2), Dec(q, 3), Dec(q, 4), Txt(q, 5), q.value(6).toLongLong()});
    return rows;
}

// Goods going back to the supplier leave at the price they are returned at: the warehouse's cost is
// what the remaining book stock is worth after the returned amount is taken off it.
void returnToSupplier(const QString& warehouse, const LedgerRow& r) {
    // Quantity and amount are already negative, so they are passed on without turning the sign: a
    // row of -3 takes 3 pieces out.
    MoveStockAtCost(r.goods, warehouse, r.qty, r.qty, r.amount, r.price, true);
    // The average is worked out after the warehouse stock has moved, so this statement must stay
    // second. The purchase count drops by one for each row, whatever its quantity.
    RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+?, g_cgpl=coalesce(g_cgpl,0)-1, g_pjjj=? where g_sn=?",
           {Val(r.qty), Val(GoodsAverage(r.goods, r.price)), r.goods});
}

// Goods a customer brings back return to the book and the shelf at the warehouse's cost as it stands;
// they are no longer counted as sold.
void takeBackFromCustomer(const QString& warehouse, const LedgerRow& r) {
    // The row's quantity is negative, so a row of -3 adds 3 to shelf and book, while the third
    // quantity, the sold one, goes down by 3.
    MoveStock(r.goods, warehouse, -r.qty, -r.qty, r.qty, true, r.cost);
    RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-?, g_xspl=coalesce(g_xspl,0)+1 where g_sn=?",
           {Val(r.qty), r.goods});
}

void logPosting(const QString& text, const QString& docNo, size_t rows) {
    WriteLog(text + docNo + QStringLiteral("，共") + QString::number(rows) + QStringLiteral("种商品"));
}
} // namespace

void PostPurchaseReturnDoc(const QString& docNo) {
    WorkUnit t;
    const QString today = Today();
    const ReturnHeader r = readPurchaseReturn(docNo);
    const PostedHeader& h = r.h;
    const EntryKind kind{"ghs", "CT", QStringLiteral("采购退货单")};
    MonthRowsRefresh month("CT", docNo, h.warehouseSn, h.date);
    RecalcSet rc;

    IncUserPurchaseCount(h.userSn);
    // The header holds minus the money received back; the journal counts money in as positive.
    InsertCashRow(h, QStringLiteral("采购退货"), -h.paid, rc);
    InsertAccountRow(h, kind, rc);
    InsertInvoiceRow(h, kind, rc);

    // Marks where this posting's rows begin. If the highest id is 1200, the rows read back are
    // those from 1201 on; an empty ledger gives 0. It must be taken before the ledger insert.
    const qint64 lastBefore = GetSqlValue("select coalesce(max(id),0) from jxc_goodslist").toLongLong();
    insertPurchaseReturnLedger(r, today);
    // Stands between the ledger insert and the loop: the document's ledger rows exist by now and
    // its stock changes have not begun.
    NoteStockBefore(docNo, "ct");
    const std::vector<LedgerRow> rows = postedRows(docNo, "ct", lastBefore);
    for (const LedgerRow& row : rows) {
        // Noted for linked rows as well, and with the ledger's date text instead of the day used
        // for the money rows.
        rc.stock(row.goods, h.warehouseSn, r.ledgerDate);
        if (row.link != 0) {
            // The goods had never come onto the shelf, so the shelf quantity is zero and only the
            // book quantity changes. Goods totals and serials are passed over too.
            MoveStock(row.goods, h.warehouseSn, Decimal(), row.qty, Decimal(), false);
            continue;
        }
        returnToSupplier(h.warehouseSn, row);
        // State 0 takes the serials out of stock in this warehouse; one without a row there gets a
        // row in that state.
        SetSerialsStock(row.goods, h.warehouseSn, row.serials, h.date, "0");
    }
    // One run after the loop covers goods that stand on several lines, with all their rows already
    // in place.
    rc.run();

    logPosting(QStringLiteral("增加采购退货单"), docNo, rows.size());
    month.refresh();
    t.commit();
}

// Follows the purchase return step by step, with customer accounts, goods coming in and serials
// going back into stock.
void PostSalesReturnDoc(const QString& docNo) {
    WorkUnit t;
    const QString today = Today();
    const ReturnHeader r = readSalesReturn(docNo);
    const PostedHeader& h = r.h;
    const EntryKind kind{"kh", "XT", QStringLiteral("顾客退货单")};
    MonthRowsRefresh month("XT", docNo, h.warehouseSn, h.date);
    RecalcSet rc;

    IncUserSalesCount(h.userSn);
    // Stored negative: the money paid back goes out of the account.
    InsertCashRow(h, QStringLiteral("顾客退货"), h.paid, rc);
    InsertAccountRow(h, kind, rc);
    InsertInvoiceRow(h, kind, rc);

    const qint64 lastBefore = GetSqlValue("select coalesce(max(id),0) from jxc_goodslist").toLongLong();
    insertSalesReturnLedger(r, today);
    NoteStockBefore(docNo, "xt");
    const std::vector<LedgerRow> rows = postedRows(docNo, "xt", lastBefore);
    for (const LedgerRow& row : rows) {
        rc.stock(row.goods, h.warehouseSn, r.ledgerDate);
        if (row.link != 0) {
            // The rest was never shipped, so the shelf stays as it is. A row of -2 gives 2 back to
            // the book stock and takes 2 off the sold quantity.
            MoveStock(row.goods, h.warehouseSn, Decimal(), -row.qty, row.qty, true, row.cost);
            continue;
        }
        takeBackFromCustomer(h.warehouseSn, row);
        // State 1 puts the serials back into stock, in the warehouse of the return, even if they
        // were sold from another one.
        SetSerialsStock(row.goods, h.warehouseSn, row.serials, h.date, "1");
    }
    rc.run();

    logPosting(QStringLiteral("增加销售退货单"), docNo, rows.size());
    // The month rows come after the recalculation, once the ledger's figures are settled.
    month.refresh();
    t.commit();
}

ApprovalOutcome ApprovePurchaseReturnDoc(qint64 headerId) {
    return ApproveDoc("CT", headerId);
}

ApprovalOutcome ApproveSalesReturnDoc(qint64 headerId) {
    return ApproveDoc("XT", headerId);
}
