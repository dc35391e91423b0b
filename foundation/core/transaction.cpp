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
void execRaw(const QString& connection, const QString& sql) {
    QSqlQuery q(DataModule().database(connection));
    if (!q.exec(sql)) throw SqlFailure(q.lastError(), sql);
}
QString conn(const QString& c) {
    return c.isEmpty() ? kMainConn : c;
}
} // namespace

Transaction::Transaction(const QString& connection) : m_connection(conn(connection)) {
    int& d = depths()[m_connection];
    if (d == 0) {
        const QStringList begin = BeginTransactionSql(DialectOf(DataModule().database(m_connection)));
        for (int i = 0; i < begin.size(); ++i) {
            try {
                execRaw(m_connection, begin.at(i));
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
