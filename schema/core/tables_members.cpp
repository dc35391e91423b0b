#include "schemadecl.h"

// Tables of members.
void DeclareMemberTables(QList<TableDef>& t) {}
