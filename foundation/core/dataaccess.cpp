#include "dataaccess.h"
#include "dberror.h"
#include "decimal.h"
#include "programfolder.h"
#include "textutil.h"
#include <QFileInfo>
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
    QSqlQuery q(db);
    bool ok = q.exec("select * from " + table + " where 1>2");
    q.finish();
    return ok;
}

void DropTableIfExists(const QString& table) {
    try {
        QSqlDatabase db = DataModule().database();
        QSqlQuery q(db);
        if (q.exec("select * from " + table + " where 1>2")) {
            q.finish();
            q.exec("drop table " + table);
        }
    } catch (...) {
        // Whatever goes wrong, a missing table is no error here.
    }
}

void ConnectAccountDb(const QString& fileName) { openDb(kMainConn, ProgramPath("data/" + fileName)); }

void ConnectCatalogDb() { openDb(kCatalogConn, ProgramPath("data/codeinfo.dll")); }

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
    if (!q.prepare(sql)) throw DbError(q.lastError().text() + "\n" + sql);
    return q;
}

void ExecPrepared(QSqlQuery& q, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, params.at(i));
    if (!q.exec()) throw DbError(q.lastError().text() + "\n" + q.lastQuery());
}

QSqlQuery SelectSql(const QString& sql, const QVariantList& params, const QString& connection) {
    QSqlQuery q = PrepareSql(sql, connection);
    q.setForwardOnly(true);
    ExecPrepared(q, params);
    return q;
}
