#pragma once
// The read-only grids of the counter's windows: captions, whole-row selection, cells.
#include <QStringList>
#include <QTableWidget>

void SetUpPosGrid(QTableWidget* grid, const QStringList& captions);
// A read-only cell; numbers stand on the right.
QTableWidgetItem* PosGridCell(const QString& text, bool number = false);
