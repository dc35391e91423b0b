/*
 * Backs the stock averages with one division rounded to three places.
 */
#include "sqlrow.h"

namespace postings {

Decimal DivRound3(Decimal num, Decimal den) {
    return num.divided(den, 3);
}

} // namespace postings
