#pragma once
// The sales goods picker's rules: the goods list read in pages and sorted by the database, the
// operator's staged lines (scratch rows of jxc_tempspxf keyed by a_name), and the copy of the staged
// lines into a sale.
#include "decimal.h"
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace sales {

struct GoodsListFilter {
    QString warehouseSn;
    QString customerSn;
    bool customerOnly = false; // "只显示当前客户的商品信息"
    bool byClass = false;      // "商品列表": only goods of exactly the class classSn
    QString classSn;
};
// The fields the list shows and may be ordered by.
const QStringList& GoodsListFields();
// One page of the list: g_sn, g_name, dw_name, gg_name, color_name, g_sj, kc_sl, g_jm, g_sptm.
// orderField empty keeps the list's own order; an unknown field is ignored.
QSqlQuery GoodsListPage(const GoodsListFilter& f, int offset, int limit,
                        const QString& orderField = QString(), bool descending = false);
int GoodsListCount(const GoodsListFilter& f);

// The picker's scratch rows are the operator's alone; every picker starts by clearing them.
void ClearTempLines();
// Staged rows with a discount above 0, newest first: id, g_sn, g_name, dw_name, gg_name, ts_dj,
// ts_dzl, zhj, ts_taxdj, ts_sl, ts_zje.
QSqlQuery StagedLines();
int StagedCount();
// The goods is staged already, or is a line of the sale.
bool AlreadyPicked(const QString& goodsSn, const QString& docNo);
void DeleteStagedLine(qint64 id);
// Copies the staged rows, in staging order, into lines of the sale and clears them; the number of
// lines written.
int CopyStagedLines(const QString& docNo);

} // namespace sales
