#include "schemadecl.h"

// Tables of repairs.
void DeclareRepairTables(QList<TableDef>& t) {}
