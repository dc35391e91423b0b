#pragma once
// The purchase line editor's rules: what a line opens with (the proposed purchase price, or the row
// being changed), how its figures follow each other, and the checks and the write of OK, for the
// five places a purchase line is edited from.
#include "decimal.h"
#include "docentry.h"
#include "messages.h"
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace purchasing {

enum class LineMode {
    EntryNew,    // "cgjh_new": a new line of the receipt being entered (after the new-goods form)
    Entry,       // "cgjh": a line of the receipt being entered
    StageNew,    // "cgjh_add": a new scratch row of the picker
    StageChange, // "cgjh_modi": a staged scratch row
    Pending,     // "cgjh_modish": a line of a pending receipt
};
LineMode LineModeFromCode(const QString& moduleCode);

struct LineTarget {
    LineMode mode = LineMode::StageNew;
    QString goodsSn;
    QString warehouseSn;
    QString supplierSn;
    qint64 rowId = 0; // the scratch row or line changed; 0 for a new one
    QString docNo;    // EntryNew: the entry page's number
    QString date;     // EntryNew: the entry page's date (a taken number is drawn again for it)
};

struct LineValues {
    Decimal price; // before tax and discount
    Decimal discount = Decimal(1);
    Decimal qty = Decimal(1);
    Decimal tax;      // per cent
    Decimal taxPrice; // tax-inclusive unit price
    Decimal total;
    QString color;
    QString serials; // one per line
};

using ::GoodsFacts;
using ::ReadGoodsFacts;

// The values the editor opens with. A new line keeps the quantity (and for "cgjh_new" the tax rate)
// the editor showed last; `previous` carries them.
LineValues OpenLine(const LineTarget& t, const LineValues& previous = LineValues());
// The tax-inclusive price and the total from price, tax, discount and quantity.
void ApplyTax(LineValues& v);
// A typed total: the discount follows (cs_jhzk on) or the unit price does (tax rate 0).
void ApplyTypedTotal(LineValues& v);
// A typed tax-inclusive price: the unit price follows, then the total.
void ApplyTypedTaxPrice(LineValues& v);

// OK: the serials checked (known for this goods, or already on another line of the receipt or
// staged), the quantity, then the write. A refusal leaves everything as it was.
Outcome WriteLine(const LineTarget& t, LineValues v, qint64* newRowId = nullptr);

// The ten newest lines of the goods on approved receipts (of the supplier with cs_employ on; of
// every supplier when none is given): j_jhrq, j_sn, jh_dj, jh_sl, jh_zje.
QSqlQuery PurchaseHistory(const QString& goodsSn, const QString& supplierSn);
// The supplier's first ten quotations of the goods: gb_bjrq, gb_bj, g_jj, g_sj, u_name, gb_note.
QSqlQuery SupplierQuotes(const QString& goodsSn, const QString& supplierSn);

} // namespace purchasing
