#include "schemadecl.h"

// Tables of Excel import mapping.
void DeclareImportTables(QList<TableDef>& t) {}
