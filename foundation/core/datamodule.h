#pragma once
// The data module: the three connections of the program and the registry of named query slots that
// windows and routines share. One instance, created at start-up right after the main window.
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <memory>

inline const QString kMainConn = QStringLiteral("ADOConn");
inline const QString kCatalogConn = QStringLiteral("ADOConnZT");

class QuerySlot {
public:
    QuerySlot(QString name, QString connection, QString designSql);
    const QString& name() const { return m_name; }
    const QString& connection() const { return m_connection; }
    const QString& sql() const { return m_sql; }
    const QVariantList& params() const { return m_params; }

    // Closes the query and replaces its statement; does not open.
    void setSql(const QString& sql, const QVariantList& params = {});
    // Runs the statement as a select; throws DbError.
    void open();
    // Runs the statement as a command (no result set); throws DbError. Returns rows affected.
    int exec();
    void close();
    bool isOpen() const { return m_open; }
    // The live query: next(), value(...). Valid while open.
    QSqlQuery& query() { return *m_query; }
    bool next() { return m_open && m_query->next(); }
    QVariant value(const QString& field) const { return m_query->value(field); }
    QVariant value(int column) const { return m_query->value(column); }
    QSqlRecord record() const { return m_query->record(); }

private:
    // False with the driver's error when the statement cannot be prepared; throws DbError when the
    // connection is not open.
    bool prepare(QSqlError* error);
    void run();
    QString m_name, m_connection, m_sql;
    QVariantList m_params;
    std::unique_ptr<QSqlQuery> m_query;
    bool m_open = false;
    bool m_direct = false;
};

class TF_DataModule {
public:
    enum class ExcelKind { None, Xls, Xlsx };

    // DataModuleCreate: connects the main connection to data/jxc.mdb unless told not to.
    explicit TF_DataModule(bool connectMain = true);
    ~TF_DataModule();
    TF_DataModule(const TF_DataModule&) = delete;
    TF_DataModule& operator=(const TF_DataModule&) = delete;

    // "Jhsp" gives the slot Q_Jhsp; names of the general slots (QueryTmp, QuerySelect, QueryTmpZT,
    // QueryXtzt, ADOQueryGoodsClass, ...) and full Q_ names are taken as they are.
    QuerySlot& slot(const QString& name);
    QSqlDatabase database(const QString& connection = kMainConn) const;
    // Closes every open query slot of a connection and lets go of the statements kept on it (a
    // reconnect invalidates them).
    void closeSlots(const QString& connection);

    QString excelFile;
    ExcelKind excelKind = ExcelKind::None;
    bool excelOpen = false;

private:
    QHash<QString, std::shared_ptr<QuerySlot>> m_slots;
};

// A server connection is reopened when it was lost (the server restarted, the network dropped)
// while no unit of work is open on it; what was open of a unit of work the server has undone.
// Before a statement: a connection that an earlier reopening left closed is opened again. Throws
// DbError(kServerAwayText) while the server cannot be reached.
void EnsureConnection(const QString& connection);
// After a failed statement: true when the server connection was lost outside a unit of work and is
// open again, so that the statement may run once more. Inside a unit of work a lost connection
// throws DbError(kServerLostInWorkText); false for every other failure. The driver's details go to
// the log only.
bool ReopenAfterFailure(const QString& connection, const QSqlError& e);

// The single instance (null before it is created and after it is destroyed).
extern TF_DataModule* F_DataModule;
TF_DataModule& DataModule();
