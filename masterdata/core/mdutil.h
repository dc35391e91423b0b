#pragma once
// Small helpers of the master-data rules.
#include "dataaccess.h"
#include "textutil.h"
#include <QString>
#include <QVariantList>

namespace md {
// True when the select (written "select 1 from ... limit 1") finds a row.
inline bool AnyRow(const QString& sql, const QVariantList& params = {}) {
    return !GetSqlValue(sql, params).isEmpty();
}
// Typed text as it is stored: trimmed, ASCII punctuation to full-width signs.
inline QString Stored(const QString& typed) {
    return ReplaceSpecialChars2(typed.trimmed());
}
} // namespace md
