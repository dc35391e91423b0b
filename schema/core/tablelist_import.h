#pragma once
// Creation routines of the tables of Excel import mapping: X(table) per table, in declaration order.
#define VD_IMPORT_TABLES(X) X(jxc_import) X(jxc_importchk) X(jxc_importdata)
