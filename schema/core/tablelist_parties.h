#pragma once
// Creation routines of the party, warehouse and staff tables: X(table) per table, in declaration order.
#define VD_PARTIES_TABLES(X)                                                                                 \
    X(jxc_ckxx)                                                                                              \
    X(jxc_ghsxx) X(jxc_ghstype) X(jxc_zone) X(jxc_khxx) X(jxc_khtype) X(jxc_user) X(jxc_dept) X(jxc_ghslx)   \
        X(jxc_khlx) X(jxc_ywyrz) X(jxc_ghsfk) X(jxc_khfk)
