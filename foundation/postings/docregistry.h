#pragma once
// Approving a document and cancelling its approval, for every kind of the registry (dockinds.h),
// in one shape:
//   1. every check and every question first, nothing written yet (a refusal comes back as text; a
//      question goes to `ask`, the message seam's question when none is given);
//   2. one transaction: the header changes state only if it is still in the state read
//      ("... where state = 0" / "= 1", one row), then the kind's post or reverse step;
//   3. the outcome: ok with the number the document carries now, refused with the text to show, or
//      declined (the operator answered No: no text).
// Nothing here shows a box; the windows show the outcome's text.
#include "approval.h"
#include "dockinds.h"
#include <QSqlQuery>

// Fills in the approval and cancellation steps of the built-in kinds (idempotent). ApproveDoc and
// CancelApproval call it; a caller that inspects the steps of a built-in kind calls it first.
void InstallDocSteps();

// headerId: the header row the operator approves (never looked up by number, which another
// operator's pending copy may hold).
ApprovalOutcome ApproveDoc(const QString& kind, qint64 headerId, const DocAsker& ask = {});
ApprovalOutcome CancelApproval(const QString& kind, const QString& docNo, const DocAsker& ask = {});

// The pending documents of a kind for its pending page: every header column, by number and id; with
// numberContains, only the numbers that contain it.
QSqlQuery ListPendingDocs(const QString& kind, const QString& numberContains = QString());

// Deletes the pending document of the listed header, by what the kind says: every pending header of
// its number and, unless an approved copy of the number still holds them, its lines, in one
// transaction. Refused as gone (kDocumentGoneText) when the header is no longer pending or no longer
// there, before anything is written.
Outcome DeletePendingOfKind(const QString& kind, qint64 headerId);
// The same for every pending header of a number.
Outcome DeletePendingNoOfKind(const QString& kind, const QString& docNo);

// The refusal when the number names no approved document of the kind, and the standard
// confirmation question.
QString CancelNotApprovedText(const QString& docNo);
QString CancelConfirmText(const QString& docNo);
// The refusal of an approval (or with cancelling, of a cancellation) of a document dated in or before
// the last year closed by the year-end closing: its carry-over rows stand for everything up to then.
// Empty when the date lies after it.
QString ClosedYearRefusal(const QString& date, bool cancelling);
// The refusal of a cancellation whose serial a later document has moved.
QString SerialMovedSinceText(const QString& docNo, const QString& serial, const QString& laterDocNo);
inline const QString kCancelledByOtherText = QStringLiteral("该单据已被他人取消审核！");
