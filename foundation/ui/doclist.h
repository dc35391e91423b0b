#pragma once
// A list of documents with the lines of its focused document beneath it (the pending and query
// pages of the document windows): the focused number, the lines shown for it, and the row found
// again after the list is read anew.
#include "datasource.h"
#include <QString>
#include <functional>

class ListModel;
class QTableView;

// The number ("gl_djh") of the focused row, empty without rows.
QString FocusedDocNo(const QTableView* grid, const ListModel& list);
// The lines of docNo read into lines with their first row focused; no number clears them.
void ShowDocLines(QTableView* grid, ListModel& lines, const QString& docNo,
                  const std::function<SourceRows(const QString&)>& read);
// After the list is read again: focuses docNo's row when it is still listed.
void FocusDocRow(QTableView* grid, const ListModel& list, const QString& docNo);
