/*
 * Runs the date dialog for a pending document and turns its save callback into an optional result.
 */
#include "redatedoc.h"
#include "clock.h"
#include "modidate.h"
#include <QDate>

std::optional<QString>
RedatePendingDoc(const QString& docNo, const QString& dateText,
                 const std::function<QString(const QString&, const QString&, const QString&)>& move) {
    std::optional<QString> moved;
    // moved is captured by reference and stays empty unless the callback runs before
    // RedateDocument returns.
    RedateDocument(docNo, QDate::fromString(dateText.left(10), "yyyy-MM-dd"),
                   [&](const QString& newNumber, const QDate& newDate) {
                       moved = move(docNo, newNumber, DateText(newDate));
                   });
    return moved;
}
