#pragma once
// "更改日期" of the pending pages: the document's number and date go to "修改开单日期"; when the
// operator saves a new date, move() shifts the document to it (the new number and the date as
// "yyyy-MM-dd") and gives the number it now has.
#include <QString>
#include <functional>
#include <optional>

// The document's number after the move; nothing when the operator leaves the dialog without saving.
// dateText: the list's date, its first ten characters "yyyy-MM-dd".
std::optional<QString> RedatePendingDoc(
    const QString& docNo, const QString& dateText,
    const std::function<QString(const QString& docNo, const QString& newNo, const QString& newDate)>& move);
