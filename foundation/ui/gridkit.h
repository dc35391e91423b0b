#pragma once
// What windows with several grids do alike with them over list models: bind them read-only by
// rows, show or hide columns by their rules at each activation, and the footer text of counts and
// sums (a sum under a hidden column stays hidden too).
#include "listwindow.h"
#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <functional>

class QLabel;
class QTableView;

void BindGrid(QTableView* grid, ListModel* model, const QList<ColumnSpec>& columns);
void ApplyColumnRules(QTableView* grid, const ListModel& model);
// The figures of a footer when the model holds only some of the rows (a list read page by page):
// the number of every row and the sums over every row, by field.
struct FooterFigures {
    int count = 0;
    QHash<QString, Decimal> sums;
};
// The footer's text of each shown column that has one, by column index; the figures, when given,
// stand for the model's own count and sums.
QMap<int, QString> FooterCells(const ListModel& model, const FooterFigures* figures = nullptr);
// The same texts in one line.
QString GridFooterText(const ListModel& model, const FooterFigures* figures = nullptr);
// The focused visible row, the first when none is focused; -1 without rows.
int FocusedRow(const QTableView* grid, const ListModel& model);
void FocusFirstRow(QTableView* grid, ListModel& model);
// The text of field in the focused row (FocusedRow); empty without rows.
QString FocusedText(const QTableView* grid, const ListModel& model, const QString& field);
// The rows that hang on the focused row of a master grid: caption(row) titles them in label and
// read(row) loads them into rows; without a row both are cleared.
void ShowRowsOfFocused(const QTableView* master, const ListModel& masterModel, QLabel* label,
                       ListModel& rows, const std::function<QString(int row)>& caption,
                       const std::function<QSqlQuery(int row)>& read);
