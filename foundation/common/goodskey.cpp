#include "goodskey.h"
#include "dataaccess.h"
#include "listmodel.h"
#include "transaction.h"

QStringList GoodsSearchFields() {
    return {"g_jm", "g_name", "g_sn", "gg_name", "g_sptm", "color_name"};
}

QString GoodsSearchKey(const QVariantList& texts) {
    return SearchKeyOf(texts);
}

void RefreshGoodsSearchKeys(const QString& where, const QVariantList& params) {
    // Read first, then written: the keys are few bytes each, and a select left open on the table
    // while it is updated would not end on every engine.
    QList<std::pair<QVariant, QString>> keys;
    ForEachRow(QStringLiteral("select id, ") + GoodsSearchFields().join(QStringLiteral(", ")) +
                   QStringLiteral(" from jxc_goods") +
                   (where.isEmpty() ? QString() : QStringLiteral(" where ") + where),
               params, [&keys](const QVariantList& row) {
                   keys.append({row.at(0), GoodsSearchKey(row.mid(1))});
               });
    Transaction t;
    QSqlQuery update =
        PrepareSql(QStringLiteral("update jxc_goods set %1 = ? where id = ?").arg(kGoodsSearchKeyColumn));
    for (const auto& [id, key] : keys)
        ExecPrepared(update, {key, id});
    t.commit();
}
