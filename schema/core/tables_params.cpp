#include "schemadecl.h"

// Tables of jxc_xtcs, system parameters.
void DeclareParamTables(QList<TableDef>& t) {}
