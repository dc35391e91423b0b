#pragma once
// The sales line editor's rules: what a line opens with (the price proposal by customer level and
// last price, or the row being changed), how its amounts follow each other, and the checks and the
// write of OK, for the four places a sales line lives in.
#include "decimal.h"
#include "docentry.h"
#include "messages.h"
#include <QList>
#include <QSqlQuery>
#include <QString>

namespace sales {

enum class LineMode {
    StageNew,    // "spxs_add": a new scratch row of the picker
    StageChange, // "spxs_modi": a staged scratch row
    Entry,       // "spxs": a line of the sale being entered
    Pending,     // "spxs_modish": a line of a pending sale
};
LineMode LineModeFromCode(const QString& moduleCode);

struct LineTarget {
    LineMode mode = LineMode::StageNew;
    QString goodsSn;
    QString warehouseSn;
    QString customerSn;
    qint64 rowId = 0; // the scratch row or sales line changed; 0 for a new row
};

struct LineValues {
    Decimal price; // before tax and discount
    Decimal discount = Decimal(1);
    Decimal qty = Decimal(1);
    Decimal tax;      // per cent
    Decimal taxPrice; // tax-inclusive unit price
    Decimal total;
    Decimal retail;
    QString color;
    QString serials; // one per line
};

using ::GoodsFacts;
using ::ReadGoodsFacts;

// The values the editor opens with.
LineValues OpenLine(const LineTarget& t);
// The tax-inclusive price and the total from price, discount, tax and quantity.
void Recompute(LineValues& v);
// The memo's serials, blank lines dropped and each serial once.
using ::MemoSerials;

// OK: the checks in order (refusals as Outcomes, questions through the message seam), then the write.
// A refusal or a No leaves everything as it was.
Outcome WriteLine(const LineTarget& t, LineValues v);
// The serials of the memo: each in stock in the warehouse and on no other line of the sale (or of
// the operator's staged rows); on success the quantity becomes their number and the memo their
// CR LF list (empty without serials).
Outcome TakeMemoSerials(const LineTarget& t, Decimal& qty, QString& memo);

// The serials of the goods in stock in the warehouse: id, t_xlh, t_sele.
QSqlQuery StockSerials(const QString& goodsSn, const QString& warehouseSn);
// The tick of a serial picked in a serials list lives on its serial-stock row; a picker opening on
// the goods clears the ticks of all its rows, in every warehouse.
void ClearSerialTicks(const QString& goodsSn);
void SetSerialTick(qint64 serialRowId, bool ticked);
// The ten newest lines of the goods in saved sales (of the customer with cs_activate on):
// ls_xsrq, gl_djh, ls_dj, ls_sl, ls_zje.
QSqlQuery SalesHistory(const QString& goodsSn, const QString& customerSn);
// The preset sale price and the five wholesale levels, g_sj, g_sj1 .. g_sj5.
QList<Decimal> PriceLevels(const QString& goodsSn);

} // namespace sales
