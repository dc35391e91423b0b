#pragma once
// Settling one document: a collection against a sale (XS) or customer return (XT), a payment against
// a purchase (CJ) or purchase return (CT). The amount becomes a collection (payment) entry of the
// party in jxc_ysyfk_dj tied to the document (approved at once with cs_shdj, through the same posting
// as every entry), or, with "clear only", is just marked settled on the document. Either way the
// document's collected (paid) amount grows and a settlement text is added to its note.
#include "decimal.h"
#include "messages.h"
#include <QString>

namespace accounts {

enum class SettleSide { Customer, Supplier };

struct SettleDoc {
    bool found = false;
    QString docNo, kind; // kind: the number's first two letters
    QString partySn, partyName, userName, account, note;
    Decimal due, paid, collected, discount; // as the document stores them
    // What is still open: due − paid − discount − collected.
    Decimal open() const { return due - paid - discount - collected; }
};
SettleDoc ReadSettleDoc(SettleSide side, const QString& docNo);

struct SettleInput {
    SettleSide side = SettleSide::Customer;
    QString docNo, date, userSn, account, remark;
    Decimal amount;
    bool clearOnly = false; // "该单据已收款，直接清除本单据的欠款..."
};
struct SettleResult {
    Outcome outcome;
    bool saved = false;
    bool approved = false;
    QString entryNo; // empty with clearOnly
};
// "保存(F5)": the checks, then one unit of work: the entry (and its approval with cs_shdj), the
// document's collected amount and note.
SettleResult SaveDocSettlement(const SettleInput& in);

// Takes a single-document entry back: its approval when it has one, the entry itself, and the amount
// it had added to the document's collected (paid) amount. One unit of work.
Outcome CancelDocSettlement(SettleSide side, const QString& entryNo);

} // namespace accounts
