#pragma once
// What the statistics lists share, so that every list computes a margin, restricts warehouses and
// orders its rows the same way:
// - a margin (or any share in percent) is rounded to two decimals by the database and is 0 when its
//   divisor is 0;
// - an operator bound to warehouses (cs_cgyh "1", any role but the administrator's) sees the rows of
//   the warehouses whose access list names him, in every list, the ledger-row lists below a summary
//   included;
// - rows whose sort keys are equal keep the order they were entered in: ledger and line rows by their
//   id, documents by their number. Each list names its tie-breaker after its own keys.
// Typed keys are trimmed, passed through ReplaceSpecialChars and bound as LIKE patterns with % and _
// escaped; they never reach the statement's text.
#include "datasource.h"
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace stat {

// Conditions and their values in order; each piece starts with " and ".
struct Where {
    QString sql;
    QVariantList values;
    Where& add(const QString& condition, const QVariantList& params = {});
    // "column = value" when value is not empty.
    Where& equalIfSet(const QString& column, const QString& value);
};

// "case when coalesce(base,0)=0 then 0 else round(profit*100/base, 2) end".
QString MarginSql(const QString& profit, const QString& base);

// Whether the operator of p is bound to his warehouses.
bool Restricted(const SourceParams& p);
// The warehouse restriction on a warehouse-code column (nothing when p is not restricted).
void RestrictWarehouses(Where& w, const QString& warehouseColumn, const SourceParams& p);
// A period on a date text column: from the first day to the whole last day; an empty side is open.
void Period(Where& w, const QString& column, const QString& from, const QString& to);
// The typed key contained in any of the columns, case-insensitively; nothing for an empty key.
void Contains(Where& w, const QStringList& columns, const QString& typed);
// The key as the lists search for it: trimmed and rewritten like every keyword box's text.
QString SearchKey(const QString& typed);

// "yyyy-MM" of a year and a month, as the monthly lists compare months.
QString MonthText(int year, int month);

// A source over a statement built here: its values bound in order, its columns.
DataSource Source(const QString& name, const QString& select, const QVariantList& values,
                  const QList<SourceColumn>& columns, const QString& orderBy = QString());

// The rows of a statement built here, its values bound in order.
SourceRows FetchStatement(const QString& sql, const QVariantList& values);
// The names of the fields a statement's rows carry, asked of the main connection without reading a
// row (so that a worker may read the rows on a connection of its own).
QStringList StatementFields(const QString& sql, const QVariantList& values);
// A source's statement inside an outer one that keeps the rows meeting outerWhere ("" for all; it names
// the rows' fields as t.<field>) in outerOrder (t.<field> [desc], ...): lists filtered or sorted on
// figures the database sums first. Its values are appended to values.
QString AroundStatement(const DataSource& source, const SourceParams& p, const QString& outerWhere,
                        const QString& outerOrder, QVariantList& values);

// Number patterns of the statistics lists.
inline const QString kMoney = QStringLiteral("0.00;-0.00");
inline const QString kQty = QStringLiteral("0.00;-0.00");
inline const QString kRate = QStringLiteral("0.0000;-0.0000");

} // namespace stat
