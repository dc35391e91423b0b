#pragma once
// Approval of the collection and payment entries of jxc_ysyfk_dj: a collection (prefix SK) lowers
// what a customer owes, a payment (prefix FK) lowers what is owed to a supplier. Approving copies the
// entry into the current-account ledger jxc_ysyfk, writes the money movement into the cash and bank
// journal (whatever the cash-and-bank switch says), stamps the entry, recomputes the party's and the
// account's running balances from the entry's date and logs the approval. One unit of work. The way
// the money goes and the log lines are the registry's (moneySign, logApprove, logCancelParty).
#include "dockinds.h"
#include <QString>

// Approves the pending collection entry with that number; false (and nothing written) when the
// number names no pending collection entry, for example because another operator approved it first.
bool PostReceivableDoc(const QString& docNo);
// The same for a payment entry.
bool PostPayableDoc(const QString& docNo);
// Registered receivables (prefix YS) and payables (YF): approving copies the entry into the ledger,
// raising the party's balance by its amount due, stamps it, recomputes the party's running balances
// from its date and logs the approval; no journal row. False as above.
bool PostReceivableEntry(const QString& docNo);
bool PostPayableEntry(const QString& docNo);
// The cancellation's steps of an entry of any of the four kinds, as CancelApproval runs them once the
// entry is back to pending: its ledger rows (and journal rows) go and the party's and the account's
// running balances are recomputed from the dates they had. The log line names the party and the
// amount (the kind's logCancelParty).
void ReverseAccountEntry(const CancelTarget& t);
QString AccountEntryCancelLog(const CancelTarget& t);
