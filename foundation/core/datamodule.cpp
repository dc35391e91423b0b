/*
 * Keeps named query slots over shared database connections and brings a lost server connection
 * back. A slot is looked up or created by name, given a statement with setSql, then run through
 * open or exec; both go through run, which calls prepare and may repeat the statement once after a
 * reopening. Reopening closes the slots of that connection first, so live queries do not outlast
 * it. The registry is found through one global pointer, set by the constructor and cleared by the
 * destructor.
 */
#include "datamodule.h"
#include "dataaccess.h"
#include "dberror.h"
#include "dialect.h"
#include "keptstatement.h"
#include "hotstatement.h"
#include "transaction.h"
#include "walcheckpoint.h"
#include "writtentexts.h"
#include <QSqlError>
#include <QtGlobal>

TF_DataModule* F_DataModule = nullptr;

TF_DataModule& DataModule() {
    if (!F_DataModule) throw DbError(QStringLiteral("数据模块尚未创建"));
    return *F_DataModule;
}

namespace {
// Slots whose design statement is opened unchanged somewhere.
struct DesignSlot {
    const char* name;
    const char* connection;
    const char* sql;
};
const DesignSlot kDesignSlots[] = {
    {"QueryXtzt", "ADOConnZT", "select * from jxc_xtzt order by id "},
    {"QueryTmpZT", "ADOConnZT", ""},
    {"ADOQueryGoodsClass", "ADOConn", "select * from jxc_goodsclass order by id"},
    {"ADOQueryGoodsClass2", "ADOConn", "select * from jxc_goodsclass where gc_pid<>0 order by id"},
    {"QueryGoodsFilter", "ADOConn", "select g_name from jxc_goods"},
    {"Q_Ghsxx", "ADOConn", "select * from jxc_ghsxx where ghs_forbid=0 order by id"},
    {"Q_Khxx", "ADOConn", "select * from jxc_khxx where kh_forbid=0 order by id"},
    {"Q_Excel", "XLSConn", "select * from [ddd$] where 1>2"},
};

// Prefixes are matched with case: "Jhsp" becomes "Q_Jhsp", "QueryTmp" stays, and "queryTmp" would
// become "Q_queryTmp", a different slot.
QString slotKey(const QString& name) {
    if (name.startsWith("Q_") || name.startsWith("Query") || name.startsWith("ADOQuery")) return name;
    return "Q_" + name;
}
} // namespace

QuerySlot::QuerySlot(QString name, QString connection, QString designSql)
    : m_name(std::move(name)), m_connection(std::move(connection)), m_sql(std::move(designSql)) {}

void QuerySlot::setSql(const QString& sql, const QVariantList& params) {
    close();
    m_sql = sql;
    m_params = params;
}

namespace {
bool isServerConnection(const QSqlDatabase& db) {
    return db.isValid() && DialectOf(db) == Dialect::Postgres;
}

// A failed statement may be the server's answer or a broken connection: a probe tells them apart
// (inside an aborted unit of work the server still answers it, with a state code).
bool connectionLost(QSqlDatabase& db) {
    if (!db.isOpen()) return true;
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("select 1"))) return false;
    return IsConnectionLost(probe.lastError());
}

void reopen(const QString& connection, QSqlDatabase& db) {
    if (F_DataModule) F_DataModule->closeSlots(connection);
    db.close();
    if (!db.open()) {
        qWarning("database server not reachable (%s): %s", qPrintable(connection), qPrintable(db.lastError().text()));
        throw DbError(kServerAwayText);
    }
    // A connection that opened but could not be prepared is closed again, so the next
    // EnsureConnection finds it closed and repeats both steps instead of using it half set up.
    try {
        PrepareServerConnection(db);
    } catch (const DbError& e) {
        qWarning("database server connection not usable (%s): %s", qPrintable(connection), qPrintable(e.text()));
        db.close();
        throw DbError(kServerAwayText);
    }
}
} // namespace

void EnsureConnection(const QString& connection) {
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    // Inside a unit of work nothing is reopened: a new session would not hold the statements
    // already run in it.
    if (!isServerConnection(db) || db.isOpen() || Transaction::depth(connection) > 0) return;
    reopen(connection, db);
}

bool ReopenAfterFailure(const QString& connection, const QSqlError& e) {
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    // The probe comes last because it costs a round trip; an ordinary failure such as a bad
    // statement returns false before it.
    if (!isServerConnection(db) || !IsConnectionLost(e) || !connectionLost(db)) return false;
    qWarning("database server connection lost (%s): %s", qPrintable(connection), qPrintable(e.text()));
    // Rerunning only the failed statement on a new session would keep part of the work, so the
    // whole unit has to fail here.
    if (Transaction::depth(connection) > 0) throw DbError(kServerLostInWorkText);
    reopen(connection, db);
    return true;
}

bool QuerySlot::prepare(QSqlError* error) {
    close();
    EnsureConnection(m_connection);
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isValid() || !db.isOpen()) {
        throw DbError(QStringLiteral("数据库连接未打开：%1").arg(m_connection));
    }
    m_query = std::make_unique<QSqlQuery>(db);
    ReadForwardOnly(*m_query);
    // The server prepares only selects and row changes; a statement without values (a create, an
    // alter, a set) runs as it stands.
    m_direct = m_params.isEmpty() && DialectOf(db) == Dialect::Postgres;
    // Nothing is checked yet on this path; an error in the statement first shows when run executes
    // it.
    if (m_direct) return true;
    if (!m_query->prepare(m_sql)) {
        *error = m_query->lastError();
        m_query.reset();
        return false;
    }
    for (int i = 0; i < m_params.size(); ++i) m_query->bindValue(i, m_params.at(i));
    return true;
}

void QuerySlot::run() {
    CheckWrittenTexts(m_sql, m_params);
    // A connection lost since the last statement is reopened once and the statement run again.
    for (bool first = true;; first = false) {
        QSqlError e;
        if (prepare(&e)) {
            if (m_direct ? m_query->exec(m_sql) : m_query->exec()) return;
            e = m_query->lastError();
            m_query.reset();
        }
        // A second failure throws at once, so the loop makes at most two passes. Closing the slots
        // during the reopening leaves m_sql and m_params alone, which lets the second pass prepare
        // the same statement.
        if (!first || !ReopenAfterFailure(m_connection, e)) throw SqlFailure(e, m_sql);
    }
}

void QuerySlot::open() {
    run();
    // Set only after success: if run throws, the slot stays closed and next() returns false.
    m_open = true;
}

int QuerySlot::exec() {
    run();
    // Read before finish, since an inactive query reports -1.
    int n = m_query->numRowsAffected();
    m_query->finish();
    m_query.reset();
    return n;
}

void QuerySlot::close() {
    if (m_query) {
        m_query->finish();
        m_query.reset();
    }
    m_open = false;
}

TF_DataModule::TF_DataModule(bool connectMain) {
    F_DataModule = this;
    if (connectMain) ConnectAccountDb(QStringLiteral("jxc.mdb"));
}

TF_DataModule::~TF_DataModule() {
    // The slots own live queries, which must be gone before their connections are removed.
    m_slots.clear();
    for (const QString& c : {kMainConn, kCatalogConn}) {
        DropKeptStatements(c);
        if (QSqlDatabase::contains(c)) {
            {
                // The inner block ends this handle before removeDatabase, which Qt requires to
                // find no copy still in use.
                QSqlDatabase db = QSqlDatabase::database(c, false);
                StopWalCheckpoints(c, db.isOpen() ? SqliteHandleOf(db) : nullptr);
                if (db.isOpen()) db.close();
            }
            QSqlDatabase::removeDatabase(c);
        }
    }
    if (F_DataModule == this) F_DataModule = nullptr;
}

QuerySlot& TF_DataModule::slot(const QString& name) {
    QString key = slotKey(name);
    auto it = m_slots.find(key);
    if (it != m_slots.end()) return **it;
    QString conn = kMainConn, sql;
    // A name not in the table keeps the main connection and no statement, so it needs setSql
    // before it is opened.
    for (const auto& d : kDesignSlots) {
        if (key == QLatin1String(d.name)) {
            conn = QString::fromLatin1(d.connection);
            sql = QString::fromUtf8(d.sql);
        }
    }
    // Held by pointer, so references handed out earlier stay valid when the hash grows.
    auto s = std::make_shared<QuerySlot>(key, conn, sql);
    m_slots.insert(key, s);
    return *s;
}

QSqlDatabase TF_DataModule::database(const QString& connection) const {
    return QSqlDatabase::database(connection, false);
}

void TF_DataModule::closeSlots(const QString& connection) {
    // Called before the connection closes or its file is replaced: the log's worker lets go of the
    // file first.
    {
        const QSqlDatabase db = database(connection);
        StopWalCheckpoints(connection, db.isOpen() ? SqliteHandleOf(db) : nullptr);
    }
    DropKeptStatements(connection);
    for (auto& s : m_slots) {
        if (s->connection() == connection) s->close();
    }
}
