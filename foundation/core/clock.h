#pragma once
// Every "today" and "now" of the system comes from here, so tests can fix the time.
#include <QDateTime>
#include <functional>

namespace Clock {
QDateTime now();
// Tests fix the time; an invalid value returns to the system clock.
void setFixed(const QDateTime& t);
void setSource(std::function<QDateTime()> source);
} // namespace Clock

// "yyyy-MM-dd"
QString Today();
// "yyyy-MM-dd HH:mm:ss"
QString NowText();
QString DateText(const QDate& d);
QString DateTimeText(const QDateTime& t);
