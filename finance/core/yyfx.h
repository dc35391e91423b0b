#pragma once
// "营业分析": the state of the business for a period on one page (purchases, sales, transfers,
// losses and overflows, stock, payments and receipts, cost and profit of sales) for one warehouse or
// all, and the course of purchases and sales per day and per month.
//
// The sheet counts as the statistics do: approved documents only (state 1), a return subtracted from
// its purchases or sales; the cost and profit, and both tables, come from the stock ledger, which
// holds approved documents only with the returns negated. An operator bound to his warehouses sees
// the figures of his warehouses only, on the sheet (the payments aside, which belong to no warehouse)
// and in both tables alike.
#include "datasource.h"
#include "decimal.h"
#include <QMap>
#include <QString>

namespace yyfx {

struct Overview {
    // 采购情况
    int cgds = 0, cgthds = 0;
    Decimal cgsl, cgje, cgthsl, cgthje;
    // 销售情况
    int xsds = 0, xsthds = 0;
    Decimal xssl, xsje, xsthsl, xsthje;
    // 库存调拨情况: transfers leaving the warehouse (all of them for every warehouse)
    int djzs = 0;
    Decimal dczl;
    // 报损报溢情况
    int bsds = 0, byds = 0;
    Decimal bssl, bsje, bysl, byje;
    // 库存状况: the stock now, whatever the dates
    Decimal kczl, kczj;
    // 付款收款情况: never restricted by warehouse
    int ghsds = 0, khds = 0;
    Decimal yfghs, sfghs, yskh, sskh;
    // 财务分析
    Decimal xscb, xslr, xsmll;
};

// The sheet of the days from..to ("yyyy-MM-dd", both whole) for the warehouse of p (empty or "-1":
// every warehouse the operator of p may see).
Overview Compute(const SourceParams& p);

// The texts of the sheet's labels, by label name (also the names of the print variables).
QMap<QString, QString> Texts(const Overview& o);

// Per day of the period of p, for the warehouse of p (empty or "-1": every warehouse the operator of
// p may see): the purchase and sales sums of the ledger with their cost, profit and margin; oldest
// first.
DataSource Daily(const SourceParams& p);
// Per month "yyyy-MM" from..to of the month rows (jxc_kcjs), newest first: the stock of the month
// and the month's purchases and sales of the ledger.
// p: the operator for the warehouse restriction.
DataSource Monthly(const SourceParams& p, const QString& fromMonth, const QString& toMonth);

} // namespace yyfx
