#pragma once
// A statement prepared once and run many times in the hot loop of a recomputation or a posting. On
// SQLite it is bound, stepped and read on the engine's own interface: numbers go in and come out as
// the engine holds them, without a QVariant per value and without the SQL layer's cost per statement.
// On the server it runs through the SQL layer (PrepareSql / ExecPrepared). Both give the same values:
// a column reads as Decimal::fromVariant reads what SelectSql gives. Errors throw DbError, a busy or
// locked database as a concurrency error.
#include "datamodule.h"
#include "decimal.h"
#include <QString>
#include <QVariantList>
#include <memory>

struct sqlite3;
class QSqlDatabase;

// The engine's own handle of a SQLite connection; null for any other engine.
sqlite3* SqliteHandleOf(const QSqlDatabase& db);

class HotStatement {
public:
    explicit HotStatement(const QString& sql, const QString& connection = kMainConn);
    ~HotStatement();
    HotStatement(const HotStatement&) = delete;
    HotStatement& operator=(const HotStatement&) = delete;

    // The values of the placeholders, from 1; they stay bound until bound again.
    void bind(int index, qint64 v);
    void bind(int index, int v) { bind(index, qint64(v)); }
    void bind(int index, double v);
    // As Val(): the amount's double.
    void bind(int index, Decimal v) { bind(index, v.toDouble()); }
    void bind(int index, const QString& v);
    // The values from placeholder 1 on, as the SQL layer binds them (a null text as NULL, a double
    // as a real, an integer as an integer), the texts of an insert or update checked on their way
    // in as every write path checks them (CheckWrittenTexts).
    void bindAll(const QVariantList& values);

    // Runs a statement that returns no rows; the number of rows it changed.
    int exec();
    // Runs an insert whose text ends with ReturningIdSql of the engine: the new row's id.
    qint64 insert();
    // A select: the first call after binding runs it; each call moves to the next row, false after
    // the last one (the statement is then done and may be bound and run again).
    bool next();
    bool isNull(int column) const;
    qint64 int64(int column) const;
    Decimal decimal(int column) const;
    // As ValueText gives the value.
    QString text(int column) const;
    // Ends a select still being read, so that it holds no read lock between two runs.
    void reset();

    // Every statement runs through the SQL layer while one of these lives, as on the server: lets a
    // test hold the two paths against each other on one engine.
    struct SqlLayerOnly {
        SqlLayerOnly();
        ~SqlLayerOnly();
        // Whether one lives now.
        static bool active();
    };

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
