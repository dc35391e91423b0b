#include "schemadecl.h"

// Tables of goods catalogue.
void DeclareGoodsTables(QList<TableDef>& t) {}
