#pragma once
// The repair lists of the two management windows and the repair statistics, as data sources: the
// grid, its footer, the export and the printed list read the same columns and rows. Every list is
// restricted to the operator's shops (the order's ck_sn2) under the warehouse restriction; periods
// are compared with the order's (or registration's) wx_rq, search texts anywhere in the key columns.
#include "datasource.h"
#include <QString>

namespace repair {

// Open walk-in registrations (their order not picked up), newest first.
DataSource OpenRegistrationsSource();
// The open walk-in orders of one registration.
DataSource RegistrationOrdersSource(const QString& registrationNo);
// Open after-sales orders, all or those of one serial.
DataSource OpenAfterSalesSource(const QString& serial = QString());
// Picked-up orders of one road ("0" after-sales, "1" walk-in).
DataSource DoneOrdersSource(const QString& road);
// The parts lines of one order.
DataSource OrderPartsSource(const QString& orderNo);

// Statistics over picked-up orders. road: "" both roads, "0" after-sales, "1" walk-in.
DataSource StatOrdersSource(const QString& road);
DataSource StatSummarySource();
DataSource StatSummaryDetailSource(const QString& shopSn, const QString& warrantyChoice);
DataSource StatPartsSource(const QString& road);

// The road a statistics type entry stands for: "售后维修" "0", "专业维修" "1", anything else "".
QString RoadOfTypeEntry(const QString& entry);

} // namespace repair
