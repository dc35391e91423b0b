#pragma once
// The after-sales road: a phone this shop sold with its serial recorded is found by that serial in
// the approved sales, with its customer, goods, price and the warranty state of the day.
#include "wxgl.h"
#include <QDate>
#include <QString>

namespace repair {

struct SoldPhone {
    bool found = false;
    QString customerSn, customerName, saleNo, serial, goodsSn, goodsName, model, color, unit;
    QString price;     // unit price × discount, followed by " 元"
    int months = 0;    // the goods' warranty
    QString saleDate;  // "yyyy-MM-dd"
    Warranty warranty; // by the after-sales rule on the given day
};
inline const QString kSerialNotSoldText = QStringLiteral("没有找到拥有该串号手机的销售信息！");
// The newest sales line (by line id) of an approved sale that lists the serial, whose goods has a
// serial row of exactly this serial in the sale's warehouse, gone out of stock. The serial rows are
// found through their index first; only the candidates' sales lines are searched for the serial.
SoldPhone FindSoldPhone(const QString& serial, const QDate& today);

} // namespace repair
