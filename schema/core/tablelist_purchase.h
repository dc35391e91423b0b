#pragma once
// Creation routines of the tables of purchase documents: X(table) per table, in declaration order.
#define VD_PURCHASE_TABLES(X)
