#include "dataaccess.h"
#include "dberror.h"
#include "decimal.h"
#include "dialect.h"
#include "installsettings.h"
#include "programfolder.h"
#include "textutil.h"
#include "transaction.h"
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>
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
    case QMetaType::Float:
        return Decimal::fromDouble(v.toDouble()).toString();
    default:
        return v.toString();
    }
}

QString Placeholders(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += i ? ",?" : "?";
    return s;
}

static QString escapeLike(const QString& text) {
    QString e = text;
    e.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
    return e;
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
    return LikeContains(SearchFold(key).left(kSearchKeyLimit));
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
    return TableExistsOn(db, table);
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
    QSqlQuery q(DataModule().database(connection));
    if (!q.prepare(sql)) throw SqlFailure(q.lastError(), sql);
    return q;
}

void ExecPrepared(QSqlQuery& q, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params.at(i));
    if (!q.exec()) throw SqlFailure(q.lastError(), q.lastQuery());
}

void ExecSql(const QString& sql, const QVariantList& params, const QString& connection) {
    QSqlDatabase db = DataModule().database(connection);
    if (params.isEmpty() && DialectOf(db) == Dialect::Postgres) {
        QSqlQuery q(db);
        if (!q.exec(sql)) throw SqlFailure(q.lastError(), sql);
        return;
    }
    QSqlQuery q = PrepareSql(sql, connection);
    ExecPrepared(q, params);
}

namespace {
sqlite3* sqliteHandleOf(const QSqlDatabase& db) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// On SQLite the statement is stepped on the C API: the values come as the engine holds them, text
// as UTF-8 turned into QString here instead of by the engine (through its allocator, which every
// connection shares) and then again by the SQL layer. The values are those the SQL layer gives:
// integers as qlonglong, reals as double, text as QString, NULL as null.
bool forEachSqliteRow(sqlite3* h, const QString& sql, const QVariantList& params,
                      const std::function<void(const QVariantList& row)>& each) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    bool bound = true;
    for (int i = 0; i < params.size() && bound; ++i) {
        const QVariant& v = params.at(i);
        int rc;
        if (v.isNull())
            rc = sqlite3_bind_null(st, i + 1);
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            rc = sqlite3_bind_double(st, i + 1, v.toDouble());
        else if (v.canConvert<qlonglong>() && v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)
            rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        bound = rc == SQLITE_OK;
    }
    int rc = SQLITE_ERROR;
    if (bound) {
        const int columns = sqlite3_column_count(st);
        QVariantList row(columns);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    row[c] = qlonglong(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    row[c] = sqlite3_column_double(st, c);
                    break;
                case SQLITE_NULL:
                    row[c] = QVariant();
                    break;
                case SQLITE_BLOB:
                    row[c] = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                        sqlite3_column_bytes(st, c));
                    break;
                default:
                    row[c] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                               sqlite3_column_bytes(st, c));
                }
            }
            each(row);
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}
} // namespace

bool ForEachRowOnOwnConnection(const QString& sql, const QVariantList& params,
                               const std::function<void(const QVariantList& row)>& each) {
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("OwnRead%1").arg(++serial);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(kMainConn, name);
        if (db.open()) {
            if (sqlite3* h = sqliteHandleOf(db)) {
                ok = forEachSqliteRow(h, sql, params, each);
            } else {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                if (q.prepare(sql)) {
                    for (int i = 0; i < params.size(); ++i)
                        q.bindValue(i, params.at(i));
                    if (q.exec()) {
                        QVariantList row(q.record().count());
                        while (q.next()) {
                            for (int c = 0; c < row.size(); ++c)
                                row[c] = q.value(c);
                            each(row);
                        }
                        ok = !q.lastError().isValid();
                    }
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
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
