#pragma once
// The purchase and sales invoice registers (jxc_fpdjb, kind "ghs" suppliers / "kh" customers): per
// party what the approved business still has to be covered by invoices. Approved documents add their
// rows when invoices are kept; here the operator adds invoice entries (CP supplier side, XP customer
// side), approves pending rows into the register, excludes approved rows back into the pending list
// and recomputes the running balances. Excluding and recomputing change the register as approving
// does, so all three need the approval right.
#include "decimal.h"
#include "messages.h"
#include "yskgl.h"
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>

struct InvoiceSideDef {
    PartySide side;
    QString kind;                // fp_type
    QString prefix;              // number prefix of invoice entries
    int openRight, approveRight; // positions in the role column wlzk
    QString logAdd, logEdit, noParty;
};
const InvoiceSideDef& InvoiceSideOf(PartySide side);

struct InvoiceFilter {
    PartySide side = PartySide::Supplier;
    QString from, to; // yyyy-MM-dd
    QString party;    // picked party code; empty: all
    QString text;     // number or note contains it
};
// Pending rows: id, gl_djh, fp_rq, fp_no, fp_yfje, fp_kpje, fp_djtxt, party name, u_name, a_name,
// fp_note, fp_ghskh; newest first. Rows of disabled parties or of a handler who is no employee are
// not listed.
QSqlQuery ListPendingInvoices(const InvoiceFilter& f);
// Per party: fp_ghskh, party name, the sum of fp_yfje of its pending rows; by party code.
QSqlQuery ListPendingInvoiceSummary(const InvoiceFilter& f);
// The register: id, fp_ghskh, party name, fp_rq, gl_djh, fp_no, fp_qcje, fp_yfje, fp_kpje, fp_ljje,
// fp_djtxt, u_name, fp_note, opening (1 for the opening row of a party, 0 for its rows); an opening row
// per party with approved rows before the from-date, then its rows of the period.
QSqlQuery ListInvoiceRegister(const InvoiceFilter& f);
// Per party with approved rows in the period: fp_ghskh, name, opening, due, invoiced, closing.
QSqlQuery ListInvoiceRegisterSummary(const InvoiceFilter& f);

// fp_ljje of the party's latest approved row; empty when it has none.
QString InvoiceBalance(PartySide side, const QString& party);
QString NextInvoiceEntryNo(PartySide side, const QString& date);

struct InvoiceEntryInput {
    QString party;
    QString date;
    Decimal amount;
    QString handler;
    QString note;
    QString invoiceNo;
};
struct InvoiceEntryView {
    bool found = false;
    QString number, party, partyName, date, handlerSn, handlerName, note, invoiceNo;
    Decimal amount;
    bool approved = false;
};
InvoiceEntryView LoadInvoiceEntry(qint64 id);

// Adds an invoice entry under a number drawn again for its date: pending, or approved at once (and
// the balances recomputed) when documents are approved on saving. Refuses a missing party, an amount
// of 0 and a missing handler.
Outcome AddInvoiceEntry(PartySide side, const InvoiceEntryInput& in, QString* number = nullptr);
// Changes a pending invoice entry (number and state stay).
Outcome EditInvoiceEntry(PartySide side, qint64 id, const InvoiceEntryInput& in);
// Approves the pending row, excludes the approved row, deletes a pending invoice entry; each
// recomputes the party's balances from the row's date. Refused without the approval right.
Outcome ApproveInvoiceRow(PartySide side, qint64 id);
Outcome ExcludeInvoiceRow(PartySide side, qint64 id);
Outcome DeleteInvoiceEntry(PartySide side, qint64 id);
// Recomputes from the date the party's balances, or every party's when party is empty.
Outcome RecalcInvoiceRegister(PartySide side, const QString& party, const QString& fromDate);
// Every employee in id order: names and codes (the entry dialog's handler list).
QList<QPair<QString, QString>> InvoiceHandlers();
