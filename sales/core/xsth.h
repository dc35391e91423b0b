#pragma once
// The customer return (kind XT, header jxc_xsthd, lines jxc_xsthsp): the entry page's lines, the
// save, the approval, the pending page with its approval dialog, the goods the picker offers, the
// line editor's write, and the whole-document return of an approved sale. Headers store the amounts
// due and refunded negated; lines hold positive quantities and amounts. Nothing here shows a box:
// refusals come back as Outcomes; questions go through the message seam.
#include "approval.h"
#include "decimal.h"
#include "docentry.h"
#include "messages.h"
#include "spxs_sele.h"
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace sales {

const DocEntryTables& ReturnTables();

// ---- entry page ----

// The operator's lines of the number, by id: id, g_sn, g_name, g_jm, dw_name, gg_name, g_sccs, g_kc,
// g_bz, th_dj, th_sl, th_je, th_tax, th_taxdj, th_taxje, th_zje, th_lsj, th_cbj, color_name, g_xlh.
QSqlQuery ReturnEntryLines(const QString& docNo);
// The sum of the operator's line totals without the pseudo goods.
Decimal ReturnEntryDue(const QString& docNo);
void DeleteReturnEntryLine(qint64 lineId);

struct ReturnHeader {
    QString docNo;
    QString customerSn, customerText;
    QString warehouseSn, userSn, date;
    Decimal refund; // positive, as on screen
    QString note, invoiceNo, account;
    Decimal invoiceAmount;
    QString wholeSource; // the sale returned whole, empty otherwise
};
struct ReturnSaveResult {
    Outcome outcome;
    bool saved = false;
    bool approved = false;
    QString docNo;
};
// The save: the checks and the question first, then the pending header (and the mark on the sale
// returned whole); with cs_shdj the approval follows, else the log line.
ReturnSaveResult SaveReturn(const ReturnHeader& h);
// The approval of a saved return by its number (the save, "审核全部").
ApprovalOutcome ApproveReturn(const QString& docNo);

// The variables of a print of the return on screen: company, customer (with contact, phone and
// address), warehouse, date, note, salesman, and the amounts in Chinese capitals.
QList<QPair<QString, QString>> ReturnPrintVariables(const ReturnHeader& h, const QString& warehouseName,
                                                    const QString& userName, Decimal due);

// ---- pending page ----

// Pending returns, newest first: id, gl_djh, th_xsrq, kh_sn, kh_name, ck_sn, ck_name, u_sn, u_name,
// th_yfje, th_sfje, wfje, th_jsfs, th_kmmc, a_name, th_note.
QSqlQuery PendingReturns(const QString& customerKey, const QString& key);
// id, g_sn, g_name, gg_name, color_name, dw_name, th_cbj, th_lsj, th_dj, th_sl, th_zcb, th_je, th_tax,
// th_taxdj, th_taxje, th_zje, g_xlh.
QSqlQuery PendingReturnLines(qint64 headerId);
QString PendingReturnNo(qint64 headerId);
// Due and refunded of the pending return from all its lines.
void UpdatePendingReturnAmounts(qint64 headerId);
// Deletes a line; the last line takes the return with it. True when the return went.
bool DeletePendingReturnLine(qint64 headerId, qint64 lineId);
// Deletes the pending return with its lines and releases a sale it was taking back whole.
Outcome DeletePendingReturn(qint64 headerId);

struct ReturnCheckInput {
    qint64 headerId = 0;
    Decimal refund; // positive
    QString note;
    QString account;
};
// The approval dialog's "审核通过(F5)".
ApprovalOutcome ApproveReturnWithRefund(const ReturnCheckInput& in);

// ---- picker and line editor ----

struct ReturnGoodsFilter {
    QString warehouseSn, customerSn;
    QString classSn; // "商品列表": goods of that class
};
// Goods a return may take back: with cs_xt on only those the customer bought in the warehouse (stock
// of that warehouse), else every goods item (book stock). g_sn, g_name, dw_name, gg_name, color_name,
// g_sj, kc_sl, g_jm, g_sptm; by sales frequency unless ordered.
QSqlQuery ReturnGoodsPage(const ReturnGoodsFilter& f, int offset, int limit, const QString& orderField = {},
                          bool descending = false);
int ReturnGoodsCount(const ReturnGoodsFilter& f);
// The staged rows of the picker become lines of the return, in staging order; the count.
int CopyStagedToReturn(const QString& docNo);

// The editor's modes: a new staged row, a staged row, a line of the entry page, a line of a pending
// return (ModuleCode "xsth_add", "xsth_modi", "xsth", "xsth_modish").
LineMode ReturnLineModeFromCode(const QString& moduleCode);
LineValues OpenReturnLine(const LineTarget& t);
// OK of the line editor: quantity check, the question on serials not recorded as gone out, then the
// write of the line or staged row.
Outcome WriteReturnLine(const LineTarget& t, LineValues v);
// The first ten quotations of the goods to the customer, in id order: kb_bjrq, kb_bj, g_jj, g_sj,
// u_name, kb_note.
QSqlQuery Quotations(const QString& goodsSn, const QString& customerSn);
// The goods' serials of the warehouse recorded as gone out: id, t_xlh.
QSqlQuery OutSerials(const QString& goodsSn, const QString& warehouseSn);

// ---- whole-document return ----

struct WholeReturnFill {
    QString saleNo;
    QString customerSn, customerName, warehouseName, userName;
    Decimal due, refund; // positive, as the return window shows them
    QString note, invoiceNo;
    Decimal invoiceAmount;
    int copied = 0;
    bool reduced = false; // some of the sale had come back already or never left
};
// Copies what is still out of an approved sale into lines of the return returnNo (the operator's):
// per line what left the warehouse, without the serials that are back in stock. Refusals: a number
// not of a sale, a sale returned whole already, nothing left to return.
Outcome PrepareWholeReturn(const QString& saleNo, const QString& returnNo, WholeReturnFill& out);

} // namespace sales
