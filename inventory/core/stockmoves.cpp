/*
 * Builds the stock queries as SQL text, plus one small update of the lower limit. The movement
 * detail is put together from the table of document kinds: a kind yields select pieces with the
 * same fifteen columns, which are joined by union all and filtered from outside. The queries with
 * optional filters append conditions to the text while pushing their values onto a parameter list;
 * the placeholders are positional, so text and values must grow in the same order. Restricted
 * operators are handled by a helper that adds one exists condition together with its parameter.
 */
#include "stockmoves.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "goodscodes.h"
#include "kccx.h"
#include "oplog.h"
#include "picklists.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "transaction.h"
#include <algorithm>

namespace inventory {

namespace {
bool allWarehouses(const QString& sn) {
    return sn.isEmpty() || sn == kAllCode;
}
// "and <column> in the operator's warehouses" when he is restricted.
QString ownWarehouses(const QString& column, QVariantList& p) {
    // An unrestricted operator gets no text and no parameter. Otherwise exactly one value is
    // appended to p, so the call must come when p already holds the values of all placeholders
    // that stand before the returned text.
    if (!WarehouseRestricted()) return QString();
    const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn, QStringLiteral("w"));
    p << a.param;
    return " and exists (select 1 from jxc_ckxx w where w.ck_sn=" + column + " and " + a.sql + ")";
}

// One select piece of the movement detail. Apart from xh the members are SQL fragments, not
// values: they go into the statement unquoted, so a constant must bring its own quotes, and an
// empty condition means no where clause.
struct Source {
    int xh;
    QString dnote, from, date, number, party, in, out, price, amount, warehouse, warehouseName, goods, id,
        user, condition;
};

QString sourceSelect(const Source& s) {
    // The first arg call fills %1 to %9 and the second the seven left, %10 to %16, so the order of
    // the arguments is the order of the columns. The piece reads h.a_name directly, which obliges
    // each source to alias its header table as h.
    return QStringLiteral("select %1 as id, %2 as rq, %3 as djh, %4 as dnote, %5 as ghskh, %6 as rksl, "
                          "%7 as cksl, %8 as dj, %9 as zje, %10 as ck_sn, %11 as ck_name, %12 as u_name, "
                          "h.a_name as a_name, %13 as g_sn, %14 as xh from %15%16")
        .arg(s.id, s.date, s.number, s.dnote, s.party, s.in, s.out, s.price, s.amount)
        .arg(s.warehouse, s.warehouseName, s.user, s.goods, QString::number(s.xh), s.from,
             s.condition.isEmpty() ? QString() : " where " + s.condition);
}

QList<Source> movementSources() {
    QList<Source> s;
    // The kinds whose lines are plain movements in or out, in their places: each with its header h,
    // lines l, warehouse c, employee u (where the kind has one) and party p.
    QList<const DocKindDef*> plain;
    for (const DocKindDef* k : AllKinds())
        if (!k->movementNote.isEmpty()) plain << k;
    // Stable, so kinds with the same movementOrder keep the order they have in AllKinds.
    std::stable_sort(plain.begin(), plain.end(), [](const DocKindDef* a, const DocKindDef* b) {
        return a->movementOrder < b->movementOrder;
    });
    for (const DocKindDef* k : plain) {
        // The part before the underscore is the column prefix of the kind: a quantity column ab_sl
        // gives ab, from which ab_dj and ab_zje are formed below.
        const QString p = k->qtyCol.left(k->qtyCol.indexOf('_'));
        const QString qty = "l." + k->qtyCol;
        // Warehouse, employee and party are left joined so that a line still shows when its master
        // row is gone; only the name is then empty.
        QString from = k->headerTable + " h join " + k->lineTable + " l on l." + k->numberCol + "=h." +
                       k->numberCol + " left join jxc_ckxx c on c.ck_sn=h.ck_sn";
        if (!k->userCol.isEmpty()) from += " left join jxc_user u on u.u_sn=h." + k->userCol;
        QString partyName = QStringLiteral("''");
        if (!k->partyCol.isEmpty()) {
            from += " left join " + k->partyTable + " p on p." + k->partyCol + "=h." + k->partyCol;
            partyName = "p." + k->partyKind + "_name";
        }
        // The quantity goes to one side and a literal 0 to the other, so both directions share the
        // same columns. An unpriced kind shows 0 for price and amount.
        s << Source{k->movementOrder,
                    "'" + k->movementNote + "'",
                    from,
                    "h." + k->dateCol,
                    "h." + k->numberCol,
                    partyName,
                    k->movementIn ? qty : "0",
                    k->movementIn ? "0" : qty,
                    k->movementUnpriced ? "0" : "l." + p + "_dj",
                    k->movementUnpriced ? "0" : "l." + p + "_zje",
                    "h.ck_sn",
                    "c.ck_name",
                    "l.g_sn",
                    "l.id",
                    k->userCol.isEmpty() ? QStringLiteral("''") : QStringLiteral("u.u_name"),
                    // A kind without a state (the gift exchange) moves its goods once written.
                    k->stateCol.isEmpty() ? QString() : "h." + k->stateIs(1)};
    }
    // The kinds whose rows take another shape: the header's goods or each line, in a warehouse of
    // their own.
    for (const DocKindDef* k : AllKinds())
        for (const DocKindDef::MovementShape& m : k->movementShapes) {
            // One kind can add several sources here, for instance one shape that takes goods out
            // and another that brings them in, each with its own order number and warehouse.
            const QString p = k->qtyCol.left(k->qtyCol.indexOf('_'));
            const QString row = m.fromHeader ? QStringLiteral("h.") : QStringLiteral("l.");
            const QString qty = row + k->qtyCol;
            QString from = k->headerTable + " h";
            if (!m.fromHeader)
                from += " join " + k->lineTable + " l on l." + k->numberCol + "=h." + k->numberCol;
            // The name may be looked up through another warehouse column than the one reported as
            // ck_sn, and therefore the one filtered on. The shape's own joins come last, so they
            // can refer to the aliases h, l and c before them.
            from += " left join jxc_ckxx c on c.ck_sn=" +
                    (m.warehouseNameOf.isEmpty() ? m.warehouse : m.warehouseNameOf) +
                    " left join jxc_user u on u.u_sn=h.u_sn" + m.noteJoins;
            // noteSql is inserted as an expression, unlike the quoted note of the plain kinds. A
            // header shape has no line amount to read, so its amount is quantity times cost: 4
            // pieces at 2.50 give 10.00.
            s << Source{m.order,
                        m.noteSql,
                        from,
                        "h." + k->dateCol,
                        "h." + k->numberCol,
                        "''",
                        m.in ? qty : "0",
                        m.in ? "0" : qty,
                        m.fromHeader ? "h." + p + "_cbj" : "l." + p + "_dj",
                        m.fromHeader ? "h." + p + "_sl*h." + p + "_cbj" : "l." + p + "_zje",
                        m.warehouse,
                        "c.ck_name",
                        row + "g_sn",
                        row + "id",
                        "u.u_name",
                        "h." + k->stateIs(1)};
        }
    return s;
}
} // namespace

QSqlQuery GoodsMovements(const QString& goodsSn, const QString& from, const QString& to,
                         const QString& warehouseSn, bool purchasesAndSalesOnly) {
    QStringList parts;
    // Sources are picked by their order number, so renumbering a kind in the table also changes
    // what the short form shows.
    for (const Source& s : movementSources())
        if (!purchasesAndSalesOnly || s.xh <= 4) parts << sourceSelect(s);
    // The filters stand outside the union, so goods and dates are bound once instead of once per
    // source. Dates compare as text: "2024-05-31 10:00:00" is within an end of "2024-05-31
    // 23:59:59" but lies after a bare "2024-05-31". Union all keeps lines that happen to be equal
    // in every column.
    QVariantList p{goodsSn, from, to};
    QString sql =
        "select * from (" + parts.join(" union all ") + ") m where m.g_sn=? and m.rq>=? and m.rq<=?";
    if (!allWarehouses(warehouseSn)) {
        sql += " and m.ck_sn=?";
        p << warehouseSn;
    }
    return SelectSql(sql + " order by m.xh, m.rq, m.id", p);
}

QSqlQuery GoodsStockRows(const QString& goodsSn) {
    QVariantList p{goodsSn};
    // The goods code is already in p because its placeholder comes before the appended condition.
    const QString own = ownWarehouses("k.ck_sn", p);
    return SelectSql(
        "select g.g_sn, g.g_name, c.ck_name, k.kc_sl, g.dw_name, g.gg_name from jxc_kcsp k "
        "join jxc_goods g on g.g_sn=k.g_sn left join jxc_ckxx c on c.ck_sn=k.ck_sn where k.g_sn=?" +
            own + " order by k.ck_sn",
        p);
}

QSqlQuery StockAlarm(const QString& warehouseSn, const QString& keyword) {
    QVariantList p;
    QString keyCond;
    const QString key = ReplaceSpecialChars(keyword.trimmed());
    // Adds the keyword condition and its three values, one per like. Each branch below calls it
    // only after pushing the values that precede keyCond in its own statement; calling it earlier
    // would shift the parameters.
    const auto addKey = [&] {
        if (key.isEmpty()) return;
        keyCond = " and (coalesce(g.g_sn,'') like ? escape '\\' or coalesce(g.g_name,'') like ? escape '\\' "
                  "or coalesce(g.g_jm,'') like ? escape '\\')";
        for (int i = 0; i < 3; ++i)
            p << LikeContains(key);
    };
    const QString cols = "g.g_sn, g.g_name, g.dw_name, g.gg_name, %1 as kcsl, g.g_zdkc, g.g_sccs";
    // For a single warehouse the row's own stock is compared. The test is strict: with a limit of
    // 10, a stock of 9 is listed and 10 is not. A missing limit counts as 0, so such goods appear
    // only with negative stock.
    if (!allWarehouses(warehouseSn)) {
        p << warehouseSn;
        addKey();
        return SelectSql("select " + cols.arg("k.kc_sl") +
                             " from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn where k.ck_sn=? "
                             "and coalesce(k.kc_sl,0)<coalesce(g.g_zdkc,0)" +
                             keyCond + " order by k.kc_sl, g.g_sn",
                         p);
    }
    p << kPseudoGoodsSn;
    if (WarehouseRestricted()) {
        // The stock of his own warehouses only.
        QVariantList q{kPseudoGoodsSn};
        // q starts with the pseudo-goods code again and then replaces p as a whole, so that code
        // is bound once. The limit is tested outside the grouping because it applies to the sum: 3
        // and 4 in his two warehouses make 7, below a limit of 10, whatever other warehouses hold.
        const QString own = ownWarehouses("k.ck_sn", q);
        p = q;
        addKey();
        return SelectSql("select * from (select " + cols.arg("coalesce(sum(k.kc_sl),0)") +
                             " from jxc_goods g join jxc_kcsp k on k.g_sn=g.g_sn where g.g_sn<>? "
                             "and coalesce(g.g_jy,0)=0" +
                             own + keyCond +
                             " group by g.g_sn, g.g_name, g.dw_name, g.gg_name, g.g_zdkc, g.g_sccs) a "
                             "where a.kcsl<coalesce(a.g_zdkc,0) order by a.kcsl, a.g_sn",
                         p);
    }
    // Without a restriction the total g_kc on the goods is used, so goods without a stock row are
    // checked too.
    addKey();
    return SelectSql("select " + cols.arg("g.g_kc") +
                         " from jxc_goods g where g.g_sn<>? and coalesce(g.g_jy,0)=0 "
                         "and coalesce(g.g_kc,0)<coalesce(g.g_zdkc,0)" +
                         keyCond + " order by g.g_kc, g.g_sn",
                     p);
}

QSqlQuery GoodsLimitInfo(const QString& goodsSn) {
    return SelectSql("select g_sn, g_name, gg_name, dw_name, color_name, g_kc, g_bz, g_zdkc from jxc_goods "
                     "where g_sn=?",
                     {goodsSn});
}

QString SetGoodsLowerLimit(const QString& goodsSn, int limit) {
    if (!HasRight("kcgl", 4)) return MenuNoRightText(QStringLiteral("库存报警查询！"));
    Transaction t;
    RunSql("update jxc_goods set g_zdkc=? where g_sn=?", {limit, goodsSn});
    WriteLog(QStringLiteral("修改商品库存下限：%1 → %2").arg(goodsSn).arg(limit));
    t.commit();
    return QString();
}

QSqlQuery StockCostByMonth(const QString& fromMonth, const QString& toMonth, const QString& warehouseSn) {
    QVariantList p;
    // Returns the warehouse condition and pushes its value in the same step. It is used once in
    // each of the three subqueries, and each time the two months must already be in p.
    const auto where = [&](const QString& column) {
        QString w;
        if (!allWarehouses(warehouseSn)) {
            w = " and " + column + "=?";
            p << warehouseSn;
        } else {
            w = ownWarehouses(column, p);
        }
        return w;
    };
    // The month rows lead and the ledger sums are left joined, so a month shows only if jxc_kcjs
    // has it. Each side is grouped by month before joining; joining the raw rows would multiply
    // the sums.
    QString sql =
        "select b.js_rq, b.sl, b.zje, c.cgsl, c.cgje3, c.cgtaxje3, c.cgje, s.xssl, s.xsje3, s.xstaxje3, "
        "s.xsje, s.xslr, s.xscb from (select js_rq, sum(js_sl) as sl, round(sum(js_zje),2) as zje "
        "from jxc_kcjs where js_rq>=? and js_rq<=?";
    p << fromMonth << toMonth;
    sql += where("ck_sn") +
           " group by js_rq) b left join (select substr(gl_kdrq,1,7) as m, sum(gl_sl) as cgsl, "
           "sum(gl_zje) as cgje, sum(gl_je) as cgje3, sum(gl_taxje) as cgtaxje3 from jxc_goodslist "
           "where gl_flag in ('cj','ct') and substr(gl_kdrq,1,7)>=? and substr(gl_kdrq,1,7)<=?";
    // Ledger dates are cut to seven characters, so "2024-05-17" falls under "2024-05" and matches
    // js_rq.
    p << fromMonth << toMonth;
    sql += where("ck_sn") +
           " group by substr(gl_kdrq,1,7)) c on c.m=b.js_rq left join (select substr(gl_kdrq,1,7) as m, "
           "sum(gl_sl) as xssl, sum(gl_zje) as xsje, sum(gl_lr) as xslr, sum(gl_zcb) as xscb, sum(gl_je) as "
           "xsje3, "
           "sum(gl_taxje) as xstaxje3 from jxc_goodslist where gl_flag in ('xs','xt') "
           "and substr(gl_kdrq,1,7)>=? and substr(gl_kdrq,1,7)<=?";
    p << fromMonth << toMonth;
    sql += where("ck_sn") + " group by substr(gl_kdrq,1,7)) s on s.m=b.js_rq order by b.js_rq desc";
    return SelectSql(sql, p);
}

} // namespace inventory
