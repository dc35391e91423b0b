#pragma once
// What a print of a stored document shows, read without any window or printer: the header variables
// of the document, its line query and the template it prints with. The report windows put them on a
// Report (docreport.h).
#include "reportdata.h"
#include <QList>
#include <QPair>
#include <QString>

// The header variables of a stored document of a kind code ("cgjh", "cgth", "spxs", "xsth",
// "kcdb", "spcf", "spkb", "spbs", "spby", "kcpd", and "cgrk", "spck" of goods received and shipped).
struct DocVariables {
    bool known = false;      // the kind code is one of the ten
    bool clearFirst = false; // purchase and sales kinds start from an empty variable list
    QList<QPair<QString, QString>> values;
    QString value(const QString& name) const;
};
DocVariables DocReportVariables(const QString& docNo, const QString& kind);

// The line query of a document by its number's prefix ("XS", "XT", "CJ", "CT", "DB", "BS", "BY",
// "CF", "KB", "PD", "RK", "CK"), with the number as its one bound value; "" for any other prefix. Where
// kinds share the prefix, that of the kind whose header table holds the number.
QString OpenDocLines(const QString& docNo, const QString& prefix);
// Runs that query; no rows for an unknown prefix.
ReportDataSet DocLinesDataSet(const QString& docNo, const QString& prefix);

// The template and kind code a stored document prints with, by its number's prefix: the sales,
// customer-return, transfer, purchase and purchase-return templates of the settings cache, the
// variants without prices for operators who may not see cost prices, "kcpdd" for stocktakes.
struct DocPrintChoice {
    QString templateName; // "" for a prefix that has no document print
    QString kind;
};
DocPrintChoice DocPrintChoiceFor(const QString& docNo);
