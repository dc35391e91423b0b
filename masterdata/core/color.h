#pragma once
// The two small lists goods take their colour and unit from: colours (jxc_color) and units (jxc_dw).
// Goods and documents copy the names, so adding or deleting here rewrites nothing elsewhere.
#include "messages.h"
#include <QString>

struct SmallList {
    QString table;
    QString codeColumn;
    QString nameColumn;
    QString requiredText;   // refusal of an empty name
    QString deleteQuestion; // asked before a deletion
};
const SmallList& ColourList();
const SmallList& UnitList();

// The statement of the list window: every row, newest first.
QString SmallListSql(const SmallList& list);
// Adds the trimmed name, normalised like every search key, under the next six-digit code. No
// duplicate check: the same name may be added twice. Returns the refusal of an empty name.
Outcome AddSmallListEntry(const SmallList& list, const QString& typedName, QString* storedName = nullptr);
// Asks, then deletes the entry with that code. True when deleted.
bool DeleteSmallListEntryAsked(const SmallList& list, const QString& code);
