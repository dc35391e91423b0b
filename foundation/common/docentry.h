#pragma once
// The document being entered on a document window's entry page: its lines already live in the line
// table under the drawn number and the operator's login name; the header is written by the save.
// These routines keep that number the operator's own: drawn for the document date, drawn again when
// another operator (or the counter) holds it, and the operator's lines moved along whenever the
// number changes. Table and column names come from the calling code.
#include "decimal.h"
#include "messages.h"
#include <QString>
#include <QStringList>
#include <QVariantList>

struct DocEntryTables {
    QString prefix;      // "XS"
    QString headerTable; // "jxc_lsxsd"
    QString lineTable;   // "jxc_lsxssp"
    QString numberCol;   // "gl_djh"
};

// The next number of the date ("yyyy-MM-dd") over the saved headers.
QString DrawEntryDocNo(const DocEntryTables& t, const QString& date);
// The number under which the operator may write lines: docNo itself, or, when it is in use by
// someone else, a number drawn afresh over the line table for the date; the operator's lines under
// docNo move with it.
QString KeepOwnDocNo(const DocEntryTables& t, const QString& docNo, const QString& date);
// A new date: the number drawn for it (over the headers, then over the lines when taken), with the
// operator's lines of the old number moved there. One unit of work.
QString RedateEntryDocNo(const DocEntryTables& t, const QString& oldNo, const QString& date);
// Moves the current operator's lines from one number to another.
void MoveOperatorLines(const DocEntryTables& t, const QString& from, const QString& to);
// The current operator's lines of the number.
int CountOperatorLines(const DocEntryTables& t, const QString& docNo);
// The refusals a document's save makes first, in this order: no lines, no party picked from its panel
// (a typed name alone is not one; noPartyText names which), no handler, no warehouse. Success when
// none applies.
Outcome CheckSaveHeader(int lines, const QString& partyText, const QString& partySn, const QString& noPartyText,
                        const QString& userSn, const QString& warehouseSn);
// Abandons the entry: deletes the current operator's lines of the number that no saved header owns.
void DeleteOperatorLines(const DocEntryTables& t, const QString& docNo);

// ---- what the trading documents (purchases, sales) share beyond the number ----

// Settings read "on unless 0 or False" (an empty value counts as on).
bool OnUnlessOff(const QString& value);
// With cs_zjews on, line amounts and the amount paid or received are kept to the cent.
Decimal RoundDocAmount(Decimal d);
// Who pays the freight (the header's *_yffs): empty without freight and packing, else "对方付运费",
// or "我方付运费" when the shop pays.
QString FreightPayerText(Decimal freight, Decimal packing, bool shopPays);
// The condition (with its parameters appended to params) that picks the lines belonging to a pending
// header: all lines of its number, unless other headers share the number (another operator's copy,
// or an approved document), when only its own operator's lines are. Columns are unqualified.
QString PendingOwnLines(const DocEntryTables& t, qint64 headerId, QVariantList& params);
// The number of a header row; "" when it is gone.
QString HeaderDocNo(const DocEntryTables& t, qint64 headerId);

// The columns a pending page changes besides the number.
struct PendingDocCols {
    QString state;     // header: 0 pending ("ls_status")
    QString due;       // header: amount due ("ls_yfje")
    QString paid;      // header: amount paid or received ("ls_sfje")
    QString settle;    // header: settlement position ("ls_jsfs")
    QString lineTotal; // lines: line total ("ls_zje")
    QString keepPaid;  // switch that keeps the typed paid amount under settlement 1 ("cs_xsje")
    bool negated = false;    // the header stores its amounts negated (returns)
    bool hasContract = true; // the header carries a contract (ht_sn)
};
// After a line change: due := the document's own lines without the pseudo goods, paid := all of its
// own lines; only the due amount under settlement 1 with the keepPaid switch on.
void UpdatePendingDocAmounts(const DocEntryTables& t, const PendingDocCols& c, qint64 headerId);
// Deletes one of the pending document's own lines; the last one takes the header with it, otherwise
// the amounts follow. True when the document went. One unit of work.
bool DeletePendingDocLine(const DocEntryTables& t, const PendingDocCols& c, qint64 headerId, qint64 lineId);
// Deletes a pending document: its header, its own lines (never an approved copy's of the number) and
// its contract. False when it is no longer pending.
bool DeletePendingDoc(const DocEntryTables& t, const PendingDocCols& c, qint64 headerId);

// The serials of a line editor's memo: one per line, blanks and special characters dropped, each
// serial once.
QStringList MemoSerials(const QString& memo);

// The operator's scratch rows (jxc_tempspxf), where pickers stage lines: cleared when a picker opens,
// one row deleted by id (never another operator's).
void ClearScratchRows();
void DeleteScratchRow(qint64 id);
// The operator's staged rows (discount above 0).
int CountScratchRows();

// A line editor's figures: the tax-inclusive unit price of a price and a tax rate in per cent, and the
// line total of discount × tax-inclusive price × quantity (to the cent with cs_zjews).
Decimal TaxInclusivePrice(Decimal price, Decimal taxPercent);
Decimal LineTotal(Decimal discount, Decimal taxPrice, Decimal qty);

// What a line editor shows of the goods: the catalogue row and the stock in the document's
// warehouse.
struct GoodsFacts {
    QString sn, name, model, unit, maker, color, note;
    Decimal stock;        // in the document's warehouse
    Decimal purchase;     // preset purchase price g_jj
    Decimal lastPurchase; // last purchase price g_scjj
    Decimal sale;         // preset sales price g_sj
};
GoodsFacts ReadGoodsFacts(const QString& goodsSn, const QString& warehouseSn);
// The warehouse's name; "" when there is no such warehouse.
QString WarehouseName(const QString& warehouseSn);
