#pragma once
// The goods window's prints: price tags through the installed template, the goods list through the
// window's own list report.
#include "core/spxxgl.h"
#include <QString>

class QWidget;
class ListModel;

inline const QString kPriceTagTemplate = QStringLiteral("goodsprice.fr3");
inline const QString kPriceTagSet = QStringLiteral("frxDBDataset1");

void PrintPriceTags(const PriceTagScope& scope, QWidget* parent);
// The list's visible rows under the selected class's name.
void PrintGoodsList(const ListModel& list, const QString& className, QWidget* parent);
