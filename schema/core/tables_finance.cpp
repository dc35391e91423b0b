#include "schemadecl.h"

// Tables of expenses, income and fixed assets.
void DeclareFinanceTables(QList<TableDef>& t) {}
