#pragma once
// Customer borrowing in the posting engine. The approval of a borrowing (JH) takes the lent goods off
// the shelf (kc_sl and g_kc; the book stock keeps them) and its serials out of stock; cancelling it
// puts them back. A return document (HH) brings goods back from a borrowing line, either returned
// ("还货", adding to jh_hhsl) or kept and sold ("销售", setting jh_xssl; the sale itself is an
// ordinary XS approved after it). None of them writes a stock-ledger, money or log row of its own.
#include "decimal.h"
#include <QString>

inline const QString kLentFlag = QStringLiteral("借货");
inline const QString kReturnedFlag = QStringLiteral("还货");
inline const QString kSoldOnFlag = QStringLiteral("销售");

namespace postings {
// Fills in the steps of JH and HH (InstallDocSteps calls it).
void AttachBorrowingSteps();
} // namespace postings

// The borrowing line an HH line settles: of the borrowing's lines of the goods, the first (by id) that
// has the quantity still open (settled: already returned, or sold, for a cancellation) and lent every
// serial the HH line names. 0 when none does.
qint64 MatchBorrowingLine(const QString& jhNo, const QString& goodsSn, const QString& flag,
                          const QString& serials, Decimal qty, bool settled);
