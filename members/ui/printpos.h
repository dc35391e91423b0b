#pragma once
// Printing of the back office's counter reports: printPos prints a counter receipt again into the
// preview; a report's own template prints the rows a list shows.
#include <QList>
#include <QPair>
#include <QString>

class ListModel;
class QWidget;

// Loads the receipt's template (posxsd for a sale, posthd for a return) with its time, the amounts due
// and paid in capitals and its lines, and opens the preview; any other number prints nothing. False
// when nothing was printed.
bool printPos(const QString& docNo, QWidget* parent = nullptr);

// The template with the list's rows as they are shown (order and filter) under the data set's name
// and the variables, in the preview; nothing without rows.
bool PrintListRows(const QString& templateStem, const QString& dataSet, const ListModel& rows,
                   const QList<QPair<QString, QString>>& variables, QWidget* parent);
