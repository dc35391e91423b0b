#include "monthrows.h"
#include "clock.h"
#include "dataaccess.h"
#include "goodscodes.h"
#include "transaction.h"
#include <QDate>
#include <QSqlQuery>

namespace {
// Each warehouse's placeholder row is a row of the pseudo goods.
const QString& kPlaceholderGoods = kPseudoGoodsSn;

// The first day of the month after the given one ("yyyy-MM-01"); empty for a text that is no month.
QString nextMonthStart(const QString& month) {
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!first.isValid()) return QString();
    return first.addMonths(1).toString(QStringLiteral("yyyy-MM-dd"));
}

bool isEarlierMonth(const QString& month) {
    return !nextMonthStart(month).isEmpty() && month < Today().left(7);
}

// " and <col> in (?,...)" and its values for a goods filter; nothing for all goods.
QString goodsFilter(const QString& col, const QStringList* goods, QVariantList& params) {
    if (!goods) return QString();
    for (const QString& g : *goods)
        params << g;
    return QStringLiteral(" and %1 in (%2)").arg(col, Placeholders(int(goods->size())));
}

// goods: only those goods' rows, or every row for null.
MonthStockTotal currentTotal(const QString& warehouseSn, const QStringList* goods = nullptr) {
    MonthStockTotal t;
    QVariantList params{warehouseSn};
    const QString filter = goodsFilter(QStringLiteral("g_sn"), goods, params);
    QSqlQuery q =
        SelectSql(QStringLiteral("select kc_sl, kc_cbj from jxc_kcsp where ck_sn = ?") + filter, params);
    while (q.next()) {
        const Decimal qty = Decimal::fromVariant(q.value(0));
        t.quantity += qty;
        t.value += qty * Decimal::fromVariant(q.value(1));
    }
    return t;
}

// The running state after the last ledger row dated before the end of the month, for each goods item
// the warehouse keeps a stock row of (the same goods as the current total counts); each is one
// index seek on the ledger's (goods, warehouse, date, id) order.
MonthStockTotal ledgerTotal(const QString& warehouseSn, const QString& month,
                            const QStringList* goods = nullptr) {
    const QString end = nextMonthStart(month);
    const QString last =
        QStringLiteral("(select l.%1 from jxc_goodslist l where l.g_sn = k.g_sn and l.ck_sn = k.ck_sn "
                       "and l.gl_kdrq < ? order by l.gl_kdrq desc, l.id desc limit 1)");
    MonthStockTotal t;
    QVariantList params{end, end, warehouseSn, kPlaceholderGoods};
    const QString filter = goodsFilter(QStringLiteral("k.g_sn"), goods, params);
    QSqlQuery q =
        SelectSql(QStringLiteral("select %1, %2 from jxc_kcsp k where k.ck_sn = ? and k.g_sn <> ?")
                          .arg(last.arg(QStringLiteral("gl_kc")), last.arg(QStringLiteral("gl_kczje"))) +
                      filter,
                  params);
    while (q.next()) {
        t.quantity += Decimal::fromVariant(q.value(0));
        t.value += Decimal::fromVariant(q.value(1));
    }
    return t;
}

void writeTotal(const QString& warehouseSn, const QString& month, const MonthStockTotal& t) {
    RunSql(QStringLiteral("update jxc_kcjs set js_sl = ?, js_zje = ? where js_rq = ? and ck_sn = ?"),
           {t.quantity.toVariant(), t.value.toVariant(), month, warehouseSn});
}
} // namespace

MonthStockTotal MonthStockTotalOf(const QString& warehouseSn, const QString& month) {
    return isEarlierMonth(month) ? ledgerTotal(warehouseSn, month) : currentTotal(warehouseSn);
}

MonthStockTotal MonthStockShareOf(const QString& warehouseSn, const QString& month,
                                  const QStringList& goods) {
    if (goods.isEmpty()) return MonthStockTotal();
    return isEarlierMonth(month) ? ledgerTotal(warehouseSn, month, &goods)
                                 : currentTotal(warehouseSn, &goods);
}

bool InitMonthStockRows(const QString& month) {
    Transaction tx;
    RunSql(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj, kc_xssl, kc_zsl) "
                          "select distinct ?, c.ck_sn, 0, 0, 0, 0 from jxc_ckxx c where not exists "
                          "(select 1 from jxc_kcsp k where k.ck_sn = c.ck_sn and k.g_sn = ?)"),
           {kPlaceholderGoods, kPlaceholderGoods});

    QStringList missing;
    {
        QSqlQuery q =
            SelectSql(QStringLiteral("select distinct c.ck_sn from jxc_ckxx c where not exists "
                                     "(select 1 from jxc_kcjs j where j.js_rq = ? and j.ck_sn = c.ck_sn) "
                                     "order by c.ck_sn"),
                      {month});
        while (q.next())
            missing << q.value(0).toString();
    }
    if (missing.isEmpty()) {
        tx.commit();
        return false;
    }
    for (const QString& ck : missing)
        RunSql(QStringLiteral("insert into jxc_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, "
                              "js_cgje, js_xslr, js_xscb) values (?, ?, 0, 0, 0, 0, 0, 0, 0, 0)"),
               {month, ck});

    QStringList stocked;
    {
        QSqlQuery q = SelectSql(QStringLiteral("select distinct ck_sn from jxc_kcsp order by ck_sn"));
        while (q.next())
            stocked << q.value(0).toString();
    }
    for (const QString& ck : stocked)
        writeTotal(ck, month, MonthStockTotalOf(ck, month));
    tx.commit();
    return true;
}

void UpdateMonthStockTotal(const QString& warehouseSn, const QString& month) {
    writeTotal(warehouseSn, month, MonthStockTotalOf(warehouseSn, month));
}

void MoveMonthStockTotal(const QString& warehouseSn, const QString& month, const MonthStockTotal& by) {
    if (by.quantity.isZero() && by.value.isZero()) return;
    // Added up in Decimal, not by the database in floating point, so the total stays what a whole
    // recomputation would write.
    QSqlQuery q =
        SelectSql(QStringLiteral("select id, js_sl, js_zje from jxc_kcjs where js_rq = ? and ck_sn = ?"),
                  {month, warehouseSn});
    QList<std::pair<qint64, MonthStockTotal>> rows;
    while (q.next())
        rows.append(
            {q.value(0).toLongLong(),
             {Decimal::fromVariant(q.value(1)) + by.quantity, Decimal::fromVariant(q.value(2)) + by.value}});
    q.finish();
    for (const auto& [id, t] : rows)
        RunSql(QStringLiteral("update jxc_kcjs set js_sl = ?, js_zje = ? where id = ?"),
               {t.quantity.toVariant(), t.value.toVariant(), id});
}
