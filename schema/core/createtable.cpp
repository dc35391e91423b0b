/*
 * Creates tables from their definitions: an old table is dropped, then the new one gets its
 * columns, indexes and default rows. TableDdl only composes the statements for a dialect, while
 * CreateTable finds the dialect from the connection and runs them. The two bulk functions divide
 * the definitions by their catalog flag, each within one transaction on its own connection.
 */
#include "createtable.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "dberror.h"
#include "dialect.h"
#include "transaction.h"
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {
void execOn(const QString& connection, const QString& sql, const QVariantList& params = {}) {
    ExecSql(sql, params, connection);
}

void dropIfExists(const QString& connection, const QString& table) {
    if (connection == kMainConn) {
        DropTableIfExists(table);
        return;
    }
    QSqlQuery q(DataModule().database(connection));
    // The condition 1>2 returns no rows, so success merely shows that the table exists. The select
    // is finished before the drop because an open statement can block it.
    if (q.exec("select * from " + table + " where 1>2")) {
        q.finish();
        q.exec("drop table " + table);
    }
}
} // namespace

QStringList TableDdl(const TableDef& def, bool postgres) {
    const Dialect d = postgres ? Dialect::Postgres : Dialect::Sqlite;
    QStringList cols{AutoKeyDdl(d, def.name)};
    for (const ColumnDef& c : def.columns) cols << QuoteIdent(c.name) + ' ' + ColumnTypeDdl(d, c.type) + " NULL";
    QStringList out{QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteIdent(def.name), cols.join(", "))};
    int n = 0;
    for (const QString& ix : def.indexes) {
        // "unique:col1,col2": a second row of the key would corrupt the data.
        const bool unique = ix.startsWith(QLatin1String("unique:"));
        // As first index of table t, "unique:a, b" becomes a unique index ix_t_1 on a and b; the 7
        // skips the prefix.
        QStringList parts;
        for (const QString& c : ix.mid(unique ? 7 : 0).split(',')) parts << QuoteIdent(c.trimmed());
        out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                        QuoteIdent(QStringLiteral("ix_%1_%2").arg(def.name).arg(++n)), QuoteIdent(def.name),
                        parts.join(", "));
    }
    return out;
}

void CreateTable(const TableDef& def, const QString& connection) {
    dropIfExists(connection, def.name);
    const bool pg = DialectOf(DataModule().database(connection)) == Dialect::Postgres;
    for (const QString& stmt : TableDdl(def, pg)) execOn(connection, stmt);
    if (!def.defaultRows) return;
    // Columns and values are collected in the same order, so each placeholder meets its own
    // column.
    for (const DefaultRow& row : def.defaultRows()) {
        QStringList names;
        QVariantList values;
        for (const auto& [col, val] : row) {
            names << QuoteIdent(col);
            values << val;
        }
        execOn(connection,
               QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(def.name, names.join(", "), Placeholders(values.size())),
               values);
    }
}

void CreateTable(const QString& name) {
    const TableDef* def = FindTableDef(name);
    // An unknown name throws before anything is dropped.
    if (!def) throw DbError(QStringLiteral("未知的数据表：%1").arg(name));
    CreateTable(*def, def->catalog ? kCatalogConn : kMainConn);
}

bool CreateEmptyDatabaseFile(const QString& path) {
    // SQLite keeps these files beside the database; left behind, they would no longer match the
    // new one.
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.close();
    return true;
}

void CreateShopTables() {
    Transaction tx;
    for (const TableDef& t : AllTableDefs())
        if (!t.catalog) CreateTable(t, kMainConn);
    tx.commit();
}

void CreateCatalogTables() {
    Transaction tx(kCatalogConn);
    for (const TableDef& t : AllTableDefs())
        if (t.catalog) CreateTable(t, kCatalogConn);
    tx.commit();
}
