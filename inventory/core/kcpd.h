#pragma once
// The stocktake (kind PD, header jxc_kcpd, lines jxc_kcpdsp): for one warehouse and day, the counted
// quantity and serials of chosen goods beside what the system held. Approving it (ApproveDoc, one
// shape with every other kind) makes the counted figures the warehouse's stock: each line moves the
// stock by counted − the stock found at approval, so a movement of the same day approved between
// counting and approval is kept; the serials are reset to the counted ones and the value of the
// differences is booked as an expense or an income. The entry page's lines, the picker's scratch
// rows, the count editor, the save, the pending page and the query page. Nothing here shows a box:
// refusals come back as Outcomes; questions go through the message seam.
#include "approval.h"
#include "decimal.h"
#include "docentry.h"
#include "kcdb.h"
#include "messages.h"
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace inventory {

const DocEntryTables& StocktakeTables();

// The approval's steps join the kind registry (idempotent); ApproveStocktake calls it.
void InstallStocktakeSteps();
// Approves the pending header. An already approved stocktake gives an outcome without text.
ApprovalOutcome ApproveStocktake(qint64 headerId);

// ---- entry page ----

// The operator's lines of the number: id, g_sn, g_name, dw_name, gg_name, color_name, pd_sl, kc_sl,
// g_xlh.
QSqlQuery StocktakeEntryLines(const QString& docNo);
// Every line of the goods item under the number (the operator's own entry lines).
void DeleteEntryGoods(const QString& docNo, const QString& goodsSn);

struct CountTotals {
    Decimal counted, held;
    int lines = 0;
};
// Sums over the operator's lines of the number.
CountTotals EntryTotals(const QString& docNo);

struct StocktakeHeader {
    QString docNo, warehouse, userSn, date, note;
};
struct StocktakeSave {
    Outcome outcome;
    bool saved = false;
    bool approved = false;
};
// "保存(F5)": the checks and the question, the header, then the approval (cs_shdj) or the log line.
StocktakeSave SaveStocktake(const StocktakeHeader& h);

// ---- count editor ----

enum class CountMode { NewPick, Pick, Entry, Pending };
struct CountStart : GoodsCard {
    Decimal stock, bookStock; // in the warehouse now
    Decimal qty;
    QString serials;        // the box's text
    QString serialsInStock; // NewPick: what was in stock in the warehouse when the editor opened
};
// What the editor shows for the goods in the warehouse (and for the row in modes other than NewPick).
// NewPick proposes the whole stock: its quantity and every serial in stock there.
CountStart OpenCountEditor(CountMode mode, qint64 rowId, const QString& goodsSn, const QString& warehouse);

struct CountEdit {
    CountMode mode = CountMode::Entry;
    qint64 rowId = 0; // scratch row or line id; 0 for NewPick
    QString goodsSn, warehouse;
    Decimal qty;
    QString serials;
    CountStart start; // NewPick: the figures the editor opened with
};
// "确定(F5)": quantity and serial checks, then the row is written. The serial text comes back as
// stored.
Outcome ApplyCountEdit(CountEdit& e);
// The quantity the serial box stands for: its non-blank lines, 1 when there are none.
Decimal QuantityOfSerialText(const QString& text);

// ---- picker ----

// The operator's scratch rows, newest first: id, g_sn, g_name, dw_name, ts_dj (held), ts_sl (counted).
QSqlQuery StagedCounts();
bool IsGoodsStaged(const QString& goodsSn);
// The scratch rows whose goods are not yet on the number become its lines and are cleared (entry
// page: under a number drawn afresh when another operator holds the shown one); the number written
// under comes back.
QString CopyStagedCounts(const QString& docNo, const QString& date, bool entryPage);

// ---- pending page ----

// Pending headers newest first, number containing the key: id, gl_djh, pd_rq, pd_sl, kc_sl, cysl,
// ck_sn, ck_name, a_name, pd_note.
QSqlQuery PendingStocktakes(const QString& key);
// Every line of the number, newest first: id, gl_djh, g_sn, g_name, gg_name, color_name, dw_name,
// pd_sl, kc_sl, cysl, pd_dj, pd_zje, g_xlh.
QSqlQuery StocktakeLines(const QString& docNo);
// The header's counted and held totals become the sums over its lines.
void UpdateStocktakeTotals(const QString& docNo);
// The refusal of approving from the pending page when a counted goods item moved after the day;
// empty when it may be approved.
QString PendingApprovalRefusal(const QString& docNo, const QString& date);
// "审核全部": each listed stocktake approved unless refused; the refusals, one after the other.
QString ApproveAllPending(const QList<QPair<qint64, QString>>& headers);
// Deletes the line; the stocktake goes with its last line. True when it went.
bool DeletePendingCount(const QString& docNo, qint64 lineId);
void DeletePendingStocktake(const QString& docNo);
QString RedatePendingStocktake(const QString& docNo, const QString& newNo, const QString& newDate);

// ---- query page ----

// Approved headers of pd_rq in [from, to 23:59:59], number containing the key, newest first:
// gl_djh, pd_rq, pd_sl, kc_sl, cysl, ck_name, a_name, pd_checker, pd_chkrq, pd_note.
QSqlQuery ApprovedStocktakes(const QString& from, const QString& to, const QString& key);
// Lines of approved stocktakes whose goods code, short code or name contains the key: gl_djh,
// pd_rq, g_sn, g_name, dw_name, gg_name, color_name, pd_sl, kc_sl, cysl, pd_dj, pd_zje, ck_name,
// a_name, pd_checker, pd_chkrq.
QSqlQuery ApprovedStocktakeDetail(const QString& from, const QString& to, const QString& key);

} // namespace inventory
