#pragma once
// Warehouses (jxc_ckxx) with the operators allowed in each. The access lists hold login names
// (ck_aname) and operator codes (ck_asn), each entry followed by a comma, in the order of the
// operator tree (by role code); the rights routines read ck_asn.
#include "messages.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The operators of the dialogs' tree, by role code.
QStringList WarehouseOperatorNames();

// The list: every warehouse newest first; with a key, those whose name, short code, person in
// charge, phone or address contains it.
QString WarehouseListSql(const QString& key, QVariantList& params);
struct WarehouseFind {
    QString name, person, tele, address; // as typed
};
// The find dialog: every given text must be contained in its field (the name also in the short code).
QString WarehouseFindSql(const WarehouseFind& find, QVariantList& params);

struct WarehouseInput {
    QString name, person, tele, address, note;
    bool isDefault = false, isPos = false;
    QStringList operators; // the ticked login names in tree order
};
struct WarehouseRow {
    QString sn;
    WarehouseInput values;
    QStringList listedOperators; // the entries of ck_aname
};
WarehouseRow ReadWarehouse(const QString& sn);

// Adds the warehouse with its month balance row of the current month. Refuses an empty or a taken
// name and an empty operator list.
Outcome AddWarehouse(const WarehouseInput& in, QString* newSn = nullptr);
// Saves the warehouse; a new name is carried into its ledger rows (by code) and cash rows.
Outcome SaveWarehouse(const QString& sn, const WarehouseInput& in);
// The refusals of a deletion, in their order: any business record names it, then the built-ins.
Outcome CheckWarehouseDelete(const QString& sn);
bool DeleteWarehouseAsked(const QString& sn);
