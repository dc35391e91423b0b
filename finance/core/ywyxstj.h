#pragma once
// "业务员销售统计": what each salesman sold in a period (his sales and customer-return documents, the
// goods and the lines, from the stock ledger, so approved documents only and net of returns) and his
// performance: sales, returns, money collected and outstanding, and commission, also per customer.
#include "datasource.h"

namespace ywyxstj {

// The filter dialog's choices and the salesman of the combo.
struct Filter {
    QString salesman;    // u_name; empty for "所有员工"
    QString customerSn;  // the ledger's party code
    QString warehouseSn; // empty or "-1": every warehouse
    QString kind;        // "销售单", "退货单", "付款单"; empty: both
    QString goodsText;   // the sale-line list's goods text
};

// p: the period and the operator for the warehouse restriction.
DataSource Docs(const SourceParams& p, const Filter& f);
// The ledger rows of one document in entry order.
DataSource DocLines(const SourceParams& p, const QString& docNo);
DataSource Goods(const SourceParams& p, const QString& salesman);
// One goods item's sale rows in document-number order.
DataSource GoodsLines(const SourceParams& p, const QString& salesman, const QString& goodsSn);
DataSource Lines(const SourceParams& p, const Filter& f);
// One row per salesman (or the one named), in code order.
DataSource Performance(const SourceParams& p, const QString& salesman);
// One row per customer for the salesman of that code.
DataSource Customers(const SourceParams& p, const QString& salesmanSn);

inline const QString kChartTitle = QStringLiteral("员工销售额分析");

} // namespace ywyxstj
