/*
 * Turns a cell's value into the text the grid shows. FormatCell settles nulls and "check" columns
 * first, then sends number patterns through Decimal to FormatNumber, which picks a section, cuts
 * it into prefix, digits and suffix, and rebuilds the number between them. No state is kept
 * between calls.
 */
#include "gridcolumns.h"
#include "dataaccess.h"
#include <algorithm>

bool IsNumberPattern(const QString& format) {
    return !format.isEmpty() && format != QLatin1String("check");
}

bool IsNumericValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

namespace {
bool isDigitChar(QChar c) {
    return c == '0' || c == '#' || c == '.' || c == ',';
}

// Takes bare digits without sign or point: for "1234567" a comma falls where 6 and 3 digits
// remain, giving "1,234,567".
QString groupThousands(const QString& digits) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

QString FormatNumber(Decimal value, const QString& pattern) {
    const QStringList sections = pattern.split(';');
    QString sec = sections.value(0);
    Decimal shown = value;
    bool ownNegative = false;
    // An empty negative section falls back to the first one, with a minus sign added at the end.
    if (value.isNegative() && sections.size() > 1 && !sections[1].isEmpty()) {
        sec = sections[1];
        shown = value.abs();
        ownNegative = true;
    }
    int first = -1, last = -1;
    for (int i = 0; i < sec.size(); ++i) {
        if (isDigitChar(sec[i])) {
            if (first < 0) first = i;
            last = i;
        }
    }
    // A section without digit characters is shown as plain text, without the value.
    if (first < 0) return sec;
    // The suffix is literal, so "%" does not multiply the value by 100.
    const QString prefix = sec.left(first), suffix = sec.mid(last + 1),
                  body = sec.mid(first, last - first + 1);
    const int dot = int(body.indexOf('.'));
    int decimals = 0, optional = 0;
    if (dot >= 0) {
        for (QChar c : body.mid(dot + 1)) {
            if (c == '0') ++decimals;
            if (c == '#') ++optional, ++decimals;
        }
    }
    decimals = std::min(decimals, Decimal::Places);
    QString num = shown.abs().toString(decimals);
    // Each '#' lets one trailing zero go: 1.5 under "0.0##" keeps one decimal and shows "1.5".
    if (optional > 0 && num.contains('.')) {
        int keep = decimals - optional;
        while (num.endsWith('0') && num.size() - num.indexOf('.') - 1 > keep)
            num.chop(1);
        if (num.endsWith('.')) num.chop(1);
    }
    if (body.contains(',')) {
        const int p = int(num.indexOf('.'));
        const QString whole = p < 0 ? num : num.left(p);
        num = groupThousands(whole) + (p < 0 ? QString() : num.mid(p));
    }
    // The sign goes before the prefix, and is dropped when rounding leaves zero: -0.4 under "0"
    // shows "0".
    const bool minus = !ownNegative && shown.isNegative() && !shown.rounded(decimals).isZero();
    return (minus ? QStringLiteral("-") : QString()) + prefix + num + suffix;
}

QString FormatCell(const QVariant& value, const QString& format) {
    if (value.isNull()) return QString();
    // The tick comes from the model's CheckStateRole, so the text stays blank.
    if (format == QLatin1String("check")) return QString();
    if (IsNumberPattern(format)) {
        bool ok = true;
        const Decimal d =
            IsNumericValue(value) ? Decimal::fromVariant(value) : Decimal::fromString(value.toString(), &ok);
        // Text that does not parse as a number is shown unchanged.
        if (!ok) return value.toString();
        return FormatNumber(d, format);
    }
    return ValueText(value);
}
