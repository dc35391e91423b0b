#pragma once
// "POS 商品销售统计": the counter's receipt lines of a period totalled per goods, and the lines of one
// goods ("商品销售明细"). Returns are negative lines and reduce the totals; held sales are left out.
#include "datasource.h"
#include <QString>

// Goods whose name, short code or code contains the key, with the summed quantity and amount.
DataSource PosGoodsTotalsSource();
// The receipt lines of one goods in the period whose line operator contains the cashier's name
// ("" or "-1": every cashier), newest first.
DataSource PosGoodsLinesSource(const QString& goodsSn, const QString& cashier);
// The goods name of the detail's caption.
QString PosGoodsName(const QString& goodsSn);
