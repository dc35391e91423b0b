#pragma once
// The approval of a document, as the document windows, the approval dialogs and the counter run it
// (ApproveDoc in docregistry.h); for a purchase, purchase return, sale or customer return:
//   1. the stocktake guard;
//   2. the negative-stock check for the kinds that take goods out, with its question (cs_kc on) or
//      refusal (cs_kc off), asked before anything is written;
//   then, in one transaction:
//   3. the number clash resolution (the copy being approved survives for its operator);
//   4. the header set to state 1 with approver and date, only if it is still pending ("... where
//      state = 0", one row), so two operators cannot post one document twice;
//   5. the checks that must see the final state: the records the posting needs, the serials moving
//      in or out, the stock again when shortages are refused;
//   6. the other pending headers of the number removed and the kind's posting.
// A refusal after step 3 rolls everything back.
#include "messages.h"
#include <QString>

struct ApprovalOutcome {
    bool ok = false; // approved and posted
    QString text;    // the refusal to show; empty when the operator answered No
    QString caption = kInfoCaption;
    QString docNo; // the number the document carries now (a clash can renumber a copy)
    explicit operator bool() const { return ok; }
    // The operator answered No to a question: nothing to show.
    bool declined() const { return !ok && text.isEmpty(); }
};

inline const QString kAlreadyApprovedText = QStringLiteral("该单据已经审核，不能重复审核！");
inline const QString kDocumentGoneText = QStringLiteral("该单据不存在或已被删除！");

// The approval of each kind runs through ApproveDoc (docregistry.h); these are its entries for the
// purchase (CJ, PostPurchaseDoc) and the sale (XS, PostSalesDoc).
ApprovalOutcome ApprovePurchaseDoc(qint64 headerId);
ApprovalOutcome ApproveSalesDoc(qint64 headerId);

// The header id a window approves when it holds only the number: the current operator's pending
// copy (lowest id), else the only pending copy; 0 when neither exists.
qint64 FindPendingHeaderId(const QString& kind, const QString& docNo);
// The approval of the pending copy FindPendingHeaderId finds (a window's "审核全部" and approval on
// save); refused as gone when there is none.
ApprovalOutcome ApprovePendingDoc(const QString& kind, const QString& docNo);

// What a document window's save did: saved (pending), approved at once, the refusal to show, and the
// number the document carries now.
struct DocSaveResult {
    Outcome outcome;
    bool saved = false;
    bool approved = false;
    QString docNo;
};
// The end of a save that wrote the header: with approval on save the saved copy is approved (its
// refusal becomes the outcome, the document stays pending); otherwise the log gets pendingLogLine.
void FinishDocSave(DocSaveResult& r, const QString& kind, bool approveOnSave, const QString& pendingLogLine);
