#pragma once
// A document kind that only the tests register, shaped like the coming money documents: "WW"
// (现金收入单) in toy_entry, with a text state ('0' / '1'), no line table and no approver columns, movable,
// printed on the template "toy", cancelled by anyone. Its approval refuses an amount of zero or less
// (kToyRefusal) and books the amount into toy_book; the cancellation takes that row out again.
#include <QString>

inline const QString kToyRefusal = QStringLiteral("金额必须大于零！");

// Creates the two tables in the test's database and registers the kind; RemoveToyKind unregisters it.
void InstallToyKind();
void RemoveToyKind();
// A header of the kind ("0" pending, "1" approved) dated "yyyy-MM-dd"; its id.
qint64 AddToyEntry(const QString& number, const QString& date, double amount, const QString& state = "0");
