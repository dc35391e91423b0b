#pragma once
// "入库日报月报" and "出库日报月报": ledger sums per party, goods and day or month: purchase receipts and
// returns per supplier, or sales and customer returns per customer with their cost and profit; and
// the ledger rows behind one summary row.
#include "datasource.h"

namespace rkrbyb {

enum class Side { In, Out };

struct Filter {
    QString goodsText;
    // The party box's text: when it is not empty only the rows of partySn count (an empty code
    // matches no row).
    QString partyText;
    QString partySn;
};

// p: the period (daily) and the operator for the warehouse restriction.
DataSource Daily(Side side, const SourceParams& p, const Filter& f);
// Months "yyyy-MM", both inclusive.
DataSource Monthly(Side side, const SourceParams& p, const Filter& f, const QString& fromMonth,
                   const QString& toMonth);
// The ledger rows of a summary row: its day ("yyyy-MM-dd") or month ("yyyy-MM"), party and goods.
DataSource Moves(Side side, const SourceParams& p, const QString& dayOrMonth, const QString& partySn,
                 const QString& goodsSn, bool daily);

} // namespace rkrbyb
