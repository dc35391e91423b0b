/*
 * Fills a report for one document and shows or prints it. Stored documents get their header
 * variables from the number and kind, entry documents from the caller. Either way the template is
 * loaded first and the lines are attached under kDocLinesSet before any preview or print.
 */
#include "docreport.h"
#include "messages.h"

void SetDocReportVars(Report& report, const QString& docNo, const QString& kind) {
    const DocVariables vars = DocReportVariables(docNo, kind);
    // An unknown kind leaves before the clear, so variables the caller set earlier survive.
    if (!vars.known) return;
    if (vars.clearFirst) report.clearVariables();
    for (const auto& p : vars.values)
        report.setVariable(p.first, p.second);
}
bool PrepareStoredDocReport(Report& report, const QString& templateName, const QString& docNo,
                            const QString& kind) {
    const bool loaded = report.loadTemplate(templateName);
    SetDocReportVars(report, docNo, kind);
    // The first two characters of the number serve as the prefix for the lines: AB0012 would give
    // AB.
    report.setDataSet(kDocLinesSet, DocLinesDataSet(docNo, docNo.left(2)));
    return loaded;
}

void ShowEntryDocReport(QWidget* parent, const QString& templateName,
                        const QList<QPair<QString, QString>>& variables, const QString& docNo,
                        const QString& prefix, bool preview) {
    Report rep;
    rep.loadTemplate(templateName);
    for (const auto& v : variables)
        rep.setVariable(v.first, v.second);
    rep.setDataSet(kDocLinesSet, DocLinesDataSet(docNo, prefix));
    if (preview) {
        rep.preview(parent);
        return;
    }
    PrintOptions o;
    o.showDialog = true;
    rep.print(o, parent);
}

bool PreviewStoredDoc(const QString& docNo, QWidget* parent) {
    const DocPrintChoice choice = DocPrintChoiceFor(docNo);
    // No template for this number's kind: false without a message, unlike the failed load below.
    if (choice.templateName.isEmpty()) return false;
    Report r;
    if (!PrepareStoredDocReport(r, choice.templateName, docNo, choice.kind)) {
        // A blank preview would look like a document without lines.
        ShowInfo(QStringLiteral("打印模板“") + choice.templateName +
                 QStringLiteral("”不存在或无法读取，不能打印！"));
        return false;
    }
    r.preview(parent);
    return true;
}
