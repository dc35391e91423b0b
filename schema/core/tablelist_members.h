#pragma once
// Creation routines of the tables of members: X(table) per table, in declaration order.
#define VD_MEMBERS_TABLES(X)
