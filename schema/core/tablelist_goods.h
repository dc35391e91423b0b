#pragma once
// Creation routines of the goods catalogue tables: X(table) per table, in declaration order.
#define VD_GOODS_TABLES(X)                                                                                   \
    X(jxc_goodsclass)                                                                                        \
    X(jxc_goods) X(jxc_goodsprice) X(jxc_goodstmp) X(jxc_color) X(jxc_dw) X(jxc_ggxh) X(jxc_goodsremind)
