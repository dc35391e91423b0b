#pragma once
// The data-access routines through which all code reaches the database. Every value is passed as a
// bound parameter ('?' placeholders, in order); table and column names come from code only.
#include "datamodule.h"
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

void SetQuerySql(QuerySlot& slot, const QString& sql, const QVariantList& params = {});
// First column of the first row as text; "" for no row and for NULL.
QString GetSqlValue(const QString& sql, const QVariantList& params = {});
QString GetSqlValueZT(const QString& sql, const QVariantList& params = {});
void RunSql(const QString& sql, const QVariantList& params = {});
// As RunSql, returning the number of rows the statement changed.
int RunSqlCount(const QString& sql, const QVariantList& params = {});
// Opens the shared select query; the caller reads it and closes it.
QuerySlot& OpenSelect(const QString& sql, const QVariantList& params = {});
void OpenQuery(QuerySlot& slot, const QString& sql, const QVariantList& params = {});
void DropTableIfExists(const QString& table);
bool TableExists(const QString& table);
void ConnectAccountDb(const QString& fileName);
void ConnectCatalogDb();
void CloseCatalogDb();
void OpenExcelConn(const QString& fullFileName);
void CloseExcelConn();

// For routines that run many statements: a prepared statement on the main connection, executed with
// fresh values each time. Both throw DbError.
QSqlQuery PrepareSql(const QString& sql, const QString& connection = kMainConn);
void ExecPrepared(QSqlQuery& q, const QVariantList& params);
// Runs one statement on a connection: prepared with its values, or as it stands when it has none
// (the server prepares no create, drop or alter). Throws DbError.
void ExecSql(const QString& sql, const QVariantList& params = {}, const QString& connection = kMainConn);
// Runs a select on a connection of its own, a clone of the main one opened and closed here, so
// that a worker thread can read while the main thread goes on. The rows as values; nothing when the
// connection or the statement failed.
std::optional<QList<QVariantList>> SelectRowsOnOwnConnection(const QString& sql, const QVariantList& params = {});
// The same, handing each row's values to each as it is read instead of holding them all (the
// list is reused from row to row); false when the connection or the statement failed (rows handed
// over before a failure stay handed over).
bool ForEachRowOnOwnConnection(const QString& sql, const QVariantList& params,
                               const std::function<void(const QVariantList& row)>& each);
// A select of a key followed by text columns, read on a connection of its own as above: hands each
// row's key and the texts of its other columns (as ValueText gives them, a NULL as ""), each
// followed by sep, in one text that is reused from row to row. On SQLite the text is put together
// straight from the engine's bytes, without a value per column.
bool ForEachJoinedTextsOnOwnConnection(const QString& sql, const QVariantList& params, QChar sep,
                                       const std::function<void(const QVariant& key, const QString& texts)>& each);
// Runs a select on a connection and hands each row's values to each, in order (the list is reused
// from row to row), with the names of the columns in columns when asked. On SQLite the statement is
// stepped on the engine's own interface, which long lists read in well under the SQL layer's time;
// the values are those SelectSql gives. Throws DbError.
void ForEachRow(const QString& sql, const QVariantList& params, const std::function<void(const QVariantList& row)>& each,
                QStringList* columns = nullptr, const QString& connection = kMainConn);
// Runs a select and hands back the live query, positioned before its first row.
QSqlQuery SelectSql(const QString& sql, const QVariantList& params = {}, const QString& connection = kMainConn);

// A database value as text: NULL is "", numbers without exponent or trailing zeros.
QString ValueText(const QVariant& v);
// "?,?,?" for an IN list of n values.
QString Placeholders(int n);
inline constexpr int kSearchKeyLimit = 255;
// A LIKE pattern that finds the text anywhere, with % and _ escaped; use with ESCAPE '\'. Every
// LIKE key is built here: cut to kSearchKeyLimit characters, without NULs or broken surrogates.
QString LikeContains(const QString& text);
QString LikePrefix(const QString& text);

// Search by a typed key: SearchKeyLike(key) is the LIKE pattern (ESCAPE '\') of the key in
// SearchFold form, matched against SearchFoldSql(column), the column folded the same way in SQL.
// Keys are cut to kSearchKeyLimit characters: no stored name is that long, and the engines refuse
// patterns of some ten thousand characters.
QString SearchFoldSql(const QString& column);
// Lists that search several fields read them as one text, joined with kSearchTextSep (a NULL as
// ""), and fold that once per row.
inline constexpr char16_t kSearchTextSep = 0x1f;
QString SearchTextSql(const QStringList& columns);
QString SearchKeyLike(const QString& key);
