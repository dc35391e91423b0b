#pragma once
// The few places where SQLite and PostgreSQL differ. Everything else is written as portable SQL.
#include "dberror.h"
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlError;
class QSqlQuery;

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

// Reads a query's rows forward only on SQLite (no copy of them). The server's driver streams a
// forward-only result row by row and drops the rest of it as soon as another statement runs on the
// connection, which the postings do while they walk a document's lines: there the whole result is
// fetched at once instead.
void ReadForwardOnly(QSqlQuery& q);
// Statements that open the outermost transaction. SQLite takes the file's write lock at once
// (BEGIN IMMEDIATE), so two programs on one file queue up instead of failing at their first write.
// On the server every writing transaction takes the database's one transaction-scoped advisory lock:
// the postings read stock, serials, balances and averages, decide, and write back what they worked
// out in C++, which is only sound when no other writer moves those rows in between. Readers do not
// wait for it, and a PC that waits longer than the connection's lock_timeout gets a concurrency
// error and its work rolled back.
QStringList BeginTransactionSql(Dialect d);
// Appended to an insert so that InsertedId can read the new key ("returning id" on the server).
QString ReturningIdSql(Dialect d);
// The key of the row an insert (ending in ReturningIdSql) has just written.
qint64 InsertedId(QSqlQuery& q, Dialect d);
// A LIKE on a column that ignores the letter case of the pattern, as searches by code or short code
// expect ("zs" finds "ZS01"): SQLite's LIKE already does for ASCII, the server's needs ILIKE. The
// pattern is one bound value escaped with LikeContains / LikePrefix.
QString LikeAnyCaseSql(Dialect d, const QString& column);
// Whether a table (or view) exists, asked of the catalogue: a failing probe select would abort an
// open transaction on the server.
bool TableExistsOn(const QSqlDatabase& db, const QString& table);
// The catalogue's select behind it, with the table's name (in lower case) as its one value.
QString TableExistsSql(Dialect d);
// A lock wait that ran out, a deadlock, a serialization failure or a busy database file: the work
// was rolled back because another PC or program held the same rows, and can simply be done again.
bool IsConcurrencyError(const QSqlError& e);
// The server connection broke (the server restarted or went away, the network dropped): every
// answer the server itself gives carries a state code; a lost connection gives none, or one of the
// connection and shutdown classes.
bool IsConnectionLost(const QSqlError& e);
// The error to throw for a failed statement; a concurrency failure leads with kConcurrencyText.
DbError SqlFailure(const QSqlError& e, const QString& sql);
// Settings every server connection gets once it is open: numeric columns arrive as the same doubles
// SQLite hands back (Decimal reads both exactly up to 15 significant digits), text is UTF-8, and a
// lock held by another PC is waited for a bounded time instead of forever.
void PrepareServerConnection(QSqlDatabase& db);
