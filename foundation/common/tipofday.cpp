/*
 * Picks, steps through and records tips of the day, with the state kept in the tables rather than
 * in memory. RecordTipShown marks one tip '1' and dates it; TipToShowFirst sorts by that mark, so
 * the tip shown last comes after those marked '0'. Ids travel as text, "" meaning no tip, and
 * become numbers for the queries.
 */
#include "tipofday.h"
#include "clock.h"
#include "dataaccess.h"
#include "transaction.h"

bool TipOfDayAtStart() {
    return !GetSqlValue(QStringLiteral("select id from jxc_txdisp where t_mryt = '1' limit 1")).isEmpty();
}

bool RemindersAtStart() {
    return !GetSqlValue(QStringLiteral("select id from jxc_txdisp where t_sjtx = '0' limit 1")).isEmpty();
}

QString TipToShowFirst() {
    QuerySlot& q = OpenSelect(QStringLiteral("select id, mr_rq from jxc_mryt order by mr_state, id limit 2"));
    QString firstId, firstDate, secondId;
    if (q.next()) {
        firstId = ValueText(q.value(0));
        firstDate = ValueText(q.value(1));
        if (q.next()) secondId = ValueText(q.value(0));
    }
    q.close();
    if (firstId.isEmpty()) return QString();
    // With tips 1, 2 and 3 and tip 1 on screen last, the order is 2, 3, 1: tip 2 is taken, or 3 if
    // 2 was also shown today.
    if (firstDate != Today()) return firstId;
    if (!secondId.isEmpty()) return secondId;
    return GetSqlValue(QStringLiteral("select min(id) from jxc_mryt"));
}

QString NextTipId(const QString& id) {
    // min() over no rows gives NULL, which reads as "" and so starts again at the lowest id.
    const QString next =
        GetSqlValue(QStringLiteral("select min(id) from jxc_mryt where id > ?"), {id.toLongLong()});
    return next.isEmpty() ? GetSqlValue(QStringLiteral("select min(id) from jxc_mryt")) : next;
}

QString PrevTipId(const QString& id) {
    const QString prev =
        GetSqlValue(QStringLiteral("select max(id) from jxc_mryt where id < ?"), {id.toLongLong()});
    return prev.isEmpty() ? GetSqlValue(QStringLiteral("select max(id) from jxc_mryt")) : prev;
}

TipOfDay RecordTipShown(const QString& id, bool showAtStart) {
    TipOfDay tip;
    if (id.isEmpty()) {
        StoreTipOfDayAtStart(showAtStart);
        return tip;
    }
    // One transaction, so the marks are not left cleared with no tip marked.
    Transaction t;
    RunSql(QStringLiteral("update jxc_mryt set mr_state = '0'"));
    RunSql(QStringLiteral("update jxc_mryt set mr_state = '1', mr_rq = ? where id = ?"),
           {Today(), id.toLongLong()});
    RunSql(QStringLiteral("update jxc_txdisp set t_mryt = ?"),
           {showAtStart ? QStringLiteral("1") : QStringLiteral("0")});
    t.commit();
    tip.id = id;
    tip.text = GetSqlValue(QStringLiteral("select mr_ts from jxc_mryt where id = ?"), {id.toLongLong()});
    return tip;
}

void StoreTipOfDayAtStart(bool showAtStart) {
    RunSql(QStringLiteral("update jxc_txdisp set t_mryt = ?"),
           {showAtStart ? QStringLiteral("1") : QStringLiteral("0")});
}
