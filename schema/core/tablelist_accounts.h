#pragma once
// Creation routines of the tables of current accounts, invoices and cash: X(table) per table, in declaration order.
#define VD_ACCOUNTS_TABLES(X)
