#pragma once
// A pending document moved to another date: the date is part of its number, so the new date needs a
// new number of its kind.
#include <QDate>
#include <QString>

// The next number of the document's kind for that date, drawn from the kind's lines; the number
// itself when its kind is not one whose date can be changed.
QString NextDocNoForDate(const QString& docNo, const QDate& date);

// Writes the new date and number into the pending header (matched by the old number and still
// pending) and the number into its lines, in one transaction. When the number was taken meanwhile a
// new one of that date is drawn. Returns the number the document carries now.
QString MoveDocToDate(const QString& oldNo, const QString& newNo, const QDate& date);
