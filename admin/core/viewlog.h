#pragma once
// The operation log as the log viewer lists and empties it.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

// The quick ranges of the viewer's menu, in menu order.
enum class LogRange {
    Today,
    Yesterday,
    DayBefore,
    LastSevenDays,
    LastMonth,
    ThisMonth,
    PreviousMonth,
    AllTime
};
struct LogRangeItem {
    LogRange range;
    QString caption; // menu text, with its accelerator
};
const QList<LogRangeItem>& LogRanges();
// From and to of a range, counted from today.
std::pair<QDate, QDate> LogRangeDates(LogRange range, const QDate& today);

// Rows dated from the first day to the end of the last, whose note or operator contains the text
// (the search form of a typed key; empty matches all), newest first. Fields: id, log_time, a_name,
// log_note.
struct LogQuery {
    QString sql;
    QVariantList params;
};
LogQuery LogSearch(const QDate& from, const QDate& to, const QString& typedText);

// Deletes every row of the log and leaves one row naming the operator who emptied it; one unit of
// work.
void ClearOperationLog();
inline const QString kLogClearedNote = QStringLiteral("清空日志");
