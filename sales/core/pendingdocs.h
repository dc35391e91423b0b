#pragma once
// What the pending pages of the sale and the customer return share: which lines belong to a pending
// header, the customer key of the page's filter and the warehouse restriction of the operator.
#include "docentry.h"
#include <QString>
#include <QVariantList>

namespace sales {

// The lines that belong to a pending header: all lines of its number, unless other headers share
// the number (another operator's copy, or an approved document), when only its operator's lines are.
// Appends the values to p and returns the condition over the line table's own columns.
QString OwnLinesCondition(const DocEntryTables& t, qint64 headerId, QVariantList& p);
QString HeaderDocNo(const DocEntryTables& t, qint64 headerId);
// The customer filter text; "全部客户" and "当前客户" count as none.
QString PendingCustomerKey(const QString& text);
// With cs_cgyh on, operators other than the administrators see only the warehouses whose access list
// names them: the condition on the warehouse code column given (empty when unrestricted).
QString WarehouseRestriction(const QString& warehouseCol, QVariantList& p);

} // namespace sales
