/*
 * Writes the ledger, moves stock rows and keeps costs, with the tables as the only state the
 * routines share. A posting appends its ledger rows, has the stock figures noted on them, and only
 * then moves the stock; noting later would record figures already changed. A cancellation moves
 * the stock back with negated figures, then restores the noted costs while the ledger rows that
 * hold them still exist. The goods' average is computed from the warehouse rows, so it is taken
 * after they have moved.
 */
#include "stockwriters.h"
#include "dataaccess.h"
#include "session.h"

namespace postings {

// Values bind by position, so columns, placeholders and the list in append must change together;
// gl_xlhrq follows the five literal zeros and therefore takes the last value. gl_xjkc is left out,
// and the noting statement looks for rows where it is still null.
LedgerWriter::LedgerWriter()
    : m_insert("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
               "color_name, t_ph, g_xlh, gl_dj, gl_sl, gl_zje, gl_je, gl_lr, gl_dzl, gl_tax, gl_taxdj, "
               "gl_taxje, gl_lsj, gl_cbj, gl_zcb, gl_sysl, gl_fdmc, u_name, a_name, ck_sn, ck_name, ghs_sn, "
               "ghs_name, gl_pjjj, gl_checker, gl_chkrq, gl_note, id2, gl_djh2, gl_dqkc, gl_kc, gl_kczje, "
               "gl_sqsl, gl_sqje, gl_xlhrq) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, ?)") {}

void LedgerWriter::append(const LedgerEntry& e) {
    m_insert.runCount({e.flag,      e.docNo,     e.date,    e.goods,     e.goodsName,     e.shortCode,
                       e.unit,      e.spec,      e.color,   e.batch,     e.serials,       e.price,
                       e.qty,       e.gross,     e.amount,  e.profit,    e.discount,      e.tax,
                       e.taxPrice,  e.taxAmount, e.retail,  e.cost,      e.totalCost,     e.shelfQty,
                       e.branch,    e.user,      e.op,      e.warehouse, e.warehouseName, e.party,
                       e.partyName, e.avgCost,   e.checker, e.checkDate, e.note,          e.link,
                       e.number2,   e.serialDays});
}

// The update runs first and its row count tells whether a stock row exists. An existing row keeps
// its kc_cbj, since newRowCost is used by the insert alone; with createMissing false a missing row
// is passed over silently.
void MoveStock(const QString& goods, const QString& warehouse, Decimal shelf, Decimal book, Decimal sold,
               bool createMissing, Decimal newRowCost) {
    const int n = RunSqlCount("update jxc_kcsp set kc_sl=coalesce(kc_sl,0)+?, kc_zsl=coalesce(kc_zsl,0)+?, "
                              "kc_xssl=coalesce(kc_xssl,0)+? where g_sn=? and ck_sn=?",
                              {Val(shelf), Val(book), Val(sold), goods, warehouse});
    if (n == 0 && createMissing)
        RunSql("insert into jxc_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn, kc_zsl) values (?, ?, ?, ?, ?, ?)",
               {Val(shelf), Val(newRowCost), Val(sold), goods, warehouse, Val(book)});
}

void MoveStockAtCost(const QString& goods, const QString& warehouse, Decimal shelf, Decimal book,
                     Decimal amount, Decimal price, bool createMissing) {
    struct Row {
        qint64 id;
        Decimal sl, zsl, cbj;
    };
    QList<Row> rows;
    {
        QSqlQuery q = SelectSql("select id, kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?",
                                {goods, warehouse});
        while (q.next())
            rows.append({q.value(0).toLongLong(), Dec(q, 1), Dec(q, 2), Dec(q, 3)});
    }
    if (rows.isEmpty()) {
        if (createMissing)
            RunSql("insert into jxc_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn, kc_zsl) values (?, ?, 0, ?, "
                   "?, ?)",
                   {Val(shelf), Val(price), goods, warehouse, Val(book)});
        return;
    }
    for (const Row& r : rows) {
        const Decimal rest = r.zsl + book;
        // With 10 in stock at 2.000, 5 more for 20 give (20 + 20) / 15 = 2.667. Taking them out
        // again gives (40.005 - 20) / 10, rounded to 2.001 and not 2.000, which is why a
        // cancellation also calls RestoreStockBefore.
        Decimal cost = rest > Decimal() ? DivRound3(r.zsl * r.cbj + amount, rest) : price;
        if (cost < Decimal()) cost = price;
        RunSql("update jxc_kcsp set kc_sl=?, kc_zsl=?, kc_cbj=? where id=?",
               {Val(r.sl + shelf), Val(rest), Val(cost), r.id});
    }
}

// Stock of 10 at 2 and 5 at 5 averages 45 / 15 = 3. Goods without stock rows sum to 0 and so take
// the fallback, which also keeps the division from a zero or negative quantity.
Decimal GoodsAverage(const QString& goods, Decimal fallbackPrice) {
    Decimal sumQty, sumValue;
    QSqlQuery q = SelectSql("select kc_zsl, kc_cbj from jxc_kcsp where g_sn=?", {goods});
    while (q.next()) {
        sumQty += Dec(q, 0);
        sumValue += Dec(q, 1) * Dec(q, 0);
    }
    const Decimal avg = sumQty > Decimal() ? DivRound3(sumValue, sumQty) : fallbackPrice;
    return avg < Decimal() ? fallbackPrice : avg;
}

namespace {
// The stock figures a document's ledger rows found before they moved it: the goods' average cost,
// the warehouse's cost price and whether it had a stock row at all, on the rows chosen by `where`
// (found through the ledger's index of number and kind).
QString noteStockBeforeSql(const QString& where) {
    // `where` is put before the fixed conditions, so it must be empty or end in "and ". Setting
    // gl_xjkc to 0 or 1 marks a row as noted, and a repeated call leaves its first figures alone.
    // The max and min keep each subquery to one value, null when no row matches.
    return "update jxc_goodslist set gl_qpjj=(select max(g.g_pjjj) from jxc_goods g where g.g_sn=jxc_goodslist.g_sn), "
           "gl_qcbj=(select min(k.kc_cbj) from jxc_kcsp k where k.g_sn=jxc_goodslist.g_sn and "
           "k.ck_sn=jxc_goodslist.ck_sn), gl_xjkc=case when exists (select 1 from jxc_kcsp k where "
           "k.g_sn=jxc_goodslist.g_sn and k.ck_sn=jxc_goodslist.ck_sn) then 0 else 1 end "
           "where " + where + "gl_djh=? and gl_flag=? and gl_xjkc is null";
}
} // namespace

void NoteStockBefore(const QString& docNo, const QString& flag) {
    RunSql(noteStockBeforeSql(QString()), {docNo, flag});
}

NewestRowStockNote::NewestRowStockNote()
    : m_update(noteStockBeforeSql(QStringLiteral("id=(select max(id) from jxc_goodslist) and "))) {}

// Must directly follow the append of the line's row: once a row of another number or movement code
// is the newest, nothing is updated.
void NewestRowStockNote::note(const QString& docNo, const QString& flag) {
    m_update.runCount({docNo, flag});
}

void RestoreStockBefore(const QString& docNo, const QString& flag, bool averages) {
    struct Before {
        QString goods, warehouse;
        QVariant cost, average;
        qint64 lastRow;
    };
    // One entry per goods and warehouse. Rows come in id order, so the first supplies the figures
    // from before the posting, while lastRow moves on to the document's last row. If two lines
    // noted 2.000 and then 2.667, 2.000 is restored.
    QList<Before> pairs;
    {
        QSqlQuery q = SelectSql("select g_sn, ck_sn, gl_qcbj, gl_qpjj, id from jxc_goodslist where gl_djh=? and "
                                "gl_flag=? and gl_xjkc is not null order by id",
                                {docNo, flag});
        while (q.next()) {
            bool seen = false;
            for (Before& b : pairs)
                if (b.goods == Txt(q, 0) && b.warehouse == Txt(q, 1)) {
                    b.lastRow = q.value(4).toLongLong();
                    seen = true;
                }
            if (!seen) pairs.append({Txt(q, 0), Txt(q, 1), q.value(2), q.value(3), q.value(4).toLongLong()});
        }
    }
    // Posted since: another document's ledger row after this document's rows.
    const auto since = [&docNo](const QString& goods, const QString* warehouse, qint64 after) {
        QVariantList p{goods, after, docNo};
        QString sql = "select 1 from jxc_goodslist where g_sn=? and id>? and gl_djh<>?";
        // A null warehouse widens the search to all warehouses, as the goods' average depends on
        // each of them.
        if (warehouse) {
            sql += " and ck_sn=?";
            p << *warehouse;
        }
        return !GetSqlValue(sql + " limit 1", p).isEmpty();
    };
    QStringList averaged;
    for (const Before& b : pairs) {
        if (!b.cost.isNull()) {
            // Read after the stock was taken back. With no book stock left there is nothing for
            // later postings to have valued, so the noted cost returns even if some exist.
            const bool empty = Decimal::fromString(GetSqlValue("select coalesce(sum(kc_zsl),0) from jxc_kcsp "
                                                               "where g_sn=? and ck_sn=?",
                                                               {b.goods, b.warehouse})) <= Decimal();
            if (empty || !since(b.goods, &b.warehouse, b.lastRow))
                RunSql("update jxc_kcsp set kc_cbj=? where g_sn=? and ck_sn=?", {b.cost, b.goods, b.warehouse});
        }
        if (!averages || b.average.isNull() || averaged.contains(b.goods)) continue;
        // Goods moved in several warehouses have several entries; the average is handled once,
        // from the earliest.
        averaged << b.goods;
        const bool none =
            Decimal::fromString(GetSqlValue("select coalesce(sum(kc_zsl),0) from jxc_kcsp where g_sn=?", {b.goods})) <=
            Decimal();
        if (none || !since(b.goods, nullptr, b.lastRow))
            RunSql("update jxc_goods set g_pjjj=? where g_sn=?", {b.average, b.goods});
    }
}

} // namespace postings
