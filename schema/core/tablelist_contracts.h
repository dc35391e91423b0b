#pragma once
// Creation routines of the tables of contracts, express, labels and online payments: X(table) per
// table, in declaration order.
// clang-format off
#define VD_CONTRACTS_TABLES(X)                                                                     \
    X(jxc_htgl) X(jxc_ftpcs) X(jxc_khhtgl) X(jxc_kdd) X(jxc_kdgs) X(jxc_tm) X(jxc_tmdy) X(jxc_txm) \
    X(jxc_wxfk)
// clang-format on
