#pragma once
// Booking of approved returns. A purchase return (kind CT, header jxc_thd, lines jxc_thsp, by gl_djh)
// sends goods back to the supplier; a customer return (kind XT, header jxc_xsthd, lines jxc_xsthsp)
// takes goods back from a customer. Return headers hold their amounts due, paid and invoiced as
// negative numbers and their lines positive quantities and amounts; the money rows pass the header
// amounts on as stored, so the current-account, invoice and cash entries of a return are negative
// (the purchase return's cash row is the money received back and therefore positive).
//
// Each posting writes the cash journal, the party's current account, the invoice register when it is
// kept (cs_kp), the stock ledger with its moving cost, the warehouse and goods stock, the serials, the
// log line, the month rows and the salesman's count. Every row it writes carries the number and the
// kind, which is what the cancellation of the approval removes again.
#include "approval.h"
#include <QString>

// The caller has approved the header and settled number clashes (the Approve* routines below do
// both). Runs as one unit of work: a failure leaves nothing of it. A header whose salesman, party or
// warehouse record is missing, or a line whose goods record is missing, is refused with DbError.
void PostPurchaseReturnDoc(const QString& docNo);
void PostSalesReturnDoc(const QString& docNo);

// The whole approval (stocktake guard, stock check, clash resolution, header state, posting) of the
// pending header with that id.
ApprovalOutcome ApprovePurchaseReturnDoc(qint64 headerId);
ApprovalOutcome ApproveSalesReturnDoc(qint64 headerId);
