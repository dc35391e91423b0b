#pragma once
// Creation routines of the tables of gifts and SMS: X(table) per table, in declaration order.
#define VD_GIFTS_TABLES(X)
