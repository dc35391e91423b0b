#pragma once
// Creation routines of the tables of members: X(table) per table, in declaration order.
// clang-format off
#define VD_MEMBERS_TABLES(X)                                                                       \
    X(jxc_hyfl) X(jxc_hyyh) X(jxc_hyzdy) X(jxc_hyxx) X(jxc_hycs) X(jxc_hycstmp) X(jxc_hycsjl)      \
    X(jxc_hyxf) X(jxc_hyjbxx) X(jxc_hyxsd) X(jxc_hyxssp) X(jxc_jfsz) X(jxc_jfdh) X(jxc_czxf)        \
    X(jxc_dxdz)
// clang-format on
