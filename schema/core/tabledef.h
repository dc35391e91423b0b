#pragma once
// Tables are declared once, as data: name, columns with their type tokens, default rows and the
// non-unique indexes the searches need. DDL is generated from them for the connection's dialect.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct ColumnDef {
    QString name;
    QString type; // varchar(n), nvarchar(n), numeric(28,6), int, integer, bit, text
};

using DefaultRow = QList<QPair<QString, QVariant>>;

struct TableDef {
    QString name;
    QList<ColumnDef> columns; // the key column id comes first and is not listed
    std::function<QList<DefaultRow>()> defaultRows;
    QStringList indexes; // each "col1,col2,..."
    bool catalog = false; // lives in the account-set catalogue, not in the shop database
};

// Declaration helper: columns as "c_sn varchar(8), c_name nvarchar(32), ...".
TableDef Table(const QString& name, const QString& columns,
               std::function<QList<DefaultRow>()> rows = nullptr, const QStringList& indexes = {});

// Every declared table, in declaration order.
const QList<TableDef>& AllTableDefs();
const TableDef* FindTableDef(const QString& name);

// Makes the data access check every text written into a declared column against its width. Done
// when this library is linked in; callable again after a test replaced the lookup.
void UseDeclaredTextWidths();
