/*
 * Supplies the current time from a replaceable source and formats dates as text; Today and NowText
 * go through Clock::now, so they follow a fixed time too.
 */
#include "clock.h"

namespace {
std::function<QDateTime()>& source() {
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

QDateTime Clock::now() {
    if (source()) return source()();
    return QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime& t) {
    if (!t.isValid()) {
        source() = nullptr;
        return;
    }
    source() = [t] { return t; };
}

// An empty function brings back the system clock, as now() tests for one.
void Clock::setSource(std::function<QDateTime()> s) { source() = std::move(s); }

QString DateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString DateTimeText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString Today() { return DateText(Clock::now().date()); }
QString NowText() { return DateTimeText(Clock::now()); }
