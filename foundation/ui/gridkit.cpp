/*
 * Gives windows with several grids the same binding, column rules, footer texts and focus lookup
 * as free functions, with the state kept in the grid and its model. BindGrid comes first, since
 * the others read the column specs it puts into the model. FocusedRow decides which row counts as
 * focused, and FocusedText and ShowRowsOfFocused build on it.
 */
#include "gridkit.h"
#include <QLabel>
#include <QTableView>

// The hidden flag wins over the visible rule, and a column without a rule is shown. The rule is
// asked at each call, so call again when its answer may have changed.
void ApplyColumnRules(QTableView* grid, const ListModel& model) {
    const QList<ColumnSpec>& cols = model.columns();
    for (int i = 0; i < cols.size(); ++i)
        grid->setColumnHidden(i, cols[i].hidden || (cols[i].visible && !cols[i].visible()));
}

void BindGrid(QTableView* grid, ListModel* model, const QList<ColumnSpec>& columns) {
    model->setColumns(columns);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Widths and hiding need the header's sections, which exist only once the model with its
    // columns is set.
    for (int i = 0; i < columns.size(); ++i)
        grid->setColumnWidth(i, columns[i].width);
    ApplyColumnRules(grid, *model);
}

QMap<int, QString> FooterCells(const ListModel& model, const FooterFigures* figures) {
    QMap<int, QString> cells;
    const QList<ColumnSpec>& cols = model.columns();
    for (int i = 0; i < cols.size(); ++i) {
        const ColumnSpec& c = cols[i];
        if (c.hidden || (c.visible && !c.visible())) continue;
        if (c.footer == FooterKind::Text) {
            cells.insert(i, c.footerText);
        } else if (c.footer == FooterKind::Count) {
            cells.insert(i, c.footerText + QString::number(figures ? figures->count : model.rowCount()));
        } else if (c.footer == FooterKind::Sum) {
            // With figures given, a field missing from their sums gives a default Decimal; the
            // model is not asked instead.
            const Decimal sum = figures ? figures->sums.value(c.field) : model.sum(c.field);
            cells.insert(i, c.footerText + FormatNumber(sum, c.footerFormat.isEmpty() ? c.format : c.footerFormat));
        }
    }
    return cells;
}

QString GridFooterText(const ListModel& model, const FooterFigures* figures) {
    return FooterCells(model, figures).values().join(QStringLiteral("    "));
}

int FocusedRow(const QTableView* grid, const ListModel& model) {
    if (model.rowCount() == 0) return -1;
    const int r = grid->currentIndex().row();
    // No current index gives row -1, which falls back to 0, as does a row past the end.
    return r >= 0 && r < model.rowCount() ? r : 0;
}

QString FocusedText(const QTableView* grid, const ListModel& model, const QString& field) {
    const int r = FocusedRow(grid, model);
    return r < 0 ? QString() : model.text(r, field);
}

void ShowRowsOfFocused(const QTableView* master, const ListModel& masterModel, QLabel* label,
                       ListModel& rows, const std::function<QString(int row)>& caption,
                       const std::function<QSqlQuery(int row)>& read) {
    const int r = FocusedRow(master, masterModel);
    if (r < 0) {
        label->clear();
        rows.clearRows();
        return;
    }
    label->setText(caption(r));
    QSqlQuery q = read(r);
    rows.load(q);
}

void FocusFirstRow(QTableView* grid, ListModel& model) {
    if (model.rowCount() > 0) grid->setCurrentIndex(model.index(0, 1 < model.columnCount() ? 1 : 0));
}
