#pragma once
// The purchase return (kind CT, header jxc_thd, lines jxc_thsp by gl_djh): goods sent back to a
// supplier. The entry page's lines, the save with its stock checks, the approval through the posting
// engine, and the pending page with its approval dialog. Headers store the amounts due, received and
// invoiced negated; lines hold positive quantities and amounts. Nothing here shows a box: refusals
// come back as Outcomes with their texts; the questions go through the message seam.
#include "approval.h"
#include "decimal.h"
#include "docentry.h"
#include "messages.h"
#include <QDate>
#include <QPair>
#include <QSqlQuery>
#include <QString>

namespace purchasing {

const DocEntryTables& PurchaseReturnTables();

// ---- entry page ----

// The operator's lines of the number, by id: id, g_sn, g_name, g_jm, dw_name, gg_name, g_sccs, g_kc,
// g_bz, color_name, th_dj, th_sl, th_je, th_tax, th_taxdj, th_taxje, th_zje, g_xlh.
QSqlQuery ReturnEntryLines(const QString& docNo);
// The amount due back: the sum of the line totals of the number.
Decimal ReturnEntryDue(const QString& docNo);
void DeleteReturnEntryLine(qint64 lineId);

struct PurchaseReturnHeader {
    QString docNo;
    QString supplierSn, supplierText;
    QString warehouseSn, userSn, date;
    Decimal received; // positive, as on screen
    QString account;
    QString note, invoiceNo;
    Decimal invoiceAmount;
    QString wholeSource; // the purchase receipt returned whole, empty otherwise
};
// The save: the checks (lines, supplier, buyer, warehouse, a stock row of every goods in the
// warehouse, the negative-stock check) and the confirmation first; then in one unit the pending
// header and the mark on a receipt returned whole; with cs_shdj the approval, else the log line.
DocSaveResult SavePurchaseReturn(const PurchaseReturnHeader& h);
// The entry page's print variables: supplier, company, warehouse, date, note, employee, and the
// amounts due and received with their Chinese capitals (the receipt's variables, read from the
// return's header).
QList<QPair<QString, QString>> ReturnPrintVariables(const PurchaseReturnHeader& h,
                                                    const QString& warehouseName, const QString& userName,
                                                    Decimal due);
// The approval of a saved return by its number (the save, "审核全部").
ApprovalOutcome CheckReturnDj(const QString& docNo);

// ---- pending page ----

// Pending returns, newest first: id, gl_djh, th_thrq, ghs_sn, ghs_name, ck_sn, ck_name, u_sn, u_name,
// th_yfje, th_sfje, th_kmmc, a_name, th_note, th_jsfs. supplierKey matches name, short code or code
// ("全部供货商" counts as none); key the number, warehouse name or code, or the note.
QSqlQuery PendingReturns(const QString& supplierKey, const QString& key);
// The lines of a pending return: id, gl_djh, g_sn, g_name, gg_name, dw_name, color_name, th_dj, th_sl,
// th_je, th_tax, th_taxdj, th_taxje, th_zje, g_xlh.
QSqlQuery PendingReturnLines(qint64 headerId);
QString PendingReturnNo(qint64 headerId);
// Due (and received, unless cs_cgje keeps it under settlement 1) from all the return's lines.
void UpdatePendingReturnAmounts(qint64 headerId);
// Deletes a line; the last line takes the return with it. True when the return went.
bool DeletePendingReturnLine(qint64 headerId, qint64 lineId);
Outcome DeletePendingReturn(qint64 headerId);

// "更改日期": the pending return moves to the new number and date (drawn again when taken
// meanwhile); a receipt it takes back whole follows the number. The number it carries now.
QString RedatePendingReturn(const QString& oldNo, const QString& newNo, const QDate& date);

struct ReturnCheckInput {
    qint64 headerId = 0;
    Decimal received; // positive
    QString account;
    QString note;
};
// The approval dialog's "审核通过(F5)": amount received, account and note are kept only when the
// approval goes through.
ApprovalOutcome ApproveReturnWithReceipt(const ReturnCheckInput& in);

} // namespace purchasing
