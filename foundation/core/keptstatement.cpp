#include "keptstatement.h"
#include <QHash>
#include <QSqlDriver>
#include <exception>

struct KeptStatement::Entry {
    std::shared_ptr<HotStatement> statement;
    bool inUse = false;
};

namespace {
// The statements of one connection, with the engine handle they were prepared on.
struct Kept {
    const void* handle = nullptr;
    QHash<QString, std::shared_ptr<KeptStatement::Entry>> statements;
};

QHash<QString, Kept>& kept() {
    static QHash<QString, Kept> k;
    return k;
}

// The engine's connection behind the SQL layer's (a sqlite3* or a PGconn*): a connection closed and
// opened again, or removed and added again under its name, has another one.
const void* engineHandle(const QString& connection) {
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || !v.constData()) return nullptr;
    return *static_cast<const void* const*>(v.constData());
}
} // namespace

KeptStatement::KeptStatement(const QString& sql, const QString& connection)
    : m_sql(sql), m_connection(connection), m_exceptions(std::uncaught_exceptions()) {
    EnsureConnection(connection);
    const void* handle = engineHandle(connection);
    Kept& k = kept()[connection];
    if (k.handle != handle) {
        if (!k.statements.isEmpty())
            qWarning("kept statements of %s dropped: the connection changed under them", qPrintable(connection));
        k.statements.clear();
        k.handle = handle;
    }
    if (HotStatement::SqlLayerOnly::active()) {
        // A test holds the SQL layer's path against the engine's: nothing kept is used meanwhile.
        m_statement = std::make_shared<HotStatement>(sql, connection);
        return;
    }
    auto it = k.statements.find(sql);
    if (it == k.statements.end()) {
        // Prepared before it is kept: a text the engine refuses keeps nothing.
        auto made = std::make_shared<Entry>();
        made->statement = std::make_shared<HotStatement>(sql, connection);
        it = k.statements.insert(sql, made);
    }
    const std::shared_ptr<Entry> e = *it;
    if (e->inUse) {
        // The kept one is being read further up: this use gets one of its own.
        m_statement = std::make_shared<HotStatement>(sql, connection);
        return;
    }
    e->inUse = true;
    m_entry = e;
    m_statement = e->statement;
}

KeptStatement::~KeptStatement() {
    m_statement->reset();
    if (!m_entry) return;
    m_entry->inUse = false;
    if (std::uncaught_exceptions() > m_exceptions) {
        const auto k = kept().find(m_connection);
        if (k != kept().end() && k->statements.value(m_sql) == m_entry) k->statements.remove(m_sql);
    }
}

void DropKeptStatements(const QString& connection) {
    // A use still open keeps its statement until it ends; the connection forgets it now.
    kept().remove(connection);
}

int KeptStatementCount(const QString& connection) {
    const auto it = kept().constFind(connection);
    return it == kept().constEnd() ? 0 : int(it->statements.size());
}
