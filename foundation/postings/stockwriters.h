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
    QVariant serialDays; // gl_xlhrq: the arrival days of the serials the row takes out (SerialArrivalDays)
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

// Notes on the document's ledger rows of that movement code not noted yet what their cancellation
// needs to restore the stock exactly: the goods' average and the stock row's cost as they stand now,
// and whether the pair has no stock row yet (the posting is about to make it). Called after the rows
// are written and before the posting moves their stock.
void NoteStockBefore(const QString& docNo, const QString& flag);
// The same for the newest ledger row alone, when it is the document's: for a posting that notes each
// line's row as it goes, without walking the rows before it again; the statement prepared once.
class NewestRowStockNote {
public:
    NewestRowStockNote();
    void note(const QString& docNo, const QString& flag);

private:
    Stmt m_update;
};

// The other half, for a cancellation that has taken the stock back and not yet removed the ledger
// rows: the cost of each stock row (and with averages the goods' average) the document moved goes
// back to what it was before the posting when nothing has been posted for it since or no stock is
// left, instead of the document's own price the reverse averaging falls back on.
void RestoreStockBefore(const QString& docNo, const QString& flag, bool averages);

} // namespace postings
