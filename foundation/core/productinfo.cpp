/*
 * Keeps one process-wide set of product texts, filled by InitProductInfo or at the first call of
 * Product.
 */
#include "productinfo.h"

namespace {
ProductInfo& info() {
    static ProductInfo p;
    return p;
}
} // namespace

void InitProductInfo() {
    ProductInfo& p = info();
    p.webAddress = QStringLiteral("https://www.lunvik.example");
    p.serviceTele = QStringLiteral("400-000-0000");
    p.makerFullName = QStringLiteral("伦维克软件有限公司");
    p.companyShortName = QStringLiteral("伦维克软件");
    p.makerShortName = QStringLiteral("Lunvik");
    p.versionLabel = QStringLiteral("1.0");
    p.productTitle = QStringLiteral("Vendrel 进销存管理系统");
}

const ProductInfo& Product() {
    // An empty makerShortName means not yet filled, so InitProductInfo must give it a text.
    if (info().makerShortName.isEmpty()) InitProductInfo();
    return info();
}
