#pragma once
// The back office's sale (kind XS, header jxc_lsxsd, lines jxc_lsxssp): the entry page's lines and
// scans, the save, the approval every approval of the sales window ends in, the pending page, the
// approval dialog and the header editor, and the variables of a print of the sale on screen.
// Nothing here shows a box: refusals come back as Outcomes with their texts; the questions go
// through the message seam.
#include "approval.h"
#include "decimal.h"
#include "docentry.h"
#include "goodscodes.h"
#include "messages.h"
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>
#include <functional>

namespace sales {

inline const QString& kPseudoGoods = kPseudoGoodsSn;
inline const QString kGiftMark = QStringLiteral("(赠品)");

const DocEntryTables& SalesTables();

// Customer types are price levels: "1001" .. "1005" read g_sj1 .. g_sj5; any other type the preset
// sale price g_sj.
QString LevelPriceColumn(const QString& customerTypeSn);
// The goods' price of the customer's level.
Decimal LevelPrice(const QString& customerSn, const QString& goodsSn);
using ::OnUnlessOff;
inline Decimal RoundAmount(Decimal d) {
    return RoundDocAmount(d);
}

// ---- entry page ----

// The operator's lines of the number, by id: id, g_sn, g_name (with the gift mark), g_jm, dw_name,
// gg_name, g_sccs, g_kc, ls_dj, ls_dzl, sj, ls_sl, ls_je, ls_tax, ls_taxdj, ls_taxje, ls_zje, ls_lsj,
// ls_cbj, color_name, g_xlh, t_zp.
QSqlQuery EntryLines(const QString& docNo);
int EntryLineCount(const QString& docNo);
// Sum of the operator's line totals without the pseudo goods; 0 without lines.
Decimal EntryReceivable(const QString& docNo);

struct ScanRequest {
    QString text;
    QString warehouseSn;
    QString customerSn;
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
// One Enter in the barcode box: goods code, barcode or serial in the warehouse; one line.
ScanResult ScanBarcode(const ScanRequest& r);
// Deletes one of the operator's entry lines.
void DeleteEntryLine(qint64 lineId);

struct SaleHeader {
    QString docNo;
    QString customerSn; // the picked customer; empty after the field was edited without a pick
    QString customerText;
    QString warehouseSn;
    QString userSn;
    QString date;
    Decimal received;
    int settle = 0; // 0 "按实付款结算", 1 "余款记入应收帐"
    QString account;
    QString note, number2, invoiceNo;
    Decimal invoiceAmount, freight, packing;
    bool shopPays = false;
    bool directOut = false; // "本单商品直接出库" ticked (shown with cs_spck)
    QString contractSn;
};
using SaveResult = DocSaveResult;
// The save: the checks and the confirmation question first; then the header (pending), the
// balancing of settlement 0, the contract; with cs_shdj the approval, else the log line.
SaveResult SaveSale(const SaleHeader& h);

// A save's answer to the negative-stock check: go on, refused with the shortage (negative stock not
// allowed), or asked and answered No (no text).
Outcome ShortageVerdict(const QString& shortage);

// The approval of a saved sale by its number (the save, "审核全部").
ApprovalOutcome CheckDj(const QString& docNo);

// ---- pending page ----

// Pending sales (ls_status 0, ls_dhbz 0), newest first: id, gl_djh, ls_xsrq, kh_sn, kh_name, ck_sn,
// ck_name, u_sn, u_name, ls_yfje, ls_sfje, ls_yhje, wfje, ls_kmmc, ls_yf, ls_bzf, ls_yffs, ht_sn,
// a_name, gl_djh2, ls_note, ls_jsfs, ls_fpno, ls_fpje. customerKey matches name, code or short code;
// key number, warehouse name or code, note. "全部客户" and "当前客户" count as no customer.
QSqlQuery PendingSales(const QString& customerKey, const QString& key);
// The lines of a pending sale (every operator's): id, g_sn, g_name, gg_name, color_name, dw_name,
// ls_cbj, ls_lsj, ls_dj, ls_dzl, ls_sl, ls_zcb, ls_je, ls_tax, ls_taxdj, ls_taxje, ls_zje, g_xlh, t_zp.
QSqlQuery PendingLines(qint64 headerId);
QString PendingDocNo(qint64 headerId);
// Receivable and received of the pending sale from its lines.
void UpdatePendingAmounts(qint64 headerId);
// Deletes a line of the pending sale; the last line takes the sale with it. True when the sale went.
bool DeletePendingLine(qint64 headerId, qint64 lineId);
// Deletes the pending sale: its header and its own lines, never an approved copy's.
Outcome DeletePendingSale(qint64 headerId);

struct CheckInput {
    qint64 headerId = 0;
    Decimal received;
    int settle = 0;
    QString account;
    QString note;
};
// The approval dialog's "审核通过(F5)".
ApprovalOutcome ApproveWithSettlement(const CheckInput& in);

struct HeaderEdit {
    qint64 headerId = 0;
    QString newNo, date, customerSn, warehouseSn, userSn, invoiceNo;
    Decimal invoiceAmount, freight, packing;
    bool shopPays = false;
};
// The header editor's number for a new date.
QString HeaderEditNumber(const QString& date);
// The header editor's save; the number actually written comes back in docNo... of the outcome text
// when redrawn.
Outcome SaveHeaderEdit(HeaderEdit& e);

// ---- printing ----

// The variables of a print of the sale on screen (not yet saved).
QList<QPair<QString, QString>> EntryPrintVariables(const SaleHeader& h, const QString& warehouseName,
                                                   const QString& userName, Decimal receivable);

} // namespace sales
