#include "schemadecl.h"

// Tables of stock ledger and stock balances.
void DeclareLedgerTables(QList<TableDef>& t) {}
