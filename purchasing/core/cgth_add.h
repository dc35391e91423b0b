#pragma once
// The purchase-return goods picker's rules: which goods a return may take out of its warehouse (by
// "采购退货时只能退该供货商供应的商品" cs_ct and "库存为零时允许采购退货、销售" cs_kc), and the copy of the
// operator's staged rows into the lines of a return.
#include "cgjh_add.h"
#include "decimal.h"
#include "messages.h"
#include <QString>

namespace purchasing {

// Where the picker and the line editor of the return window put their lines: the entry page's
// document, or the pending return selected on the second page. The pending return's supplier and
// warehouse stay inside the dialogs; the entry page's supplier is never touched by them.
struct ReturnContext {
    QString docNo;
    QString warehouseSn;
    QString supplierSn;
    QString date;
    bool pending = false;
};

// The goods list of the picker (the list's own order, the class of "商品列表" when given):
//   cs_ct on,  cs_kc on:  bought from the supplier (approved receipts, any warehouse), stock of the
//                         warehouse, 0 without a row;
//   cs_ct on,  cs_kc off: bought from the supplier into the warehouse and in stock there;
//   cs_ct off, cs_kc on:  all goods, stock of the warehouse;
//   cs_ct off, cs_kc off: goods in stock in the warehouse.
GoodsListFilter ReturnGoodsFilter(const ReturnContext& c, const QString& classSn = QString());

// A listed goods may be added when its stock is above 0 or cs_kc allows negative stock; otherwise
// "库存为零不能退货！".
Outcome CanPickForReturn(Decimal listedStock);

// OK of the picker: the operator's staged rows, in staging order, become lines of the return and
// are cleared, in one unit. The entry page's lines go under a number of the operator's own (drawn
// again for the date when another operator holds the shown one); a pending return must still be
// pending. `docNo` is set to the number the lines went under.
Outcome CopyStagedToReturn(const ReturnContext& c, QString* docNo = nullptr, int* copied = nullptr);

} // namespace purchasing
