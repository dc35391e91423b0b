#pragma once
// The rows every posting and cancellation writes alike: a stock-ledger row, a warehouse's stock row
// moved in or out, the goods' weighted average cost. Each joins the caller's transaction. Not part of
// the public interface.
#include "decimal.h"
#include "sqlrow.h"
#include <QString>
#include <QVariant>

namespace postings {

// One row of jxc_goodslist, field by field. A field left unset is stored as NULL; the running figures
// (gl_dqkc, gl_kc, gl_kczje, gl_sqsl, gl_sqje) start at 0 and are filled in by the recomputation.
struct LedgerEntry {
    QString flag, docNo, date, goods;
    QVariant goodsName, shortCode, unit, spec, color, batch, serials;
    QVariant price, qty, gross, amount, profit, discount, tax, taxPrice, taxAmount, retail, cost, totalCost;
    QVariant shelfQty, branch, user, op, warehouse, warehouseName, party, partyName, avgCost;
    QVariant checker, checkDate, note, link, number2;
};

// Appends ledger rows through one prepared statement; keep one for a document's rows.
class LedgerWriter {
public:
    LedgerWriter();
    void append(const LedgerEntry& e);

private:
    Stmt m_insert;
};

inline void AppendLedgerRow(const LedgerEntry& e) {
    LedgerWriter().append(e);
}

// Moves quantities of a warehouse's stock row: kc_sl (on the shelf) by shelf, kc_zsl (book stock) by
// book, kc_xssl (sold) by sold. Without a row, createMissing adds one holding exactly those figures
// at unit cost newRowCost.
void MoveStock(const QString& goods, const QString& warehouse, Decimal shelf, Decimal book, Decimal sold,
               bool createMissing, Decimal newRowCost = Decimal());

// Goods come in (or, with negative figures, go out again) at their own value: the warehouse's cost
// price becomes the weighted average of the book stock and the amount, round3((kc_zsl × kc_cbj +
// amount) / (kc_zsl + book)); when the book stock does not stay positive, or the result is negative,
// the price is all there is to go by. Without a row, createMissing adds one (kc_sl shelf, kc_zsl
// book, kc_cbj price, kc_xssl 0).
void MoveStockAtCost(const QString& goods, const QString& warehouse, Decimal shelf, Decimal book,
                     Decimal amount, Decimal price, bool createMissing);

// The goods' average cost: its warehouses' cost prices weighted by their book stock; the fallback
// price when there is no positive book stock or the average is negative.
Decimal GoodsAverage(const QString& goods, Decimal fallbackPrice);

} // namespace postings
