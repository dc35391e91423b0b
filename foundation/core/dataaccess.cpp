#include "dataaccess.h"
#include "dberror.h"
#include "decimal.h"
#include "dialect.h"
#include "installsettings.h"
#include "programfolder.h"
#include "textutil.h"
#include "transaction.h"
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>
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

bool ForEachRowOnOwnConnection(const QString& sql, const QVariantList& params,
                               const std::function<void(const QSqlQuery& row)>& each) {
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("OwnRead%1").arg(++serial);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(kMainConn, name);
        if (db.open()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (q.prepare(sql)) {
                for (int i = 0; i < params.size(); ++i)
                    q.bindValue(i, params.at(i));
                if (q.exec()) {
                    while (q.next())
                        each(q);
                    ok = !q.lastError().isValid();
                }
            }
            q = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

std::optional<QList<QVariantList>> SelectRowsOnOwnConnection(const QString& sql, const QVariantList& params) {
    QList<QVariantList> out;
    int columns = -1;
    const bool ok = ForEachRowOnOwnConnection(sql, params, [&](const QSqlQuery& q) {
        if (columns < 0) columns = q.record().count();
        QVariantList r;
        r.reserve(columns);
        for (int c = 0; c < columns; ++c)
            r << q.value(c);
        out << r;
    });
    if (!ok) return std::nullopt;
    return out;
}

QSqlQuery SelectSql(const QString& sql, const QVariantList& params, const QString& connection) {
    QSqlQuery q = PrepareSql(sql, connection);
    ReadForwardOnly(q);
    ExecPrepared(q, params);
    return q;
}
