#pragma once
// Creation routines of the tables of scratch and report work tables: X(table) per table, in
// declaration order.
// clang-format off
#define VD_SCRATCH_TABLES(X)                                                                       \
    X(jxc_tempspxf) X(jxc_tempspbd) X(jxc_tempyyfx) X(jxc_jxchz) X(jxc_sptjtmp) X(jxc_sptjb)
// clang-format on
