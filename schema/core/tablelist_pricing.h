#pragma once
// Creation routines of the tables of price protection and rebates: X(table) per table, in declaration order.
#define VD_PRICING_TABLES(X)                                                                                 \
    X(jxc_ghsjbd)                                                                                            \
    X(jxc_ghsjbsp) X(jxc_ghsfld) X(jxc_ghsflsp) X(jxc_khjbd) X(jxc_khjbsp) X(jxc_khfld) X(jxc_khflsp)
