#pragma once
// Creation routines of the tables of sales documents: X(table) per table, in declaration order.
#define VD_SALES_TABLES(X)                                                                                   \
    X(jxc_lsxsd)                                                                                             \
    X(jxc_lsxssp) X(jxc_lsxssptemp) X(jxc_xsthd) X(jxc_xsthsp) X(jxc_ckd) X(jxc_cksp) X(jxc_khbj)            \
        X(jxc_khjh) X(jxc_khjhsp) X(jxc_jhgl)
