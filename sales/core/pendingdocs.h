#pragma once
// What the pending pages of the sale and the customer return share beyond docentry.h: the customer
// key of the page's filter and the warehouse restriction of the operator.
#include "docentry.h"
#include <QString>
#include <QVariantList>

namespace sales {

// The customer filter text; "全部客户" and "当前客户" count as none.
QString PendingCustomerKey(const QString& text);
// With cs_cgyh on, operators other than the administrators see only the warehouses whose access list
// names them: the condition on the warehouse code column given (empty when unrestricted).
QString WarehouseRestriction(const QString& warehouseCol, QVariantList& p);

} // namespace sales
