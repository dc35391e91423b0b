#pragma once
// Creation routines of the tables of stock documents: X(table) per table, in declaration order.
#define VD_STOCK_TABLES(X)
