#pragma once
// Creation routines of the tables of point of sale: X(table) per table, in declaration order.
#define VD_POS_TABLES(X)
