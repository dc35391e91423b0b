#pragma once
// Losses (kind BS, jxc_bsd / jxc_bssp) and overflows (kind BY, jxc_byd / jxc_bysp) of one warehouse:
// the entry page's lines, the picker's scratch rows, the line editor, the save, the approval
// (ApproveDoc of the kind registry; cancelling is CancelApproval), the pending page and the query
// page. A loss takes its goods out of stock and books their value as an expense; an overflow puts
// them in and books income. Nothing here shows a box: refusals come back as Outcomes; questions go
// through the message seam.
#include "approval.h"
#include "decimal.h"
#include "docentry.h"
#include "kcdb.h"
#include <QSqlQuery>
#include <QString>

namespace inventory {

enum class Adjust { Loss, Overflow };

// What differs between the two kinds.
struct AdjustKind {
    Adjust kind;
    QString code;     // "BS", "BY"
    QString p;        // column prefix "bs", "by"
    QString dateCol;  // "bs_bsrq", "by_byrq"
    QString title;    // "商品报损"
    QString docLabel; // "报损单": the cost-difference note
    DocEntryTables tables;
};
const AdjustKind& AdjustKindOf(Adjust k);
// By the first two letters of a stored number; the loss for anything else.
const AdjustKind& AdjustKindOfNo(const QString& docNo);

// The approval's steps join the kind registry (idempotent).
void InstallAdjustSteps();
// Approves the pending header. An already approved document gives an outcome without text.
ApprovalOutcome ApproveAdjust(Adjust k, qint64 headerId);

// ---- entry page ----

// The operator's lines of the number: id, g_sn, g_name, dw_name, gg_name, color_name, dj, sl, zje,
// note, g_xlh.
QSqlQuery AdjustEntryLines(Adjust k, const QString& docNo);
void DeleteAdjustLine(Adjust k, qint64 lineId);

struct AdjustHeader {
    Adjust kind = Adjust::Loss;
    QString docNo, warehouse, userSn, date, note;
};
// "保存(F5)": the checks and the question, the header, then the approval (cs_shdj) or the log line.
SaveResult SaveAdjust(const AdjustHeader& h);

// ---- line editor ----

struct AdjustLineEdit {
    Adjust kind = Adjust::Loss;
    LineMode mode = LineMode::Entry;
    qint64 rowId = 0; // scratch row or line id; 0 for NewPick
    QString goodsSn, warehouse;
    Decimal qty;
    QString color, serials, note;
};
struct AdjustLineStart : GoodsCard {
    Decimal stock, qty;
    QString lineColor, serials, note;
};
// What the editor shows; clears the goods' serial ticks.
AdjustLineStart OpenAdjustLine(Adjust k, LineMode mode, qint64 rowId, const QString& goodsSn,
                               const QString& warehouse);
// "确定(F5)": serial and quantity checks, then the row is written.
Outcome ApplyAdjustLine(AdjustLineEdit& e);

// ---- picker ----

// A page of the goods with a stock row in the warehouse, not disabled (byClass: only those of the
// class), by goods code or by the given column: g_sn, g_name, g_jm, g_sptm, dw_name, gg_name,
// color_name, g_kc (book stock of every warehouse), kc_sl (stock of this one), kc_cbj.
QSqlQuery AdjustPickerGoods(const QString& warehouse, const QString& classSn, bool byClass, int offset,
                            int limit, const QString& order = QString(), bool descending = false);
// The ten newest sales lines of the goods, newest first: ls_xsrq, gl_djh, ls_dj, ls_sl, ls_zje.
QSqlQuery AdjustGoodsSales(const QString& goodsSn);
// The operator's scratch rows become lines of the number, priced at the warehouse's cost price;
// staged goods without a stock row there are left out. The number written under comes back (the
// entry page's number is drawn again when another operator holds it).
QString CopyAdjustPicked(Adjust k, const QString& docNo, const QString& date, const QString& warehouse,
                         bool entryPage);

// ---- pending page ----

// Pending losses and overflows together, newest number first: id, gl_djh, rq, kind_name, ck_sn,
// ck_name, u_name, a_name, note.
QSqlQuery PendingAdjusts(const QString& key);
// Every operator's lines of the number: id, g_sn, g_name, gc_name, dj, sl, zje, dw_name, gg_name,
// color_name, note, g_xlh.
QSqlQuery AdjustLines(const QString& docNo);
// Deletes the line; the document goes with its last line. True when the document went.
bool DeletePendingAdjustLine(const QString& docNo, qint64 lineId);
void DeletePendingAdjust(const QString& docNo);
QString RedatePendingAdjust(const QString& docNo, const QString& newNo, const QString& newDate);

// ---- query page ----

struct AdjustFilter {
    Adjust kind = Adjust::Loss;
    QString from, to;
    QString warehouse, userSn;
    bool stocktakeOnly = false;
};
// Approved headers newest first: gl_djh, rq, ck_name, checker, chkrq, u_name, a_name, note.
QSqlQuery ApprovedAdjusts(const AdjustFilter& f);
// Per goods: g_sn, g_name, dw_name, gg_name, g_bz, sl.
QSqlQuery AdjustSummary(const AdjustFilter& f);
// One row per line: gl_djh, rq, g_sn, g_name, dj, sl, zje, ck_name, checker, chkrq, u_name, a_name,
// note, g_xlh; with a goods code only that goods' lines.
QSqlQuery AdjustDetail(const AdjustFilter& f, const QString& goodsSn = QString());

} // namespace inventory
