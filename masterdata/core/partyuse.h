#pragma once
// Whether business records refer to a customer, a supplier or a warehouse. A record that is referred
// to must stay: documents, ledgers and accounts name it by its code and would lose it.
//
// The documents are read from the registry of document kinds (their header tables with the party and
// warehouse columns), so a kind that registers later is covered by itself; the other places that
// name these records (counter sales, ledgers, stock, accounts) are named here.
#include <QList>
#include <QString>

enum class RefKind { Customer, Supplier, Warehouse };

// One column of a table that holds the code of a record of a kind.
struct TableRef {
    QString table;
    QString column;
    // A further condition of the same row ("k_type = 'kh'"), written by code; empty for none.
    QString condition;
};

// The header tables of the registered document kinds and their party or warehouse column.
QList<TableRef> DocumentTableRefs(RefKind kind);
// Every place that refers to a record of the kind: documents, then the other tables.
QList<TableRef> AllTableRefs(RefKind kind);
// True when any of those places holds the code. Tables or columns missing from an older database
// are passed over.
bool RecordInUse(RefKind kind, const QString& code);
