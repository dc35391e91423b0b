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
// Approved sources of the warehouse with open lines: number, date, party name, note.
QSqlQuery OpenSourceDocs(InstalmentSide side, const QString& warehouseSn);
// The operator's staged lines of the number: id, goods code, name, quantity, source number, serials.
QSqlQuery StagedLines(InstalmentSide side, const QString& docNo);
// Saved documents in that state (0 pending, 1 approved), newest first: id, number, date,
// warehouse name, quantity, operator, note.
QSqlQuery InstalmentDocs(InstalmentSide side, int state);
// The party (supplier or customer) of an approved source document.
QString SourceParty(InstalmentSide side, const QString& sourceNo);
// Removes one of the operator's staged lines.
void DeleteStagedLine(InstalmentSide side, qint64 lineId);
