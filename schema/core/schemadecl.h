#pragma once
// The groups of table declarations; each adds its tables to the list in its own order.
#include "tabledef.h"
#include <QList>

using SchemaGroup = void (*)(QList<TableDef>&);
const QList<SchemaGroup>& SchemaGroups();

void DeclareCatalogTables(QList<TableDef>& t);
void DeclareSystemTables(QList<TableDef>& t); // company, operators, roles, log, start-up
