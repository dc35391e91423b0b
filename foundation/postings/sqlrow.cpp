#include "sqlrow.h"

namespace postings {

Decimal DivRound3(Decimal num, Decimal den) {
    if (den.raw() == 0) return Decimal();
    // In thousandths: num * 1000 / den, then back to the six-place scale.
    __int128 n = __int128(num.raw()) * 1000;
    __int128 d = den.raw();
    bool neg = (n < 0) != (d < 0);
    if (n < 0) n = -n;
    if (d < 0) d = -d;
    __int128 q = n / d;
    if ((n % d) * 2 >= d) ++q;
    std::int64_t thousandths = std::int64_t(neg ? -q : q);
    return Decimal::fromRaw(thousandths * (Decimal::Scale / 1000));
}

} // namespace postings
