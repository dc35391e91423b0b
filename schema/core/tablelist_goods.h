#pragma once
// Creation routines of the tables of goods catalogue: X(table) per table, in declaration order.
#define VD_GOODS_TABLES(X)
