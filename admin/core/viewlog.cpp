/*
 * Supplies the log viewer's date ranges and search statement, and empties the log. A range becomes
 * two dates in LogRangeDates, and LogSearch turns two dates and a typed text into SQL with its
 * parameters, without running it.
 */
#include "viewlog.h"
#include "clock.h"
#include "dataaccess.h"
#include "oplog.h"
#include "textutil.h"
#include "transaction.h"

const QList<LogRangeItem>& LogRanges() {
    static const QList<LogRangeItem> items{
        {LogRange::Today, QStringLiteral("今天(&T)")},
        {LogRange::Yesterday, QStringLiteral("昨天(&U)")},
        {LogRange::DayBefore, QStringLiteral("前天(&V)")},
        {LogRange::LastSevenDays, QStringLiteral("最近七天(&W)")},
        {LogRange::LastMonth, QStringLiteral("最近一月(&X)")},
        {LogRange::ThisMonth, QStringLiteral("本月(&Y)")},
        {LogRange::PreviousMonth, QStringLiteral("上月(&Z)")},
        {LogRange::AllTime, QStringLiteral("所有时间(&A)")},
    };
    return items;
}

// Both dates belong to the range. For 15 March 2024, PreviousMonth gives 1 to 29 February and
// LastMonth gives 1 February to 15 March.
std::pair<QDate, QDate> LogRangeDates(LogRange range, const QDate& today) {
    const QDate monthStart(today.year(), today.month(), 1);
    // Stepping back from the first of the month avoids days the shorter month lacks; January leads
    // to December of the year before.
    const QDate previousStart = monthStart.addMonths(-1);
    switch (range) {
    case LogRange::Today:
        return {today, today};
    case LogRange::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case LogRange::DayBefore:
        return {today.addDays(-2), today.addDays(-2)};
    case LogRange::LastSevenDays:
        return {today.addDays(-7), today};
    case LogRange::LastMonth:
        return {previousStart, today};
    case LogRange::ThisMonth:
        return {monthStart, today};
    case LogRange::PreviousMonth:
        return {previousStart, monthStart.addDays(-1)};
    case LogRange::AllTime:
        return {QDate(2010, 1, 1), today};
    }
    return {today, today};
}

LogQuery LogSearch(const QDate& from, const QDate& to, const QString& typedText) {
    LogQuery q;
    q.sql = QStringLiteral(
        "select id, log_time, a_name, log_note from jxc_log where log_time >= ? and log_time <= ?");
    // The last date needs its time, or entries made during that day would fall outside the range.
    q.params << DateText(from) << DateText(to) + QStringLiteral(" 23:59:59");
    const QString key = ReplaceSpecialChars(typedText.trimmed());
    if (!key.isEmpty()) {
        // Letters match whatever their case, as in every search of the system.
        q.sql += QStringLiteral(" and (lower(coalesce(log_note, '')) like ? escape '\\' "
                                "or lower(coalesce(a_name, '')) like ? escape '\\')");
        // One value for each of the two placeholders, added after the dates to keep the order of
        // the question marks. The key is lowered to match lower() in the statement.
        q.params << LikeContains(key.toLower()) << LikeContains(key.toLower());
    }
    q.sql += QStringLiteral(" order by id desc");
    return q;
}

void ClearOperationLog() {
    // The deletion and the new entry are committed together, and the entry has to come second or
    // the delete would remove it too.
    Transaction t;
    RunSql(QStringLiteral("delete from jxc_log"));
    // The log would otherwise lose the trace of who emptied it.
    WriteLog(kLogClearedNote);
    t.commit();
}
