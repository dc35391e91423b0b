#pragma once
// The current stock query: stock per goods item in one warehouse or over all, stock at the end of a
// past day from the stock ledger, the goods catalogue by class and the serials in stock. Read only.
#include "datasource.h"
#include "decimal.h"
#include "picklists.h"
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace inventory {

// Rows computed in code (weighted costs), for a grid's setRows.
using StockRows = SourceRows;

// The columns of the query's pages, with the rights that show them: the stock per goods item, the
// stock at the end of a day, the catalogue and the serials.
QList<SourceColumn> StockColumns();
QList<SourceColumn> StockAtDateColumns();
QList<SourceColumn> CatalogueColumns();
QList<SourceColumn> SerialColumns();

// The warehouses the operator may query: every warehouse by id (with "所有仓库", code "-1", first
// when withAll), or with the warehouse restriction those whose access list holds the operator, never
// with the "all" item.
ComboItems StockWarehouses(bool withAll);
// The warehouse restriction (cs_cgyh "1") holds an operator other than the administrator to the
// warehouses whose access list names him.
bool WarehouseRestricted();
// Under the restriction, keeps the rows whose warehouse column (e.g. "h.ck_sn") is one of the
// operator's: "and exists (...) " with its value appended to p; nothing otherwise.
void RestrictToOwnWarehouses(QString& sql, QVariantList& p, const QString& warehouseColumn);
// The handlers a stock query may filter on: "所有经办人" (code "-1") first, then every named stock handler.
ComboItems StockHandlers();

struct StockFilter {
    QString warehouseSn; // empty or "-1": all warehouses
    QString classSn;     // prefix of the goods' class code; empty: every class
    QString keyword;
    bool hideZero = false;
    bool showDisabled = false;
    // The find dialog: the goods' supplier code begins with it; a comparison of the stock with a
    // whole number ("=", ">=", "<=", "<>"; empty: none). The book stock stays empty.
    bool find = false;
    QString supplierSn;
    QString compare;
    int compareWith = 0;
};
// One row per goods item: g_sn, g_name, kcsl, kczsl, xssl, g_scjj, cbjj, g_sj, xszje, kczje, dw_name,
// gg_name, color_name, g_jy, g_bz, g_kc, g_zdkc. Over all warehouses the cost is the book-stock
// weighted average of the warehouses' cost prices to 3 places (the goods' average when the summed
// book stock is 0); in one warehouse its cost price.
StockRows CurrentStock(const StockFilter& f);
// The same rows as a source, read page by page with their footer's figures.
DataSource StockSource(const StockFilter& f);

// The stock of each goods item in the warehouse at the end of the day: the running figures of its
// last ledger row up to date + " 23:59:59" (latest date, then highest id): g_sn, g_name, gc_name,
// dw_name, gg_name, color_name, gl_pjjj, gl_kc, gl_kczje.
QSqlQuery StockAtDate(const QString& warehouseSn, const QString& date, const QString& classSn,
                      const QString& keyword);
DataSource StockAtDateSource(const QString& warehouseSn, const QString& date, const QString& classSn,
                             const QString& keyword);

// The class tree: gc_cid, gc_pid, gc_name, gc_sn, gc_jm, in id order.
QSqlQuery GoodsClasses();
// The first class other than the root whose short code or name begins with the text; "" for none.
QString FindClassName(const QString& text);
// The catalogue: g_sn, g_name, gc_name, dw_name, gg_name, color_name, g_jj, g_sj, g_jy, g_bz, g_jm.
QSqlQuery GoodsCatalogue(const QString& classPrefix, bool showDisabled, const QString& order, bool descending);
// The catalogue as a source; the typed key is found in the short code, name, code or model.
DataSource CatalogueSource(const QString& classPrefix, bool showDisabled, const QString& key, const QString& order,
                           bool descending);

// Serials: g_sn, g_name, t_jhrq, t_xlh, t_sl, g_kc, dw_name, gg_name, color_name, g_jj, g_sj, ck_name,
// ghs_name, g_bz, ck_sn, id (of the serial row).
QSqlQuery StockSerials(const QString& keyword, const QString& warehouseSn, bool showGone, const QString& order,
                       bool descending);
DataSource SerialSource(const QString& keyword, const QString& warehouseSn, bool showGone, const QString& order,
                        bool descending);

// The find dialog's supplier panel: ghs_sn, ghs_name, ghs_jm of suppliers not disabled, by id.
QSqlQuery FindSuppliers();

} // namespace inventory
