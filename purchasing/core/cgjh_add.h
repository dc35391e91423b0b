#pragma once
// The purchase goods picker's rules: the goods list in its three modes (all goods, goods of the
// warehouse, goods bought from the supplier) read in pages and sorted by the database, the
// operator's staged rows, and the copy of the staged rows into a receipt.
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace purchasing {

struct GoodsListFilter {
    QString warehouseSn;
    QString supplierSn;
    bool warehouseOnly = false; // "只显示所选仓库的商品信息"
    bool supplierOnly = false;  // "只显示当前供货商的商品信息"
    QString classSn;            // "商品列表": goods of exactly that class; empty: all classes
    // Returns take goods out of one warehouse: the stock shown is that warehouse's (0 without a
    // row) rather than the goods' total, and inStockOnly keeps only goods with stock there.
    bool warehouseStock = false;
    bool inStockOnly = false;
};
// The list mode handed over in HandOverValue: "1" all goods, "2" goods of the warehouse, "3" goods
// bought from the supplier.
QString GoodsListMode(const GoodsListFilter& f);
// The fields the list shows and may be ordered by.
const QStringList& GoodsListFields();
// One page of the list: g_sn, g_name, dw_name, gg_name, color_name, g_jj, kc_sl (the stock of the
// mode), g_jm, g_sptm. orderField empty keeps the list's own order (purchase count, highest first).
QSqlQuery GoodsListPage(const GoodsListFilter& f, int offset, int limit,
                        const QString& orderField = QString(), bool descending = false);
int GoodsListCount(const GoodsListFilter& f);

// Staged rows, newest first: id, g_sn, g_name, dw_name, gg_name, color_name, ts_dj, ts_dzl, zhj, ts_tax,
// ts_taxdj, ts_sl, ts_zje.
QSqlQuery StagedLines();
// The goods is staged already, or is a line of the receipt.
bool AlreadyPicked(const QString& goodsSn, const QString& docNo);
// Copies the staged rows, in staging order, into lines of the receipt and clears them; the number of
// lines written.
int CopyStagedLines(const QString& docNo);

} // namespace purchasing
