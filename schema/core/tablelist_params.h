#pragma once
// Creation routines of the tables of jxc_xtcs, system parameters: X(table) per table, in declaration order.
#define VD_PARAMS_TABLES(X)
