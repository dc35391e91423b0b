#pragma once
// Creation routines of the system parameters tables: X(table) per table, in declaration order.
#define VD_PARAMS_TABLES(X) X(jxc_xtcs)
