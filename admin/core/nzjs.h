#pragma once
// Year-end closing: one summary row per document kind into jxc_nj, then the documents, journals,
// ledgers and log rows dated in or before the year are deleted. The running ledgers keep one
// carry-over row per goods and warehouse, per party, per invoice party and per cash account, dated
// the year's last day, so every running stock, cost and balance stays as it was. The whole closing is
// one unit of work.
#include "messages.h"
#include <QList>
#include <QString>
#include <QStringList>

struct ClosingSummaryRow {
    QString label;
    qint64 documents = 0;
    QString quantity, amount; // as the database sums them
};

// The summary rows of the year, in their order (approved documents dated in or before it).
QList<ClosingSummaryRow> ClosingSummary(const QString& year);
// Pending documents dated in or before the year, as "label number" texts in document order.
QStringList PendingDocumentsUpTo(const QString& year);
// The refusal that stops a closing before its question: the year closed already, or pending
// documents of the year (listed). Success when the closing may be asked for.
Outcome CheckYearEndClosing(const QString& year);
// The question asked before the closing.
QString YearEndQuestion();
// Runs the closing of the year (after the question): summary rows, carry-over rows, deletions.
// Checks again first and refuses as CheckYearEndClosing does.
Outcome RunYearEndClosing(const QString& year);
// The grid: jxc_nj by year descending, then id: date, year, item, count, quantity, amount.
QList<QStringList> ClosingRows();
