#include "schemadecl.h"

// Tables of scratch and report work tables.
void DeclareScratchTables(QList<TableDef>& t) {}
