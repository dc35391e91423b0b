#pragma once
// Creation routines of the tables of price protection and rebates: X(table) per table, in declaration order.
#define VD_PRICING_TABLES(X)
