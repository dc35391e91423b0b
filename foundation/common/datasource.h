#pragma once
// A report list described once: its statement, the parameters it is asked with, its columns and
// who may see them. The grid, its footer, the export, the printed list and a chart all read the
// columns and rows of one source, so a list shows, sums, exports and prints the same text, and a
// column the operator may not see is missing from all of them alike.
//
//   DataSource s;
//   s.name = "stock";
//   s.select = "select g.g_sn, g.g_name, sum(k.kc_sl) as kcsl, ... from jxc_kcsp k join jxc_goods g "
//              "on g.g_sn = k.g_sn where 1=1";
//   s.groupBy = "g.g_sn, g.g_name";
//   s.orderBy = "g.g_sn";
//   s.warehouseColumn = "k.ck_sn";
//   s.classColumn = "g.gc_sn";
//   s.keyColumns = {"g.g_sn", "g.g_name"};
//   s.columns = {SourceColumn("g_sn", "商品编号", 90), SourceColumn("cbje", "成本金额", 90, ColumnRight::Cost)
//                    .sum("0.00")};
//   SourceRows rows = s.fetch(SourceParams::ofSession());
#include "decimal.h"
#include "gridcolumns.h"
#include "picklists.h"
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

// Who may see a column: cost figures need qtcz 7, sales figures qtcz 9, profit both, tax columns
// the tax switch (cs_hs) of the settings.
enum class ColumnRight { None, Cost, Sales, Profit, Tax };
// Asked of the settings cache (the operator's rights are loaded with it).
bool ColumnRightGranted(ColumnRight right);

// The warehouses a list may be asked about: every warehouse by id (with "所有仓库", code "-1",
// first when withAll), or under the warehouse restriction (cs_cgyh "1", any role but the
// administrator's) those whose access list holds the operator, never with the "all" item.
ComboItems SourceWarehouses(bool withAll);
// The parties a picker offers (not forbidden), in id order: sn, name, jm.
QSqlQuery PickableParties(bool suppliers);

struct SourceColumn {
    SourceColumn() = default;
    SourceColumn(const QString& field, const QString& caption, int width = 80, ColumnRight right = ColumnRight::None);
    // A number pattern for the cells.
    SourceColumn& format(const QString& pattern);
    // A footer of the column's sum (text put before it; pattern of the sum, empty: the cells').
    SourceColumn& sum(const QString& pattern = QString(), const QString& before = QString());
    // A footer of the number of rows, or of a fixed text.
    SourceColumn& count(const QString& before = QString());
    SourceColumn& footerText(const QString& text);
    // Loaded but never shown (keys).
    SourceColumn& hidden();
    // A further rule of the column's visibility, asked with its right (a setting of the shop).
    SourceColumn& when(std::function<bool()> rule);

    ColumnSpec spec;
    ColumnRight right = ColumnRight::None;
};

struct SourceParams {
    QString from, to;       // the period's days ("yyyy-MM-dd"); empty leaves that side open
    QString warehouseSn;    // empty or "-1": every warehouse the operator may see
    QString partySn;        // empty: every party
    QString classSn;        // a goods class: its code and the codes under it; empty: every class
    QString key;            // typed: found anywhere in the key columns, as typed (% and _ are plain)
    // Whose warehouse restriction holds (cs_cgyh "1"): an operator of any role but the
    // administrator's sees the warehouses whose access list names his code.
    QString operatorSn, roleSn;
    // The logged-in operator's.
    static SourceParams ofSession();
};

// Rows as the database typed them: numbers stay numbers, NULL stays null.
struct SourceRows {
    QStringList fields;
    QList<QVariantList> rows;
    int fieldIndex(const QString& field) const; // -1 when not among the fields
    QVariant value(int row, const QString& field) const;
};

// One page of a list with what its footer needs: the number of rows and the sums of every row.
struct SourcePage {
    SourceRows rows;
    int count = 0;
    QHash<QString, Decimal> sums;
};

// The rows a routine of its own read (a statement built by hand), from the query's current position.
SourceRows RowsOfQuery(QSqlQuery& query);
inline SourceRows RowsOfQuery(QSqlQuery&& query) { return RowsOfQuery(query); }

class DataSource {
public:
    QString name;
    // The statement up to its conditions, ending in a where clause ("... where 1=1" at least); each
    // parameter's condition follows it beginning with "and". Values come in selectValues, in order.
    QString select;
    QVariantList selectValues;
    QString groupBy; // "" or a list of columns
    QString orderBy; // "" or an order list
    // The columns each parameter restricts; an empty one ignores that parameter.
    QString periodColumn, warehouseColumn, partyColumn, classColumn;
    QStringList keyColumns;
    QList<SourceColumn> columns;

    // A source whose statement is written whole by its caller: every condition is part of select,
    // its values bound in order.
    static DataSource ofStatement(const QString& name, const QString& select, const QVariantList& values,
                                  const QList<SourceColumn>& columns, const QString& orderBy);

    // The column specs for a grid: each one's visibility includes its right.
    QList<ColumnSpec> gridColumns() const;
    // The columns the operator sees now (not hidden, right granted), in order.
    QList<ColumnSpec> shownColumns() const;

    // The statement fetch runs, its values appended to values.
    QString statement(const SourceParams& p, QVariantList& values) const;
    SourceRows fetch(const SourceParams& p) const;
    // The rows from offset on, at most limit of them, in the source's order.
    SourceRows fetchPage(const SourceParams& p, int offset, int limit) const;
    int count(const SourceParams& p) const;
    // The page from offset on with the row count and the footer's sums, read in one statement where
    // the order names shown fields (the database groups once), else as fetchPage, count and sums.
    SourcePage page(const SourceParams& p, int offset, int limit) const;
    // The sums of the shown columns with a sum footer, added up by the database over every row.
    QHash<QString, Decimal> sums(const SourceParams& p) const;

private:
    void check() const;
};
