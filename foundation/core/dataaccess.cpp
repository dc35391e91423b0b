#include "dataaccess.h"
#include "dberror.h"
#include "decimal.h"
#include "dialect.h"
#include "hotstatement.h"
#include "installsettings.h"
#include "keptstatement.h"
#include "programfolder.h"
#include "textutil.h"
#include "transaction.h"
#include "walcheckpoint.h"
#include "writtentexts.h"
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringDecoder>
#include <algorithm>
#include <atomic>
#include <memory>
#include <sqlite3.h>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QSqlDatabase openDb(const QString& connection, const QString& path) {
    QSqlDatabase db = QSqlDatabase::contains(connection) ? QSqlDatabase::database(connection, false)
                                                           : QSqlDatabase::addDatabase("QSQLITE", connection);
    if (db.isOpen()) {
        if (F_DataModule) F_DataModule->closeSlots(connection);
        db.close();
    }
    if (!QFileInfo(path).isFile()) {
        throw DbError(QStringLiteral("找不到数据库文件：%1").arg(path));
    }
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) throw DbError(path + ": " + db.lastError().text());
    QSqlQuery probe(db);
    // A file that is not a database fails here, naming the file.
    if (!probe.exec("select count(*) from sqlite_master")) {
        QString text = probe.lastError().text();
        probe.finish();
        db.close();
        throw DbError(path + ": " + text);
    }
    probe.finish();
    // Vendrel and Kasselt share the file: WAL lets one read while the other writes.
    if (!probe.exec("PRAGMA journal_mode=WAL")) throw DbError(path + ": " + probe.lastError().text());
    probe.finish();
    // A shop's database grows to hundreds of megabytes, and a back-dated posting reads a long ledger
    // tail and writes it back: with the default 2 MB page cache every page of it is read twice.
    if (!probe.exec("PRAGMA cache_size=-65536")) throw DbError(path + ": " + probe.lastError().text());
    probe.finish();
    // The log's checkpoints run beside the program's work, not inside the commit that fills it.
    if (sqlite3* h = SqliteHandleOf(db)) StartWalCheckpoints(connection, h, db.databaseName());
    return db;
}

// The server database that stands for an account-set file: the shop database jxc.mdb is the one the
// settings name; another account set's file gives its base name to a database beside it.
QString serverDatabaseName(const InstallSettings::DatabaseServer& server, const QString& fileName) {
    if (fileName.compare(QLatin1String("jxc.mdb"), Qt::CaseInsensitive) == 0) return server.name;
    QString base = QFileInfo(fileName).completeBaseName().toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return server.name + '_' + base;
}

QSqlDatabase openServerDb(const QString& connection, const QString& fileName) {
    if (QSqlDatabase::contains(connection)) {
        {
            QSqlDatabase old = QSqlDatabase::database(connection, false);
            if (old.isOpen()) {
                if (F_DataModule) F_DataModule->closeSlots(connection);
                old.close();
            }
        }
        QSqlDatabase::removeDatabase(connection);
    }
    if (InstallSettings::databasePasswordIsSample()) throw DbError(InstallSettings::kSamplePasswordText);
    const InstallSettings::DatabaseServer server = InstallSettings::databaseServer();
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connection);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setDatabaseName(serverDatabaseName(server, fileName));
    db.setUserName(server.user);
    // The password is read here, where it is used, and goes nowhere else: not into any message.
    const QString password = InstallSettings::databasePassword();
    if (!password.isEmpty()) db.setPassword(password);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    const QString where = QStringLiteral("%1:%2/%3").arg(server.host).arg(server.port).arg(db.databaseName());
    if (!db.open())
        throw DbError(QStringLiteral("无法连接数据库服务器 %1：%2").arg(where, db.lastError().text()));
    try {
        PrepareServerConnection(db);
    } catch (const DbError& e) {
        db.close();
        throw DbError(where + ": " + e.text());
    }
    return db;
}

void openDatabase(const QString& connection, const QString& fileName, bool catalog) {
    // The account-set catalogue describes this PC's installation and stays a file beside it.
    if (!catalog && InstallSettings::usesDatabaseServer()) {
        openServerDb(connection, fileName);
        return;
    }
    if (QSqlDatabase::contains(connection) &&
        DialectOf(QSqlDatabase::database(connection, false)) != Dialect::Sqlite) {
        {
            QSqlDatabase old = QSqlDatabase::database(connection, false);
            if (old.isOpen()) {
                if (F_DataModule) F_DataModule->closeSlots(connection);
                old.close();
            }
        }
        QSqlDatabase::removeDatabase(connection);
    }
    openDb(connection, ProgramPath("data/" + fileName));
}

QString firstValue(QuerySlot& s) {
    QString result;
    if (s.next()) result = ValueText(s.value(0));
    s.close();
    return result;
}
} // namespace

QString ValueText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // A value beyond the range of an amount (an IMEI in a number column, a large sum) reads as
        // the text of the number itself, never as another amount.
        bool ok = false;
        const Decimal d = Decimal::fromDouble(v.toDouble(), &ok);
        return ok ? d.toString() : ShortestDecimalText(v.toDouble());
    }
    default:
        return v.toString();
    }
}

QString Placeholders(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += i ? ",?" : "?";
    return s;
}

// A typed key as a LIKE pattern may take: NULs and halves of surrogate pairs (which one engine
// refuses and the other changes) are dropped, and the key is cut to kSearchKeyLimit characters
// (very long patterns are too complex for the engines), never between the halves of a pair. Then
// % and _ are escaped.
static QString escapeLike(const QString& text) {
    QString clean;
    clean.reserve(std::min<qsizetype>(text.size(), kSearchKeyLimit));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (clean.size() + (pair ? 2 : 1) > kSearchKeyLimit) break;
        if (pair) {
            clean += c;
            clean += text[++i];
        } else if (!c.isSurrogate() && c.unicode() != 0) {
            clean += c;
        }
    }
    clean.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    return clean;
}
QString LikeContains(const QString& text) { return '%' + escapeLike(text) + '%'; }
QString LikePrefix(const QString& text) { return escapeLike(text) + '%'; }

QString SearchFoldSql(const QString& column) {
    auto literal = [](const char16_t* s) {
        return '\'' + QString::fromUtf16(s).replace('\'', QStringLiteral("''")) + '\'';
    };
    QString e = column;
    for (const SearchFoldPair& p : SearchFoldPairs())
        e = QStringLiteral("replace(%1, %2, %3)").arg(e, literal(p.from), literal(p.to));
    return QStringLiteral("lower(%1)").arg(e);
}

QString SearchTextSql(const QStringList& columns) {
    QStringList parts;
    for (const QString& c : columns)
        parts << QStringLiteral("coalesce(%1, '')").arg(c);
    return parts.join(QStringLiteral(" || '") + QChar(kSearchTextSep) + QStringLiteral("' || "));
}

QString SearchKeyLike(const QString& key) {
    return LikeContains(SearchFold(key));
}

void SetQuerySql(QuerySlot& slot, const QString& sql, const QVariantList& params) { slot.setSql(sql, params); }

QString GetSqlValue(const QString& sql, const QVariantList& params) {
    QuerySlot& s = DataModule().slot("QueryTmp");
    s.setSql(sql, params);
    s.open();
    return firstValue(s);
}

QString GetSqlValueZT(const QString& sql, const QVariantList& params) {
    QuerySlot& s = DataModule().slot("QueryTmpZT");
    s.setSql(sql, params);
    s.open();
    return firstValue(s);
}

void RunSql(const QString& sql, const QVariantList& params) { RunSqlCount(sql, params); }

int RunSqlCount(const QString& sql, const QVariantList& params) {
    QuerySlot& s = DataModule().slot("QueryTmp");
    s.setSql(sql, params);
    return s.exec();
}

QuerySlot& OpenSelect(const QString& sql, const QVariantList& params) {
    QuerySlot& s = DataModule().slot("QuerySelect");
    s.setSql(sql, params);
    s.open();
    return s;
}

void OpenQuery(QuerySlot& slot, const QString& sql, const QVariantList& params) {
    slot.setSql(sql, params);
    slot.open();
}

bool TableExists(const QString& table) {
    QSqlDatabase db = DataModule().database();
    if (!db.isOpen()) return false;
    // Asked before many a statement (the counter asks at every scan): kept prepared.
    KeptStatement q(TableExistsSql(DialectOf(db)));
    q->bind(1, table.toLower());
    return q->next();
}

void DropTableIfExists(const QString& table) {
    try {
        QSqlDatabase db = DataModule().database();
        if (!db.isOpen() || !TableExistsOn(db, table)) return;
        // A failed statement aborts a whole transaction on the server: the drop gets a savepoint.
        Transaction sp;
        QSqlQuery q(db);
        if (q.exec("drop table " + table)) {
            sp.commit();
        }
    } catch (...) {
        // Whatever goes wrong, a missing table is no error here.
    }
}

void ConnectAccountDb(const QString& fileName) {
    openDatabase(kMainConn, fileName, false);
}

void ConnectCatalogDb() {
    openDatabase(kCatalogConn, QStringLiteral("codeinfo.dll"), true);
}

void CloseCatalogDb() {
    if (!QSqlDatabase::contains(kCatalogConn)) return;
    if (F_DataModule) F_DataModule->closeSlots(kCatalogConn);
    QSqlDatabase db = QSqlDatabase::database(kCatalogConn, false);
    if (db.isOpen()) db.close();
}

void OpenExcelConn(const QString& fullFileName) {
    TF_DataModule& dm = DataModule();
    CloseExcelConn();
    dm.excelFile = fullFileName;
    // The workbook reader is chosen by the extension, compared in lower case.
    dm.excelKind = QFileInfo(fullFileName).suffix().toLower() == QLatin1String("xls")
                       ? TF_DataModule::ExcelKind::Xls
                       : TF_DataModule::ExcelKind::Xlsx;
}

void CloseExcelConn() {
    TF_DataModule& dm = DataModule();
    dm.closeSlots(QStringLiteral("XLSConn"));
    dm.excelOpen = false;
}

QSqlQuery PrepareSql(const QString& sql, const QString& connection) {
    EnsureConnection(connection);
    QSqlQuery q(DataModule().database(connection));
    if (q.prepare(sql)) return q;
    const QSqlError e = q.lastError();
    if (!ReopenAfterFailure(connection, e)) throw SqlFailure(e, sql);
    QSqlQuery again(DataModule().database(connection));
    if (!again.prepare(sql)) throw SqlFailure(again.lastError(), sql);
    return again;
}

namespace {
// The data module's connection a query runs on (empty for another one).
QString connectionOf(const QSqlQuery& q) {
    for (const QString& c : {kMainConn, kCatalogConn}) {
        if (QSqlDatabase::contains(c) && QSqlDatabase::database(c, false).driver() == q.driver()) return c;
    }
    return QString();
}

bool execBound(QSqlQuery& q, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params.at(i));
    return q.exec();
}
} // namespace

void ExecPrepared(QSqlQuery& q, const QVariantList& params) {
    CheckWrittenTexts(q.lastQuery(), params);
    if (execBound(q, params)) return;
    const QSqlError e = q.lastError();
    const QString sql = q.lastQuery();
    const QString connection = connectionOf(q);
    // The statement is let go on the connection it was prepared on, not on a reopened one.
    q.clear();
    if (connection.isEmpty() || !ReopenAfterFailure(connection, e)) throw SqlFailure(e, sql);
    // The reopened connection knows nothing of the statement: it is prepared again.
    q = QSqlQuery(DataModule().database(connection));
    ReadForwardOnly(q);
    if (!q.prepare(sql) || !execBound(q, params)) throw SqlFailure(q.lastError(), sql);
}

void ExecSql(const QString& sql, const QVariantList& params, const QString& connection) {
    EnsureConnection(connection);
    QSqlDatabase db = DataModule().database(connection);
    if (params.isEmpty() && DialectOf(db) == Dialect::Postgres) {
        QSqlQuery q(db);
        if (q.exec(sql)) return;
        const QSqlError e = q.lastError();
        if (!ReopenAfterFailure(connection, e)) throw SqlFailure(e, sql);
        QSqlQuery again(DataModule().database(connection));
        if (!again.exec(sql)) throw SqlFailure(again.lastError(), sql);
        return;
    }
    QSqlQuery q = PrepareSql(sql, connection);
    ExecPrepared(q, params);
}

sqlite3* SqliteHandleOf(const QSqlDatabase& db) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

namespace {

using SqliteStatement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// The statement prepared with its values bound; null when the engine refused either (its message in
// error and code). Finalized however the reading ends, a throwing reader included: a statement left
// open would hold the connection's read lock.
SqliteStatement prepareSqlite(sqlite3* h, const QString& sql, const QVariantList& params, QString* error,
                              int* errorCode) {
    const QByteArray text = sql.toUtf8();
    auto failed = [&] {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(h));
        if (errorCode) *errorCode = sqlite3_errcode(h);
        return SqliteStatement(nullptr, sqlite3_finalize);
    };
    sqlite3_stmt* prepared = nullptr;
    const int prc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &prepared, nullptr);
    SqliteStatement st(prepared, sqlite3_finalize);
    if (prc != SQLITE_OK) return failed();
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        int rc;
        if (v.isNull())
            rc = sqlite3_bind_null(st.get(), i + 1);
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            rc = sqlite3_bind_double(st.get(), i + 1, v.toDouble());
        else if (v.canConvert<qlonglong>() && v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)
            rc = sqlite3_bind_int64(st.get(), i + 1, v.toLongLong());
        else {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(st.get(), i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) return failed();
    }
    return st;
}

// A column's value as the SQL layer gives it: integers as qlonglong, reals as double, text as
// QString, NULL as a null QString.
QVariant sqliteValue(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, c);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                 sqlite3_column_bytes(st, c));
    }
}

// On SQLite the statement is stepped on the C API: the values come as the engine holds them, text
// as UTF-8 turned into QString here instead of by the engine (through its allocator, which every
// connection shares) and then again by the SQL layer. The values are those the SQL layer gives.
bool forEachSqliteRow(sqlite3* h, const QString& sql, const QVariantList& params,
                      const std::function<void(const QVariantList& row)>& each, QStringList* columnNames = nullptr,
                      QString* error = nullptr, int* errorCode = nullptr) {
    SqliteStatement st = prepareSqlite(h, sql, params, error, errorCode);
    if (!st) return false;
    const int columns = sqlite3_column_count(st.get());
    if (columnNames) {
        columnNames->clear();
        for (int c = 0; c < columns; ++c)
            *columnNames << QString::fromUtf8(sqlite3_column_name(st.get(), c));
    }
    QVariantList row(columns);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            row[c] = sqliteValue(st.get(), c);
        each(row);
    }
    if (rc == SQLITE_DONE) return true;
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(h));
    if (errorCode) *errorCode = sqlite3_errcode(h);
    return false;
}

// The key and the joined texts of each row (see ForEachJoinedTextsOnOwnConnection), text put
// together straight from the engine's UTF-8, into one text reused from row to row.
bool forEachSqliteJoinedTexts(sqlite3* h, const QString& sql, const QVariantList& params, QChar sep,
                              const std::function<void(const QVariant& key, const QString& texts)>& each) {
    SqliteStatement st = prepareSqlite(h, sql, params, nullptr, nullptr);
    if (!st) return false;
    const int columns = sqlite3_column_count(st.get());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString texts;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        texts.resize(0);
        for (int c = 1; c < columns; ++c) {
            const int type = sqlite3_column_type(st.get(), c);
            if (type == SQLITE_TEXT) {
                const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), c));
                const qsizetype n = sqlite3_column_bytes(st.get(), c);
                const qsizetype at = texts.size();
                const qsizetype room = utf8.requiredSpace(n);
                if (texts.capacity() < at + room + 1) texts.reserve(std::max(at + room + 1, texts.capacity() * 2));
                texts.resize(at + room);
                QChar* end = utf8.appendToBuffer(texts.data() + at, QByteArrayView(bytes, n));
                texts.resize(end - texts.constData());
            } else if (type != SQLITE_NULL) {
                texts += ValueText(sqliteValue(st.get(), c));
            }
            texts += sep;
        }
        each(sqliteValue(st.get(), 0), texts);
    }
    return rc == SQLITE_DONE;
}
} // namespace

void ForEachRow(const QString& sql, const QVariantList& params,
                const std::function<void(const QVariantList& row)>& each, QStringList* columns,
                const QString& connection) {
    QSqlDatabase db = DataModule().database(connection);
    if (sqlite3* h = SqliteHandleOf(db)) {
        QString error;
        int code = 0;
        if (!forEachSqliteRow(h, sql, params, each, columns, &error, &code)) {
            // Busy or locked: another program holds the database, as SqlFailure tells it.
            const bool concurrency = code == SQLITE_BUSY || code == SQLITE_LOCKED;
            throw DbError((concurrency ? kConcurrencyText + "\n" : QString()) + error + "\n" + sql, concurrency, true);
        }
        return;
    }
    QSqlQuery q = SelectSql(sql, params, connection);
    const QSqlRecord rec = q.record();
    if (columns) {
        columns->clear();
        for (int c = 0; c < rec.count(); ++c)
            *columns << rec.fieldName(c);
    }
    QVariantList row(rec.count());
    while (q.next()) {
        for (int c = 0; c < row.size(); ++c)
            row[c] = q.value(c);
        each(row);
    }
    if (q.lastError().isValid()) throw SqlFailure(q.lastError(), sql);
}

namespace {
// Runs read on a clone of the main connection, opened and closed here; false when it could not be
// opened or read failed.
bool onOwnConnection(const std::function<bool(QSqlDatabase& db)>& read) {
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("OwnRead%1").arg(++serial);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(kMainConn, name);
        if (db.open()) {
            // These connections read a table once from end to end: a small page cache, which
            // otherwise stays with the process after they close (some 15 MB for the goods window's).
            if (sqlite3* h = SqliteHandleOf(db)) sqlite3_exec(h, "PRAGMA cache_size=-256", nullptr, nullptr, nullptr);
            ok = read(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool forEachQtRow(QSqlDatabase& db, const QString& sql, const QVariantList& params,
                  const std::function<void(const QVariantList& row)>& each) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return false;
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec()) return false;
    QVariantList row(q.record().count());
    while (q.next()) {
        for (int c = 0; c < row.size(); ++c)
            row[c] = q.value(c);
        each(row);
    }
    return !q.lastError().isValid();
}
} // namespace

bool ForEachRowOnOwnConnection(const QString& sql, const QVariantList& params,
                               const std::function<void(const QVariantList& row)>& each) {
    return onOwnConnection([&](QSqlDatabase& db) {
        if (sqlite3* h = SqliteHandleOf(db)) return forEachSqliteRow(h, sql, params, each);
        return forEachQtRow(db, sql, params, each);
    });
}

bool ForEachJoinedTextsOnOwnConnection(const QString& sql, const QVariantList& params, QChar sep,
                                       const std::function<void(const QVariant& key, const QString& texts)>& each) {
    return onOwnConnection([&](QSqlDatabase& db) {
        if (sqlite3* h = SqliteHandleOf(db)) return forEachSqliteJoinedTexts(h, sql, params, sep, each);
        QString texts;
        return forEachQtRow(db, sql, params, [&](const QVariantList& row) {
            texts.resize(0);
            for (int c = 1; c < row.size(); ++c) {
                texts += ValueText(row.at(c));
                texts += sep;
            }
            each(row.at(0), texts);
        });
    });
}

std::optional<QList<QVariantList>> SelectRowsOnOwnConnection(const QString& sql, const QVariantList& params) {
    QList<QVariantList> out;
    const bool ok = ForEachRowOnOwnConnection(sql, params, [&](const QVariantList& row) { out << row; });
    if (!ok) return std::nullopt;
    return out;
}

QSqlQuery SelectSql(const QString& sql, const QVariantList& params, const QString& connection) {
    QSqlQuery q = PrepareSql(sql, connection);
    ReadForwardOnly(q);
    ExecPrepared(q, params);
    return q;
}
