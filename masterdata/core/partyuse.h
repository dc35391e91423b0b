#pragma once
// Whether business records refer to a customer, a supplier, a warehouse or an employee. A record that
// is referred to must stay: documents, ledgers and accounts name it by its code and would lose it.
//
// The tables of the document kinds come from one routine (DocumentTableRefs); every other table
// that refers to these records (ledgers, stock, accounts) is named here.
#include <QList>
#include <QString>

enum class RefKind { Customer, Supplier, Warehouse, Employee };

// One column of a table that holds the code of a record of a kind.
struct TableRef {
    QString table;
    QString column;
    // A further condition of the same row ("k_type = 'kh'"), written by code; empty for none.
    QString condition;
};

// The header tables of the document kinds and their party, warehouse and handler columns.
QList<TableRef> DocumentTableRefs(RefKind kind);
// Every place that refers to a record of the kind: documents, then ledgers, stock and accounts.
QList<TableRef> AllTableRefs(RefKind kind);
// True when any of those places holds the code. Tables or columns missing from an older database
// are passed over.
bool RecordInUse(RefKind kind, const QString& code);
