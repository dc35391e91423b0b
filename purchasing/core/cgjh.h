#pragma once
// The purchase receipt (kind CJ, header jxc_jhd, lines jxc_jhsp): the entry page's lines and scans,
// the save, the approval, the pending page with its approval dialog and header editor, and the
// variables of a print of the receipt on screen. Nothing here shows a box: refusals come back as
// Outcomes with their texts; the questions go through the message seam.
#include "approval.h"
#include "decimal.h"
#include "docentry.h"
#include "goodscodes.h"
#include "messages.h"
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>

namespace purchasing {

const DocEntryTables& PurchaseTables();

// Lines put into available stock by the approval: all of them, unless separate warehousing
// (cs_sprk) is on, when warehousing documents receive them later.
bool ReceivesAtOnce();

// ---- entry page ----

// The operator's lines of the number, by id: id, g_sn, g_name, g_jm, dw_name, gg_name, g_sccs, g_kc,
// g_bz, color_name, jh_dj, jh_dzl, zhj, jh_sl, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_zje, g_xlh.
QSqlQuery EntryLines(const QString& docNo);
int EntryLineCount(const QString& docNo);
// Sum of the operator's line totals without the pseudo goods; 0 without lines.
Decimal EntryPayable(const QString& docNo);

// The purchase price a new line proposes: g_pjjj, or g_scjj with cs_cgdj "1", g_jj with "2".
Decimal ProposedPrice(const QString& goodsSn);

struct ScanRequest {
    QString text;
    QString docNo;
    QString date;
    bool noRepeat = false; // "同一条码不能重复添加商品"
};
struct ScanResult {
    Outcome outcome;
    QString docNo; // the number the line went under (redrawn when another operator held it)
    qint64 lineId = 0;
    bool clearBox = false;
};
// One Enter in the barcode box: goods code or barcode; one line of quantity 1.
ScanResult ScanBarcode(const ScanRequest& r);
void DeleteEntryLine(qint64 lineId);

struct PurchaseHeader {
    QString docNo;
    QString supplierSn; // the picked supplier; empty after the field was edited without a pick
    QString supplierText;
    QString warehouseSn;
    QString userSn;
    QString date;
    Decimal paid;
    int settle = 0; // 0 "按实付款结算", 1 "余款记入应付帐"
    QString account;
    QString note, number2, invoiceNo;
    Decimal invoiceAmount, freight, packing;
    bool shopPays = false;
    bool directIn = false; // "本单商品直接入库" shown (cs_sprk) and ticked
    QString contractSn;
};
using SaveResult = DocSaveResult;
// The save: the checks and the confirmation question first; then in one unit the header (pending),
// direct receipt, the contract and the balancing of settlement 0; with cs_shdj the approval, else the
// log line.
SaveResult SavePurchase(const PurchaseHeader& h);

// The approval of a saved receipt by its number (the save, "审核全部").
ApprovalOutcome CheckDj(const QString& docNo);

// ---- pending page ----

// Pending receipts (j_status 0), newest first: id, j_sn, j_jhrq, ghs_sn, ghs_name, ck_sn, ck_name,
// u_sn, u_name, j_yfje, j_sfje, j_yhje, wfje, j_kmmc, j_yf, j_bzf, j_yffs, ht_sn, a_name, j_sn2, j_note,
// j_jsfs, j_fpno, j_fpje, j_qk, zt. supplierKey matches name, code or short code ("全部供货商" and
// "当前供货商" count as none); key the number, warehouse name or code, or the note.
QSqlQuery PendingPurchases(const QString& supplierKey, const QString& key);
// The lines of a pending receipt: id, g_sn, g_name, gg_name, color_name, dw_name, jh_dj, jh_dzl, zhj,
// jh_sl, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_zje, g_xlh.
QSqlQuery PendingLines(qint64 headerId);
QString PendingDocNo(qint64 headerId);
// The header's payable (its lines without the pseudo line) and paid (all its lines) from its lines;
// only the payable with the rest on the supplier's account and cs_cgje on.
void UpdatePendingAmounts(qint64 headerId);
// Deletes a line of the pending receipt; the last line takes the receipt with it. True when it went.
bool DeletePendingLine(qint64 headerId, qint64 lineId);
// Deletes the pending receipt: its header and its own lines, never an approved copy's.
Outcome DeletePendingPurchase(qint64 headerId);

struct CheckInput {
    qint64 headerId = 0;
    Decimal paid;
    int settle = 0;
    QString account;
    QString note;
};
// The approval dialog's "审核通过(F5)".
ApprovalOutcome ApproveWithSettlement(const CheckInput& in);

struct HeaderEdit {
    qint64 headerId = 0;
    QString newNo, date, supplierSn, warehouseSn, userSn, invoiceNo;
    Decimal invoiceAmount, freight, packing;
    bool shopPays = false;
};
// The header editor's number for a new date.
QString HeaderEditNumber(const QString& date);
// The header editor's save; e.newNo is the number actually written (redrawn when it is taken).
Outcome SaveHeaderEdit(HeaderEdit& e);

// ---- printing ----

// The variables of a print of the receipt on screen (not yet saved).
QList<QPair<QString, QString>> EntryPrintVariables(const PurchaseHeader& h, const QString& warehouseName,
                                                   const QString& userName, Decimal payable);

} // namespace purchasing
