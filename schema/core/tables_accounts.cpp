#include "schemadecl.h"

// Tables of current accounts, invoices and cash.
void DeclareAccountTables(QList<TableDef>& t) {}
