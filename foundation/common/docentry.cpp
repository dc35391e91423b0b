#include "docentry.h"
#include "dataaccess.h"
#include "numbering.h"
#include "session.h"
#include "sqlident.h"
#include "transaction.h"

namespace {
void check(const DocEntryTables& t) {
    RequireIdentifier(t.headerTable);
    RequireIdentifier(t.lineTable);
    RequireIdentifier(t.numberCol);
}
} // namespace

QString DrawEntryDocNo(const DocEntryTables& t, const QString& date) {
    check(t);
    return GetNewDocNoByDate(t.headerTable, t.numberCol, t.prefix, date);
}

void MoveOperatorLines(const DocEntryTables& t, const QString& from, const QString& to) {
    check(t);
    if (from == to || from.isEmpty()) return;
    RunSql("update " + t.lineTable + " set " + t.numberCol + "=? where " + t.numberCol + "=? and a_name=?",
           {to, from, session().CurOperName});
}

QString KeepOwnDocNo(const DocEntryTables& t, const QString& docNo, const QString& date) {
    check(t);
    if (!IsDocNoUsed(t.lineTable, t.numberCol, docNo)) return docNo;
    Transaction tr;
    QString fresh = GetNewDocNoByDate(t.lineTable, t.numberCol, t.prefix, date);
    // The line table's largest number can itself be the counter's; step on until the number is free.
    for (int i = 0; i < 50 && IsDocNoUsed(t.lineTable, t.numberCol, fresh); ++i)
        fresh = t.prefix + fresh.mid(t.prefix.size(), 6) +
                QString::number(fresh.mid(t.prefix.size() + 6).toInt() + 1);
    MoveOperatorLines(t, docNo, fresh);
    tr.commit();
    return fresh;
}

QString RedateEntryDocNo(const DocEntryTables& t, const QString& oldNo, const QString& date) {
    check(t);
    Transaction tr;
    QString fresh = GetNewDocNoByDate(t.headerTable, t.numberCol, t.prefix, date);
    if (IsDocNoUsed(t.lineTable, t.numberCol, fresh))
        fresh = GetNewDocNoByDate(t.lineTable, t.numberCol, t.prefix, date);
    MoveOperatorLines(t, oldNo, fresh);
    tr.commit();
    return fresh;
}

int CountOperatorLines(const DocEntryTables& t, const QString& docNo) {
    check(t);
    return GetSqlValue("select count(*) from " + t.lineTable + " where " + t.numberCol + "=? and a_name=?",
                       {docNo, session().CurOperName})
        .toInt();
}

void DeleteOperatorLines(const DocEntryTables& t, const QString& docNo) {
    check(t);
    // Lines of a saved document (pending or approved) are never the entry page's.
    if (!GetSqlValue("select 1 from " + t.headerTable + " where " + t.numberCol + "=? and a_name=? limit 1",
                     {docNo, session().CurOperName})
             .isEmpty())
        return;
    RunSql("delete from " + t.lineTable + " where " + t.numberCol + "=? and a_name=?",
           {docNo, session().CurOperName});
}
