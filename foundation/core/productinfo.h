#pragma once
// Product constants: captions, status bar, about window, default company rows.
#include <QString>

struct ProductInfo {
    QString webAddress;
    QString serviceTele;
    QString makerFullName;
    QString companyShortName;
    QString makerShortName; // "Lunvik"
    QString versionLabel;
    QString productTitle;
};

void InitProductInfo();
const ProductInfo& Product();
