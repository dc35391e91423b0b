#pragma once
// What the quotation window and its dialogs share: the money format, the operators who may quote,
// and the captions that follow the party of a page.
#include "core/bjgl.h"
#include <QString>

namespace bjgl {

inline const QString kMoney = QStringLiteral("￥,0.00");
inline const QString kNamedEmployees = QStringLiteral("where coalesce(u_name,'')<>''");

inline bool customers(sales::QuoteParty p) {
    return p == sales::QuoteParty::Customer;
}
// The text that stands for every party in a party box.
inline QString allText(sales::QuoteParty p) {
    return customers(p) ? QStringLiteral("全部客户") : QStringLiteral("全部供货商");
}
// The caption of the price field of the price dialogs.
inline QString priceCaption(sales::QuoteParty p) {
    return customers(p) ? QStringLiteral("我方报价：") : QStringLiteral("供货商报价：");
}

} // namespace bjgl
