#pragma once
// What windows with several grids do alike with them over list models: bind them read-only by
// rows, show or hide columns by their rules at each activation, and the footer text of counts and
// sums (a sum under a hidden column stays hidden too).
#include "listwindow.h"

class QTableView;

void BindGrid(QTableView* grid, ListModel* model, const QList<ColumnSpec>& columns);
void ApplyColumnRules(QTableView* grid, const ListModel& model);
QString GridFooterText(const ListModel& model);
// The focused visible row, the first when none is focused; -1 without rows.
int FocusedRow(const QTableView* grid, const ListModel& model);
void FocusFirstRow(QTableView* grid, ListModel& model);
