#include "schemadecl.h"

// Tables of point of sale.
void DeclarePosTables(QList<TableDef>& t) {}
