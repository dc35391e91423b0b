/*
 * Turns a list's description and the caller's parameters into SQL and reads rows, pages, counts
 * and sums with it. The centre is statement(), which checks the column names, appends conditions,
 * grouping and order, and collects the bound values in the order of their placeholders. fetch and
 * fetchPage run that text directly, while count, sums and the one-statement form of page wrap it
 * as a subquery named src. Column rights are asked of the settings cache whenever the shown
 * columns are worked out, so the sums cover only what the operator may see at that moment. The
 * methods of a source leave it unchanged and work on copies where the order must go.
 */
#include "datasource.h"
#include "dataaccess.h"
#include "dberror.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "sqlident.h"
#include <QRegularExpression>
#include <QSqlRecord>

bool ColumnRightGranted(ColumnRight right) {
    const TSystemParams& p = SysParams();
    switch (right) {
    case ColumnRight::None:
        return true;
    case ColumnRight::Cost:
        return p.CanSeeCostPrice;
    case ColumnRight::Sales:
        return p.CanSeeSalesPrice;
    case ColumnRight::Profit:
        // Profit together with one of the two prices gives away the other, so both rights are
        // needed.
        return p.CanSeeCostPrice && p.CanSeeSalesPrice;
    case ColumnRight::Tax:
        return StrIsTrue(SysParam(QStringLiteral("cs_hs")));
    }
    // Reached only by a value outside the enumeration, which is refused.
    return false;
}

// The flag picks the prefix and the table from fixed names: true reads ghs_sn, ghs_name and ghs_jm
// from jxc_ghsxx, false the kh_ columns of jxc_khxx. The aliases let a caller read both kinds
// alike.
QSqlQuery PickableParties(bool suppliers) {
    const QString p = suppliers ? QStringLiteral("ghs") : QStringLiteral("kh");
    return SelectSql(QStringLiteral("select %1_sn as sn, %1_name as name, %1_jm as jm from %2 "
                                    "where coalesce(%1_forbid,0)=0 order by id")
                         .arg(p, suppliers ? QStringLiteral("jxc_ghsxx") : QStringLiteral("jxc_khxx")));
}

ComboItems SourceWarehouses(bool withAll) {
    ComboItems c;
    const bool restricted = SysParam(QStringLiteral("cs_cgyh")).trimmed() == QLatin1String("1") &&
                            session().CurRoleSn != kAdminRoleSn;
    if (restricted) {
        const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn);
        FillCodeComboWhereAllFirst(c, "jxc_ckxx", "ck_name", QString(), "where " + a.sql, "id", "ck_sn", {a.param});
    } else {
        FillCodeComboWhereAllFirst(c, "jxc_ckxx", "ck_name", withAll ? QStringLiteral("所有仓库") : QString(),
                                   QString(), "id", "ck_sn");
    }
    // The first entry is preselected; -1 marks an empty list, where index 0 would point at
    // nothing.
    c.current = c.size() > 0 ? 0 : -1;
    return c;
}

SourceColumn::SourceColumn(const QString& field, const QString& caption, int width, ColumnRight right) : right(right) {
    spec.field = field;
    spec.caption = caption;
    spec.width = width;
}

SourceColumn& SourceColumn::format(const QString& pattern) {
    spec.format = pattern;
    return *this;
}

// sum, count and footerText write the same footer fields, so the last one called in a chain
// decides the kind and the text.
SourceColumn& SourceColumn::sum(const QString& pattern, const QString& before) {
    spec.footer = FooterKind::Sum;
    spec.footerFormat = pattern;
    spec.footerText = before;
    return *this;
}

SourceColumn& SourceColumn::count(const QString& before) {
    spec.footer = FooterKind::Count;
    spec.footerText = before;
    return *this;
}

SourceColumn& SourceColumn::footerText(const QString& text) {
    spec.footer = FooterKind::Text;
    spec.footerText = text;
    return *this;
}

SourceColumn& SourceColumn::hidden() {
    spec.hidden = true;
    return *this;
}

// The rule replaces an earlier one instead of joining it. gridColumns later combines it with the
// column's right.
SourceColumn& SourceColumn::when(std::function<bool()> rule) {
    spec.visible = std::move(rule);
    return *this;
}

SourceRows RowsOfQuery(QSqlQuery& query) {
    SourceRows out;
    // The names are taken before the first row is fetched, so a result without rows still has its
    // fields.
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        out.fields << rec.fieldName(i);
    // Reading begins with the row after the current one and uses the query up; a row the caller
    // already stepped onto is not included.
    while (query.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << query.value(i);
        out.rows << row;
    }
    return out;
}

SourceParams SourceParams::ofSession() {
    SourceParams p;
    p.operatorSn = session().CurOperSn;
    p.roleSn = session().CurRoleSn;
    return p;
}

// Case is ignored, and the first of several equal names wins.
int SourceRows::fieldIndex(const QString& field) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant SourceRows::value(int row, const QString& field) const {
    const int f = fieldIndex(field);
    if (f < 0 || row < 0 || row >= rows.size()) return {};
    return rows[row].value(f);
}

namespace {
// Column names of a source come from code; a qualified name ("k.ck_sn") is allowed here.
void requireColumn(const QString& column) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!re.match(column).hasMatch()) throw DbError(QStringLiteral("不是列名：") + column);
}

void requireColumnList(const QString& list) {
    if (list.isEmpty()) return;
    // Empty parts are kept by the split, so a stray comma as in "a,,b" throws too.
    for (const QString& c : list.split(','))
        requireColumn(c.trimmed());
}

void requireOrder(const QString& order) {
    if (order.isEmpty()) return;
    for (const QString& part : order.split(',')) {
        // "g.g_sn  DESC" splits into two words, loses the direction and has "g.g_sn" checked. A
        // third word, or a second one other than asc or desc, is refused.
        QStringList words = part.simplified().split(' ');
        if (words.size() == 2 && (words[1].compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0 ||
                                  words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0))
            words.removeLast();
        if (words.size() != 1) throw DbError(QStringLiteral("不是排序：") + order);
        requireColumn(words[0]);
    }
}

bool allWarehouses(const QString& sn) {
    return sn.isEmpty() || sn == QLatin1String("-1");
}
} // namespace

void DataSource::check() const {
    for (const QString& c : {periodColumn, warehouseColumn, partyColumn, classColumn})
        if (!c.isEmpty()) requireColumn(c);
    for (const QString& c : keyColumns)
        requireColumn(c);
    requireColumnList(groupBy);
    requireOrder(orderBy);
    // Field names are later written into the wrapping statements as src.<field>, so a qualified
    // name is not accepted here as it is for the other columns.
    for (const SourceColumn& c : columns)
        RequireIdentifier(c.spec.field);
}

// The restricting columns stay empty, so statement() adds no condition and the period, warehouse,
// party, class and key of the parameters have no effect.
DataSource DataSource::ofStatement(const QString& name, const QString& select, const QVariantList& values,
                                   const QList<SourceColumn>& columns, const QString& orderBy) {
    DataSource s;
    s.name = name;
    s.select = select;
    s.selectValues = values;
    s.columns = columns;
    s.orderBy = orderBy;
    return s;
}

QList<ColumnSpec> DataSource::gridColumns() const {
    QList<ColumnSpec> out;
    for (const SourceColumn& c : columns) {
        ColumnSpec s = c.spec;
        if (c.right != ColumnRight::None) {
            // The right and the column's own rule are copied into the lambda: it outlives the
            // loop's reference and replaces the very rule it has to call. The right is asked at
            // each call, so a later change of rights takes effect.
            const ColumnRight right = c.right;
            std::function<bool()> own = s.visible;
            s.visible = [right, own] { return ColumnRightGranted(right) && (!own || own()); };
        }
        out << s;
    }
    return out;
}

QList<ColumnSpec> DataSource::shownColumns() const {
    QList<ColumnSpec> out;
    for (const ColumnSpec& s : gridColumns())
        if (!s.hidden && (!s.visible || s.visible())) out << s;
    return out;
}

QString DataSource::statement(const SourceParams& p, QVariantList& values) const {
    check();
    QString sql = select + QLatin1Char(' ');
    // The placeholders inside select come first in the text, so their values must come first as
    // well. From here on each condition and its value are added together, in the same order.
    values << selectValues;
    if (!periodColumn.isEmpty() && !p.from.isEmpty()) {
        // A bare day sorts before every time on that day, so the first day counts whole too.
        sql += "and " + periodColumn + " >= ? ";
        values << p.from;
    }
    if (!periodColumn.isEmpty() && !p.to.isEmpty()) {
        // Stored times carry the time of day: the last day counts whole.
        sql += "and " + periodColumn + " <= ? ";
        values << p.to + QStringLiteral(" 23:59:59");
    }
    if (!warehouseColumn.isEmpty()) {
        // The chosen warehouse and the operator's restriction are added independently: choosing a
        // warehouse outside the access list yields no rows instead of lifting the restriction.
        if (!allWarehouses(p.warehouseSn)) {
            sql += "and " + warehouseColumn + " = ? ";
            values << p.warehouseSn;
        }
        if (SysParam(QStringLiteral("cs_cgyh")).trimmed() == QLatin1String("1") && p.roleSn != kAdminRoleSn) {
            // The access list holds operator codes each closed by a comma; an entry is compared
            // whole, so that operator 12 is not taken for 112. An operator without a code sees
            // nothing.
            if (p.operatorSn.isEmpty()) {
                sql += "and 1=0 ";
            } else {
                const WarehouseAccess a = WarehouseAccessOnList(p.operatorSn, QStringLiteral("sw"));
                // The warehouse column needs its table alias, as in k.ck_sn: inside the subquery a
                // bare ck_sn would mean the column of sw.
                sql += "and exists (select 1 from jxc_ckxx sw where sw.ck_sn = " + warehouseColumn + " and " + a.sql + ") ";
                values << a.param;
            }
        }
    }
    if (!partyColumn.isEmpty() && !p.partySn.isEmpty()) {
        sql += "and " + partyColumn + " = ? ";
        values << p.partySn;
    }
    // The prefix match takes in the classes below: "01" finds "01" as well as "0102".
    if (!classColumn.isEmpty() && !p.classSn.isEmpty()) {
        sql += "and " + classColumn + " like ? escape '\\' ";
        values << LikePrefix(p.classSn);
    }
    const QString key = p.key.trimmed();
    if (!keyColumns.isEmpty() && !key.isEmpty()) {
        QStringList parts;
        // Both sides are lowered, so case does not matter. Each key column has its own
        // placeholder, so with two columns the same pattern is bound twice. The brackets below
        // keep the "or" from loosening the conditions before it.
        const QString like = LikeContains(key.toLower());
        for (const QString& c : keyColumns) {
            parts << "lower(coalesce(" + c + ", '')) like ? escape '\\'";
            values << like;
        }
        sql += "and (" + parts.join(QStringLiteral(" or ")) + ") ";
    }
    // The conditions stand before the grouping, so they choose the rows that enter the groups, not
    // the finished groups.
    if (!groupBy.isEmpty()) sql += "group by " + groupBy + ' ';
    if (!orderBy.isEmpty()) sql += "order by " + orderBy + ' ';
    return sql.trimmed();
}

namespace {
SourceRows readRows(const QString& sql, const QVariantList& values) {
    SourceRows out;
    ForEachRow(sql, values, [&out](const QVariantList& row) { out.rows << row; }, &out.fields);
    return out;
}
} // namespace

SourceRows DataSource::fetch(const SourceParams& p) const {
    QVariantList values;
    const QString sql = statement(p, values);
    return readRows(sql, values);
}

SourceRows DataSource::fetchPage(const SourceParams& p, int offset, int limit) const {
    QVariantList values;
    const QString sql = statement(p, values) + QStringLiteral(" limit ? offset ?");
    // These placeholders end the statement, so their values come last. A negative limit gives no
    // rows and a negative offset starts at the first.
    values << qMax(0, limit) << qMax(0, offset);
    return readRows(sql, values);
}

// Reads rows, count and sums in one statement by adding window totals to each row, provided the
// order can be expressed in the source's own fields.
SourcePage DataSource::page(const SourceParams& p, int offset, int limit) const {
    // The order is taken apart below before statement() would check it, so it is checked here
    // first.
    check();
    // The order, by the names the rows carry, for the statement around the source's own.
    QStringList outerOrder;
    QStringList fields;
    for (const SourceColumn& c : columns)
        fields << c.spec.field.toLower();
    bool byFields = true;
    for (const QString& part : orderBy.split(',', Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(' ');
        // The table alias means nothing outside the subquery: "g.g_sn desc" becomes "src.g_sn
        // desc". A name that is not a field of the columns cannot be relied on in src, which leads
        // to the separate statements.
        const QString name = words[0].section('.', -1).toLower();
        if (!fields.contains(name)) byFields = false;
        words[0] = "src." + name;
        outerOrder << words.join(' ');
    }
    QStringList summed;
    for (const ColumnSpec& c : shownColumns())
        if (c.footer == FooterKind::Sum) summed << c.field;
    SourcePage out;
    if (!byFields || offset < 0) {
        out.rows = fetchPage(p, offset, limit);
        out.count = count(p);
        out.sums = sums(p);
        return out;
    }
    DataSource plain = *this;
    plain.orderBy.clear();
    QVariantList values;
    // The window figures are worked out before limit applies, so each row of the page carries the
    // totals of the whole list.
    QString sql = "select src.*, count(*) over () as vd_rows";
    for (int i = 0; i < summed.size(); ++i)
        sql += QStringLiteral(", sum(src.%1) over () as vd_sum%2").arg(summed[i]).arg(i);
    sql += " from (" + plain.statement(p, values) + ") src";
    if (!outerOrder.isEmpty()) sql += " order by " + outerOrder.join(QStringLiteral(", "));
    sql += QStringLiteral(" limit ? offset ?");
    values << qMax(0, limit) << offset;
    SourceRows all = readRows(sql, values);
    // The added figures stand after the source's own fields. With 5 fields and 2 sums, 8 come
    // back: extra is 3, own is 5, the count is at index 5 and the sums at 6 and 7.
    const int extra = 1 + int(summed.size());
    const int own = int(all.fields.size()) - extra;
    out.rows.fields = all.fields.mid(0, own);
    for (const QVariantList& row : all.rows)
        out.rows.rows << row.mid(0, own);
    if (!all.rows.isEmpty()) {
        const QVariantList& first = all.rows.first();
        out.count = first.value(own).toInt();
        for (int i = 0; i < summed.size(); ++i)
            out.sums.insert(summed[i], Decimal::fromVariant(first.value(own + 1 + i)));
    } else if (offset > 0) {
        // Past the last row: the figures come on their own.
        out.count = count(p);
        out.sums = sums(p);
    } else {
        // An empty first page is taken as an empty list: the count stays 0 and each summed column
        // gets a zero entry. This relies on a limit above 0.
        for (const QString& f : summed)
            out.sums.insert(f, Decimal());
    }
    return out;
}

// With a groupBy the wrapped statement yields one row per group, so groups are counted. The order
// is dropped because it cannot change a number.
int DataSource::count(const SourceParams& p) const {
    DataSource plain = *this;
    plain.orderBy.clear();
    QVariantList values;
    const QString sql = "select count(*) from (" + plain.statement(p, values) + ") src";
    return GetSqlValue(sql, values).toInt();
}

QHash<QString, Decimal> DataSource::sums(const SourceParams& p) const {
    QHash<QString, Decimal> out;
    QStringList summed;
    for (const ColumnSpec& c : shownColumns())
        if (c.footer == FooterKind::Sum) summed << c.field;
    // Without this exit the select list below would be empty and the statement invalid.
    if (summed.isEmpty()) return out;
    DataSource plain = *this;
    plain.orderBy.clear();
    QVariantList values;
    QStringList exprs;
    for (const QString& f : summed)
        exprs << "sum(src." + f + ')';
    const QString sql = "select " + exprs.join(QStringLiteral(", ")) + " from (" + plain.statement(p, values) + ") src";
    ForEachRow(sql, values, [&](const QVariantList& row) {
        // The expressions were built in the order of summed, so one index serves both.
        for (int i = 0; i < summed.size(); ++i)
            out.insert(summed[i], Decimal::fromVariant(row.value(i)));
    });
    return out;
}
