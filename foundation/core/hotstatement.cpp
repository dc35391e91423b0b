/*
 * Runs one SQL text many times over one of two paths, chosen once in the constructor: the sqlite3
 * interface if the connection yields a handle, a QSqlQuery otherwise. Every later call branches on
 * whether a native statement exists. Values are bound first, then exec, insert or next runs the
 * statement, and columns are read only while next has returned true. The native path hands each
 * value to the engine at once; the other collects them in a list and passes them on at the run.
 */
#include "hotstatement.h"
#include "dataaccess.h"
#include "dberror.h"
#include "dialect.h"
#include "writtentexts.h"
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <optional>
#include <sqlite3.h>

namespace {
// A counter rather than a flag, so that nested scopes work: the layer stays forced until the last
// one ends. Only the HotStatement constructor acts on it here, so a statement built earlier keeps
// its path.
std::atomic<int> g_sqlLayerOnly{0};
} // namespace

HotStatement::SqlLayerOnly::SqlLayerOnly() { ++g_sqlLayerOnly; }
HotStatement::SqlLayerOnly::~SqlLayerOnly() { --g_sqlLayerOnly; }
bool HotStatement::SqlLayerOnly::active() { return g_sqlLayerOnly > 0; }

struct HotStatement::Impl {
    QString sql;
    // SQLite
    sqlite3* db = nullptr;
    // After construction exactly one of st and q is set.
    sqlite3_stmt* st = nullptr;
    // True from the first step of a select until its end, an error or settle.
    bool stepping = false;
    // the SQL layer
    std::optional<QSqlQuery> q;
    // Placeholder n is kept at position n - 1 and stays there between runs, matching the engine's
    // own bindings.
    QVariantList params;
    bool running = false;

    // Reads the last error of the connection, so it has to run before another call on the same
    // handle replaces it.
    [[noreturn]] void fail() const {
        const int code = sqlite3_errcode(db);
        const bool concurrency = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        throw DbError((concurrency ? kConcurrencyText + "\n" : QString()) + QString::fromUtf8(sqlite3_errmsg(db)) +
                          "\n" + sql,
                      concurrency, true);
    }
    void check(int rc) const {
        if (rc != SQLITE_OK) fail();
    }
    // A new round of values ends a select still being read.
    void settle() {
        // The engine refuses to bind to a statement in the middle of its rows. The reset ends the
        // read but keeps the values already bound.
        if (st && stepping) {
            sqlite3_reset(st);
            stepping = false;
        }
        if (q && running) {
            q->finish();
            running = false;
        }
    }
    void param(int index, const QVariant& v) {
        // Placeholders may be bound in any order: binding 3 first makes three entries, the first
        // two null until they are set.
        if (params.size() < index) params.resize(index);
        params[index - 1] = v;
    }
};

HotStatement::HotStatement(const QString& sql, const QString& connection) : d(std::make_unique<Impl>()) {
    d->sql = sql;
    EnsureConnection(connection);
    QSqlDatabase database = DataModule().database(connection);
    sqlite3* h = g_sqlLayerOnly ? nullptr : SqliteHandleOf(database);
    if (h) {
        d->db = h;
        const QByteArray text = sql.toUtf8();
        // The persistent flag tells the engine that the statement will live long. No tail pointer
        // is taken, so only the first statement of the text is compiled.
        if (sqlite3_prepare_v3(h, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &d->st, nullptr) !=
            SQLITE_OK) {
            // A failed prepare leaves st null, and finalizing null does nothing, so the error is
            // still there for fail to read.
            sqlite3_finalize(d->st);
            d->st = nullptr;
            d->fail();
        }
        return;
    }
    d->q.emplace(PrepareSql(sql, connection));
    ReadForwardOnly(*d->q);
}

HotStatement::~HotStatement() {
    // Has to happen before the connection closes, since the statement belongs to it.
    if (d->st) sqlite3_finalize(d->st);
}

void HotStatement::bind(int index, qint64 v) {
    d->settle();
    if (d->st)
        d->check(sqlite3_bind_int64(d->st, index, v));
    else
        d->param(index, qlonglong(v));
}

void HotStatement::bind(int index, double v) {
    d->settle();
    if (d->st)
        d->check(sqlite3_bind_double(d->st, index, v));
    else
        d->param(index, v);
}

void HotStatement::bind(int index, const QString& v) {
    d->settle();
    if (d->st) {
        const QByteArray t = v.toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, which is needed because t is gone at
        // the end of this block.
        d->check(sqlite3_bind_text(d->st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT));
    } else {
        d->param(index, v);
    }
}

void HotStatement::bindAll(const QVariantList& values) {
    d->settle();
    if (!d->st) {
        // Replaces the whole list, so values bound earlier one by one are forgotten on this path.
        d->params = values;
        return;
    }
    // Comes before the first bind, so that a text refused here leaves the earlier bindings as they
    // were.
    CheckWrittenTexts(d->sql, values);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        const int index = i + 1;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            d->check(sqlite3_bind_null(d->st, index));
            break;
        case QMetaType::QString:
            // The SQL layer writes a null text as NULL, an empty one as ''.
            if (v.toString().isNull()) {
                d->check(sqlite3_bind_null(d->st, index));
            } else {
                const QByteArray t = v.toString().toUtf8();
                d->check(sqlite3_bind_text(d->st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT));
            }
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            d->check(sqlite3_bind_double(d->st, index, v.toDouble()));
            break;
        // A bool is stored as 0 or 1.
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            d->check(sqlite3_bind_int64(d->st, index, v.toLongLong()));
            break;
        // Other types, dates for example, go in as the text QVariant makes of them.
        default:
            if (v.isNull()) {
                d->check(sqlite3_bind_null(d->st, index));
            } else {
                const QByteArray t = v.toString().toUtf8();
                d->check(sqlite3_bind_text(d->st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT));
            }
        }
    }
}

int HotStatement::exec() {
    d->settle();
    if (d->st) {
        const int rc = sqlite3_step(d->st);
        // Reset before the result is judged, so that the statement is ready again and holds no
        // lock even when fail throws; the reset keeps the step's error on the connection.
        sqlite3_reset(d->st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) d->fail();
        // The engine counts the rows of the connection's latest insert, update or delete, without
        // those changed by triggers.
        return sqlite3_changes(d->db);
    }
    ExecPrepared(*d->q, d->params);
    const int n = d->q->numRowsAffected();
    d->q->finish();
    return n;
}

qint64 HotStatement::insert() {
    d->settle();
    if (d->st) {
        exec();
        // The id belongs to the connection, not the statement, so it is read before anything else
        // can insert.
        return sqlite3_last_insert_rowid(d->db);
    }
    ExecPrepared(*d->q, d->params);
    const qint64 id = d->q->next() ? d->q->value(0).toLongLong() : 0;
    d->q->finish();
    return id;
}

void HotStatement::reset() {
    d->settle();
}

bool HotStatement::next() {
    if (d->st) {
        // With a select of two rows, the calls give true, true, false; a fourth call runs it again
        // from the start with the same values.
        d->stepping = true;
        const int rc = sqlite3_step(d->st);
        if (rc == SQLITE_ROW) return true;
        // Done or failed, the statement is reset first, so it can be run again after the exception
        // too.
        sqlite3_reset(d->st);
        d->stepping = false;
        if (rc != SQLITE_DONE) d->fail();
        return false;
    }
    if (!d->running) {
        ExecPrepared(*d->q, d->params);
        d->running = true;
    }
    if (d->q->next()) return true;
    d->q->finish();
    d->running = false;
    return false;
}

// Columns count from 0, whereas placeholders count from 1.
bool HotStatement::isNull(int column) const {
    if (d->st) return sqlite3_column_type(d->st, column) == SQLITE_NULL;
    return d->q->value(column).isNull();
}

qint64 HotStatement::int64(int column) const {
    if (d->st) return sqlite3_column_int64(d->st, column);
    return d->q->value(column).toLongLong();
}

Decimal HotStatement::decimal(int column) const {
    if (d->st) {
        // The stored type decides, row by row: a SQLite column may hold an integer in one row and
        // a real or text in the next.
        switch (sqlite3_column_type(d->st, column)) {
        case SQLITE_INTEGER: {
            // The limit, MaxRaw / Scale, is 9223372036854; whole numbers up to it scale without
            // overflow.
            const qint64 n = sqlite3_column_int64(d->st, column);
            // Beyond the range: the general conversion refuses it as it refuses any such value.
            if (n > Decimal::MaxRaw / Decimal::Scale || n < -(Decimal::MaxRaw / Decimal::Scale))
                return Decimal::fromVariant(QVariant(qlonglong(n)));
            return Decimal(static_cast<long long>(n));
        }
        case SQLITE_FLOAT:
            // Goes through the shortest decimal of the double, so a stored 0.1 becomes exactly
            // 0.1.
            return Decimal::fromDouble(sqlite3_column_double(d->st, column));
        case SQLITE_NULL:
            return Decimal();
        default:
            return Decimal::fromVariant(text(column));
        }
    }
    return Decimal::fromVariant(d->q->value(column));
}

QString HotStatement::text(int column) const {
    if (d->st) {
        switch (sqlite3_column_type(d->st, column)) {
        case SQLITE_NULL:
            return QString();
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(d->st, column));
        case SQLITE_FLOAT:
            // Formatted by the same function as on the other path, so both give the same text.
            return ValueText(sqlite3_column_double(d->st, column));
        default:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(d->st, column)),
                                     sqlite3_column_bytes(d->st, column));
        }
    }
    return ValueText(d->q->value(column));
}
