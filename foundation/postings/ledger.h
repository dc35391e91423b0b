#pragma once
// The stock ledger jxc_goodslist and its running state per goods item and warehouse: after every
// row, the quantity on hand (gl_kc), the moving-average unit cost (gl_pjjj) and the stock value
// (gl_kczje), with the state before the row in gl_sqsl and gl_sqje. Rows of one pair are ordered by
// gl_kdrq (text), then id.
#include "decimal.h"
#include <QString>
#include <memory>

// Running state of one goods item in one warehouse.
struct LedgerState {
    Decimal qty;
    Decimal avg;
    Decimal value;
};

// Applies one ledger row (movement code, stored gl_sl, gl_je) to the state. Sales, customer returns,
// stocktake differences, losses, overflows, splits, bundles and outgoing transfers move stock at the
// current average; purchases, purchase returns and incoming transfers bring their own amount in.
void ApplyLedgerRow(LedgerState& s, const QString& flag, Decimal qty, Decimal amount);

// Recomputes the running state of the row's goods item and warehouse from the row's date on. Mode
// "0": the row takes part (right after it was inserted). Mode "1": the row is left out and keeps its
// stored values (it is about to be deleted). A row id naming no row changes nothing.
void RecalcMovingCost(const QString& rowId, const QString& mode);

// The same for a pair from a date on: every row dated on or after fromDate is recomputed from the
// state after the last row dated before it. excludeId (not 0) leaves that row out. The postings call
// this once per pair with the earliest date they touched.
void RecalcMovingCostFrom(const QString& goodsSn, const QString& warehouseSn, const QString& fromDate,
                          qint64 excludeId = 0);

// RecalcMovingCostFrom with its statements prepared once, for a posting that recomputes many pairs
// (a stocktake of a whole warehouse: thousands).
class MovingCostWalk {
public:
    MovingCostWalk();
    ~MovingCostWalk();
    void run(const QString& goodsSn, const QString& warehouseSn, const QString& fromDate, qint64 excludeId = 0);

private:
    struct Statements;
    std::unique_ptr<Statements> d;
};
