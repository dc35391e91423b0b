/*
 * Fills one price column of the goods table from another. The two list functions turn dialog
 * indexes into column names, and SetWholesalePrices reads the base values into memory first, then
 * writes the products through one prepared update inside a single transaction.
 */
#include "spxxgl_pfj.h"
#include "dataaccess.h"
#include "transaction.h"
#include <QSqlQuery>
#include <stdexcept>

const QStringList& WholesaleTargetColumns() {
    static const QStringList c = {"g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj"};
    return c;
}

const QStringList& WholesaleBaseColumns() {
    static const QStringList c = {"g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj"};
    return c;
}

void SetWholesalePrices(int targetIndex, int baseIndex, Decimal factor, bool allGoods,
                        const QString& classCode) {
    const QStringList& targets = WholesaleTargetColumns();
    const QStringList& bases = WholesaleBaseColumns();
    // Column names cannot be bound as parameters, so they are taken from these lists. The lists
    // are offset by one: target 0 is g_sj1, while base 0 is g_sj and base 1 is g_sj1.
    if (targetIndex < 0 || targetIndex >= targets.size() || baseIndex < 0 || baseIndex >= bases.size())
        throw std::invalid_argument("price level out of range");
    const QString target = targets[targetIndex], base = bases[baseIndex];
    // The product is computed in fixed point row by row, so no binary rounding creeps into prices.
    QString sql = QStringLiteral("select id, %1 from jxc_goods").arg(base);
    QVariantList params;
    if (!allGoods) {
        sql += QStringLiteral(" where gc_sn = ?");
        params << classCode;
    }
    QList<QPair<qint64, Decimal>> rows;
    {
        QSqlQuery q = SelectSql(sql, params);
        while (q.next())
            rows << qMakePair(q.value(0).toLongLong(), Decimal::fromVariant(q.value(1)));
    }
    Transaction t;
    QSqlQuery u = PrepareSql(QStringLiteral("update jxc_goods set %1 = ? where id = ?").arg(target));
    for (const auto& r : rows)
        ExecPrepared(u, {(r.second * factor).toVariant(), r.first});
    t.commit();
}
