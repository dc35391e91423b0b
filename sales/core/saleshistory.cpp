/*
 * Lists the grid columns of past sales lines; prices and totals use 0.00, the quantity 0.##.
 */
#include "saleshistory.h"

QList<ColumnSpec> SalesHistoryColumns() {
    return {{"ls_xsrq", QStringLiteral("销售日期"), 90},
            {"gl_djh", QStringLiteral("单据号"), 120},
            {"ls_dj", QStringLiteral("销售单价"), 80, "0.00"},
            {"ls_sl", QStringLiteral("数量"), 60, "0.##"},
            {"ls_zje", QStringLiteral("总金额"), 80, "0.00"}};
}
