#include "dialect.h"

Dialect DialectOf(const QSqlDatabase& db) {
    return db.driverName().startsWith(QLatin1String("QPSQL")) ? Dialect::Postgres : Dialect::Sqlite;
}

QString QuoteIdent(const QString& ident) { return '"' + ident + '"'; }

QString AutoKeyDdl(Dialect d, const QString& table) {
    if (d == Dialect::Postgres)
        return QStringLiteral("\"id\" serial CONSTRAINT \"%1_pk\" PRIMARY KEY").arg(table);
    return QStringLiteral("\"id\" INTEGER CONSTRAINT \"StatePrimary\" PRIMARY KEY AUTOINCREMENT");
}

QString ColumnTypeDdl(Dialect d, const QString& token) {
    QString t = token.trimmed().toLower();
    if (t == "bit") return d == Dialect::Postgres ? "smallint" : "bit";
    if (t == "int" || t == "integer") return d == Dialect::Postgres ? "integer" : "int";
    if (t == "text") return "text";
    if (t.startsWith("nvarchar")) return d == Dialect::Postgres ? t.mid(1) : t;
    return t; // varchar(n), numeric(28,6)
}
