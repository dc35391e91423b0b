#pragma once
// Creation routines of the tables of repairs: X(table) per table, in declaration order.
#define VD_REPAIR_TABLES(X) X(jxc_wxdj) X(jxc_wxdjlist) X(jxc_wxsp) X(jxc_wxd) X(jxc_wxdjpj) X(jxc_wxcs)
