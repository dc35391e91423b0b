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
#include "docvars.h"
#include "report.h"
#include <QPair>

class QWidget;

// Sets the variables on the report: the purchase and sales kinds clear the list first and set the
// company first; the stock kinds only set their own and keep what the caller set before. Any other
// kind code sets nothing. Values are data: a remark with quotes prints as typed.
void SetDocReportVars(Report& report, const QString& docNo, const QString& kind);

// Loads the template (a missing file gives a blank page), sets the header variables and the lines.
// False when the template could not be loaded (the report still holds the variables and lines).
bool PrepareStoredDocReport(Report& report, const QString& templateName, const QString& docNo,
                            const QString& kind);
// The document of an entry page, before it is saved: the template, the window's own header variables
// and the lines of the number (prefix as DocLinesDataSet takes it); previewed, or printed after the
// print dialog.
void ShowEntryDocReport(QWidget* parent, const QString& templateName,
                        const QList<QPair<QString, QString>>& variables, const QString& docNo,
                        const QString& prefix, bool preview);
// Prepares the document by its kind and shows it in the preview; false for a kind without a document
// print, and false after telling the operator when its template cannot be loaded.
bool PreviewStoredDoc(const QString& docNo, QWidget* parent = nullptr);
