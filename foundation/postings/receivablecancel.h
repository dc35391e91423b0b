#pragma once
// Taking back the approval of a collection (SK) or payment (FK) entry of jxc_ysyfk_dj: the rows its
// approval wrote (the current-account row and the cash-journal row, both under the entry's number and
// kind) go, the stamp is cleared and the party's and the account's running balances are recomputed
// from the entry's date, by the same steps as a cancellation through the registry
// (ReverseAccountEntry). One unit of work; the entry itself stays, pending again.
//
// An entry made against one document (gl_djh2 holds the document's number) raised that document's
// collected or paid amount when it was made; ReleaseDocSettlement lowers it again and is what every
// deletion of such an entry runs.
#include <QString>

// False (nothing written) when the number names no approved entry of the kind.
bool UnpostReceivableDoc(const QString& entryNo);
bool UnpostPayableDoc(const QString& entryNo);

// Lowers the collected (paid) amount of the document the entry settled by the entry's amount; does
// nothing for an entry not made against a document. Runs inside the caller's unit of work.
void ReleaseDocSettlement(const QString& entryNo, const QString& entryKind);
