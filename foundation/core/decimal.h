#pragma once
// Fixed-point decimal for every amount, price, quantity, rate and balance: an int64 scaled by 10^6,
// the same precision as the numeric(28,6) columns of the database.
//
// An amount never wraps into another number: every construction and every operation gives the
// exact result or throws DecimalOverflow, which the unit of work around it rolls back. The checks
// are the compiler's overflow built-ins, a flag test after the add or multiply on the hot path.
#include "dberror.h"
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

// What the operator reads when an amount, a quantity or a sum leaves the range a Decimal holds.
inline const QString kDecimalOverflowText =
    QStringLiteral("数值超出系统可计算的范围（绝对值不能超过9223372036854.775807），本次操作未完成。");

// A DbError, so that every guard that rolls back a unit of work and shows its text handles it.
class DecimalOverflow : public DbError {
public:
    DecimalOverflow() : DbError(kDecimalOverflowText) {}
};

class Decimal {
public:
    static constexpr int Places = 6;
    static constexpr std::int64_t Scale = 1000000;
    // The largest magnitude a Decimal holds: 9223372036854.775807. The range is symmetric (the raw
    // value INT64_MIN is outside it), so negation and abs() never leave it.
    static constexpr std::int64_t MaxRaw = INT64_MAX;
    static constexpr std::int64_t MinRaw = -MaxRaw;

    constexpr Decimal() = default;
    // Every int fits; a long long beyond ±9223372036854 throws.
    constexpr Decimal(int v) : m_raw(std::int64_t(v) * Scale) {}
    constexpr Decimal(long long v) : m_raw(scaled(v)) {}

    // INT64_MIN throws.
    static constexpr Decimal fromRaw(std::int64_t raw) {
        if (raw < MinRaw) [[unlikely]]
            overflow();
        Decimal d;
        d.m_raw = raw;
        return d;
    }
    static bool inRange(double v);

    // The conversions from outside values: with ok, a value beyond the range gives 0 and ok=false
    // for the caller to handle; without ok it throws DecimalOverflow (junk still gives 0).
    //
    // The shortest decimal that reads back as the same double (what a spreadsheet shows), rounded
    // half away from zero to six places; so 6901234567892.0 stays 6901234567892 and 0.1 stays 0.1.
    // NaN gives 0 and ok=false; infinity counts as beyond the range.
    static Decimal fromDouble(double v, bool* ok = nullptr);
    // Accepts "12", "-3.5", "0.000001", " 7 " (blanks trimmed), "1e3"; empty or junk gives 0 and
    // ok=false.
    static Decimal fromString(const QString& text, bool* ok = nullptr);
    // Database values: numbers, numeric text, null (0).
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

    // Half away from zero to the given number of places (0..6); throws where rounding up would leave
    // the range (the last places of the largest values).
    Decimal rounded(int places) const;
    // This divided by den, rounded half away from zero to the given number of places (0..6) in one
    // step, without rounding to six places on the way (which could tip a ...4999 over). A zero
    // denominator gives 0, as the division does.
    Decimal divided(Decimal den, int places) const;
    Decimal abs() const { return Decimal(raw_t{}, m_raw < 0 ? -m_raw : m_raw); }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }

    Decimal operator-() const { return Decimal(raw_t{}, -m_raw); }
    Decimal operator+(Decimal o) const {
        std::int64_t r;
        if (__builtin_add_overflow(m_raw, o.m_raw, &r) || r < MinRaw) [[unlikely]]
            overflow();
        return Decimal(raw_t{}, r);
    }
    Decimal operator-(Decimal o) const {
        std::int64_t r;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &r) || r < MinRaw) [[unlikely]]
            overflow();
        return Decimal(raw_t{}, r);
    }
    Decimal operator*(Decimal o) const;  // result rounded half away from zero to six places
    Decimal operator/(Decimal o) const;  // same; division by zero gives 0
    Decimal& operator+=(Decimal o) { return *this = *this + o; }
    Decimal& operator-=(Decimal o) { return *this = *this - o; }
    Decimal& operator*=(Decimal o) { return *this = *this * o; }
    Decimal& operator/=(Decimal o) { return *this = *this / o; }
    constexpr auto operator<=>(const Decimal&) const = default;
    constexpr bool operator==(const Decimal&) const = default;

    // Throws DecimalOverflow: for the few routines that compute on raw values themselves.
    [[noreturn]] static void overflow();

private:
    struct raw_t {};
    constexpr Decimal(raw_t, std::int64_t raw) : m_raw(raw) {}
    static constexpr std::int64_t scaled(long long v) {
        std::int64_t r;
        if (__builtin_mul_overflow(v, Scale, &r)) [[unlikely]]
            overflow();
        return r;
    }
    double bigToDouble() const;
    std::int64_t m_raw = 0;
};

// The shortest fixed-point text that reads back as the same double ("6901234567892", "0.1",
// "860000000000001"); "" for infinity and NaN. Whole numbers keep every digit they have.
QString ShortestDecimalText(double v);

// Moving-average costs and similar: half away from zero to three places.
inline Decimal round3(Decimal d) { return d.rounded(3); }
inline Decimal round2(Decimal d) { return d.rounded(2); }
