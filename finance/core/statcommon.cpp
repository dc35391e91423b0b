#include "statcommon.h"
#include "dataaccess.h"
#include "rights.h"
#include "settingscache.h"

namespace statlists {

QString MarginSql(const QString& numerator, const QString& divisor) {
    return QStringLiteral("(case when coalesce(%2, 0) = 0 then 0 else round((%1) * 100.0 / (%2), 2) end)")
        .arg(numerator, divisor);
}

bool WarehouseRestricted(const SourceParams& p) {
    return SysParam(QStringLiteral("cs_cgyh")).trimmed() == QLatin1String("1") && p.roleSn != kAdminRoleSn;
}

QString RestrictWarehouses(const QString& warehouseColumn, const SourceParams& p, QVariantList& values) {
    if (!WarehouseRestricted(p)) return QString();
    if (p.operatorSn.isEmpty()) return QStringLiteral(" and 1=0");
    const WarehouseAccess a = WarehouseAccessOnList(p.operatorSn, QStringLiteral("rw"));
    values << a.param;
    return " and exists (select 1 from jxc_ckxx rw where rw.ck_sn = " + warehouseColumn + " and " + a.sql +
           ")";
}

QString LedgerConditions(const SourceParams& p, QVariantList& values, const QString& ledgerAlias,
                         const QString& goodsAlias) {
    QString sql;
    const QString l = ledgerAlias + QLatin1Char('.');
    if (!p.from.isEmpty()) {
        sql += " and " + l + "gl_kdrq >= ?";
        values << p.from;
    }
    if (!p.to.isEmpty()) {
        sql += " and " + l + "gl_kdrq <= ?";
        values << p.to + QStringLiteral(" 23:59:59");
    }
    if (!p.classSn.isEmpty()) {
        sql += " and " + goodsAlias + ".gc_sn like ? escape '\\'";
        values << LikePrefix(p.classSn);
    }
    if (!p.warehouseSn.isEmpty() && p.warehouseSn != QLatin1String("-1")) {
        sql += " and " + l + "ck_sn = ?";
        values << p.warehouseSn;
    }
    sql += RestrictWarehouses(l + "ck_sn", p, values);
    return sql;
}

QString AroundStatement(const DataSource& source, const SourceParams& p, const QString& outerWhere,
                        const QString& outerOrder, QVariantList& values) {
    DataSource plain = source;
    plain.orderBy.clear();
    QString sql = "select t.* from (" + plain.statement(p, values) + ") t";
    if (!outerWhere.isEmpty()) sql += " where " + outerWhere;
    if (!outerOrder.isEmpty()) sql += " order by " + outerOrder;
    return sql;
}

SourceRows FetchAround(const DataSource& source, const SourceParams& p, const QString& outerWhere,
                       const QString& outerOrder) {
    QVariantList values;
    const QString sql = AroundStatement(source, p, outerWhere, outerOrder, values);
    return FetchStatement(sql, values);
}

SourceRows FetchStatement(const QString& sql, const QVariantList& values) {
    SourceRows out;
    ForEachRow(
        sql, values, [&out](const QVariantList& row) { out.rows << row; }, &out.fields);
    return out;
}

} // namespace statlists
