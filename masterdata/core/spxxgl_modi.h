#pragma once
// Editing a goods record.
#include "spxxgl_add.h"

inline const QString kGoodsCodeLockedText = QStringLiteral("该商品已发生过业务，不能修改商品编号！");

// The stored record; found is false when the id names no goods.
GoodsRecord LoadGoodsRecord(qint64 id, bool* found = nullptr);
// The id of the goods record of that code; 0 when there is none.
qint64 GoodsIdOfCode(const QString& goodsSn);
// Checks in the form's order and updates the record. Last purchase price, moving cost, cost, stock
// and counters are the postings' and stay as they are; a code that business records refer to
// cannot change.
Outcome UpdateGoods(qint64 id, const GoodsRecord& record);
