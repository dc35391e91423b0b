#pragma once
// What the sales windows' grids share beyond gridkit.h: the serial memo beside a serials list, and
// the columns of a goods' sales history (kept in core beside the history's query).
#include "core/saleshistory.h"
#include "gridkit.h"
#include "listwindow.h"
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QTableView;


// The serials picked in a list of serials (its selected rows) appended to a memo, each once; the
// picks are cleared.
void TakePickedSerials(QTableView* grid, const ListModel& serials, QPlainTextEdit* memo);
// A serial memo with the goods' serials beside it: the list (column "串号", several rows picked at
// once) and the quantity box following the memo, one unit per serial and 1 without any, except
// while *filling says the dialog is filling itself; `after` runs once the quantity changed.
void BindSerialMemo(QTableView* grid, ListModel* serials, QPlainTextEdit* memo, QLineEdit* qty,
                    const bool* filling, std::function<void()> after = {});
