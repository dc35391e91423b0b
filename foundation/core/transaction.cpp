#include "transaction.h"
#include "datamodule.h"
#include "dberror.h"
#include "dialect.h"
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QHash<QString, int>& depths() {
    static QHash<QString, int> d;
    return d;
}
// opening: the first statement of a unit of work, before which a lost connection is reopened and
// the unit begun on the new one; after it, a lost connection has taken the unit with it.
void execRaw(const QString& connection, const QString& sql, bool opening = false) {
    QSqlQuery q(DataModule().database(connection));
    if (q.exec(sql)) return;
    const QSqlError e = q.lastError();
    if (!opening) {
        if (IsConnectionLost(e) && DialectOf(DataModule().database(connection)) == Dialect::Postgres) {
            qWarning("database server connection lost: %s", qPrintable(e.text()));
            throw DbError(kServerLostInWorkText);
        }
        throw SqlFailure(e, sql);
    }
    if (!ReopenAfterFailure(connection, e)) throw SqlFailure(e, sql);
    QSqlQuery again(DataModule().database(connection));
    if (!again.exec(sql)) throw SqlFailure(again.lastError(), sql);
}
QString conn(const QString& c) {
    return c.isEmpty() ? kMainConn : c;
}
} // namespace

Transaction::Transaction(const QString& connection) : m_connection(conn(connection)) {
    int& d = depths()[m_connection];
    if (d == 0) {
        EnsureConnection(m_connection);
        const QStringList begin = BeginTransactionSql(DialectOf(DataModule().database(m_connection)));
        for (int i = 0; i < begin.size(); ++i) {
            try {
                execRaw(m_connection, begin.at(i), i == 0);
            } catch (...) {
                if (i > 0) execRaw(m_connection, QStringLiteral("ROLLBACK"));
                throw;
            }
        }
    } else {
        execRaw(m_connection, QStringLiteral("SAVEPOINT vd_sp%1").arg(d));
    }
    m_level = ++d;
}

Transaction::~Transaction() {
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    if (m_done) return;
    // The guard stays open until the commit has succeeded: a COMMIT the engine refuses (a deferred
    // constraint, a full disk) throws, and the destructor then rolls the work back.
    if (m_level == 1) {
        execRaw(m_connection, QStringLiteral("COMMIT"));
    } else {
        execRaw(m_connection, QStringLiteral("RELEASE SAVEPOINT vd_sp%1").arg(m_level - 1));
    }
    m_done = true;
    depths()[m_connection] = m_level - 1;
}

void Transaction::rollback() {
    if (m_done) return;
    int& d = depths()[m_connection];
    m_done = true;
    d = m_level - 1;
    if (m_level == 1) {
        execRaw(m_connection, QStringLiteral("ROLLBACK"));
    } else {
        execRaw(m_connection, QStringLiteral("ROLLBACK TO SAVEPOINT vd_sp%1").arg(m_level - 1));
        execRaw(m_connection, QStringLiteral("RELEASE SAVEPOINT vd_sp%1").arg(m_level - 1));
    }
}

int Transaction::depth(const QString& connection) {
    return depths().value(conn(connection));
}
