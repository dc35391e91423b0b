#pragma once
// The few places where SQLite and PostgreSQL differ. Everything else is written as portable SQL.
#include <QSqlDatabase>
#include <QString>

enum class Dialect { Sqlite, Postgres };

Dialect DialectOf(const QSqlDatabase& db);
// The key column of every table, with its constraint ("StatePrimary" on SQLite; PostgreSQL wants a
// constraint name unique in the schema, so there it carries the table's name).
QString AutoKeyDdl(Dialect d, const QString& table);
// Column type of a declared type token (varchar(8), nvarchar(32), numeric(28,6), int, integer,
// bit, text).
QString ColumnTypeDdl(Dialect d, const QString& token);
// Quoted identifier.
QString QuoteIdent(const QString& ident);
