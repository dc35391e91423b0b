#include "schemadecl.h"

// Tables of stock documents.
void DeclareStockTables(QList<TableDef>& t) {}
