#pragma once
// Price protection and rebates: four documents that settle price differences with a party without
// moving goods. Supplier price protection (GB) and supplier rebates (GL) are paid by a supplier to
// the shop, customer price protection (KB) and customer rebates (KL) by the shop to a customer.
//
// Lines are entered first, owned by the operator (a_name) under the window's provisional number;
// saving writes the header and posts at once: a cash-journal row on the account "现金" (money only
// when settled in cash), a current-account row (JB / FL) that leaves the party's balance as it is
// when settled in cash or lowers it by the amount when booked into the party's prepayment, the
// month figure of the default warehouse and, for price protection, the goods' new preset prices.
// A saved document is never changed; deleting it whole reverses every posting but the prices.
//
// Customer price protection shares its prefix "KB" with the bundle documents of the inventory: the
// two draw their numbers from different tables, and everything here finds a document through its
// own header table, never through the prefix alone.
#include "decimal.h"
#include "docentry.h"
#include "messages.h"
#include "yskgl.h"
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QString>

enum class RebateKind { SupplierProtection, SupplierRebate, CustomerProtection, CustomerRebate };

struct RebateKindDef {
    RebateKind kind;
    QString prefix;        // number prefix
    QString header, lines; // tables
    QString col;           // column prefix "jb" / "fl"
    PartySide side;
    QString partyKind;              // "ghs" / "kh": k_type and the balance routines' kind
    QString partyCol;               // ghs_sn / kh_sn of the header
    bool protection;                // sets the goods' preset prices; lines carry serials
    QString baseCol;                // rebates: fl_cgzje / fl_xszje
    int cashSign;                   // cash settlement: money into (+) or out of (-) the cash account
    QString moveCash, moveAccount;  // xj_dlx
    QString noteCash, noteAccount;  // xj_note
    QString ledgerKind, ledgerText; // k_djlx, k_djtxt
    QString monthCol;               // figure of jxc_kcjs
    QString logAdd, logDelete;
    QString caption, title, addButton, moduleCode;
    int right; // position in the role column jbfl
};
const RebateKindDef& RebateKindOf(RebateKind kind);
// The document kinds of one side.
QList<RebateKind> RebateKindsOf(PartySide side);
// The kind of a saved document of that side with that number, looked up in the header tables;
// nullptr when none holds it.
const RebateKindDef* FindRebateDoc(PartySide side, const QString& number);

// ---- lines being entered -------------------------------------------------------------------------

struct RebateLine {
    QString goods;
    Decimal unit;     // per-unit amount (jb_dj / fl_dj)
    Decimal quantity; // kept as stored, fractions included
    // Price protection: new preset purchase and sale prices, the earlier unit price, serials.
    Decimal newBuy, newSell, earlier;
    QString serials;
    // Rebates: purchase value (supplier) or sales amount (customer) of the goods.
    Decimal base;
};

// The kind's tables as the document windows' numbering knows them.
DocEntryTables RebateEntryTables(RebateKind kind);
// The number a new document of that date gets.
QString NewRebateDocNo(RebateKind kind, const QString& date);
// Removes the current operator's lines of the number (an abandoned entry).
void ClearRebateLines(RebateKind kind, const QString& number);
// The current operator's lines of the number with the goods' name, short code, unit, model,
// colour, maker, stock and note, in line order: id, g_sn, dj (unit), sl, zje, xjj, xsj, yjj
// (earlier), g_xlh, base, g_name, g_jm, dw_name, gg_name, color_name, g_sccs, g_kc, g_bz.
QSqlQuery ListRebateLines(RebateKind kind, const QString& number);
int RebateLineCount(RebateKind kind, const QString& number);
// The amount due: the lines' amounts, leaving out the pseudo-goods "00000000".
Decimal RebateDocAmount(RebateKind kind, const QString& number);
// Checks a line as the line dialogs do: serials recorded for the goods (the quantity then becomes
// their count), quantity above 0, no negative amount or price. The line may be changed (serials
// cleaned up, quantity counted).
Outcome CheckRebateLine(RebateKind kind, RebateLine& line);
// One line read back for the line dialog; found false when the id names none.
struct StoredRebateLine {
    bool found = false;
    RebateLine line;
};
StoredRebateLine LoadRebateLine(RebateKind kind, qint64 id);
// Rewrites a document line (unit, quantity, amount, new prices and serials; the rebate base stays).
Outcome EditRebateLine(RebateKind kind, qint64 id, RebateLine line);
void DeleteRebateLine(RebateKind kind, qint64 id);
// Moves the operator's lines to a number of the new date and returns it: drawn from the header
// table, or from the line table when another operator already uses that one.
QString RenumberRebateLines(RebateKind kind, const QString& number, const QString& newDate);

// ---- staging in the goods chooser ----------------------------------------------------------------

// Goods the shop bought from the supplier (approved purchase receipts) or sold to the customer
// (approved sales) between the dates, grouped as each kind's chooser lists them: g_sn, g_name,
// gg_name, sl, price (empty for rebates), date (empty for rebates), zje (rebates). Disabled goods and
// the pseudo-goods are left out (the supplier rebate keeps disabled goods). classCode limits to a
// goods class (price protection: codes beginning with it; rebates: containing it).
struct RebateSourceFilter {
    QString party, from, to, text, classCode;
};
QSqlQuery ListRebateSources(RebateKind kind, const RebateSourceFilter& f);
// The operator's staged lines (jxc_tempspxf) with the goods name: id, g_sn, g_name, dj (unit), sl,
// zje, xjj, xsj, yjj (earlier), base, g_xlh.
QSqlQuery ListStagedLines();
int StagedLineCount();
StoredRebateLine LoadStagedLine(qint64 id);
// Checks and stages a line; modifying keeps the rebate base as first computed.
Outcome StageRebateLine(RebateKind kind, RebateLine line);
Outcome EditStagedLine(RebateKind kind, qint64 id, RebateLine line);
void DeleteStagedLine(qint64 id);
void ClearStagedLines();
// Copies the staged lines under the window's number (a fresh one of the date when another operator
// already uses it) and clears the staging; returns the number used.
QString TakeStagedLines(RebateKind kind, const QString& number, const QString& date);

// ---- saving and deleting -------------------------------------------------------------------------

struct RebateDocInput {
    QString number;
    QString party, partyName; // the party's name as the window shows it
    QString date;             // yyyy-MM-dd
    QString handler;          // employee code
    int way = 0;              // 0 cash, 1 into the party's prepayment
    QString note;
};
// Refusals in the window's order ("单据中没有业务发生，不能保存！", no party, no handler); then the
// header and every posting in one unit of work, logged.
Outcome SaveRebateDoc(RebateKind kind, const RebateDocInput& in);
// Deletes the saved document of that side with that number and reverses its postings: cash row,
// current-account row (balances recomputed from its date), the month figure of the warehouse it was
// booked into. The preset prices it set are kept. Only the administrator may delete.
Outcome DeleteRebateDoc(PartySide side, const QString& number);

// ---- the queries ---------------------------------------------------------------------------------

struct RebateQueryFilter {
    PartySide side = PartySide::Supplier;
    QString from, to;
    QString key;  // number, party code, name or short code contains it
    QString kind; // "", "价保单" or "返利单"
};
// One row per saved document: gl_djh, rq, dlx, hjje, fkfs, the party's code psn, name pname, short code pjm,
// u_name, a_name, dnote, dsort, id (of the header in its own table); rebates first, each group newest first. Documents whose party or
// employee record is gone are not listed.
QSqlQuery ListRebateDocs(const RebateQueryFilter& f);
// The lines of a saved document: g_sn, g_name, dw_name, gg_name, color_name, unit dj, quantity sl,
// amount zje, g_xlh, g_jm, in line order.
QSqlQuery ListRebateDocLines(PartySide side, const QString& number);

// ---- what the windows list ------------------------------------------------------------------------

// Parties that are not forbidden, by id: sn, name, lxr, tele, address, jm.
QSqlQuery ListRebateParties(PartySide side);
// Employees of the kind (buyers on the supplier side, salesmen on the customer side) with a name, in
// id order: the names and their codes.
QList<QPair<QString, QString>> RebateHandlers(RebateKind kind);
// Goods data shown by the line dialogs: g_name, gg_name, g_sccs, dw_name, color_name, g_bz, g_kc,
// g_jj, g_sj; empty when the goods does not exist.
QStringList RebateGoodsData(const QString& goodsSn);

// ---- printing ---------------------------------------------------------------------------------------

// The print data of a document: its lines (every column) with the goods' g_name, g_jm, dw_name,
// gg_name and color_name, in line order.
QSqlQuery RebatePrintLines(RebateKind kind, const QString& number);
struct RebatePartyCard {
    QString name, contact, tele, address, note;
};
RebatePartyCard RebatePartyOf(PartySide side, const QString& partySn);
// A saved document's header as its print shows it.
struct SavedRebateDoc {
    bool found = false;
    QString party, date, note, userName, paid, enteredBy;
};
SavedRebateDoc LoadRebateDoc(RebateKind kind, const QString& number);
