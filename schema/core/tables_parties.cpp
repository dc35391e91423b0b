#include "schemadecl.h"

// Tables of parties, warehouses and staff.
void DeclarePartyTables(QList<TableDef>& t) {}
