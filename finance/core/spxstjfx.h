#pragma once
// "单品分析": one goods item's quantity, amount, shares of all goods and of its class, cost, gross
// profit and margin for the current year, month and day, computed from the sales and customer-return
// documents themselves (saved ones count, approved or not) into the operator's scratch rows of
// jxc_tempspxf; and its quantity per day or month from the ledger (approved documents) for the chart.
#include "datasource.h"
#include <QDate>

namespace spxstjfx {

// Recomputes the operator's rows for the goods as of the day (its year, month and the day itself).
void BuildAnalysis(const QString& goodsSn, const QDate& today, const SourceParams& p);
// The goods' name for the window's label.
QString GoodsName(const QString& goodsSn);
// The rows shown (items above 4) in item order.
DataSource AnalysisRows(const QString& operatorName);
// The operator's scratch rows gone (the window closes).
void ClearAnalysis();

// The ledger quantity of the goods per day of the period, or per month from..to ("yyyy-MM"), in
// order; days and months without rows are absent.
DataSource DailyQuantities(const SourceParams& p, const QString& goodsSn);
DataSource MonthlyQuantities(const SourceParams& p, const QString& goodsSn, const QString& fromMonth,
                             const QString& toMonth);

} // namespace spxstjfx
