#include "schemadecl.h"

// Tables of purchase documents.
void DeclarePurchaseTables(QList<TableDef>& t) {}
