#pragma once
// Creation routines of the tables of contracts, express, labels and online payments: X(table) per table, in declaration order.
#define VD_CONTRACTS_TABLES(X)
