#include "schemadecl.h"

// Tables of contracts, express, labels and online payments.
void DeclareContractTables(QList<TableDef>& t) {}
