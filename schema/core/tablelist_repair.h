#pragma once
// Creation routines of the tables of repairs: X(table) per table, in declaration order.
#define VD_REPAIR_TABLES(X)
