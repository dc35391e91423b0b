#pragma once
// A grid column of the service windows in one call: field, caption, width, then optionally the
// number pattern and the footer.
#include "gridcolumns.h"

inline ColumnSpec col(const QString& field, const QString& caption, int width,
                      const QString& format = QString(), FooterKind footer = FooterKind::None,
                      const QString& footerText = QString()) {
    ColumnSpec c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.format = format;
    c.footer = footer;
    c.footerText = footerText;
    return c;
}
