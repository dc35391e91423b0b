#include "salesgrids.h"
#include "core/spxs_sele.h"
#include "gridcolumns.h"
#include "menuregistry.h"
#include "session.h"
#include <QPlainTextEdit>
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

void TakePickedSerials(QTableView* grid, const ListModel& serials, QPlainTextEdit* memo) {
    if (serials.rowCount() == 0) return;
    QStringList list = sales::MemoSerials(memo->toPlainText());
    for (const QModelIndex& i : grid->selectionModel()->selectedRows()) {
        const QString s = serials.text(i.row(), "t_xlh");
        if (!list.contains(s)) list << s;
    }
    grid->clearSelection();
    memo->setPlainText(list.join('\n'));
}

void OpenSerialViewer(const QString& goodsSn, const QString& serials) {
    Session& s = session();
    s.ContextCode = serials;
    s.PickedKey = goodsSn;
    OpenMenuWindow(QStringLiteral("TF_Ckxlh"));
    s.ContextCode.clear();
    s.PickedKey.clear();
}
