#pragma once
// Creation routines of the tables of sales documents: X(table) per table, in declaration order.
#define VD_SALES_TABLES(X)
