#pragma once
// What the price-protection and rebate windows share: column specs of their grids, the number
// boxes' values as Decimal, and the print of one document through its kind's template.
#include "core/rebates.h"
#include "gridcolumns.h"
#include "settingscache.h"
#include <QDoubleSpinBox>
#include <QString>
#include <functional>

class QWidget;

namespace rebateui {

inline const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kQty = QStringLiteral("0.####;-0.####");

inline ColumnSpec col(const QString& field, const QString& caption, const QString& format = QString(),
                      std::function<bool()> visible = nullptr) {
    ColumnSpec c;
    c.field = field;
    c.caption = caption;
    c.format = format;
    c.visible = std::move(visible);
    return c;
}
inline ColumnSpec sumCol(const QString& field, const QString& caption, const QString& format = QString()) {
    ColumnSpec c = col(field, caption, format);
    c.footer = FooterKind::Sum;
    return c;
}
inline ColumnSpec countCol(const QString& field, const QString& caption, const QString& label) {
    ColumnSpec c = col(field, caption);
    c.footer = FooterKind::Count;
    c.footerText = label;
    return c;
}
inline ColumnSpec hidden(const QString& field) {
    ColumnSpec c = col(field, field);
    c.hidden = true;
    return c;
}
// Purchase prices and values show with the cost right, sale prices with the sale-price right.
inline bool seesCost() {
    return SysParams().CanSeeCostPrice;
}
inline bool seesSale() {
    return SysParams().CanSeeSalesPrice;
}
// The right a party side's prices are shown under: purchase prices on the supplier side.
inline std::function<bool()> sidePriceRule(PartySide side) {
    return side == PartySide::Supplier ? std::function<bool()>(seesCost) : std::function<bool()>(seesSale);
}
inline bool isSupplier(RebateKind k) {
    return RebateKindOf(k).side == PartySide::Supplier;
}
inline QString partyWord(PartySide side) {
    return side == PartySide::Supplier ? QStringLiteral("供货商") : QStringLiteral("客户");
}
inline Decimal decOf(const QDoubleSpinBox* b) {
    return Decimal::fromString(QString::number(b->value(), 'f', b->decimals()));
}
inline double dbl(const Decimal& d) {
    return d.toString().toDouble();
}
// The unit name the kind's dialogs carry ("TF_Ghsjb" + suffix).
inline QString unitName(RebateKind kind, const QString& suffix) {
    const QString m = RebateKindOf(kind).moduleCode;
    return QStringLiteral("TF_") + m.left(1).toUpper() + m.mid(1) + suffix;
}

// Prints (or previews) a document through its template, with the values as the window or the saved
// header holds them.
struct PrintValues {
    QString number, party, date, note, userName, amount, enteredBy;
};
void PrintRebateDoc(QWidget* parent, RebateKind kind, const PrintValues& v, bool preview);

} // namespace rebateui
