/*
 * Fills a report template with variables and a data set and opens the preview, for a receipt found
 * by its number or for a list's rows; both paths return false before creating a report when there
 * is nothing to print.
 */
#include "printpos.h"
#include "listmodel.h"
#include "posreprint.h"
#include "report.h"

bool printPos(const QString& docNo, QWidget* parent) {
    const PosReprint p = PosReprintOf(docNo);
    if (!p.printable()) return false;
    Report r;
    r.loadTemplate(p.templateStem);
    for (const auto& v : p.variables)
        r.setVariable(v.first, v.second);
    r.setDataSet(kPosReprintLinesSet, p.lines);
    r.preview(parent);
    return true;
}

bool PrintListRows(const QString& templateStem, const QString& dataSet, const ListModel& rows,
                   const QList<QPair<QString, QString>>& variables, QWidget* parent) {
    if (rows.rowCount() == 0) return false;
    QList<QVariantList> shown;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Cells follow rows.fields(), the list that also names the data set's columns below, so
        // values and columns stay matched.
        QVariantList row;
        for (const QString& f : rows.fields())
            row << rows.value(r, f);
        shown << row;
    }
    Report rep;
    rep.loadTemplate(templateStem);
    for (const auto& v : variables)
        rep.setVariable(v.first, v.second);
    rep.setDataSet(dataSet, ReportDataSet(rows.fields(), shown));
    rep.preview(parent);
    return true;
}
