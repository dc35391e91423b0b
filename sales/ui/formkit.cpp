/*
 * Joins the record count and sums of a list into one footer line, in column order, such as "记录数：3
 * 数量：5".
 */
#include "formkit.h"

namespace formkit {

QString footerOf(const ListModel& model) {
    QStringList parts;
    for (const ColumnSpec& c : model.columns()) {
        // A column without a visible rule counts as shown. Skipping the others keeps their sums
        // out of the footer too.
        if (c.hidden || (c.visible && !c.visible())) continue;
        if (c.footer == FooterKind::Count)
            parts << c.footerText + QString::number(model.rowCount());
        else if (c.footer == FooterKind::Sum)
            parts << c.footerText + FormatNumber(model.sum(c.field),
                                                 c.footerFormat.isEmpty() ? c.format : c.footerFormat);
    }
    return parts.join(QStringLiteral("    "));
}

} // namespace formkit
