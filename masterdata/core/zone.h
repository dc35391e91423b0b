#pragma once
// The flat lists parties name by name: regions (jxc_zone) and supplier types (jxc_ghstype), and the
// fixed customer types (jxc_khtype), which users may only rename.
#include "messages.h"
#include <QString>
#include <QStringList>

struct FlatList {
    QString table, snColumn, nameColumn, jmColumn /* "" for none */, defaultColumn;
    QString requiredText, inUseText, deleteQuestion;
    // The party tables and columns whose copies of the name keep a row from being deleted.
    QStringList usedBy; // "table.column"
};
const FlatList& ZoneList();
const FlatList& SupplierTypeList();

QString FlatListSql(const FlatList& list);
// Adds (id < 0) or changes the row with that id: name stored trimmed and normalised, short code
// from the stored name, the default flag cleared on every other row when ticked. No duplicate check.
Outcome SaveFlatEntry(const FlatList& list, qint64 id, const QString& typedName, bool isDefault);
// Refuses while a party carries the name; asks; deletes. True when deleted.
bool DeleteFlatEntryAsked(const FlatList& list, qint64 id);

inline const QString kCustomerTypeListSql =
    QStringLiteral("select id, kt_sn, kt_name, kt_default from jxc_khtype order by id");

// Renames the customer type with that code: the type row and every customer carrying the old name
// (one unit). Refuses an empty name.
Outcome RenameCustomerType(const QString& typeSn, const QString& typed);
