/*
 * Prepares item tables for reading only: the grid setup leaves the edit triggers as they are, so
 * each cell has its own edit flag taken away when it is made.
 */
#include "posgrid.h"
#include <QHeaderView>

void SetUpPosGrid(QTableWidget* grid, const QStringList& captions) {
    grid->setColumnCount(int(captions.size()));
    grid->setHorizontalHeaderLabels(captions);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
}

QTableWidgetItem* PosGridCell(const QString& text, bool number) {
    auto* it = new QTableWidgetItem(text);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    if (number) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}
