/*
 * Finds and repairs disagreement between three figures of a goods item in a warehouse: the stock
 * kc_sl, the book stock kc_zsl and the balance gl_kc of the last ledger row. The check list
 * selects the rows that differ, and the synchronisation works from that same list, reading its
 * columns by position. There a new balance is reached by adding a ledger row and recomputing,
 * while stock figures are overwritten directly. The total g_kc on the goods is derived from the
 * stock rows and so is refreshed after them. Average cost and single serial rows have their own
 * edits.
 */
#include "stocktools.h"
#include "clock.h"
#include "dataaccess.h"
#include "goodscodes.h"
#include "kccx.h"
#include "ledger.h"
#include "oplog.h"
#include "picklists.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "stockwriters.h"
#include "textutil.h"
#include "transaction.h"
#include <map>

using namespace postings;

namespace inventory {

namespace {
bool allWarehouses(const QString& sn) {
    return sn.isEmpty() || sn == kAllCode;
}
bool isAdmin() {
    return session().CurRoleSn == kAdminRoleSn;
}
QString noRight(const QString& operation) {
    return MenuNoRightText(operation);
}

// The last ledger row of the stock row's goods and warehouse.
const char* kLastRow = "(select l2.id from jxc_goodslist l2 where l2.g_sn=k.g_sn and l2.ck_sn=k.ck_sn "
                       "order by l2.gl_kdrq desc, l2.id desc limit 1)";

// Must run after the stock rows are written, as it sums them afresh. Goods without stock rows get
// 0 rather than null.
void setGoodsStockFromRows(const QString& goodsSn) {
    RunSql(
        "update jxc_goods set g_kc=(select coalesce(sum(kc_sl),0) from jxc_kcsp where g_sn=?) where g_sn=?",
        {goodsSn, goodsSn});
}
} // namespace

// Either setting alone is enough. The answer decides both which figure the check list compares and
// which ways of synchronisation are offered.
bool BookStockMode() {
    return StrIsTrue(SysParam("cs_sprk")) || StrIsTrue(SysParam("cs_spck"));
}

QSqlQuery StockCheckList(const QString& warehouseSn, const QString& keyword) {
    QVariantList p;
    // SyncStock reads these columns by index (0 and 5 to 9), so a new column belongs at the end.
    // The subquery put in for %1 refers to the outer alias k.
    QString sql =
        QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, k.ck_sn, l.ck_name, "
                       "k.kc_sl, k.kc_zsl, l.gl_kc, l.gl_kczje, k.id as kc_id "
                       "from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn "
                       "join jxc_goodslist l on l.id=%1 where ")
            .arg(kLastRow);
    // Null counts as 0 on both sides, so an empty stock figure against a balance of 0 is no
    // difference.
    sql += BookStockMode() ? "coalesce(k.kc_zsl,0)<>coalesce(l.gl_kc,0) "
                           : "coalesce(k.kc_sl,0)<>coalesce(l.gl_kc,0) ";
    if (!allWarehouses(warehouseSn)) {
        sql += "and k.ck_sn=? ";
        p << warehouseSn;
    } else if (WarehouseRestricted()) {
        const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn, QStringLiteral("w"));
        sql += "and exists (select 1 from jxc_ckxx w where w.ck_sn=k.ck_sn and " + a.sql + ") ";
        p << a.param;
    }
    const QString key = ReplaceSpecialChars(keyword.trimmed());
    if (!key.isEmpty()) {
        QStringList parts;
        // Each column adds one placeholder and one value in the same turn, which keeps the two in
        // step when a column is added to the list.
        for (const char* c : {"g.g_sn", "g.g_name", "g.g_jm", "g.gg_name", "g.color_name", "l.ck_name"}) {
            parts << QStringLiteral("coalesce(%1,'') like ? escape '\\'").arg(c);
            p << LikeContains(key);
        }
        sql += "and (" + parts.join(" or ") + ") ";
    }
    // SyncStock depends on this order: rows of the same goods must be adjacent for its
    // one-warehouse-per-pass rule to work.
    sql += "order by g.g_sn, k.ck_sn, k.id";
    return SelectSql(sql, p);
}

int MergeDuplicateStockRows(const QString& warehouseSn) {
    struct Row {
        qint64 id;
        Decimal sl, zsl, xssl, cbj;
    };
    // Keyed by goods and warehouse. Everything is read into memory before the first write, so the
    // updates and deletions do not disturb the query.
    std::map<std::pair<QString, QString>, QList<Row>> groups;
    {
        QVariantList p;
        // The exists test picks only rows that have a twin, so each group holds at least two rows.
        // Sorting by id makes the first of each group the row that is kept.
        QString sql = "select k.g_sn, k.ck_sn, k.id, k.kc_sl, k.kc_zsl, k.kc_xssl, k.kc_cbj from jxc_kcsp k "
                      "where exists (select 1 from jxc_kcsp d where d.g_sn=k.g_sn and d.ck_sn=k.ck_sn "
                      "and d.id<>k.id) ";
        if (!allWarehouses(warehouseSn)) {
            sql += "and k.ck_sn=? ";
            p << warehouseSn;
        }
        QSqlQuery q = SelectSql(sql + "order by k.g_sn, k.ck_sn, k.id", p);
        while (q.next())
            groups[{Txt(q, 0), Txt(q, 1)}].append(
                {q.value(2).toLongLong(), Dec(q, 3), Dec(q, 4), Dec(q, 5), Dec(q, 6)});
    }
    int merged = 0;
    WorkUnit t;
    for (const auto& [key, rows] : groups) {
        Decimal sl, zsl, xssl, value;
        for (const Row& r : rows) {
            sl += r.sl;
            zsl += r.zsl;
            xssl += r.xssl;
            // Cost is weighted by current stock: 10 at 2.00 and 5 at 5.00 give 45.00 over 15, a
            // cost of 3.00. A stock sum of zero or less would make the division meaningless, hence
            // the test below.
            value += r.sl * r.cbj;
        }
        // The kept row's own cost when the merged stock is not positive.
        const Decimal cbj = sl > Decimal() ? DivRound3(value, sl) : rows.first().cbj;
        RunSql("update jxc_kcsp set kc_sl=?, kc_zsl=?, kc_xssl=?, kc_cbj=? where id=?",
               {Val(sl), Val(zsl), Val(xssl), Val(cbj), rows.first().id});
        for (int i = 1; i < rows.size(); ++i)
            RunSql("delete from jxc_kcsp where id=?", {rows[i].id});
        // Counts the rows that disappear, not the groups: three rows merged into one add 2.
        merged += int(rows.size()) - 1;
    }
    t.commit();
    return merged;
}

QString RecalcStockFigures(const QString& fromDate, const QString& warehouseSn) {
    if (!isAdmin()) return noRight(QStringLiteral("重新计算结存数据！"));
    Transaction t;
    // Comes first so that each goods and warehouse pair occurs once in the list below and is
    // recomputed once.
    const int merged = MergeDuplicateStockRows(warehouseSn);
    QList<std::pair<QString, QString>> pairs;
    {
        QVariantList p{kPseudoGoodsSn};
        QString sql = "select ck_sn, g_sn from jxc_kcsp where g_sn<>? ";
        if (!allWarehouses(warehouseSn)) {
            sql += "and ck_sn=? ";
            p << warehouseSn;
        }
        QSqlQuery q = SelectSql(sql + "order by ck_sn, g_sn", p);
        // The query returns the warehouse first, sorted that way, while the pairs hold the goods
        // first; hence the swapped indexes.
        while (q.next())
            pairs.append({Txt(q, 1), Txt(q, 0)});
    }
    // The engine's own recomputation; opening rows stay as they are.
    for (const auto& [goods, warehouse] : pairs)
        RecalcMovingCostFrom(goods, warehouse, fromDate);
    // The next statement touches only goods that have stock rows. Clearing all goods beforehand
    // leaves the others at 0. Both statements cover all goods, even when one warehouse was chosen,
    // because g_kc is the total over all of them.
    RunSql("update jxc_goods set g_kc=0");
    RunSql("update jxc_goods set g_kc=(select sum(k.kc_sl) from jxc_kcsp k where k.g_sn=jxc_goods.g_sn) "
           "where exists (select 1 from jxc_kcsp k where k.g_sn=jxc_goods.g_sn)");
    // The exists condition keeps the sum from writing null into rows that have no sales lines;
    // those rows stay unchanged.
    RunSql(
        "update jxc_kcsp set kc_xssl=(select sum(l.gl_sl) from jxc_goodslist l where l.g_sn=jxc_kcsp.g_sn "
        "and l.ck_sn=jxc_kcsp.ck_sn and l.gl_flag in ('xs','xt')) "
        "where exists (select 1 from jxc_goodslist l where l.g_sn=jxc_kcsp.g_sn and l.ck_sn=jxc_kcsp.ck_sn "
        "and l.gl_flag in ('xs','xt'))");
    WriteLog(QStringLiteral("重新计算结存数据：自%1起，%2，合并重复库存记录%3条")
                 .arg(fromDate, allWarehouses(warehouseSn) ? QStringLiteral("所有仓库") : warehouseSn)
                 .arg(merged));
    t.commit();
    return QString();
}

// The order returned is the order of the dialog, so a caller can map the chosen position back to
// its way.
QList<SyncWay> SyncWays() {
    if (BookStockMode())
        return {SyncWay::BalanceToBook, SyncWay::BookToBalance, SyncWay::StockToBook, SyncWay::BookToStock};
    return {SyncWay::BalanceToStock, SyncWay::StockToBalance};
}

// Each way names the source first and the target second: BalanceToStock writes the balance into
// the stock. The text also goes into the log line.
QString SyncWayText(SyncWay w) {
    switch (w) {
    case SyncWay::BalanceToStock:
        return QStringLiteral("用结存数量替换当前库存数量");
    case SyncWay::StockToBalance:
        return QStringLiteral("用当前库存数量替换结存数量");
    case SyncWay::BalanceToBook:
        return QStringLiteral("用结存数量替换帐面库存数量");
    case SyncWay::BookToBalance:
        return QStringLiteral("用帐面库存数量替换结存数量");
    case SyncWay::StockToBook:
        return QStringLiteral("用当前库存数量替换帐面库存数量");
    case SyncWay::BookToStock:
        return QStringLiteral("用帐面库存数量替换当前库存数量");
    }
    return QString();
}

namespace {
// The "qc" row that moves the balance of a listed row to newBalance.
void appendSyncRow(const QString& goodsSn, const QString& warehouseSn, const QString& warehouseName,
                   Decimal oldBalance, Decimal newBalance) {
    QSqlQuery g = SelectSql(
        "select g_name, g_jm, dw_name, gg_name, color_name, g_pjjj from jxc_goods where g_sn=?", {goodsSn});
    // Without the goods row there is no name or average cost to fill in, so nothing is written.
    if (!g.next()) return;
    // The row carries the difference, not the new balance: from 8 to 10 it is 2, from 8 to 5 it is
    // -3. At an average cost of 2.50 the latter gives an amount of -7.50.
    const Decimal avg = Dec(g, 5), d = newBalance - oldBalance;
    LedgerEntry e;
    // This is the flag of opening rows too; the party name set below tells a synchronisation row
    // from an opening one.
    e.flag = "qc";
    e.docNo = "";
    e.date = Today();
    e.goods = goodsSn;
    e.goodsName = Txt(g, 0);
    e.shortCode = Txt(g, 1);
    e.unit = Txt(g, 2);
    e.spec = Txt(g, 3);
    e.color = Txt(g, 4);
    g.finish();
    e.price = e.avgCost = e.taxPrice = Val(avg);
    e.qty = e.shelfQty = Val(d);
    e.gross = e.amount = Val(avg * d);
    e.profit = e.tax = e.taxAmount = e.retail = Val(Decimal());
    e.user = e.party = e.branch = e.checker = QString();
    e.op = session().CurOperName;
    e.warehouse = warehouseSn;
    e.warehouseName = warehouseName;
    e.partyName = QStringLiteral("同步");
    e.checkDate = Today();
    e.note = QStringLiteral("库存同步");
    e.discount = Val(Decimal::fromString("1"));
    AppendLedgerRow(e);
    // Must follow the append: only then does the recomputation from today on take the new row into
    // the running balance.
    RecalcMovingCostFrom(goodsSn, warehouseSn, Today());
}
} // namespace

QString SyncStock(SyncWay way, const QString& warehouseSn, const QString& keyword) {
    if (!isAdmin()) return noRight(QStringLiteral("库存同步！"));
    struct Listed {
        QString goods, warehouse, warehouseName;
        Decimal sl, zsl, balance;
    };
    // The list is taken once before any change, so figures written during the pass do not alter
    // which rows are handled.
    QList<Listed> rows;
    {
        QSqlQuery q = StockCheckList(warehouseSn, keyword);
        while (q.next())
            rows.append({Txt(q, 0), Txt(q, 5), Txt(q, 6), Dec(q, 7), Dec(q, 8), Dec(q, 9)});
    }
    Transaction t;
    if (way == SyncWay::StockToBalance) RunSql("update jxc_kcsp set kc_zsl=kc_sl");
    QString previous;
    int handled = 0;
    for (const Listed& r : rows) {
        // One warehouse of each goods item per pass; the others stay listed for the next.
        if (r.goods == previous) continue;
        // If goods X is listed in warehouses A and B, this pass handles A, and B waits for another
        // call. The count in the log is therefore one of goods items.
        previous = r.goods;
        ++handled;
        switch (way) {
        case SyncWay::BalanceToStock:
            // Both stock figures take the balance, and since kc_sl changed the goods' total has to
            // be summed again.
            RunSql("update jxc_kcsp set kc_sl=?, kc_zsl=? where g_sn=? and ck_sn=?",
                   {Val(r.balance), Val(r.balance), r.goods, r.warehouse});
            setGoodsStockFromRows(r.goods);
            break;
        case SyncWay::StockToBalance:
            // The comparison keeps a row with quantity 0 out of the ledger.
            if (r.sl != r.balance) appendSyncRow(r.goods, r.warehouse, r.warehouseName, r.balance, r.sl);
            break;
        case SyncWay::BalanceToBook:
            // Only kc_zsl changes. The goods' total is the sum of kc_sl, so it needs no refresh
            // here or in StockToBook.
            RunSql("update jxc_kcsp set kc_zsl=? where g_sn=? and ck_sn=?",
                   {Val(r.balance), r.goods, r.warehouse});
            break;
        case SyncWay::BookToBalance:
            if (r.zsl != r.balance) appendSyncRow(r.goods, r.warehouse, r.warehouseName, r.balance, r.zsl);
            break;
        case SyncWay::StockToBook:
            RunSql("update jxc_kcsp set kc_zsl=? where g_sn=? and ck_sn=?",
                   {Val(r.sl), r.goods, r.warehouse});
            break;
        case SyncWay::BookToStock:
            RunSql("update jxc_kcsp set kc_sl=? where g_sn=? and ck_sn=?",
                   {Val(r.zsl), r.goods, r.warehouse});
            setGoodsStockFromRows(r.goods);
            break;
        }
    }
    WriteLog(QStringLiteral("库存同步：%1，%2条").arg(SyncWayText(way)).arg(handled));
    t.commit();
    return QString();
}

QString SetStockAverage(const QString& goodsSn, const QString& warehouseSn, Decimal price) {
    if (!SysParams().CanSeeCostPrice) return noRight(QStringLiteral("修改当前库存均价！"));
    // Zero is accepted; only negative prices are refused.
    if (price < Decimal()) return QStringLiteral("商品均价不能为负数！");
    Transaction t;
    // The last ledger row of the goods in a warehouse: latest date, then highest id.
    const auto patchLastRow = [&](const QString& warehouse) {
        // The same choice of last row as in the check list. A warehouse without ledger rows yields
        // an empty id and is skipped.
        const QString id = GetSqlValue("select id from jxc_goodslist where g_sn=? and ck_sn=? "
                                       "order by gl_kdrq desc, id desc limit 1",
                                       {goodsSn, warehouse});
        if (id.isEmpty()) return;
        // The balance value has to follow the new cost: a balance of 12 at 3.00 becomes 36.00.
        // Earlier ledger rows keep their figures.
        RunSql("update jxc_goodslist set gl_pjjj=?, gl_kczje=coalesce(gl_kc,0)*? where id=?",
               {Val(price), Val(price), id.toLongLong()});
    };
    if (!allWarehouses(warehouseSn)) {
        RunSql("update jxc_kcsp set kc_cbj=? where g_sn=? and ck_sn=?", {Val(price), goodsSn, warehouseSn});
        patchLastRow(warehouseSn);
        // Read after the stock row was updated, so the new price is part of the average over all
        // warehouses: 10 at 4.00 and 30 at 2.00 give 100.00 over 40, that is 2.50.
        QSqlQuery q = SelectSql("select coalesce(sum(kc_sl*kc_cbj),0), coalesce(sum(kc_sl),0) from jxc_kcsp "
                                "where g_sn=?",
                                {goodsSn});
        Decimal avg;
        if (q.next() && Dec(q, 1) > Decimal()) avg = DivRound3(Dec(q, 0), Dec(q, 1));
        q.finish();
        // The average stays zero when the total stock is not positive, and then the goods keep the
        // prices they had.
        if (!avg.isZero())
            RunSql("update jxc_goods set g_pjjj=?, g_cbj=? where g_sn=?", {Val(avg), Val(avg), goodsSn});
    } else {
        RunSql("update jxc_kcsp set kc_cbj=? where g_sn=?", {Val(price), goodsSn});
        RunSql("update jxc_goods set g_pjjj=?, g_cbj=? where g_sn=?", {Val(price), Val(price), goodsSn});
        QStringList warehouses;
        {
            // Warehouses come from the ledger rather than the stock rows, because it is ledger
            // rows that are patched; a warehouse without a stock row is reached too.
            QSqlQuery q = SelectSql("select distinct ck_sn from jxc_goodslist where g_sn=?", {goodsSn});
            while (q.next())
                warehouses << Txt(q, 0);
        }
        for (const QString& w : warehouses)
            patchLastRow(w);
    }
    WriteLog(QStringLiteral("修改当前库存均价：%1，%2，新均价%3")
                 .arg(goodsSn, allWarehouses(warehouseSn) ? QStringLiteral("所有仓库") : warehouseSn,
                      price.toString()));
    t.commit();
    return QString();
}

QString SetSerialRow(const QString& rowId, int choice) {
    if (!isAdmin()) return noRight(QStringLiteral("串号设置！"));
    const qint64 id = rowId.trimmed().toLongLong();
    // Read before the change, since after a deletion the log line could no longer name the serial.
    const QString serial = GetSqlValue("select t_xlh from jxc_tkc where id=?", {id});
    // An empty serial can mean a missing row or a row with a blank serial, and the count tells
    // them apart. A missing row ends without a refusal, a log line or a change. An id that is no
    // number converts to 0.
    if (serial.isEmpty() && GetSqlValue("select count(*) from jxc_tkc where id=?", {id}) == "0")
        return QString();
    Transaction t;
    QString what;
    if (choice == 2) {
        RunSql("delete from jxc_tkc where id=?", {id});
        what = QStringLiteral("删除串号");
    } else {
        // Choice 0 sets the quantity to 1; any value other than 0 and 2 sets it to 0.
        RunSql("update jxc_tkc set t_sl=? where id=?", {choice == 0 ? 1 : 0, id});
        what = choice == 0 ? QStringLiteral("保留串号") : QStringLiteral("取消串号");
    }
    WriteLog(QStringLiteral("串号设置：%1 %2").arg(what, serial));
    t.commit();
    return QString();
}

QSqlQuery SerialRowInfo(const QString& rowId) {
    // Left join, so a serial whose goods no longer exists still returns its row, with the goods
    // columns null.
    return SelectSql("select g.g_sn, g.g_name, g.gg_name, t.t_xlh, g.dw_name, g.color_name, g.g_bz, t.t_sl "
                     "from jxc_tkc t left join jxc_goods g on g.g_sn=t.g_sn where t.id=?",
                     {rowId.trimmed().toLongLong()});
}

} // namespace inventory
