#pragma once
// Separate warehousing (RK) and separate outbound (CK) in the posting engine. With them on, a
// purchase books the goods without putting them on the shelf and a sale books them without taking
// them off: a warehousing document brings purchased quantities onto the shelf (kc_sl, g_kc, serials
// in stock, the purchase line's jh_rksl), an outbound document takes sold quantities off it (kc_sl,
// g_kc, serials out, the sales line's ls_cksl). Neither writes a stock-ledger, cost or money row;
// cancelling an approval takes back exactly what the approval moved.
#include <QString>

namespace postings {
// Fills in the steps of RK and CK (InstallDocSteps calls it).
void AttachWarehousingSteps();
} // namespace postings
