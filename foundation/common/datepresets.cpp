/*
 * Works out the first and last day of each preset from the day passed in, and writes days as text
 * bounds for queries.
 */
#include "datepresets.h"

QList<DatePreset> DatePresets(const QDate& today) {
    // Month presets count from the 1st, which every month has: on 31 March the last month runs
    // from 1 February to the day before 1 March.
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate lastMonth = monthStart.addMonths(-1);
    // Both ends count, so seven days reach back only six: from the 4th to the 10th.
    return {
        {QStringLiteral("今天(&T)"), today, today},
        {QStringLiteral("昨天(&U)"), today.addDays(-1), today.addDays(-1)},
        {QStringLiteral("前天(&V)"), today.addDays(-2), today.addDays(-2)},
        {QStringLiteral("最近七天(&W)"), today.addDays(-6), today},
        {QStringLiteral("最近一月(&X)"), today.addMonths(-1), today},
        {QStringLiteral("本月(&Y)"), monthStart, monthStart.addMonths(1).addDays(-1)},
        {QStringLiteral("上月(&Z)"), lastMonth, monthStart.addDays(-1)},
        {QStringLiteral("所有时间(&A)"), QDate(2010, 1, 1), today},
    };
}

QString RangeEnd(const QDate& to) {
    return to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

QString RangeStart(const QDate& from) {
    return from.toString(QStringLiteral("yyyy-MM-dd"));
}
