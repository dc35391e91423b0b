#pragma once
// Small helpers of the sales rules: values as statements take them, and the operator who owns the
// entry lines and scratch rows.
#include "decimal.h"
#include "session.h"
#include <QString>
#include <QVariant>

namespace sales::util {
inline QVariant V(Decimal d) {
    return d.toVariant();
}
inline Decimal D(const QString& text) {
    return Decimal::fromString(text);
}
inline Decimal Dv(const QVariant& v) {
    return Decimal::fromVariant(v);
}
inline QString op() {
    return session().CurOperName;
}
} // namespace sales::util
