#pragma once
// Creation routines of the tables of expenses, income and fixed assets: X(table) per table, in
// declaration order.
#define VD_FINANCE_TABLES(X) X(jxc_yyfy) X(jxc_fylx) X(jxc_gdzc) X(jxc_zcmx)
