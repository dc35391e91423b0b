#pragma once
// The purchase documents' warehouse restriction (cs_cgyh).
#include <QString>
#include <QVariantList>

namespace purchasing {

// With cs_cgyh "1" and a role other than the administrator's, the condition (its parameter appended)
// that keeps the rows whose warehouse column names a warehouse the operator may use; "" otherwise.
QString PurchaseWarehouseRestriction(const QString& warehouseCol, QVariantList& p);

} // namespace purchasing
