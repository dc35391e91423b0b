#pragma once
// Creation routines of the tables of stock documents: X(table) per table, in declaration order.
#define VD_STOCK_TABLES(X)                                                                                   \
    X(jxc_kcdbd)                                                                                             \
    X(jxc_dbsp) X(jxc_bsd) X(jxc_bssp) X(jxc_byd) X(jxc_bysp) X(jxc_cfd) X(jxc_cfsp) X(jxc_cfsptmp)          \
        X(jxc_kbd) X(jxc_kbsp) X(jxc_kcpd) X(jxc_kcpdsp) X(jxc_kcpdtemp) X(jxc_chwh) X(jxc_ckjth)
