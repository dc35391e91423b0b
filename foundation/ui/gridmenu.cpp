/*
 * Pops up a grid's menu at the right-clicked point, mapped from viewport coordinates, asking the
 * optional condition at each request.
 */
#include "gridmenu.h"
#include <QMenu>
#include <QTableView>

void AttachGridMenu(QTableView* grid, QMenu* menu, std::function<bool()> when) {
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, grid, [grid, menu, when](const QPoint& p) {
        if (!when || when()) menu->popup(grid->viewport()->mapToGlobal(p));
    });
}
