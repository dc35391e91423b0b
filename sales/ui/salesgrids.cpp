#include "salesgrids.h"
#include "gridcolumns.h"
#include <QTableView>

void ApplyColumnVisibility(QTableView* grid, const ListModel& model) {
    const QList<ColumnSpec>& cols = model.columns();
    for (int i = 0; i < cols.size(); ++i)
        grid->setColumnHidden(i, cols[i].hidden || (cols[i].visible && !cols[i].visible()));
}

void BindSalesGrid(QTableView* grid, ListModel* model, const QList<ColumnSpec>& cols) {
    model->setColumns(cols);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ApplyColumnVisibility(grid, *model);
}

QString GridFooterText(const ListModel& model) {
    QStringList parts;
    for (const ColumnSpec& c : model.columns()) {
        if (c.hidden || (c.visible && !c.visible())) continue;
        if (c.footer == FooterKind::Count)
            parts << c.footerText + QString::number(model.rowCount());
        else if (c.footer == FooterKind::Sum)
            parts << c.footerText + FormatNumber(model.sum(c.field),
                                                 c.footerFormat.isEmpty() ? c.format : c.footerFormat);
    }
    return parts.join(QStringLiteral("    "));
}
