#pragma once
// "商品采购统计": purchases of a period from the stock ledger (receipts "cj" and returns "ct", the
// returns negated), per line, per goods and per goods class. Rows of goods, warehouses or (detail and
// summary) suppliers no longer on file drop out.
#include "datasource.h"

namespace spcgtj {

// The advanced find's conditions, for the detail and the summary.
struct Find {
    QString supplierSn;   // the supplier picked; else
    QString supplierText; // contained in the supplier's code, short code or name
    QString purchaser;    // u_name; empty: every purchaser
    QString kind;         // "进货单", "退货单"; empty: both
    QString warehouseSn;  // empty or "-1": every warehouse
};

// p: the period, the goods class and the goods key (code, short code, name, size and model), the
// operator for the warehouse restriction.
DataSource Lines(const SourceParams& p, const Find& f = {});
DataSource Goods(const SourceParams& p, const Find& f = {});
// Period, class and warehouse restriction only.
DataSource Classes(const SourceParams& p);

// The chart's title over the class list.
QString ChartTitle(const QString& from, const QString& to);

} // namespace spcgtj
