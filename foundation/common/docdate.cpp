/*
 * Proposes a number for a document's new date and then writes date and number together, for
 * movable kinds only; a number of another kind comes back unchanged. The number from
 * NextDocNoForDate is only a proposal, so MoveDocToDate tests it again before writing.
 */
#include "docdate.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "numbering.h"
#include "transaction.h"

namespace {
// The kinds whose date the dialog changes; the rest keep their number.
const DocKindDef* movableKind(const QString& docNo) {
    const DocKindDef* k = KindOfDocNo(docNo);
    return k && k->movable ? k : nullptr;
}
} // namespace

QString NextDocNoForDate(const QString& docNo, const QDate& date) {
    const DocKindDef* k = movableKind(docNo);
    if (!k) return docNo;
    return GetNewDocNoByDate(k->numberTable(), k->numberCol, k->prefix, date.toString("yyyy-MM-dd"));
}

QString MoveDocToDate(const QString& oldNo, const QString& newNo, const QDate& date) {
    const DocKindDef* k = movableKind(oldNo);
    if (!k || newNo == oldNo) return oldNo;
    // Lines are tied to their header by the number alone, so both updates must succeed or fail
    // together.
    Transaction t;
    QString number = newNo;
    // Both tables are asked because lines can hold a number for which no header is saved yet.
    if ((k->hasLines() && IsDocNoUsed(k->lineTable, k->numberCol, number)) ||
        IsDocNoUsed(k->headerTable, k->numberCol, number))
        number = NextDocNoForDate(oldNo, date);
    RunSql("update " + k->headerTable + " set " + k->numberCol + "=?, " + k->dateCol + "=? where " +
               k->numberCol + "=? and " + k->stateIs(0) + k->kindIs(),
           {number, date.toString("yyyy-MM-dd"), oldNo});
    if (k->hasLines())
        RunSql("update " + k->lineTable + " set " + k->numberCol + "=? where " + k->numberCol + "=?",
               {number, oldNo});
    t.commit();
    return number;
}
