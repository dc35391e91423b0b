#pragma once
// Creation routines of the tables of scratch and report work tables: X(table) per table, in declaration order.
#define VD_SCRATCH_TABLES(X)
