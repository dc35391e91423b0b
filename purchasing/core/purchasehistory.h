#pragma once
// The columns of a goods item's purchase history (PurchaseHistory: its last purchase lines), shared
// by the purchase line editor and the line dialogs of splits and bundles.
#include "gridcolumns.h"

QList<ColumnSpec> PurchaseHistoryColumns();
