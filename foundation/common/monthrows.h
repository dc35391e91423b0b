#pragma once
// Monthly stock balances (jxc_kcjs): per warehouse and month ("yyyy-MM") the stock quantity and
// value. The main window makes sure the current month has its rows at each activation; every
// posting that changes stock makes sure the document's month has them and refreshes the warehouse's
// total of that month.
//
// The total of the current month (or a later one) is the warehouse's stock now (jxc_kcsp). The total
// of an earlier month is the stock as it stood at that month's end, read from the stock ledger: a
// document dated back must not put today's stock into a closed month.
#include "decimal.h"
#include <QString>
#include <QStringList>

// Every warehouse gets its placeholder stock row (goods "00000000", all figures 0); every warehouse
// without a row for the month gets one (figures 0), and when any was created, every warehouse's row of
// the month is set to its total. A month whose rows all exist is left untouched. True when the
// month's rows were written.
bool InitMonthStockRows(const QString& month);
// Writes the warehouse's total into its row of the month (nothing when the row does not exist).
void UpdateMonthStockTotal(const QString& warehouseSn, const QString& month);

struct MonthStockTotal {
    Decimal quantity;
    Decimal value;
};
// The total that the two routines write: current stock for the current or a later month, the
// ledger's state at the month's end for an earlier one.
MonthStockTotal MonthStockTotalOf(const QString& warehouseSn, const QString& month);
// The part of MonthStockTotalOf that the given goods make up.
MonthStockTotal MonthStockShareOf(const QString& warehouseSn, const QString& month, const QStringList& goods);
// Adds the figures to the warehouse's row of the month (nothing when the row does not exist).
void MoveMonthStockTotal(const QString& warehouseSn, const QString& month, const MonthStockTotal& by);
