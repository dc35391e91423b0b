#pragma once
#include "tabledef.h"
#include <QSqlDatabase>
#include <QStringList>

// DDL of one table for a dialect: the create statement followed by its index statements.
QStringList TableDdl(const TableDef& def, bool postgres);

// Drops the table when present, creates it with its columns and indexes, writes its default rows.
// Runs on the main connection unless the table belongs to the catalogue.
void CreateTable(const QString& name);
void CreateTable(const TableDef& def, const QString& connection);

// Makes an empty database file (an existing file is replaced). Returns false when it cannot.
bool CreateEmptyDatabaseFile(const QString& path);
// Creates every table of the shop database in one transaction (main connection).
void CreateShopTables();
// Creates the catalogue's tables on the catalogue connection.
void CreateCatalogTables();
