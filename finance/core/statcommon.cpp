/*
 * Builds the SQL pieces the statistics lists are assembled from and runs or wraps finished
 * statements. Where gathers condition text and bound values side by side, and the helpers append
 * to both, so question marks and values stay in step as long as the caller appends them in the
 * same order. Its text starts with " and ", so it must follow an existing where clause.
 */
#include "statcommon.h"
#include "dataaccess.h"
#include "rights.h"
#include "settingscache.h"
#include "textutil.h"

namespace stat {

Where& Where::add(const QString& condition, const QVariantList& params) {
    sql += QStringLiteral(" and ") + condition;
    values << params;
    return *this;
}

Where& Where::equalIfSet(const QString& column, const QString& value) {
    if (!value.isEmpty()) add(column + QStringLiteral(" = ?"), {value});
    return *this;
}

// The factor 100.0 keeps the division from being done in integers. The base is written twice, so a
// question mark inside it would need its value twice.
QString MarginSql(const QString& profit, const QString& base) {
    return QStringLiteral("case when coalesce(%2, 0) = 0 then 0 else round((%1) * 100.0 / (%2), 2) end")
        .arg(profit, base);
}

bool Restricted(const SourceParams& p) {
    return SysParam(QStringLiteral("cs_cgyh")).trimmed() == QLatin1String("1") && p.roleSn != kAdminRoleSn;
}

void RestrictWarehouses(Where& w, const QString& warehouseColumn, const SourceParams& p) {
    if (!Restricted(p)) return;
    // A restricted operator without a code gets a condition that is never true, so he sees no rows
    // instead of all of them.
    if (p.operatorSn.isEmpty()) {
        w.add(QStringLiteral("1 = 0"));
        return;
    }
    const WarehouseAccess a = WarehouseAccessOnList(p.operatorSn, QStringLiteral("rw"));
    w.add("exists (select 1 from jxc_ckxx rw where rw.ck_sn = " + warehouseColumn + " and " + a.sql + ")",
          {a.param});
}

void Period(Where& w, const QString& column, const QString& from, const QString& to) {
    if (!from.isEmpty()) w.add(column + QStringLiteral(" >= ?"), {from});
    // Stored times carry the time of day: the last day counts whole.
    if (!to.isEmpty()) w.add(column + QStringLiteral(" <= ?"), {to + QStringLiteral(" 23:59:59")});
}

QString SearchKey(const QString& typed) {
    return ReplaceSpecialChars(typed.trimmed());
}

void Contains(Where& w, const QStringList& columns, const QString& typed) {
    const QString key = SearchKey(typed);
    if (key.isEmpty()) return;
    const QString like = LikeContains(key.toLower());
    QStringList parts;
    QVariantList values;
    for (const QString& c : columns) {
        parts << "lower(coalesce(" + c + ", '')) like ? escape '\\'";
        values << like;
    }
    // The brackets keep the "or" parts together; without them a match in one column would bypass
    // the conditions joined by "and".
    w.add("(" + parts.join(QStringLiteral(" or ")) + ")", values);
}

QString MonthText(int year, int month) {
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

DataSource Source(const QString& name, const QString& select, const QVariantList& values,
                  const QList<SourceColumn>& columns, const QString& orderBy) {
    return DataSource::ofStatement(name, select, values, columns, orderBy);
}

SourceRows FetchStatement(const QString& sql, const QVariantList& values) {
    SourceRows out;
    ForEachRow(
        sql, values, [&out](const QVariantList& row) { out.rows << row; }, &out.fields);
    return out;
}

QStringList StatementFields(const QString& sql, const QVariantList& values) {
    QStringList fields;
    // The limit of 0 yields the field names without any row.
    ForEachRow(
        "select t.* from (" + sql + ") t limit 0", values, [](const QVariantList&) {}, &fields);
    return fields;
}

QString AroundStatement(const DataSource& source, const SourceParams& p, const QString& outerWhere,
                        const QString& outerOrder, QVariantList& values) {
    DataSource plain = source;
    // Works on a copy, so the source keeps its own order. The source's values are appended first;
    // values for outerWhere must be added after this call.
    plain.orderBy.clear();
    QString sql = "select t.* from (" + plain.statement(p, values) + ") t";
    if (!outerWhere.isEmpty()) sql += " where " + outerWhere;
    if (!outerOrder.isEmpty()) sql += " order by " + outerOrder;
    return sql;
}

} // namespace stat
