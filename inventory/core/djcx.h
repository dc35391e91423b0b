#pragma once
// The document query: the approved stock documents of every kind found on demand (period, number,
// original number or remark, kind), the goods lines of one of them, every ledger movement that
// carried a serial, and the remark of a sale. A warehouse-bound operator finds only what his
// warehouses moved.
#include "datasource.h"
#include "messages.h"
#include <QString>
#include <QStringList>

namespace inventory {

inline const QString kEnterSerialText = QStringLiteral("请输入手机串号！");
inline const QString kRemarkSavedText = QStringLiteral("备注信息更新成功！");
inline const QString kAllDocKindsText = QStringLiteral("所有单据");

// "所有单据" first, then the kinds the query lists, in their order.
QStringList DocQueryKinds();

struct DocQuery {
    QString from, to; // "yyyy-MM-dd"; empty leaves that side open
    QString text;     // found in the number, the original number or the remark
    QString kind;     // one of DocQueryKinds(); empty or "所有单据": every kind
};
// One row per document: djh, kdrq, zflx, dwmc, ckmc, yfje, sfje, jbr, ysdh, bz, a_name, xh; by kind,
// date and number; limit 0 reads every row.
SourceRows FindDocuments(const DocQuery& q, int offset = 0, int limit = 0);
QList<SourceColumn> DocumentColumns();

// The goods lines of a document, chosen by its number's first two letters, in line order: g_sn,
// g_name, dw_name, gg_name, color_name, sl, g_xlh (a gift exchange's lines carry no serials). No
// rows for another prefix.
SourceRows DocumentLines(const QString& docNo);
QList<SourceColumn> DocumentLineColumns();
// "单据" + number + "的详细内容：".
QString DocumentLinesCaption(const QString& docNo);

// The stock documents with a print of their own: the query's "查看单据" opens nothing for the rest
// (gift exchanges among them). withStocktake: the summary's detail list prints stocktakes too.
bool DocQueryPrintable(const QString& docNo, bool withStocktake = false);

// Every ledger movement whose serial list holds the serial: first the movements that carried it as
// one of their serials; when there are none, those whose list contains the text anywhere. Newest
// first; a warehouse-bound operator sees his warehouses' only. Fields: gl_djh, gl_kdrq, djlx, ck_name,
// ghs_name, g_sn, g_name, dw_name, gg_name, color_name, u_name, g_xlh. Refused for an empty text.
Outcome FindSerialMovements(const QString& serial, SourceRows& rows);
QList<SourceColumn> SerialMovementColumns();

// The sale's remark dialog: number, date, customer name and the remark; false when the number is
// not an approved sale.
struct SaleRemark {
    QString docNo, date, customer, note;
};
bool ReadSaleRemark(const QString& docNo, SaleRemark& r);
// Stores the remark (trimmed, special characters made full-width) on the approved sale.
Outcome SaveSaleRemark(const QString& docNo, const QString& note);

} // namespace inventory
