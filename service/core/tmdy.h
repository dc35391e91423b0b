#pragma once
// The barcode label queue (jxc_tm): which goods get labels and how many, shared by the whole
// database. A print expands the queue into one row per label in memory, so two workstations
// printing at once each print their own labels.
#include "messages.h"
#include "reportdata.h"
#include <QString>
#include <QVariantList>

inline const QString kLabelCodeEmptyText = QStringLiteral("请输入商品编号！");
inline const QString kLabelGoodsUnknownText = QStringLiteral("系统中没有所查询的商品，请核对后输入！");
inline const QString kLabelAccumulateText = QStringLiteral("商品编号已经存在，是否累加条码数量？");
inline const QString kLabelCountText = QStringLiteral("数量必须大于0！");
inline const QString kLabelDeleteText = QStringLiteral("您确定要删除选中的商品条码吗？");
inline const QString kLabelQueuedText = QStringLiteral("商品条码添加操作执行完毕！");
// The label template under report/.
inline const QString kLabelTemplate = QStringLiteral("txm");

// The queue in its order, with each goods' name, barcode and retail price.
QString LabelQueueSql();
// The goods a label can be made for: real goods in use that carry a barcode, by code.
QString LabelGoodsSql();

// Checks a typed goods code for "增加(F4)"; the code to queue in *sn.
Outcome CheckLabelGoods(const QString& typed, QString* sn);
bool IsLabelQueued(const QString& sn);
// Queues the goods with count labels, or adds count to its row when it is queued already.
void AddLabels(const QString& sn, int count);
// The quantity dialog: a count not above 0 is refused.
Outcome SetLabelCount(const QString& sn, int count);
void RemoveLabels(const QString& sn);
// The document windows' command: one label for the goods when it carries a barcode and is not queued
// yet; true when a row was added.
bool QueueGoodsLabel(const QString& sn);

// One row per label, in queue order: id (running number), tm_code and the goods carrying that
// barcode (g_sn, g_name, dw_name, gg_name, color_name, g_sj, g_lsj).
ReportDataSet BuildLabelSet();
