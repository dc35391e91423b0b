#include "docdate.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "numbering.h"
#include "transaction.h"

namespace {
// The kinds whose date the dialog changes; the rest keep their number.
const DocKindDef* movableKind(const QString& docNo) {
    static const QStringList movable = {"CJ", "CT", "XS", "XT", "CF", "KB", "BS", "BY", "DB", "PD", "JH"};
    const DocKindDef* k = KindOfDocNo(docNo);
    return k && movable.contains(k->code) ? k : nullptr;
}
} // namespace

QString NextDocNoForDate(const QString& docNo, const QDate& date) {
    const DocKindDef* k = movableKind(docNo);
    if (!k) return docNo;
    return GetNewDocNoByDate(k->lineTable, k->numberCol, k->prefix, date.toString("yyyy-MM-dd"));
}

QString MoveDocToDate(const QString& oldNo, const QString& newNo, const QDate& date) {
    const DocKindDef* k = movableKind(oldNo);
    if (!k || newNo == oldNo) return oldNo;
    Transaction t;
    QString number = newNo;
    if (IsDocNoUsed(k->lineTable, k->numberCol, number) || IsDocNoUsed(k->headerTable, k->numberCol, number))
        number = NextDocNoForDate(oldNo, date);
    RunSql("update " + k->headerTable + " set " + k->numberCol + "=?, " + k->dateCol + "=? where " +
               k->numberCol + "=? and " + k->stateCol + "=0",
           {number, date.toString("yyyy-MM-dd"), oldNo});
    RunSql("update " + k->lineTable + " set " + k->numberCol + "=? where " + k->numberCol + "=?",
           {number, oldNo});
    t.commit();
    return number;
}
