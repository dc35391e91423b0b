#pragma once
// The list print of a document window's pending page ("打印"): a title, the time of printing, the
// named columns of the pending list as wide as the grid shows them, the money columns right-aligned
// with their sums and "合计" under the first column.
#include "listwindow.h"
#include "report.h"
#include <QPair>

class QTableView;

Report PendingListReport(const ListModel& list, const QTableView& grid, const QString& title,
                         const QList<QPair<QString, QString>>& columns, const QStringList& moneyFields,
                         const QString& moneyFormat);
