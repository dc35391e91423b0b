/*
 * Builds five grid columns bound by field name to purchase lines; only the quantity has a footer
 * sum.
 */
#include "purchasehistory.h"

QList<ColumnSpec> PurchaseHistoryColumns() {
    return {{"j_jhrq", QStringLiteral("供货日期"), 90},
            {"j_sn", QStringLiteral("单据号"), 120},
            {"jh_dj", QStringLiteral("采购单价"), 80, "0.00"},
            {"jh_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum},
            {"jh_zje", QStringLiteral("总金额"), 80, "0.00"}};
}
