#pragma once
// Goods received (RK) and shipped (CK) in instalments against the lines of approved purchases and
// sales, when separate warehousing (cs_sprk) or separate outbound (cs_spck) is on. The two sides
// share these rules; the windows name their side.
//
// A source line is open while its quantity is above what was received (shipped) plus what was
// cancelled. Lines are staged under the document number for the current operator, saved with a
// header as a pending document, and approved through the posting engine (ApproveDoc "RK"/"CK").
#include "approval.h"
#include "dockinds.h"
#include "decimal.h"
#include <QSqlQuery>
#include <QList>
#include <QPair>
#include <QString>

enum class InstalmentSide { Warehousing, Outbound };

// The kind code of the side: "RK" or "CK".
QString InstalmentKind(InstalmentSide side);

// Stages every open line of the approved source document (purchase or sale) under docNo for the
// current operator, discarding what the operator had staged there: quantity = the open quantity,
// serials = the source line's serials less those any other line of this side already holds for the
// same goods and source document. Refused when the source is not an approved document of that
// warehouse; ok with the number of lines staged in the text.
Outcome StageWholeSource(InstalmentSide side, const QString& docNo, const QString& sourceNo,
                         const QString& warehouseSn);

struct InstalmentHeader {
    QString docNo, date, warehouseSn, partySn, userSn, note;
};
// Saves the operator's staged lines of the number with a header (pending), then approves it at once
// when approval on save (cs_shdj) is on.
DocSaveResult SaveInstalmentDoc(InstalmentSide side, const InstalmentHeader& h);

// "取消入库" / "取消出库": closes every open line of the approved source document (the rest will
// never be received or shipped) and books it as an approved return of the source's party, warehouse,
// employee and account, dated today: a purchase return for a purchase, a customer return for a sale.
// Each return line carries its source line in id2, the source line's serials that no line of this
// side holds, and the rest's share of the source's net amount (tax = total − amount). Only the book
// stock moves. Needs the return-approval right and passes the stocktake guard; ask confirms.
struct CancelRestResult {
    Outcome outcome;
    QString returnNo; // empty when nothing was written
};
CancelRestResult CancelUnmovedRest(InstalmentSide side, const QString& sourceNo, const DocAsker& ask);

// A whole-document return of a purchase (sale) gives back what was received (shipped); while a line
// still waits for warehousing (outbound) the rest would stay open behind a document marked returned
// whole. The refusal text, or empty when nothing is open or the side's switch is off.
QString OpenRestBlocksWholeReturn(InstalmentSide side, const QString& sourceNo);

// "整单出库" ships the whole open rest of a sale: refused, naming the first goods, while an open line
// needs more than the on-hand stock of its goods in the sale's warehouse (goods without a stock row
// there are not compared). Empty when it may go.
QString WholeOutboundShortage(const QString& saleNo);

// What the window lists, each in the order shown.
// The next number of the side for today.
QString NextInstalmentNo(InstalmentSide side);
// The operator's staged lines of the number: id, goods code, name, quantity, source number, serials,
// then id2, g_jm, dw_name, gg_name, color_name, t_jhrq.
QSqlQuery StagedLines(InstalmentSide side, const QString& docNo);
// The party (supplier or customer) of an approved source document.
QString SourceParty(InstalmentSide side, const QString& sourceNo);
// That party's name.
QString SourcePartyName(InstalmentSide side, const QString& partySn);
// Removes one of the operator's staged lines.
void DeleteStagedLine(InstalmentSide side, qint64 lineId);

// ---- lines entered one by one: the chooser, the line editor, the barcode panel ----

// The open lines of the approved sources of the warehouse and party (the chooser's lists): goods not
// disabled and not the pseudo goods, by source number then goods code. Fields: id, g_sn, g_name,
// g_jm, gg_name, dw_name, g_sptm, gc_sn, qty (bought or sold), done (received or shipped), source.
QSqlQuery OpenSourceLines(InstalmentSide side, const QString& warehouseSn, const QString& partySn);

// What a source line still has for instalment lines: its open quantity, and its serials less those
// any line of this side already holds (any document, any state) or the operator has staged for it,
// apart from the line or staged row being edited. The one share-out rule of both sides: whole-source
// staging, the line editor's proposal and the cancellation of a rest all take it.
struct SourceLineShare {
    bool found = false;
    qint64 id = 0;
    QString sourceNo, goods, name, spec, unit, color, maker, note;
    Decimal qty, done, cancelled, open;
    QString serials;
    Decimal stock; // on hand (kc_sl) in the warehouse
};
SourceLineShare ShareOfSourceLine(InstalmentSide side, qint64 sourceLineId, const QString& warehouseSn,
                                  qint64 exceptLineId = 0, qint64 exceptStagedId = 0);

// The line editor's "确定(F5)": the quantity and serial text as entered, checked against the source
// line, the serial stock and the other documents of this side. A serial is taken once (repeats and
// blank lines dropped) and may be held by no other unapproved line of this side nor another staged
// row; with serials the quantity is their count. The texts are the editor's refusals.
struct LineEntry {
    Outcome outcome;
    Decimal qty;
    QString serials; // one per line, CR LF after each; "" for none
};
LineEntry CheckInstalmentLine(InstalmentSide side, qint64 sourceLineId, const QString& warehouseSn,
                              const Decimal& qty, const QString& serialText, qint64 editedLineId = 0,
                              qint64 editedStagedId = 0);

// The chooser's staged choices (the operator's scratch rows): id, g_sn, g_name, dw_name, gg_name,
// ts_sl, source (ghs_sn holds the source line's id, t_zp its number), g_xlh, t_jhrq.
QSqlQuery StagedChoices();
void ClearStagedChoices();
// "该商品已添加..." when the source line is already staged or a line of the document; "" otherwise.
QString AlreadyChosenText(InstalmentSide side, const QString& docNo, qint64 sourceLineId);
// A new staged choice for the source line, or a change of one (rowId).
void StageChoice(InstalmentSide side, qint64 sourceLineId, const LineEntry& e, const QString& deliveryDate);
void UpdateStagedChoice(qint64 rowId, const LineEntry& e, const QString& deliveryDate);
void DeleteStagedChoice(qint64 rowId);
// Writes the staged choices as lines of the document and empties the scratch rows. A new document
// (pending = false) whose number another operator's lines use is renumbered for date first; the
// number the lines went under is returned.
QString WriteStagedChoices(InstalmentSide side, const QString& docNo, bool pending, const QString& date);
// Changes a line of the new or of a pending document.
void UpdateInstalmentLine(InstalmentSide side, qint64 lineId, const LineEntry& e, const QString& deliveryDate);

// A scanned barcode: the oldest open line of the goods with that barcode in approved sources of the
// warehouse becomes a line of quantity 1 (outbound: only while the warehouse holds at least 1). A
// scanned serial that no barcode matches goes to the oldest open source line listing it: added to
// that line's serials in the document (its quantity the count of them), or a new line of 1; the line
// editor's checks apply. An empty scan adds nothing.
struct BarcodeResult {
    Outcome outcome;
    QString docNo;     // the number the line went under (renumbered when another operator used it)
    qint64 lineId = 0; // 0 when nothing was added
};
BarcodeResult StageByBarcode(InstalmentSide side, const QString& docNo, const QString& date,
                             const QString& warehouseSn, const QString& barcode);
// The number of a new document, replaced by the next one of date when another operator's lines use it.
QString FreeInstalmentNo(InstalmentSide side, const QString& docNo, const QString& date);
// A new document date: the operator's lines move to the next number of that date, which is returned.
QString RedateStagedLines(InstalmentSide side, const QString& docNo, const QString& date);
// Deletes the operator's unsaved lines of the number (closing without saving).
void DiscardStagedLines(InstalmentSide side, const QString& docNo);
// The total quantity of the document's lines (pseudo goods left out).
Decimal InstalmentTotal(InstalmentSide side, const QString& docNo, bool operatorsOnly);

// The party's print variables: ghsName, ghsLxr, ghsTele, ghsAddress (khName, ... on the outbound side).
QList<QPair<QString, QString>> InstalmentPartyVariables(InstalmentSide side, const QString& partySn);

// ---- the pending page ----
// Pending documents whose number, warehouse name or code or note contains key, newest first, within
// the operator's warehouses: id, gl_djh, docdate, ck_sn, ck_name, qty, party, party_sn, u_name, a_name,
// note.
QSqlQuery PendingInstalmentDocs(InstalmentSide side, const QString& key);
// Every goods line of a number (the pseudo goods left out), whoever entered it: id, gl_djh, id2, g_sn, g_name,
// gg_name, dw_name, color_name, qty, source, t_jhrq, g_xlh.
QSqlQuery InstalmentDocLines(InstalmentSide side, const QString& docNo);
// The pending header's total again from its lines.
void RecountPendingDoc(InstalmentSide side, const QString& docNo);
// Deletes a line of a pending document; the last one takes the pending header with it (true then).
bool DeletePendingLine(InstalmentSide side, const QString& docNo, qint64 lineId);
// Deletes a pending document: its pending headers and, unless an approved copy holds the number, its
// lines.
void DeletePendingDoc(InstalmentSide side, const QString& docNo);
