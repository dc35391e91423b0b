#pragma once
// The stock transfer (kind DB, header jxc_kcdbd, lines jxc_dbsp): goods with their serials move from
// the out-warehouse (ck_out) to the in-warehouse (ck_in). The entry page's lines and scans, the
// picker's scratch rows, the line editor, the save, the approval (one shape with every other kind:
// ApproveDoc), the pending page, the query page and the print variables. Nothing here shows a box:
// refusals come back as Outcomes; questions go through the message seam.
#include "approval.h"
#include "decimal.h"
#include "docentry.h"
#include "messages.h"
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>

namespace inventory {

const DocEntryTables& TransferTables();

// The price basis cs_dbdj: 0 cost price, 1 preset selling price, 2 preset purchase price.
int TransferPriceBasis();
// The unit price proposed for a new line: g_jj with basis 2, else the out-warehouse's cost price.
Decimal ProposedTransferPrice(const QString& goodsSn, const QString& outWarehouse);
// The line amount by the basis (selling price × quantity with basis 1), to the cent with cs_zjews.
Decimal TransferLineAmount(Decimal qty, Decimal price, Decimal salePrice);
// "kcdbd2" with basis 1, else "kcdbd".
QString TransferTemplate();

// The approval's steps join the kind registry (idempotent); ApproveTransfer calls it.
void InstallTransferSteps();
// Approves the pending header. An already approved document gives an outcome without text (nothing
// to show: another window approved it).
ApprovalOutcome ApproveTransfer(qint64 headerId);

// ---- entry page ----

// The operator's lines of the number: id, g_sn, g_name, g_jm, gg_name, dw_name, g_pjjj, color_name,
// db_dj, db_sj, db_sl, db_zje, g_xlh.
QSqlQuery EntryLines(const QString& docNo);

struct ScanRequest {
    QString text;
    QString outWarehouse;
    QString docNo;
    QString date;
};
struct ScanResult {
    Outcome outcome;
    QString docNo;
    qint64 lineId = 0;
};
// One Enter in "串号：": goods code, barcode or a serial in stock in the out-warehouse; one line of 1.
ScanResult ScanTransferCode(const ScanRequest& r);
void DeleteTransferLine(qint64 lineId);

struct TransferHeader {
    QString docNo, outWarehouse, inWarehouse, outName, inName, userSn, date, note;
};
struct SaveResult {
    Outcome outcome;
    bool saved = false;
    bool approved = false;
    QString docNo;
};
// "保存(F5)": the checks and the question, the header, then the approval (cs_shdj) or the log line.
SaveResult SaveTransfer(const TransferHeader& h);

// ---- line editor ----

enum class LineMode { NewPick, Pick, Entry, Pending };
struct LineEdit {
    LineMode mode = LineMode::Entry;
    qint64 rowId = 0; // scratch row or line id; 0 for NewPick
    QString goodsSn, outWarehouse;
    Decimal qty, price, salePrice;
    QString color, serials;
    Decimal shownStock; // the stock shown when the editor opened
};
// What the line dialogs show of the goods themselves (goodsNote: the goods' own note).
struct GoodsCard {
    QString goodsName, spec, maker, unit, color, goodsNote;
};
// Fills the card from the goods row; leaves it as it is for an unknown code.
void ReadGoodsCard(const QString& goodsSn, GoodsCard& card);

struct LineStart : GoodsCard {
    Decimal stock, qty, price, salePrice;
    QString lineColor, serials;
};
// What the editor shows for the goods (and the row in modes other than NewPick); clears the goods'
// serial ticks everywhere.
LineStart OpenLineEditor(LineMode mode, qint64 rowId, const QString& goodsSn, const QString& outWarehouse);
// The serials of the goods in stock in the out-warehouse: id, t_xlh, t_sele.
QSqlQuery AvailableSerials(const QString& goodsSn, const QString& outWarehouse);
void SetSerialTick(qint64 serialRowId, bool ticked);
// "确定(F5)": the serial, quantity and stock checks, then the row is written. The serial text comes
// back as stored.
Outcome ApplyLineEdit(LineEdit& e);
// Blank lines removed; serials one per line.
QString CleanSerialText(const QString& text);

// ---- picker ----

// Goods in the out-warehouse (stock row there, not disabled): g_sn, g_name, dw_name, gg_name,
// color_name, g_sptm, g_jm, dj, g_sj, kc_sl. classSn empty: every class, in stock-row order; else
// goods of exactly that class by goods code descending.
QSqlQuery PickerGoods(const QString& outWarehouse, const QString& classSn, bool byClass, int offset,
                      int limit, const QString& order, bool descending);
// The count of the rows PickerGoods lists (the loss/overflow and stock-count pickers count with it too).
int PickerGoodsCount(const QString& outWarehouse, const QString& classSn, bool byClass);
// The "from ... where ..." of the goods pickers' stock rows (k the stock row in the warehouse, g its
// goods, not disabled, of exactly classSn when byClass), its values appended to p.
QString PickerStockFrom(const QString& warehouse, const QString& classSn, bool byClass, QVariantList& p);
// The operator's scratch rows: id, g_sn, g_name, dw_name, gg_name, color_name, ts_dj, ts_dzl, ts_sl,
// ts_zje, g_xlh.
QSqlQuery PickedLines();
// Empties the operator's scratch rows (the picker opens and closes with none).
void ClearPickedLines();
void DeletePickedLine(qint64 id);
// The scratch rows become lines of the number (entry page: redrawn when another operator holds it)
// and are cleared; the number written under comes back.
QString CopyPickedLines(const QString& docNo, const QString& date, bool entryPage);

// ---- pending page ----

// Pending headers newest first: id, gl_djh, ck_out, ck_in, out_name, in_name, db_dbrq, u_sn, u_name,
// a_name, db_note.
QSqlQuery PendingTransfers(const QString& key);
// Every operator's lines of the number: id, g_sn, g_name, dw_name, gg_name, color_name, db_dj, db_sj,
// db_sl, db_zje, g_xlh.
QSqlQuery TransferLines(const QString& docNo);
// Deletes the line; the document goes with its last line. True when the document went.
bool DeletePendingLine(const QString& docNo, qint64 lineId);
void DeletePendingTransfer(const QString& docNo);
// New number and date of a pending document (the number redrawn when another operator holds it).
QString RedatePendingTransfer(const QString& docNo, const QString& newNo, const QString& newDate);

// ---- query page ----

struct QueryFilter {
    QString from, to; // "yyyy-MM-dd", "yyyy-MM-dd 23:59:59"
    QString outWarehouse, inWarehouse, userSn; // empty: no filter
};
// Approved headers newest first: gl_djh, out_name, in_name, db_dbrq, db_checker, db_chkrq, u_name,
// a_name, db_note.
QSqlQuery ApprovedTransfers(const QueryFilter& f);
// Per goods: g_sn, g_name, dw_name, gg_name, g_bz, sl, zje.
QSqlQuery TransferSummary(const QueryFilter& f);
// One row per line: gl_djh, db_dbrq, out_name, in_name, g_sn, g_name, db_dj, db_sj, db_sl, db_zje,
// db_checker, db_chkrq, u_name, a_name, g_xlh, db_note; with a goods code only that goods' lines (the
// documents the summary's goods item was moved in).
QSqlQuery TransferDetail(const QueryFilter& f, const QString& goodsSn = QString());

// ---- printing ----

// Variables of a print of the entry page, as shown on screen.
QList<QPair<QString, QString>> EntryPrintVariables(const TransferHeader& h, const QString& userName);

} // namespace inventory
