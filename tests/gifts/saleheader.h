#pragma once
// The header of a sale of the test shop: the built-in customer, warehouse and salesman, the rest on
// the customer's account.
#include "core/spxs.h"

inline sales::SaleHeader TestSaleHeader(const QString& no, Decimal received) {
    sales::SaleHeader h;
    h.docNo = no;
    h.customerSn = "100001";
    h.customerText = "x";
    h.warehouseSn = "100001";
    h.userSn = "100001";
    h.date = "2026-12-16";
    h.received = received;
    h.settle = 1;
    return h;
}
