#pragma once
// Creation routines of the tables of parties, warehouses and staff: X(table) per table, in declaration order.
#define VD_PARTIES_TABLES(X)
