#pragma once
// The goods sales statistics over the stock ledger's sale (xs) and customer-return (xt) rows, which
// exist for approved documents only and carry returns negated, so every figure is approved business
// net of returns. Page one lists lines, goods and classes; page two suppliers with their purchases
// (cj, ct) and the sales of the goods they supply; page three customers with their lines, goods and
// chart. Every list is one statement; margins are computed by it.
#include "datasource.h"
#include "picklists.h"
#include <QString>

namespace spxstj {

// The choices of the page-one filter dialog beyond warehouse and customer (those travel in the
// SourceParams): the document kind ("" both, "xs" sales, "xt" returns) and the salesman's name.
struct SalesFilter {
    QString kind;
    QString salesman;
};

// "销售商品明细表": the lines, newest first.
DataSource SalesLines(const SalesFilter& f = {});
// "销售商品汇总表": one row per goods, in goods-code order.
DataSource SalesGoods(const SalesFilter& f = {});
// "销售商品分类统计表": one row per goods class, in class-code order; its rows also feed the chart.
DataSource SalesClasses(const SalesFilter& f = {});

// The region ("所属地区") and party type of an advanced query; empty means none.
struct PartyFilter {
    QString region;
    QString type;
};
// "按供货商统计": every supplier (the picked one alone when the params name a party), its purchases
// by the documents' supplier, the sales of the goods whose supplier it is, zeros where nothing
// matches, in supplier-code order. The period, class and restriction reach inside its two grouped
// reads of the ledger, so it is a statement of its own rather than a source.
QList<SourceColumn> SupplierSalesColumns();
QString SupplierSalesStatement(const SourceParams& p, const PartyFilter& f, QVariantList& values);
SourceRows SupplierSales(const SourceParams& p, const PartyFilter& f = {});
// The ledger rows (xs, xt, cj, ct) of the goods whose supplier is that one, newest first.
DataSource SupplierLines(const QString& supplierSn);

// "按客户统计": the sales per existing customer.
DataSource CustomerSales(const PartyFilter& f = {});
// That customer's lines, newest first.
DataSource CustomerLines(const QString& customerSn);
// That customer's goods, in goods-code order (goods without an existing supplier left out).
DataSource CustomerGoods(const QString& customerSn);

// Whether the document view opens a document for that number: sales and customer returns only.
bool DocumentViewable(const QString& docNo);

} // namespace spxstj

namespace spxstj {
// The picker rows of page 2 and 3: suppliers or customers not forbidden and, when parties are bound
// to warehouses, those of the operator's warehouses (sn, name, jm, lxr, tele, address).
SourceRows PartyPickerRows(bool suppliers);
// The filter dialog's salesmen: "所有员工" (no code) first, then the employees with a name.
ComboItems SalesmanChoices();
// The advanced query's regions after "所有地区" and party types after "所有类型".
ComboItems RegionChoices();
ComboItems PartyTypeChoices(bool suppliers);
} // namespace spxstj
