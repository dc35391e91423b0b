#pragma once
// Fixed-point decimal for every amount, price, quantity, rate and balance: an int64 scaled by 10^6,
// the same precision as the numeric(28,6) columns of the database.
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

class Decimal {
public:
    static constexpr int Places = 6;
    static constexpr std::int64_t Scale = 1000000;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : m_raw(std::int64_t(v) * Scale) {}
    constexpr Decimal(long long v) : m_raw(std::int64_t(v) * Scale) {}

    static constexpr Decimal fromRaw(std::int64_t raw) {
        Decimal d;
        d.m_raw = raw;
        return d;
    }
    // The largest magnitude a Decimal holds: 9223372036854.775807. Conversions refuse (0, ok=false)
    // rather than wrap a value beyond it.
    static constexpr std::int64_t MaxRaw = INT64_MAX;
    static bool inRange(double v);

    // The shortest decimal that reads back as the same double (what a spreadsheet shows), rounded
    // half away from zero to six places; so 6901234567892.0 stays 6901234567892 and 0.1 stays 0.1.
    // Infinite, NaN or out of range gives 0 and ok=false.
    static Decimal fromDouble(double v, bool* ok = nullptr);
    // Accepts "12", "-3.5", "0.000001", " 7 " (blanks trimmed), "1e3"; empty, junk or out of range
    // gives 0 and ok=false.
    static Decimal fromString(const QString& text, bool* ok = nullptr);
    // Database values: numbers, numeric text, null (0). Out of range gives 0 and ok=false.
    static Decimal fromVariant(const QVariant& v, bool* ok = nullptr);

    constexpr std::int64_t raw() const { return m_raw; }
    // The double nearest to the value, so that it reads back as the same Decimal.
    double toDouble() const {
        constexpr std::int64_t exact = std::int64_t(1) << 53;
        return m_raw > -exact && m_raw < exact ? double(m_raw) / double(Scale) : bigToDouble();
    }
    // Shortest form without exponent and without trailing zeros ("12.5", "-0.000001", "3").
    QString toString() const;
    // Fixed number of decimals, rounded half away from zero ("12.50").
    QString toString(int decimals) const;
    QVariant toVariant() const { return QVariant(toDouble()); }

    // Half away from zero to the given number of places (0..6).
    Decimal rounded(int places) const;
    Decimal abs() const { return fromRaw(m_raw < 0 ? -m_raw : m_raw); }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }

    Decimal operator-() const { return fromRaw(-m_raw); }
    Decimal operator+(Decimal o) const { return fromRaw(m_raw + o.m_raw); }
    Decimal operator-(Decimal o) const { return fromRaw(m_raw - o.m_raw); }
    Decimal operator*(Decimal o) const;  // result rounded half away from zero to six places
    Decimal operator/(Decimal o) const;  // same; division by zero gives 0
    Decimal& operator+=(Decimal o) { m_raw += o.m_raw; return *this; }
    Decimal& operator-=(Decimal o) { m_raw -= o.m_raw; return *this; }
    Decimal& operator*=(Decimal o) { return *this = *this * o; }
    Decimal& operator/=(Decimal o) { return *this = *this / o; }
    constexpr auto operator<=>(const Decimal&) const = default;
    constexpr bool operator==(const Decimal&) const = default;

private:
    double bigToDouble() const;
    std::int64_t m_raw = 0;
};

// The shortest fixed-point text that reads back as the same double ("6901234567892", "0.1",
// "860000000000001"); "" for infinity and NaN. Whole numbers keep every digit they have.
QString ShortestDecimalText(double v);

// Moving-average costs and similar: half away from zero to three places.
inline Decimal round3(Decimal d) { return d.rounded(3); }
inline Decimal round2(Decimal d) { return d.rounded(2); }
