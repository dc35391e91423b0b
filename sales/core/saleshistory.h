#pragma once
// The columns of a goods item's sales history (SalesHistory: its last sales lines), shared by the
// line editors that show it beside the goods.
#include "gridcolumns.h"

QList<ColumnSpec> SalesHistoryColumns();
