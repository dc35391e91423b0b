#include "printpos.h"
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
