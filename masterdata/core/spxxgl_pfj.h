#pragma once
// Wholesale price levels in bulk: one price column of many goods set to another times a factor.
#include "decimal.h"
#include <QString>
#include <QStringList>

// Targets in the order of the dialog's list: "一级批发价" ... "五级批发价", "零售价".
const QStringList& WholesaleTargetColumns();
// Bases in the order of the dialog's list: "预设售价", "一级批发价" ... "五级批发价", "零售价".
const QStringList& WholesaleBaseColumns();

// target := base x factor, for the goods of exactly that class code, or for every goods record
// (disabled ones included) when allGoods is set. The product keeps the column's six places.
void SetWholesalePrices(int targetIndex, int baseIndex, Decimal factor, bool allGoods,
                        const QString& classCode);
