#include "schemadecl.h"

// Tables of price protection and rebates.
void DeclarePricingTables(QList<TableDef>& t) {}
