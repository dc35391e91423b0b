#pragma once
// Balancing of a purchase or sale settled by the amount actually paid ("按实付款结算") when that
// amount differs from the amount due: the lines are made to add up to what was paid, before the
// document is approved, so the ledger, the profit and the current account agree with the money that
// changed hands. The parameter cs_xsjgts chooses how: "1" one line of the pseudo goods "00000000"
// carries the difference; "0" the difference is spread over the ordinary lines. Any other value does
// nothing.
#include "decimal.h"
#include <QString>

// paid / received P, due T = the current total of the lines.
void BalancePurchaseLines(const QString& docNo, Decimal paid, Decimal due);
void BalanceSalesLines(const QString& docNo, Decimal received, Decimal due);
