#pragma once
// The average-cost editor: a manager corrects the cost price of a stock row by hand (for instance
// after goods came in at a zero price).
#include "decimal.h"
#include "picklists.h"
#include <QString>
#include <QVariantList>

struct StockCostFilter {
    QString key;         // as typed; normalised here
    QString warehouseSn; // "-1" for every warehouse
    bool onlyZeroCost = false;
};

// The stock rows with their goods and warehouse, enabled goods only, without the pseudo goods, by
// goods code.
QString StockCostSql(const StockCostFilter& filter, QVariantList* params);
// The warehouses the operator may choose: "所有仓库" and every warehouse, or, with the warehouse
// restriction on for anyone but the administrator, only the warehouses whose access list names him.
void FillStockCostWarehouses(ComboItems& combo);

// Writes the new cost into the stock row, into the state of the ledger row of that goods and
// warehouse written last (the largest id), and into the goods' average cost (the weighted average
// over its stock rows, when that is not 0); logs the change. One transaction.
void ApplyNewAverageCost(qint64 stockRowId, Decimal newCost);
