#pragma once
// Printing stored documents: the header variables of a document (company, warehouse, date,
// handler, party, amounts and their Chinese capitals, a sale's customer balance) and the line
// query the document templates read as kDocLinesSet.
//
// A window that prints or previews a stored document:
//   PreviewStoredDoc(number, this);                     // template chosen by the number's prefix
// or, with a template of its own choice:
//   Report r;
//   PrepareStoredDocReport(r, SysParams().SalesTemplate, number, "spxs");
//   r.preview(this);                                   // or r.print(options, this)
#include "report.h"
#include <QPair>

class QWidget;

// The header variables of a stored document of a kind code ("cgjh", "cgth", "spxs", "xsth",
// "kcdb", "spcf", "spkb", "spbs", "spby", "kcpd").
struct DocVariables {
    bool known = false;      // the kind code is one of the ten
    bool clearFirst = false; // purchase and sales kinds start from an empty variable list
    QList<QPair<QString, QString>> values;
    QString value(const QString& name) const;
};
DocVariables DocReportVariables(const QString& docNo, const QString& kind);

// Sets the variables on the report: the purchase and sales kinds clear the list first and set the
// company first; the stock kinds only set their own and keep what the caller set before. Any other
// kind code sets nothing. Values are data: a remark with quotes prints as typed.
void SetDocReportVars(Report& report, const QString& docNo, const QString& kind);

// The line query of a document by its number's prefix ("XS", "XT", "CJ", "CT", "DB", "BS", "BY",
// "CF", "KB", "PD"), with the number as its one bound value; "" for any other prefix.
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

// Loads the template (a missing file gives a blank page), sets the header variables and the lines.
// False when the template could not be loaded (the report still holds the variables and lines).
bool PrepareStoredDocReport(Report& report, const QString& templateName, const QString& docNo,
                            const QString& kind);
// Prepares the document by its kind and shows it in the preview; false for a kind without a document
// print, and false after telling the operator when its template cannot be loaded.
bool PreviewStoredDoc(const QString& docNo, QWidget* parent = nullptr);
