#pragma once
// Creation routines of the tables of gifts and SMS: X(table) per table, in declaration order.
// clang-format off
#define VD_GIFTS_TABLES(X)                                                                         \
    X(jxc_dhd) X(jxc_dhzp) X(jxc_zpxx) X(jxc_zpjh) X(jxc_zsd) X(jxc_zszp) X(jxc_hyzp) X(jxc_sms)   \
    X(jxc_smshy) X(jxc_smscs)
// clang-format on
