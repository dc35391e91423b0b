#pragma once
// Before one pending document's check dialog opens: a stocktake over its warehouse and date holds
// it back, the reason shown.
#include "messages.h"
#include "stockcheck.h"

inline bool StocktakeAllowsApproval(const QString& docNo, const QString& docDate) {
    const QString guard = CheckStocktakeBeforeApprove(docNo, docDate);
    if (guard == QLatin1String("ok")) return true;
    ShowInfo(guard);
    return false;
}
