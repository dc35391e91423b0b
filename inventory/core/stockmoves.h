#pragma once
// The movements of one goods item gathered from the approved documents themselves (one row per
// document line), the goods below their lower limit, and the monthly stock cost. Read only, apart
// from the lower-limit edit.
#include <QSqlQuery>
#include <QString>

namespace inventory {

// Rows of the movement detail for the goods, dated from .. to (text comparison; to as the window
// passes it, "yyyy-MM-dd 23:59:59"), in one warehouse unless warehouseSn is empty or "-1", in source
// order: id, rq, djh, dnote, ghskh, rksl, cksl, dj, zje, ck_sn, ck_name, u_name, a_name, g_sn, xh.
// purchasesAndSalesOnly keeps the first four sources (purchases, purchase returns, sales, customer
// returns), as the stock alarm shows them.
QSqlQuery GoodsMovements(const QString& goodsSn, const QString& from, const QString& to,
                         const QString& warehouseSn, bool purchasesAndSalesOnly = false);

// The goods' stock rows beside the movements: g_sn, g_name, ck_name, kc_sl, dw_name, gg_name, in the
// operator's warehouses, by warehouse code.
QSqlQuery GoodsStockRows(const QString& goodsSn);

// Goods below their lower limit: over all warehouses ("-1"/empty) the book stock g_kc of goods not
// disabled, else the stock kc_sl in that warehouse; lowest first: g_sn, g_name, dw_name, gg_name, kcsl,
// g_zdkc, g_sccs. A restricted operator sees only his own warehouses' stock.
QSqlQuery StockAlarm(const QString& warehouseSn, const QString& keyword);

// The goods as the lower-limit dialog shows them: g_sn, g_name, gg_name, dw_name, color_name, g_kc,
// g_bz, g_zdkc.
QSqlQuery GoodsLimitInfo(const QString& goodsSn);
// Sets the goods' lower limit (kcgl 4). Returns a refusal text, "" when done.
QString SetGoodsLowerLimit(const QString& goodsSn, int limit);

// Month by month ("yyyy-MM" from .. to): js_rq, sl, zje, cgsl, cgje3, cgtaxje3, cgje, xssl, xsje3,
// xstaxje3, xsje, xslr, xscb; purchase and sales figures empty for months without them; newest first.
QSqlQuery StockCostByMonth(const QString& fromMonth, const QString& toMonth, const QString& warehouseSn);

} // namespace inventory
