#pragma once
// Cancelling the approval ("取消审核") of a purchase receipt (CJ), purchase return (CT), sale (XS) or
// customer return (XT): the document goes back to the saved state and everything its approval posted
// is taken back, so that stock, serials, costs, ledgers and balances are what they would be had it
// never been approved.
//
// These are the entries of callers without a window of their own to show the outcome: each runs
// CancelApproval (docregistry.h) and passes its refusal to the message seam ("系统提示"); the
// confirmation question ("信息提醒") goes there too. Every check and every question comes before
// anything is written:
// a refusal or a No leaves no log line and changes nothing. The cancellation itself is one unit of
// work. It removes the rows the approval wrote, found by the kind and the number they carry (never
// rows that only mention the number in a note); collections and payments made against the document
// later are records of their own and stay. It recomputes each goods-and-warehouse pair, party
// account, invoice party and cash account it touched once, from the earliest date it touched.
//
// A completed cancellation sets the session's UnapproveResult to "ok" (callers clear it before
// calling); with ContextCode "kcpd" (the stocktake window's batch) no confirmation is asked, but every
// refusal still applies.
#include "approval.h"
#include "recalcset.h"
#include <QString>

inline const QString kStocktakeBatchContext = QStringLiteral("kcpd");
inline const QString kUnapproveOk = QStringLiteral("ok");

// Each returns true when the approval was cancelled.
bool UnapprovePurchaseDoc(const QString& docNo);
bool UnapprovePurchaseReturnDoc(const QString& docNo);
bool UnapproveSalesDoc(const QString& docNo);
bool UnapproveSalesReturnDoc(const QString& docNo);

// Shared by the cancellations of the stock documents. Not part of the public interface.
namespace unapprove {
bool InStocktakeBatch();
// "您的操作将取消当前选中的已审核单据：" + number + "，确认吗？"
QString ConfirmText(const QString& docNo);
// The refusal when the number names no approved document of the kind.
QString NotApprovedText(const QString& docNo);
// A completed cancellation.
void Done();
// Done() for a completed cancellation, the refusal through the message seam otherwise; true when
// cancelled.
bool Report(const ApprovalOutcome& outcome);
// The cancellation steps of the purchase and sales kinds, and of the stock kinds.
void AttachTradeSteps();
void AttachStockSteps();
// Deletes the document's ledger rows of that movement code and notes each of their goods-and-warehouse
// pairs, from its earliest date, for one recomputation. A stock row the approval brought into being
// (nothing left in it and no ledger row of its pair any more) goes with them; one that was there
// before the approval stays.
void RemoveLedgerRows(const QString& docNo, const QString& flag, RecalcSet& rc);
} // namespace unapprove
