#pragma once
// The list prints of the finance windows: a title, header lines (period, print date), the named
// columns of a list as wide as its grid shows them, "金额合计：" under the first column with the sums
// of the money columns, lines under it, and page numbers.
#include "listwindow.h"
#include "report.h"
#include <QPair>

class QTableView;

inline const QString kFinanceMoneyFormat = QStringLiteral("￥,0.00;-￥,0.00");

Report FinanceListReport(const ListModel& list, const QTableView& grid, const QString& title,
                         const QStringList& headerLines, const QList<QPair<QString, QString>>& columns,
                         const QStringList& moneyFields, const QStringList& footerLines = {});
