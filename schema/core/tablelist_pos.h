#pragma once
// Creation routines of the tables of point of sale: X(table) per table, in declaration order.
// clang-format off
#define VD_POS_TABLES(X)                                                                           \
    X(jxc_posxsd) X(jxc_posxssp) X(jxc_posthd) X(jxc_posthsp) X(jxc_postable) X(jxc_posprint)      \
    X(jxc_gnb) X(jxc_posfont) X(jxc_poskx) X(jxc_poscs) X(jxc_crk) X(jxc_rjd) X(jxc_rjsp)           \
    X(jxc_poshb) X(jxc_jbgl) X(jxc_jbgl2)
// clang-format on
