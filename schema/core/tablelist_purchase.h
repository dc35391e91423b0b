#pragma once
// Creation routines of the purchase document tables: X(table) per table, in declaration order.
#define VD_PURCHASE_TABLES(X)                                                                                \
    X(jxc_jhd) X(jxc_jhsp) X(jxc_thd) X(jxc_thsp) X(jxc_rkd) X(jxc_rksp) X(jxc_ghsbj) X(jxc_shdj) X(jxc_shsp)
