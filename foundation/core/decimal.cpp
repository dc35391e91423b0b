#include "decimal.h"
#include <charconv>
#include <cmath>

namespace {
// num / den rounded half away from zero; den is not 0. The operands come from int64 products, far
// inside __int128, so nothing here overflows: the caller checks the quotient against the range.
__int128 divRound(__int128 num, __int128 den) {
    bool neg = (num < 0) != (den < 0);
    if (num < 0) num = -num;
    if (den < 0) den = -den;
    __int128 q = num / den;
    __int128 r = num % den;
    if (r * 2 >= den) ++q;
    return neg ? -q : q;
}

std::int64_t inRangeRaw(__int128 raw) {
    if (raw > Decimal::MaxRaw || raw < Decimal::MinRaw) [[unlikely]]
        Decimal::overflow();
    return std::int64_t(raw);
}

constexpr std::int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Whether a refused conversion means "beyond the range": without ok that throws, with ok the caller
// handles the 0.
Decimal refused(bool beyond, bool* ok) {
    if (beyond && !ok) Decimal::overflow();
    return Decimal();
}
} // namespace

void Decimal::overflow() {
    throw DecimalOverflow();
}

bool Decimal::inRange(double v) {
    // The literal rounds to the double just below the largest Decimal; the text conversion that
    // follows checks the last places exactly.
    return std::isfinite(v) && std::fabs(v) < 9223372036854.775807;
}

QString ShortestDecimalText(double v) {
    if (!std::isfinite(v)) return QString();
    // Fixed notation, shortest digits that read back as v: 330 characters hold the smallest
    // subnormal and 310 the largest double.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc()) return QString();
    QString s = QString::fromLatin1(buf, int(r.ptr - buf));
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

Decimal Decimal::fromDouble(double v, bool* ok) {
    if (ok) *ok = false;
    if (!inRange(v)) return refused(!std::isnan(v), ok);
    // Most values read from the database have at most six places: when v * 10^6 is a whole number
    // that divides back to v, that number is the answer (the shortest text could differ from it by
    // less than an ulp, under 2.5e-7 below 2^50 / 10^6, which rounds to the same six places).
    const double scaled = v * double(Scale);
    if (std::fabs(scaled) < 1125899906842624.0 && scaled == std::nearbyint(scaled) &&
        scaled / double(Scale) == v) {
        if (ok) *ok = true;
        return fromRaw(std::int64_t(scaled));
    }
    return fromString(ShortestDecimalText(v), ok);
}

double Decimal::bigToDouble() const {
    // Beyond 2^53 the scaled integer is itself rounded on conversion and the quotient lands a few
    // units off; the decimal text converts correctly rounded.
    return toString().toDouble();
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
    static constexpr __int128 kMaxWhole = __int128(MaxRaw) / Scale + 1;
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
            // Exponent forms come from floating values: read as a double, then as its shortest text.
            bool dok = false;
            double d = s.toDouble(&dok);
            return dok ? fromDouble(d, ok) : Decimal();
        }
        if (c < '0' || c > '9') return Decimal();
        anyDigit = true;
        int dgt = c.unicode() - '0';
        if (!seenDot) {
            whole = whole * 10 + dgt;
            if (whole > kMaxWhole) return refused(true, ok);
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
    const __int128 raw = whole * Scale + frac + (roundUp ? 1 : 0);
    if (raw > MaxRaw) return refused(true, ok);
    if (ok) *ok = true;
    return fromRaw(neg ? -std::int64_t(raw) : std::int64_t(raw));
}

Decimal Decimal::fromVariant(const QVariant& v, bool* ok) {
    if (ok) *ok = true;
    if (v.isNull() || !v.isValid()) return Decimal();
    // What the database gives, read in place: lists sum 100,000 of them at every keystroke, and
    // the general conversions below cost several times the arithmetic.
    if (v.typeId() == QMetaType::LongLong) {
        const qlonglong n = *static_cast<const qlonglong*>(v.constData());
        if (n > MaxRaw / Scale || n < -(MaxRaw / Scale)) {
            if (ok) *ok = false;
            return refused(true, ok);
        }
        return Decimal(n);
    }
    if (v.typeId() == QMetaType::Double) return fromDouble(*static_cast<const double*>(v.constData()), ok);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::ULongLong: {
        const bool isUnsigned = v.typeId() == QMetaType::ULongLong;
        const unsigned long long u = v.toULongLong();
        const long long n = v.toLongLong();
        if ((isUnsigned && u > (unsigned long long)(MaxRaw / Scale)) || n > MaxRaw / Scale ||
            n < -(MaxRaw / Scale)) {
            if (ok) *ok = false;
            return refused(true, ok);
        }
        return Decimal(n);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble(), ok);
    default:
        return fromString(v.toString(), ok);
    }
}

namespace {
// The magnitude without negating the most negative raw value (which has no positive twin).
std::uint64_t magnitude(std::int64_t raw) {
    return raw < 0 ? 0 - std::uint64_t(raw) : std::uint64_t(raw);
}
} // namespace

QString Decimal::toString() const {
    const std::uint64_t a = magnitude(m_raw);
    QString s = QString::number(a / Scale);
    std::uint64_t f = a % Scale;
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
    // Rounded on the magnitude in unsigned arithmetic, so that the text of any value prints: at the
    // very ends of the range, where rounding up would leave it, the digits are cut instead.
    const std::uint64_t unit = std::uint64_t(kPow10[Places - decimals]);
    const std::uint64_t a = magnitude(m_raw);
    std::uint64_t r = (a / unit + (a % unit * 2 >= unit ? 1 : 0)) * unit;
    if (r > std::uint64_t(MaxRaw)) r = a / unit * unit;
    QString s = QString::number(r / Scale);
    if (decimals > 0) {
        QString fs = QString::number(r % Scale).rightJustified(Places, '0').left(decimals);
        s += '.' + fs;
    }
    return m_raw < 0 && r != 0 ? '-' + s : s;
}

Decimal Decimal::rounded(int places) const {
    if (places >= Places) return *this;
    if (places < 0) places = 0;
    const std::int64_t unit = kPow10[Places - places];
    return Decimal(raw_t{}, inRangeRaw(divRound(m_raw, unit) * unit));
}

Decimal Decimal::divided(Decimal den, int places) const {
    if (den.m_raw == 0) return Decimal();
    if (places > Places) places = Places;
    if (places < 0) places = 0;
    const __int128 q = divRound(__int128(m_raw) * kPow10[places], den.m_raw);
    return Decimal(raw_t{}, inRangeRaw(q * kPow10[Places - places]));
}

Decimal Decimal::operator*(Decimal o) const {
    return Decimal(raw_t{}, inRangeRaw(divRound(__int128(m_raw) * o.m_raw, Scale)));
}

Decimal Decimal::operator/(Decimal o) const {
    if (o.m_raw == 0) return Decimal();
    return Decimal(raw_t{}, inRangeRaw(divRound(__int128(m_raw) * Scale, o.m_raw)));
}
