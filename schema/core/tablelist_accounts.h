#pragma once
// Creation routines of the tables of current accounts, invoices and cash: X(table) per table, in declaration
// order.
#define VD_ACCOUNTS_TABLES(X)                                                                                \
    X(jxc_ysyfk) X(jxc_ysyfk_dj) X(jxc_fpdjb) X(jxc_xjyh) X(jxc_yhzh) X(jxc_fkfs) X(jxc_fkmx)
