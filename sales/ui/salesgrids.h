#pragma once
// The read-only grids of the sales windows: bound to a list model with its column specs, columns
// shown or hidden again at activation (settings and rights change between openings), and the footer
// text of counts and sums the specs ask for.
#include "listwindow.h"
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QTableView;

void BindSalesGrid(QTableView* grid, ListModel* model, const QList<ColumnSpec>& cols);
void ApplyColumnVisibility(QTableView* grid, const ListModel& model);
// Sums under columns the operator may not see are left out: they would show what the column hides.
QString GridFooterText(const ListModel& model);

// The serials picked in a list of serials (its selected rows) appended to a memo, each once; the
// picks are cleared.
void TakePickedSerials(QTableView* grid, const ListModel& serials, QPlainTextEdit* memo);
// A serial memo with the goods' serials beside it: the list (column "串号", several rows picked at
// once) and the quantity box following the memo, one unit per serial and 1 without any, except
// while *filling says the dialog is filling itself; `after` runs once the quantity changed.
void BindSerialMemo(QTableView* grid, ListModel* serials, QPlainTextEdit* memo, QLineEdit* qty,
                    const bool* filling, std::function<void()> after = {});
// The columns of a goods' sales history (last sales lines).
QList<ColumnSpec> SalesHistoryColumns();
