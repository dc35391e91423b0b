#pragma once
// The pick lists the sales windows share: combos filled with names and the codes as item data.
// FillCombo, ComboCode and FillOperatorWarehouses are the document windows' own (docfields.h).
#include "docfields.h"

class QComboBox;

// The employees marked as salesmen, by id.
void FillSalesmen(QComboBox* box);
