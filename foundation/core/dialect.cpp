/*
 * Picks the SQL text and driver settings for the engine behind a connection, and sorts failed
 * statements into concurrency errors, lost connections and the rest. Callers get a Dialect from
 * DialectOf and pass it to the text builders, which keep no state. An insert needs two of them in
 * step: the text from ReturningIdSql makes the row that InsertedId then reads.
 */
#include "dialect.h"
#include "dberror.h"
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

// Any driver name that does not begin with QPSQL counts as SQLite, an empty one included.
Dialect DialectOf(const QSqlDatabase& db) {
    return db.driverName().startsWith(QLatin1String("QPSQL")) ? Dialect::Postgres : Dialect::Sqlite;
}

QString QuoteIdent(const QString& ident) { return '"' + ident + '"'; }

QString AutoKeyDdl(Dialect d, const QString& table) {
    if (d == Dialect::Postgres)
        return QStringLiteral("\"id\" serial CONSTRAINT \"%1_pk\" PRIMARY KEY").arg(table);
    // SQLite accepts AUTOINCREMENT only on a column typed exactly INTEGER PRIMARY KEY; it also
    // keeps the ids of deleted rows from being handed out again.
    return QStringLiteral("\"id\" INTEGER CONSTRAINT \"StatePrimary\" PRIMARY KEY AUTOINCREMENT");
}

QString ColumnTypeDdl(Dialect d, const QString& token) {
    QString t = token.trimmed().toLower();
    if (t == "bit") return d == Dialect::Postgres ? "smallint" : "bit";
    if (t == "int" || t == "integer") return d == Dialect::Postgres ? "integer" : "int";
    if (t == "text") return "text";
    // PostgreSQL has no nvarchar, so the leading n is cut: "nvarchar(32)" becomes "varchar(32)".
    if (t.startsWith("nvarchar")) return d == Dialect::Postgres ? t.mid(1) : t;
    return t; // varchar(n), numeric(28,6)
}

void ReadForwardOnly(QSqlQuery& q) {
    // Must be called before the query is executed, as the driver decides then how it fetches.
    q.setForwardOnly(!(q.driver() && q.driver()->dbmsType() == QSqlDriver::PostgreSQL));
}

QStringList BeginTransactionSql(Dialect d) {
    if (d == Dialect::Sqlite) return {QStringLiteral("BEGIN IMMEDIATE")};
    // The key is the same for every program of the system; advisory locks belong to one database.
    return {QStringLiteral("BEGIN"), QStringLiteral("select pg_advisory_xact_lock(1447183437)")};
}

QString ReturningIdSql(Dialect d) {
    return d == Dialect::Postgres ? QStringLiteral(" returning id") : QString();
}

qint64 InsertedId(QSqlQuery& q, Dialect d) {
    // Moves onto the returned row, so it works once per insert; an insert that returned no row
    // gives 0.
    if (d == Dialect::Postgres) return q.next() ? q.value(0).toLongLong() : 0;
    return q.lastInsertId().toLongLong();
}

QString LikeAnyCaseSql(Dialect d, const QString& column) {
    // The SQL text holds a single backslash. SQLite has no escape character unless the clause
    // names one.
    return column + (d == Dialect::Postgres ? QStringLiteral(" ilike ? escape '\\'")
                                            : QStringLiteral(" like ? escape '\\'"));
}

QString TableExistsSql(Dialect d) {
    if (d == Dialect::Postgres)
        // The catalogue itself: information_schema lists only the tables the login has rights on.
        return QStringLiteral("select 1 from pg_catalog.pg_class c join pg_catalog.pg_namespace n on "
                              "n.oid=c.relnamespace where n.nspname=current_schema() and c.relname=? and "
                              "c.relkind in ('r','v','m','p','f')");
    return QStringLiteral("select 1 from sqlite_master where type in ('table','view') and lower(name)=lower(?)");
}

bool TableExistsOn(const QSqlDatabase& db, const QString& table) {
    QSqlQuery q(db);
    q.prepare(TableExistsSql(DialectOf(db)));
    // The server's select compares relname exactly, so there a table is found only if its stored
    // name is lower case.
    q.addBindValue(table.toLower());
    if (!q.exec()) throw DbError(q.lastError().text());
    const bool found = q.next();
    q.finish();
    return found;
}

bool IsConcurrencyError(const QSqlError& e) {
    const QString code = e.nativeErrorCode();
    // Server: serialization failure, deadlock, lock not available (lock_timeout).
    if (code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("55P03"))
        return true;
    // SQLite: SQLITE_BUSY, SQLITE_LOCKED.
    return code == QLatin1String("5") || code == QLatin1String("6");
}

bool IsConnectionLost(const QSqlError& e) {
    if (!e.isValid() || e.type() == QSqlError::NoError) return false;
    // Driver text without a state code means that no answer came from the server.
    if (!e.driverText().isEmpty() && e.nativeErrorCode().isEmpty()) return true;
    const QString code = e.nativeErrorCode();
    return code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
           code == QLatin1String("57P02") || code == QLatin1String("57P03");
}

DbError SqlFailure(const QSqlError& e, const QString& sql) {
    if (IsConcurrencyError(e)) return DbError(kConcurrencyText + "\n" + e.text() + "\n" + sql, true, true);
    return DbError(e.text() + "\n" + sql, false, true);
}

void PrepareServerConnection(QSqlDatabase& db) {
    // Set before the query below is created, because a query takes over the policy its connection
    // has at that moment.
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    QSqlQuery q(db);
    // Both settings last for the session, so a reopened connection needs them again. A wait beyond
    // 15 seconds ends in state 55P03, which IsConcurrencyError recognises.
    for (const char* sql : {"set client_encoding to 'UTF8'", "set lock_timeout to '15s'"}) {
        if (!q.exec(QString::fromLatin1(sql))) throw DbError(q.lastError().text());
    }
    q.finish();
}
