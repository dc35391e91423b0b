#pragma once
// Small lookups used when a document is started or a line is added: the proposed salesman,
// supplier, customer and warehouse, the price proposed for a customer, a customer's type, stock of a
// goods item in a warehouse, whether a record exists, the Excel column mapped to a field, and the two
// counters of handled purchases and sales. An empty text means "none".
#include <QString>
#include <QVariantList>

QString GetDefaultUserSn();
QString GetDefaultUserName();
QString GetDefaultSupplierSn();
QString GetDefaultSupplierName();
QString GetDefaultCustomerSn();
QString GetDefaultCustomerName();
QString GetDefaultWarehouseSn();
QString GetDefaultWarehouseName();

// True when the first row of the table that meets the condition (a complete clause of the calling
// code, "where ck_sn = ? and g_sn = ?", its values as parameters) has a value in the column that is
// neither NULL nor empty.
bool RecordExists(const QString& table, const QString& column, const QString& condition,
                  const QVariantList& params = {});
// i_fieldid of the jxc_import row of that table and field caption.
QString GetImportFieldId(const QString& fieldName, const QString& tableName);
// The unit price proposed for the customer: the price of his latest approved sale of the goods, else
// the goods' price of his price level; "0" when that is empty.
QString GetCustomerPrice(const QString& customerSn, const QString& goodsSn);
// kt_sn of the customer; "1000" when he has none or does not exist.
QString GetCustomerTypeSn(const QString& customerSn);
// kc_sl of the goods in the warehouse; "0" when there is no stock row (or no value).
QString GetStockQty(const QString& warehouseSn, const QString& goodsSn);
// Raise u_cgpl / u_xspl of the employee by one.
void IncUserPurchaseCount(const QString& userSn);
void IncUserSalesCount(const QString& userSn);
