#include "decimal.h"
#include <cmath>

namespace {
std::int64_t divRound(__int128 num, __int128 den) {
    if (den == 0) return 0;
    bool neg = (num < 0) != (den < 0);
    if (num < 0) num = -num;
    if (den < 0) den = -den;
    __int128 q = num / den;
    __int128 r = num % den;
    if (r * 2 >= den) ++q;
    return std::int64_t(neg ? -q : q);
}
} // namespace

Decimal Decimal::fromDouble(double v) {
    if (!std::isfinite(v)) return Decimal();
    return fromRaw(std::int64_t(std::llround(v * double(Scale))));
}

Decimal Decimal::fromString(const QString& text, bool* ok) {
    QString s = text.trimmed();
    if (ok) *ok = false;
    if (s.isEmpty()) return Decimal();
    bool neg = false;
    int i = 0;
    if (s[0] == '-' || s[0] == '+') {
        neg = s[0] == '-';
        i = 1;
    }
    __int128 whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    bool anyDigit = false;
    bool seenDot = false;
    for (; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == '.' && !seenDot) {
            seenDot = true;
            continue;
        }
        if (c == 'e' || c == 'E') {
            // Exponent forms come from floating values: fall back to double parsing.
            bool dok = false;
            double d = s.toDouble(&dok);
            if (ok) *ok = dok;
            return dok ? fromDouble(d) : Decimal();
        }
        if (!c.isDigit()) return Decimal();
        anyDigit = true;
        int dgt = c.digitValue();
        if (!seenDot) {
            whole = whole * 10 + dgt;
            if (whole > (__int128(1) << 62) / Scale) return Decimal();
        } else if (fracDigits < Places) {
            frac = frac * 10 + dgt;
            ++fracDigits;
        } else if (fracDigits == Places) {
            roundUp = dgt >= 5;
            ++fracDigits;
        }
    }
    if (!anyDigit) return Decimal();
    for (int k = std::min(fracDigits, Places); k < Places; ++k) frac *= 10;
    std::int64_t raw = std::int64_t(whole) * Scale + frac + (roundUp ? 1 : 0);
    if (ok) *ok = true;
    return fromRaw(neg ? -raw : raw);
}

Decimal Decimal::fromVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return Decimal();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return Decimal((long long)v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    default:
        return fromString(v.toString());
    }
}

QString Decimal::toString() const {
    std::int64_t a = m_raw < 0 ? -m_raw : m_raw;
    QString s = QString::number(a / Scale);
    std::int64_t f = a % Scale;
    if (f != 0) {
        QString fs = QString::number(f).rightJustified(Places, '0');
        while (fs.endsWith('0')) fs.chop(1);
        s += '.' + fs;
    }
    return m_raw < 0 ? '-' + s : s;
}

QString Decimal::toString(int decimals) const {
    if (decimals < 0) return toString();
    if (decimals > Places) decimals = Places;
    Decimal r = rounded(decimals);
    std::int64_t a = r.m_raw < 0 ? -r.m_raw : r.m_raw;
    QString s = QString::number(a / Scale);
    if (decimals > 0) {
        QString fs = QString::number(a % Scale).rightJustified(Places, '0').left(decimals);
        s += '.' + fs;
    }
    return r.m_raw < 0 ? '-' + s : s;
}

Decimal Decimal::rounded(int places) const {
    if (places >= Places) return *this;
    if (places < 0) places = 0;
    std::int64_t unit = 1;
    for (int i = places; i < Places; ++i) unit *= 10;
    return fromRaw(divRound(m_raw, unit) * unit);
}

Decimal Decimal::operator*(Decimal o) const {
    return fromRaw(divRound(__int128(m_raw) * o.m_raw, Scale));
}

Decimal Decimal::operator/(Decimal o) const {
    if (o.m_raw == 0) return Decimal();
    return fromRaw(divRound(__int128(m_raw) * Scale, o.m_raw));
}
