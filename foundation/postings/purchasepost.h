#pragma once
// Booking of an approved purchase receipt (kind CJ, header jxc_jhd, lines jxc_jhsp, by j_sn): the
// cash journal, the supplier's current account, the invoice register when kept, the freight and
// packing the shop pays, the stock ledger with its moving cost, the warehouse stock and its cost
// price, the goods' book stock, last price, supplier and average cost, the new serials, the log, the
// month rows and the salesman's purchase count. Every row it writes carries the number.
#include <QString>

// The caller has approved the header and settled number clashes (ApprovePurchaseDoc does both).
// Called on its own it is one transaction; inside the caller's transaction it is part of that one, and a
// failure unwinds to the caller, whose rollback takes all of it back. A header whose salesman, supplier or
// warehouse record is missing, or a line whose goods record is missing, is refused with DbError.
void PostPurchaseDoc(const QString& docNo);
