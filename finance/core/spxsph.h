#pragma once
// The goods sales ranking over the stock ledger's sale (xs) and customer-return (xt) rows (approved
// documents, returns negated): goods by quantity sold, the goods of a class, the buyers of one goods,
// goods-and-customer pairs, and slow movers by turnover (with the purchase rows cj and ct). Ranks
// sort by the summed quantity, highest first; rows of equal quantity by their codes (statcommon.h).
#include "datasource.h"
#include <QString>

namespace spxsph {

// "商品基本排行": per goods sold, of the goods that are not disabled and not the pseudo-goods.
DataSource RankGoods();
// "商品分类排行": the same with the goods' class name; the params' class takes in its sub-classes.
DataSource RankClassGoods();

// "商品明细排行": the buyers of one goods, as its inner tabs group them.
enum class Buyers { ByCustomerType, ByRegion, ByCustomer };
// The rows whose goods code or name equals the text, or whose size and model contain it; the
// params' key is ignored. Empty text: no rows at all.
DataSource RankBuyers(Buyers by, const QString& goodsText);

// "商品销售客户排行": one row per goods and customer.
DataSource RankGoodsCustomers();

// "滞销商品排行": goods with purchases and sales in the period, slowest turnover first.
QList<SourceColumn> SlowMoverColumns();
DataSource SlowMoversGrouped();
SourceRows SlowMovers(const SourceParams& p);
QString SlowMoversStatement(const SourceParams& p, QVariantList& values);

// A ranking's rows through its source; every page but the slow movers.
SourceRows Rank(const DataSource& source, const SourceParams& p);
QString RankStatement(const DataSource& source, const SourceParams& p, QVariantList& values);

} // namespace spxsph

namespace spxsph {
// The goods picker of the ranking: goods not disabled, not the pseudo-goods, of an existing class,
// in code order.
DataSource PickableGoods();
} // namespace spxsph
