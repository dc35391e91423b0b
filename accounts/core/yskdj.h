#pragma once
// The entries of jxc_ysyfk_dj that the registration windows keep: registered receivables (YS) and
// payables (YF), collections (SK) and payments (FK). An entry is saved pending and has no effect;
// approving it posts it to the current-account ledger (collections and payments also to the cash and
// bank journal), cancelling the approval removes those rows again. Pending entries may be edited and
// deleted, approved ones may not.
#include "messages.h"
#include "yskgl.h"
#include <QSqlQuery>
#include <QString>

enum class EntryKind { Receivable, Payable, Collection, Payment };

struct EntryKindDef {
    EntryKind kind;
    QString code; // k_djlx and the number prefix
    PartySide side;
    bool money;       // collections and payments: k_sfje, an account, a journal row
    QString wayText;  // k_fkfs of registrations
    QString kindText; // k_djtxt
    int flag;         // k_flag
    // Texts of the windows.
    QString noParty, zeroAmount, noAccount, askApprove, askDelete;
    QString logAdd, logEdit;
    QString addCaption, editCaption;
    QString printTitle;
};
const EntryKindDef& EntryKindOf(EntryKind kind);

struct EntryFilter {
    EntryKind kind = EntryKind::Receivable;
    QString from, to; // yyyy-MM-dd
    QString party;    // picked party code; empty: all
    QString text;     // number or remark contains it
};
// The entries of the kind in the period: every column of the entry plus u_name (the handler's name,
// empty when he is no longer an employee) and the party's name (kh_name / ghs_name); newest first.
QSqlQuery ListEntries(const EntryFilter& f);

// The number a new entry of that date would get.
QString NextEntryNo(EntryKind kind, const QString& date);

struct EntryInput {
    QString party;   // party code
    QString date;    // yyyy-MM-dd
    Decimal amount;  // due (registrations) or paid (collections, payments)
    QString handler; // employee code
    QString account; // account name (collections and payments)
    QString note;
};

// One entry as the edit dialog shows it.
struct EntryView {
    bool found = false;
    QString number, date, party, partyName, handlerName, account, note;
    Decimal amount;
    bool approved = false;
};
EntryView LoadEntry(qint64 id);

// Adds a pending entry under a number drawn for its date and logs it; *newNo gets the number.
// Refuses a missing party, an amount of 0, a missing handler and (collections, payments) a missing
// account, writing nothing.
Outcome AddEntry(EntryKind kind, const EntryInput& in, QString* newNo);
// Changes a pending entry (its number stays) and logs it; refuses as AddEntry and an approved entry.
Outcome EditEntry(EntryKind kind, qint64 id, const EntryInput& in);
// Refusal texts for an approved entry.
Outcome CheckEntryEditable(qint64 id);
Outcome CheckEntryDeletable(qint64 id);
// Deletes a pending entry. A collection or payment made against one document gives that document
// its collected (paid) amount back.
Outcome DeleteEntry(qint64 id);

// Approves the pending entry with that number, wherever the list shows it: nothing happens when it is
// already approved (ok, nothing written); refused when its handler, its party or (collections,
// payments) its account is missing.
Outcome ApproveEntry(EntryKind kind, const QString& number);
// Cancels the approval of the entry through the registry (CancelApproval), asking nothing; ok and
// nothing written when it is pending.
Outcome CancelEntry(EntryKind kind, const QString& number);
// 0 pending, 1 approved, -1 no such entry.
int EntryState(const QString& number);
