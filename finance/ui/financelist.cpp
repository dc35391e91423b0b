/*
 * Turns a list and its grid into a report by gathering column numbers, widths and captions with
 * their footers, then handing them to ListReportFromModel.
 */
#include "financelist.h"
#include "gridcolumns.h"
#include "listreport.h"
#include <QTableView>

Report FinanceListReport(const ListModel& list, const QTableView& grid, const QString& title,
                         const QStringList& headerLines, const QList<QPair<QString, QString>>& columns,
                         const QStringList& moneyFields, const QStringList& footerLines) {
    ListReportSpec spec;
    spec.footerLines = footerLines;
    spec.title = title;
    spec.headerLines = headerLines;
    // Both run parallel to spec.columns: one entry per printed column, in the same order.
    QList<int> cols, widths;
    for (const auto& [field, caption] : columns) {
        const int i = list.columnOf(field);
        cols << i;
        // A column printed that the grid keeps hidden gets a width of its own.
        widths << (grid.isColumnHidden(i) ? 60 : grid.columnWidth(i));
        ListReportColumn col;
        col.caption = caption;
        if (moneyFields.contains(field)) {
            col.align = HAlign::Right;
            col.footer = FormatNumber(list.sum(field), kFinanceMoneyFormat);
        }
        spec.columns << col;
    }
    // This replaces a sum set in the loop, so a money field should not come first in columns.
    if (!spec.columns.isEmpty()) spec.columns[0].footer = QStringLiteral("金额合计：");
    return ListReportFromModel(list, cols, widths, spec);
}
