#pragma once
// Repairs of stock figures that have drifted apart: the stock rows whose figure differs from the
// ledger balance, the recalculation of the ledger's running figures (through the engine's own
// recomputation), the synchronisation of one figure with another, the edit of a goods item's average
// cost and the settings of one serial row. Each repair checks the operator's right itself, runs in
// one transaction and writes a log line.
#include "decimal.h"
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace inventory {

// Whether the book stock (kc_zsl) is the figure compared, as the settings cs_sprk / cs_spck say.
bool BookStockMode();

// Stock rows whose compared figure differs from the balance gl_kc of the last ledger row of the same
// goods and warehouse (latest date, then highest id); rows without ledger rows are not listed. In
// goods-code order: g_sn, g_name, dw_name, gg_name, color_name, ck_sn, ck_name, kc_sl, kc_zsl, gl_kc,
// gl_kczje. warehouseSn empty or "-1": every warehouse (those of a restricted operator only).
QSqlQuery StockCheckList(const QString& warehouseSn, const QString& keyword);

// Merges every group of stock rows of one goods item and warehouse (in that warehouse only unless
// "-1"/empty) into the row with the lowest id: quantities added, the cost weighted by the current
// stock. Returns the number of rows merged away.
int MergeDuplicateStockRows(const QString& warehouseSn);

// "重新计算": merges duplicate stock rows, recomputes the ledger's running figures of every stock
// row's goods and warehouse from fromDate on (keeping opening rows), sets each goods' total stock to
// the sum of its stock rows and each stock row's sold quantity to its sales ledger rows. Returns a
// refusal text, "" when done.
QString RecalcStockFigures(const QString& fromDate, const QString& warehouseSn);

// The ways of "库存同步", in the order the dialog lists them.
enum class SyncWay { BalanceToStock, StockToBalance, BalanceToBook, BookToBalance, StockToBook, BookToStock };
QList<SyncWay> SyncWays();
QString SyncWayText(SyncWay w);
// One pass over the check list as listed (first listed warehouse of each goods item). Returns a
// refusal text, "" when done.
QString SyncStock(SyncWay way, const QString& warehouseSn, const QString& keyword);

// "修改当前库存均价": the cost of the goods in one warehouse (or in all, "-1"). Returns a refusal
// text, "" when done.
QString SetStockAverage(const QString& goodsSn, const QString& warehouseSn, Decimal price);

// "串号设置" of one serial row: 0 keep in stock (t_sl 1), 1 take out of stock (t_sl 0), 2 delete.
// Returns a refusal text, "" when done.
QString SetSerialRow(const QString& rowId, int choice);

// The serial row with its goods: g_sn, g_name, gg_name, t_xlh, dw_name, color_name, g_bz, t_sl.
QSqlQuery SerialRowInfo(const QString& rowId);

} // namespace inventory
