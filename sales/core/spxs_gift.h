#pragma once
// Gift lines of a sale: goods given away with it at price 0, marked "(赠品)", that take stock and
// serials like sold goods and carry their cost, so the sale's approval books that cost as the
// line's (negative) profit. The gift picker lists only goods marked as gifts; the gift line editor
// asks for the quantity and the serials only. Scratch rows and their copy into the sale are the
// sales goods picker's (spxs_add.h).
#include "spxs_add.h"
#include "spxs_sele.h"

namespace sales {

// Gift goods (g_iszp set, not discontinued) with a stock row in the warehouse; with negative stock
// not allowed only those in stock. One page, columns as GoodsListPage's; ordered by sales count.
QSqlQuery GiftListPage(const GoodsListFilter& f, int offset, int limit, const QString& orderField = QString(),
                       bool descending = false);
int GiftListCount(const GoodsListFilter& f);

struct GiftValues {
    Decimal qty = Decimal(1);
    QString serials; // one per line
};
// The sales line is a gift line (the sales window changes it with the gift line editor).
bool IsGiftLine(qint64 lineId);
// What the gift line editor opens with: 1 and no serials for a new row, else the row's own.
GiftValues OpenGiftLine(const LineTarget& t);
// OK of the gift line editor: the checks in order (a refusal or a No changes nothing), then the
// write of the scratch row or sales line with price 0, discount 1 and the goods' cost.
Outcome WriteGiftLine(const LineTarget& t, GiftValues v);

} // namespace sales
