#pragma once
// What the sales and purchase statistics share, so that every list of them computes a margin, keeps
// a warehouse-bound operator to his warehouses and orders its rows by one rule.
//
// Order of rows: each list sorts by the key it is specified with (newest date first, quantity
// descending, turnover ascending, ...); rows equal on that key come in the order of their own code
// ascending: the goods code, the class code, the party code, the group's name; ledger lines of the
// same day by document number and then by the order they were posted (ledger id).
#include "datasource.h"
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace statlists {

// numerator × 100 / divisor rounded to two decimals by the database, 0 when the divisor is 0 or
// NULL. Both are SQL expressions of the caller's statement.
QString MarginSql(const QString& numerator, const QString& divisor);

// Whether the warehouse restriction holds for the operator asking: cs_cgyh "1" and a role other
// than the administrator's.
bool WarehouseRestricted(const SourceParams& p);
// " and ..." keeping a warehouse-code column to the operator's warehouses when the restriction
// holds (nothing at all for an operator without a code), else "". Its value goes to values.
QString RestrictWarehouses(const QString& warehouseColumn, const SourceParams& p, QVariantList& values);

// The conditions a statistics sub-statement over the ledger takes from the parameters: the period
// on ledgerAlias.gl_kdrq (the last day whole), the goods class on goodsAlias.gc_sn (the class and
// the classes under it), the chosen warehouse and the restriction on ledgerAlias.ck_sn. Each one
// begins with " and "; the values go to values in order.
QString LedgerConditions(const SourceParams& p, QVariantList& values, const QString& ledgerAlias = "l",
                         const QString& goodsAlias = "g");

// The source's rows read through an outer statement: rows kept by outerWhere ("" for all; it names
// the source's fields as t.<field>) in outerOrder (t.<field> [desc], ...). Used where a list is
// filtered or sorted on figures the database sums first.
SourceRows FetchAround(const DataSource& source, const SourceParams& p, const QString& outerWhere,
                       const QString& outerOrder);
// The statement FetchAround runs, its values appended to values.
QString AroundStatement(const DataSource& source, const SourceParams& p, const QString& outerWhere,
                        const QString& outerOrder, QVariantList& values);
// The rows of a statement of its own.
SourceRows FetchStatement(const QString& sql, const QVariantList& values);

// Conditions built up with their values, in order; each piece starts with " and ".
struct Where {
    QString sql;
    QVariantList values;
    Where& add(const QString& condition, const QVariantList& params = {});
    // "column = value" when value is not empty.
    Where& equalIfSet(const QString& column, const QString& value);
};
// The restriction above added to conditions being built.
void RestrictWarehouses(Where& w, const QString& warehouseColumn, const SourceParams& p);
// A period on a date text column: from the first day to the whole last day; an empty side is open.
void Period(Where& w, const QString& column, const QString& from, const QString& to);
// A typed key (trimmed and rewritten like every keyword box's text) contained in any of the columns,
// case-insensitively, bound as a LIKE pattern with % and _ escaped; nothing for an empty key.
void Contains(Where& w, const QStringList& columns, const QString& typed);
// "yyyy-MM" of a year and a month, as the monthly lists compare months.
QString MonthText(int year, int month);
// A source over a statement built by its list: its values bound in order, its columns.
DataSource Source(const QString& name, const QString& select, const QVariantList& values,
                  const QList<SourceColumn>& columns, const QString& orderBy = QString());

// Display patterns of the statistics.
inline const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
inline const QString kQty = QStringLiteral("0.00;-0.00");
inline const QString kRate = QStringLiteral("0.0000;-0.0000");
inline const QString kPercent = QStringLiteral("0.00;-0.00");

} // namespace statlists
