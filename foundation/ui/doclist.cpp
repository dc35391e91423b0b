/*
 * Links a document list to the lines under it: FocusedDocNo gives the number, ShowDocLines shows
 * its lines through the caller's read function, and after a reload FocusDocRow looks the number up
 * again, leaving the current row alone when it is gone.
 */
#include "doclist.h"
#include "gridkit.h"
#include "listwindow.h"
#include <QTableView>

QString FocusedDocNo(const QTableView* grid, const ListModel& list) {
    const int r = FocusedRow(grid, list);
    return r < 0 ? QString() : list.text(r, "gl_djh");
}

void ShowDocLines(QTableView* grid, ListModel& lines, const QString& docNo,
                  const std::function<SourceRows(const QString&)>& read) {
    if (docNo.isEmpty()) {
        lines.clearRows();
        return;
    }
    lines.load(read(docNo));
    FocusFirstRow(grid, lines);
}

void FocusDocRow(QTableView* grid, const ListModel& list, const QString& docNo) {
    const int r = list.find("gl_djh", docNo);
    if (r >= 0) grid->setCurrentIndex(list.index(r, 1));
}
