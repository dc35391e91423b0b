/*
 * Turns the chosen columns of a list model into a ListReportSpec and passes it, with the matching
 * column indices and widths, to ListReportFromModel, which makes the Report.
 */
#include "pendinglist.h"
#include "clock.h"
#include "gridcolumns.h"
#include "listreport.h"
#include <QTableView>

Report PendingListReport(const ListModel& list, const QTableView& grid, const QString& title,
                         const QList<QPair<QString, QString>>& columns, const QStringList& moneyFields,
                         const QString& moneyFormat) {
    ListReportSpec spec;
    spec.title = title;
    spec.headerLines = {QStringLiteral("打印时间：") + NowText()};
    QList<int> cols, widths;
    for (const auto& c : columns) {
        const int i = list.columnOf(c.first);
        // cols, widths and spec.columns grow by one entry in each pass, so the same position means
        // the same column in all three.
        cols << i;
        widths << grid.columnWidth(i);
        ListReportColumn col;
        col.caption = c.second;
        if (moneyFields.contains(c.first)) {
            col.align = HAlign::Right;
            col.footer = FormatNumber(list.sum(c.first), moneyFormat);
        }
        spec.columns << col;
    }
    if (!spec.columns.isEmpty()) spec.columns[0].footer = QStringLiteral("合计");
    return ListReportFromModel(list, cols, widths, spec);
}
