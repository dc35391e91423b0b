#pragma once
// Booking of an approved sale (kind XS, header jxc_lsxsd, lines jxc_lsxssp, by gl_djh): the
// salesman's sale count, the cash journal, the customer's current account, the invoice register when
// kept, the freight and packing the shop pays, the stock ledger with its moving cost, the warehouse
// stock, the goods' book stock and sale count, the serials going out, the log and the month rows.
// The one posting of every sale: the back office's sales window and approval dialog, the sale of
// borrowed goods and the counter program call it. Every row it writes carries the number.
#include <QString>

// The caller has approved the header and settled number clashes (ApproveSalesDoc does both). Runs
// on its own as one transaction, or as part of the caller's (a failure unwinds to the caller, whose
// rollback takes all of it back). A header whose salesman, customer or
// warehouse record is missing, or a line whose goods record is missing, is refused with DbError.
void PostSalesDoc(const QString& docNo);
