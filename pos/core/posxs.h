#pragma once
// The counter's open sale. It has no header while it is entered: it is the rows of jxc_lsxssp under
// the number on the screen that carry the cashier's name, so unpaid lines survive a crash and the
// paid sale later becomes an ordinary sales document over the same rows. The sale screen only shows
// what these routines read and calls them for every change.
#include "commonroutines.h"
#include "decimal.h"
#include "members.h"
#include "messages.h"
#include "picklists.h"
#include <QList>
#include <QString>
#include <optional>

// A goods row the search offers: the goods with one serial in stock, or without serial.
struct PosGoodsRow {
    QString goodsSn, name, unit, spec, color;
    Decimal price; // g_sj
    QString serial;
    // What the line takes of the goods besides, read with the row when a scan found it alone (it is
    // added at once): the retail price and the cost as GetCostPrice gives it. Without them the sale
    // reads them when it adds the row.
    struct LineFacts {
        Decimal retail;
        Decimal cost;
    };
    std::optional<LineFacts> facts = std::nullopt;
};

// A line of the open sale as the grid shows it.
struct PosSaleLine {
    qint64 id = 0;
    QString goodsSn, name, color, spec;
    Decimal price, discount, quantity, amount;
    QString serial;
};

// Typed and scanned text of the counter's input boxes: these characters are swallowed as they come.
bool IsSwallowedScanChar(QChar c);
// What a box keeps of a typed or pasted text: swallowed characters dropped, letters upper-cased.
QString CleanScanText(const QString& text);



// Goods the key finds in the warehouse: goods with a stock row there (with stock above 0 unless
// negative stock is allowed, cs_kc), one row per serial of theirs in stock in that warehouse. A key
// that is exactly a serial, a goods code or a barcode finds those rows only; any other key finds every
// row whose code, barcode, name, short code or serial contains it. By goods code.
QList<PosGoodsRow> SearchPosGoods(const QString& key, const QString& warehouseSn);

// Ends time-limited special prices whose last day is before today.
void ClearExpiredSpecials();

// The sale grid's font size (jxc_posfont, 14 when missing) and its replacement.
int PosFontSize();
void SavePosFontSize(int size);

// Pick lists of the sale screen: salesmen ("经办人") and the warehouses the cashier may sell from.
void FillPosSalesmen(ComboItems& combo);
void FillPosWarehouses(ComboItems& combo);
// The counter's own warehouse (ck_pos), "" when none is marked.
QString CounterWarehouseName();

class OpenSale {
public:
    QString docNo;
    QString warehouseSn;
    TillMember member; // the member on the sale; empty without one

    // A new sale: a fresh XS number (when none is given) and no member.
    void start(const QString& number = QString());
    bool hasLines() const;
    QList<PosSaleLine> lines() const;
    // The total as the screen shows it: two decimals, "" without lines.
    QString total() const;
    // Sum of the line amounts other than the pseudo-goods.
    Decimal goodsTotal() const;

    // Adds the goods row as a line of quantity 1 at the goods' price and the member's level
    // discount. Refuses a serial already on the sale. When another till holds the number the sale
    // moves to a fresh one, drawn and taken in the same transaction as the line. The line written
    // comes back in added as lines() gives it.
    Outcome add(const PosGoodsRow& row, PosSaleLine* added = nullptr);
    // A scan: no row refuses with the specified text, one row is added at once, several come back in
    // choices for the cashier to pick from.
    Outcome scan(const QString& key, QList<PosGoodsRow>* choices = nullptr);

    // The line panels. A price not above 0 is refused; a negative quantity becomes 1 and a discount
    // outside 0..1 becomes 1; a serial line keeps quantity 1. An amount the cashier typed is kept to
    // the cent (its discount, derived from it, is only shown rounded).
    Outcome saveLine(qint64 lineId, Decimal price, Decimal discount, Decimal quantity,
                     std::optional<Decimal> amount = std::nullopt);
    // The quantity panel refuses serial lines; the price panel needs cs_posdj.
    Outcome canChangeQuantity(qint64 lineId) const;
    static Outcome canChangePrice();
    void deleteLine(qint64 lineId);
    void deleteAll();

    // The member dialog's confirmation: an empty key removes the member; otherwise the card is looked
    // up (password as typed). Either way every line is priced again.
    Outcome attachMember(const QString& key, const QString& typedPassword);
    // Prices every line for the member on the sale (or none): level discount, goods discount, special
    // and member prices, per-level goods discounts.
    void reprice();
};
