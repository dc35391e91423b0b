/*
 * Lists stock rows with their cost prices and rewrites the cost of one of them. StockCostSql puts
 * the stock row's id in the first column, and that id is what ApplyNewAverageCost expects. The new
 * cost then passes from the stock row to a ledger row and on to the goods' average, in that order
 * and inside one transaction.
 */
#include "spjjxg.h"
#include "dataaccess.h"
#include "oplog.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "spxxgl.h"
#include "textutil.h"
#include "transaction.h"
#include <QSqlQuery>

// Values are bound by position, so each condition must append its values in the order its
// placeholders appear. The inner joins leave out stock rows whose goods or warehouse record is
// missing.
QString StockCostSql(const StockCostFilter& f, QVariantList* params) {
    QString sql = QStringLiteral("select k.id, k.g_sn, g.g_name, g.gg_name, g.dw_name, c.ck_name, k.kc_cbj, "
                                 "k.kc_sl, k.kc_xssl, k.ck_sn "
                                 "from jxc_kcsp k inner join jxc_goods g on g.g_sn = k.g_sn "
                                 "inner join jxc_ckxx c on c.ck_sn = k.ck_sn "
                                 "where coalesce(g.g_jy, 0) = 0 and k.g_sn <> ?");
    params->clear();
    *params << kPseudoGoodsSn;
    // Tested after folding, so a key that folds to nothing adds no condition.
    if (!SearchFold(f.key).isEmpty()) {
        const QString like = SearchKeyLike(f.key);
        sql +=
            QStringLiteral(" and (%1 like ? escape '\\' or %2 like ? escape '\\' or %3 like ? escape '\\')")
                .arg(SearchFoldSql("k.g_sn"), SearchFoldSql("g.g_jm"), SearchFoldSql("g.g_name"));
        *params << like << like << like;
    }
    if (f.warehouseSn != kAllCode) {
        sql += QStringLiteral(" and k.ck_sn = ?");
        *params << f.warehouseSn;
    }
    // A cost never filled in (null) counts as zero here.
    if (f.onlyZeroCost) sql += QStringLiteral(" and coalesce(k.kc_cbj, 0) = 0");
    sql += QStringLiteral(" order by k.g_sn, k.id");
    return sql;
}

void FillStockCostWarehouses(ComboItems& combo) {
    if (SysParams().cs_cgyh.trimmed() != QLatin1String("1") || IsSystemAdmin()) {
        FillCodeComboWhereAllFirst(combo, "jxc_ckxx", "ck_name", QStringLiteral("所有仓库"), QString(), "id",
                                   "ck_sn");
    } else {
        const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn);
        FillCodeComboWhereAllFirst(combo, "jxc_ckxx", "ck_name", QString(), "where " + a.sql, "id", "ck_sn",
                                   {a.param});
    }
    // With no warehouse to offer, nothing is selected.
    combo.current = combo.size() > 0 ? 0 : -1;
}

void ApplyNewAverageCost(qint64 stockRowId, Decimal newCost) {
    QSqlQuery row =
        SelectSql(QStringLiteral("select g_sn, ck_sn, kc_cbj from jxc_kcsp where id = ?"), {stockRowId});
    // An unknown id ends the call before anything is written or logged.
    if (!row.next()) return;
    const QString goods = ValueText(row.value(0)), warehouse = ValueText(row.value(1));
    // Read before the update below, because the log line needs the cost being replaced.
    const Decimal oldCost = Decimal::fromVariant(row.value(2));
    row.finish();

    Transaction t;
    RunSql(QStringLiteral("update jxc_kcsp set kc_cbj = ? where id = ?"), {newCost.toVariant(), stockRowId});
    // This editor patches the ledger row written last (the largest id of the pair), which is not
    // always the last row in ledger order (latest date, then id) that the postings read: after a
    // back-dated document the two differ.
    QSqlQuery last =
        SelectSql(QStringLiteral("select id, gl_kc from jxc_goodslist where g_sn = ? and ck_sn = ? "
                                 "order by id desc limit 1"),
                  {goods, warehouse});
    // A pair without a ledger row skips this step; the stock row and the average are still
    // handled.
    if (last.next()) {
        const qint64 id = last.value(0).toLongLong();
        const Decimal qty = Decimal::fromVariant(last.value(1));
        last.finish();
        // The ledger quantity stays as it is and only its price and value change: 12 pieces at a
        // new cost of 3.5 give a value of 42.
        RunSql(QStringLiteral("update jxc_goodslist set gl_pjjj = ?, gl_kczje = ? where id = ?"),
               {newCost.toVariant(), (qty * newCost).toVariant(), id});
    }
    // Summed after the stock row's update, so the new cost is already included. Rows of 10 at 2
    // and 30 at 4 give 140 / 40 = 3.5.
    Decimal qty, value;
    {
        QSqlQuery q = SelectSql(QStringLiteral("select kc_sl, kc_cbj from jxc_kcsp where g_sn = ?"), {goods});
        while (q.next()) {
            const Decimal sl = Decimal::fromVariant(q.value(0));
            qty += sl;
            value += sl * Decimal::fromVariant(q.value(1));
        }
    }
    // A total quantity of zero or less gives a zero average, which also avoids dividing by zero.
    // The goods record then keeps its previous prices.
    const Decimal average = qty > Decimal() ? value.divided(qty, 3) : Decimal();
    if (!average.isZero())
        RunSql(QStringLiteral("update jxc_goods set g_pjjj = ?, g_cbj = ? where g_sn = ?"),
               {average.toVariant(), average.toVariant(), goods});
    // A hand-made cost is a change of stock value: it is recorded like any other.
    WriteLog(QStringLiteral("修改商品均价：") + goods + QStringLiteral("，仓库") + warehouse +
             QStringLiteral("，") + oldCost.toString() + QStringLiteral("→") + newCost.toString());
    t.commit();
}
