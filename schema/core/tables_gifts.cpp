#include "schemadecl.h"

// Tables of gifts and SMS.
void DeclareGiftTables(QList<TableDef>& t) {}
