#pragma once
// printPos: a counter receipt printed again into the preview, from the back office's counter reports.
#include <QString>

class QWidget;

// Loads the receipt's template (posxsd for a sale, posthd for a return) with its time, the amounts due
// and paid in capitals and its lines, and opens the preview; any other number prints nothing. False
// when nothing was printed.
bool printPos(const QString& docNo, QWidget* parent = nullptr);
