/*
 * Sorts out the headers that share one document number, so that the number ends up with one owner.
 * An approved copy has first claim, and its operator's own pending copies are deleted; without
 * one, the first operator in name order keeps the number. Each other operator's group moves to a
 * fresh number, headers and lines in step. The transaction starts after a plain count has shown
 * more than one header.
 */
#include "docclash.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "numbering.h"
#include "transaction.h"
#include <QList>

void ResolveDocNoClash(const QString& docNo, const QString& kind, qint64 keepHeaderId) {
    const DocKindDef* k = FindKind(kind);
    if (!k) return;
    const QString H = k->headerTable, L = k->lineTable, num = k->numberCol;
    const QString pending = k->stateIs(0), approvedState = k->stateIs(1);

    if (GetSqlValue("select count(*) from " + H + " where " + num + "=?", {docNo}).toInt() <= 1) return;

    Transaction t;
    // Says whether the number is already spoken for; the first group that finds it false keeps the
    // number.
    bool taken = false;
    {
        QSqlQuery approved = SelectSql("select coalesce(a_name,'') from " + H + " where " + num + "=? and " +
                                           approvedState + " order by id desc limit 1",
                                       {docNo});
        if (approved.next()) {
            const QString owner = approved.value(0).toString();
            approved.finish();
            RunSql("delete from " + H + " where " + num + "=? and " + pending + " and coalesce(a_name,'')=?",
                   {docNo, owner});
            if (GetSqlValue("select count(*) from " + H + " where " + num + "=? and " + pending, {docNo})
                    .toInt() == 0) {
                t.commit();
                return;
            }
            taken = true;
        }
    }

    struct Group {
        QString op;
        qint64 keep;
    };
    QList<Group> groups;
    {
        QSqlQuery q =
            SelectSql("select coalesce(a_name,''), min(id) from " + H + " where " + num + "=? and " +
                          pending + " group by coalesce(a_name,'') order by coalesce(a_name,'')",
                      {docNo});
        while (q.next())
            groups.append({q.value(0).toString(), q.value(1).toLongLong()});
    }
    // A keepHeaderId that is no longer pending or carries another number finds no row here, and
    // the lowest ids stand.
    if (keepHeaderId != 0) {
        QSqlQuery q =
            SelectSql("select coalesce(a_name,'') from " + H + " where id=? and " + num + "=? and " + pending,
                      {keepHeaderId, docNo});
        if (q.next()) {
            const QString owner = q.value(0).toString();
            for (Group& g : groups)
                if (g.op == owner) g.keep = keepHeaderId;
        }
    }

    // With pending copies of operators A and B and no approved one, A is passed over at the first
    // turn and B is renumbered; with an approved copy of a third operator, both are.
    for (const Group& g : groups) {
        if (!taken) {
            taken = true;
            continue;
        }
        const QString date =
            GetSqlValue("select " + k->dateCol + " from " + H + " where id=?", {g.keep}).left(10);
        // Drawn from the lines as numbering does, and from the headers too, so a renumbered copy that
        // has no lines yet cannot hand its fresh number to the next one.
        QString fresh = GetNewDocNoByDate(k->numberTable(), num, kind, date);
        const QString fromHeaders = GetNewDocNoByDate(H, num, kind, date);
        if (fromHeaders > fresh) fresh = fromHeaders;
        RunSql("update " + H + " set " + num + "=? where id=?", {fresh, g.keep});
        // Lines are tied to headers by the number alone, so the operator's name decides which of
        // them move along.
        if (k->hasLines())
            RunSql("update " + L + " set " + num + "=? where " + num + "=? and coalesce(a_name,'')=?",
                   {fresh, docNo, g.op});
        RunSql("delete from " + H + " where " + num + "=? and " + pending +
                   " and coalesce(a_name,'')=? and id<>?",
               {docNo, g.op, g.keep});
    }
    t.commit();
}
