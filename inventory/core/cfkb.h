#pragma once
// Splits (kind CF, jxc_cfd / jxc_cfsp: one goods item of the header warehouse becomes the line goods,
// each into its line warehouse) and bundles (kind KB, jxc_kbd / jxc_kbsp: the line goods, each from
// its line warehouse, become the header goods in the header warehouse). Their approval runs through
// ApproveDoc of the kind registry, their cancellation through CancelApproval. Nothing here shows a
// box; questions go through the message seam.
#include "approval.h"
#include "docentry.h"
#include "docregistry.h"
#include "kcdb.h"
#include <QSqlQuery>
#include <QString>

namespace inventory {

enum class Assembly { Split, Bundle };

// The approval's and cancellation's steps join the kind registry (idempotent).
void InstallAssemblySteps();

// Approves the pending header. Goods leaving a warehouse with less stock than the document takes
// are refused, or asked about when negative stock is allowed (cs_kc). An already approved document
// gives an outcome without text.
ApprovalOutcome ApproveAssembly(Assembly kind, qint64 headerId, const DocAsker& ask = {});

} // namespace inventory

// ---- the window's documents: entry pages, line dialogs, pickers, pending and query pages ----

namespace inventory {

// What differs between the two kinds.
struct AssemblyKind {
    Assembly kind;
    QString code;    // "CF", "KB"
    QString p;       // column prefix "cf", "kb"
    QString dateCol; // "cf_cfrq", "kb_kbrq"
    QString word;    // "拆分", "捆绑"
    DocEntryTables tables;
};
const AssemblyKind& AssemblyKindOf(Assembly k);
// By the first two letters of a stored number; the split for anything else.
const AssemblyKind& AssemblyKindOfNo(const QString& docNo);

// ---- entry page ----

// The operator's lines of the number: id, g_sn, g_name, dw_name, gg_name, color_name, dj, sl, zje,
// ck_sn, ck_name, g_xlh.
QSqlQuery AssemblyEntryLines(Assembly k, const QString& docNo);
void DeleteAssemblyLine(Assembly k, qint64 lineId);
// Deletes the operator's lines of the number that no saved header owns (a reset of the entry page).
void DropAssemblyEntryLines(Assembly k, const QString& docNo);

// The header goods chooser: split, goods with a stock row in the warehouse (stock kc_sl); bundle,
// every goods (stock: book stock g_kc); never disabled goods, the pseudo goods or goods already
// among the number's lines. g_sn, g_name, g_jm, dw_name, gg_name, color_name, kc (stock), kc_cbj.
QSqlQuery AssemblyChooserGoods(Assembly k, const QString& warehouse, const QString& docNo, const QString& key,
                               const QString& order = QString(), bool descending = false);
// The header goods as the entry page shows it: names, and stock and cost of its stock row in the
// warehouse (stockRow false without one: stock and cost 0).
struct AssemblyGoods {
    bool found = false, stockRow = false;
    QString name, spec, unit, color;
    Decimal stock, cost;
};
AssemblyGoods ReadAssemblyGoods(const QString& goodsSn, const QString& warehouse);

struct AssemblyHeader {
    Assembly kind = Assembly::Split;
    QString docNo, warehouse, date, goodsSn, userSn, note, serials;
    Decimal qty, cost, stock; // cost and stock as shown for the chosen goods
};
// "下一步(&N)": the header checks, then the operator's preview rows rebuilt (jxc_cfsptmp).
Outcome AssemblyNextStep(const AssemblyHeader& h);
// The operator's preview rows: g_sn, g_name, tmp_cksl, tmp_ckje, tmp_rksl, tmp_rkje, tmp_currkc, tmp_kc.
QSqlQuery AssemblyPreview();
// "确定(F5)": the checks and the question, the header, then the approval (cs_shdj) or the log line.
SaveResult SaveAssembly(const AssemblyHeader& h);

// ---- line dialogs ----

struct AssemblyLineEdit {
    Assembly kind = Assembly::Split;
    LineMode mode = LineMode::Entry;
    qint64 rowId = 0; // scratch row or line id; 0 for NewPick
    QString goodsSn;
    QString warehouse; // split: where the result enters (chosen); bundle: where the component leaves
    Decimal qty, cost;
    QString serials;
};
struct AssemblyLineStart : GoodsCard {
    Decimal bookStock, presetPrice, cost, qty;
    QString warehouse, serials; // warehouse: the line's, empty for a new pick
};
// What the dialog shows; the bundle's dialog also clears the goods' serial ticks.
AssemblyLineStart OpenAssemblyLine(Assembly k, LineMode mode, qint64 rowId, const QString& goodsSn);
// "确定(F5)": serial and quantity checks, then the staged row or the line is written.
Outcome ApplyAssemblyLine(AssemblyLineEdit& e);

// ---- pickers ----

// Split: every enabled goods, most purchased first (g_kc as stock, g_jj as price); bundle: goods with
// a stock row in the warehouse, by code (kc_sl as stock, kc_cbj as price). Never the pseudo goods or
// the header goods; classSn narrows to one class; key filters on name, short code, code and spec.
// g_sn, g_name, dw_name, gg_name, color_name, price, stock.
QSqlQuery AssemblyPickerGoods(Assembly k, const QString& warehouse, const QString& headerGoods,
                              const QString& classSn, const QString& key, const QString& order = QString(),
                              bool descending = false);
// The operator's staged rows newest first: id, g_sn, g_name, dw_name, ts_dj, ts_sl, ts_zje, ghs_sn,
// ck_name, g_xlh.
QSqlQuery AssemblyStaged();
// The staged rows become lines of the number (entry page: redrawn for the date when another
// operator holds it) and are cleared; the number written under comes back.
QString CopyAssemblyPicked(Assembly k, const QString& docNo, const QString& date, bool entryPage);

// ---- pending and query pages ----

// Headers newest first: id, gl_djh, rq, ck_sn, ck_name, g_sn, g_name, cbj, sl, zje, u_sn, u_name,
// a_name, note, checker, chkrq. Pending: status 0 matching the key on goods name, short code, code
// or spec.
QSqlQuery PendingAssemblies(Assembly k, const QString& key);
struct AssemblyFilter {
    QString from, to, goodsKey, warehouse, userSn; // warehouse, userSn empty: all
};
QSqlQuery ApprovedAssemblies(Assembly k, const AssemblyFilter& f);
// Every operator's lines of the number: id, g_sn, g_name, dj, sl, zje, dw_name, gg_name, color_name,
// ck_sn, ck_name, g_xlh.
QSqlQuery AssemblyLines(const QString& docNo);
// Deletes the line; the pending document goes with its last line. True when the document went.
bool DeletePendingAssemblyLine(const QString& docNo, qint64 lineId);
// The pending header and its lines (an approved copy of the number keeps its lines).
void DeletePendingAssembly(const QString& docNo);
// New number and date (the number redrawn when another operator holds it); the number comes back.
QString RedatePendingAssembly(const QString& docNo, const QString& newNo, const QString& newDate);

} // namespace inventory
