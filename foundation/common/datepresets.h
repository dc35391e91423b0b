#pragma once
// The date presets of query windows, computed from the clock's today: "今天(&T)", "昨天(&U)",
// "前天(&V)", "最近七天(&W)", "最近一月(&X)", "本月(&Y)", "上月(&Z)" and "所有时间(&A)" (from 2010-01-01).
#include <QDate>
#include <QList>
#include <QString>

struct DatePreset {
    QString caption;
    QDate from, to;
};
// The presets in the order the query windows offer them.
QList<DatePreset> DatePresets(const QDate& today);
// The upper bound of a range as the statements compare it: the last day followed by " 23:59:59".
QString RangeEnd(const QDate& to);
QString RangeStart(const QDate& from);
