#pragma once
// The pick lists the sales windows share: combos filled with names and the codes as item data.
#include "picklists.h"

class QComboBox;

void FillCombo(QComboBox* box, const ComboItems& items);
// The code of the chosen item; "" when none is chosen.
QString ComboCode(const QComboBox* box);
// All warehouses by id, or with the warehouse restriction (cs_cgyh "1") and a role other than the
// administrator's those whose access list holds the operator.
void FillOperatorWarehouses(QComboBox* box);
// The employees marked as salesmen, by id.
void FillSalesmen(QComboBox* box);
