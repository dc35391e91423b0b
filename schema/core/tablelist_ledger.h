#pragma once
// Creation routines of the tables of stock ledger and stock balances: X(table) per table, in declaration
// order.
#define VD_LEDGER_TABLES(X) X(jxc_goodslist) X(jxc_kcsp) X(jxc_tkc) X(jxc_kcjs)
