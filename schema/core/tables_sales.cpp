#include "schemadecl.h"

// Tables of sales documents.
void DeclareSalesTables(QList<TableDef>& t) {}
