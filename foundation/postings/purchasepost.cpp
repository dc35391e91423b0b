/*
 * Books a purchase receipt as one unit of work, in a fixed order: money rows from the header, a
 * ledger row per line, the recomputation of running figures, then stock, catalogue and serials.
 * The ledger rows are read back after insertion, and that list drives both the recomputation and
 * the stock changes. The recomputation stands between ledger and stock because updateGoods
 * overwrites the catalogue average it starts from. Month shares are captured before the first
 * write and compared once the stock is final.
 */
#include "purchasepost.h"
#include "clock.h"
#include "dataaccess.h"
#include "dberror.h"
#include "defaults.h"
#include "goodscodes.h"
#include "oplog.h"
#include "postcommon.h"
#include "serials.h"
#include "session.h"
#include "sqlrow.h"
#include "stockwriters.h"
#include "transaction.h"
#include <vector>

using namespace postings;

namespace {
// The inner joins drop a header whose salesman, supplier or warehouse is gone, which then surfaces
// as the refusal text. If a number has several headers, the highest j_status wins, then the newest
// id. The column order must match ReadPostedHeader.
PostedHeader readHeader(const QString& docNo) {
    QSqlQuery q = SelectSql(
        "select h.j_jhrq, h.j_yfje, h.j_sfje, h.j_jsfs, h.j_kmmc, h.j_fpje, h.j_fpno, h.j_yf, h.j_bzf, "
        "h.j_yffs, "
        "h.ghs_sn, s.ghs_name, h.u_sn, u.u_name, h.ck_sn, c.ck_name, h.j_note, h.j_sn2 "
        "from jxc_jhd h join jxc_user u on u.u_sn=h.u_sn join jxc_ghsxx s on s.ghs_sn=h.ghs_sn "
        "join jxc_ckxx c on c.ck_sn=h.ck_sn where h.j_sn=? order by h.j_status desc, h.id desc limit 1",
        {docNo});
    return ReadPostedHeader(q, docNo, QStringLiteral("进货单%1的经办人、供货商或仓库资料不存在，不能记账。"));
}

void insertLedgerRows(const PostedHeader& h, const QString& today) {
    GoodsLookup goods(QStringLiteral("进货单%1中的商品“%2”已不存在，不能记账。"));
    LedgerWriter ledger;
    QSqlQuery lines =
        SelectSql("select g_sn, color_name, g_xlh, jh_dj, jh_sl, jh_zje, jh_je, jh_dzl, jh_tax, "
                  "jh_taxdj, jh_taxje, a_name, id2 from jxc_jhsp where j_sn=? order by id",
                  {h.number});
    while (lines.next()) {
        const QString g = Txt(lines, 0);
        const GoodsNames names = goods.get(h.number, g);
        LedgerEntry e = PostedLedgerEntry("cj", h, h.date, g, names, today);
        e.color = lines.value(1);
        e.serials = lines.value(2);
        e.price = lines.value(3);
        e.qty = lines.value(4);
        e.gross = lines.value(5);
        e.amount = lines.value(6);
        e.profit = 0;
        e.discount = lines.value(7);
        e.tax = lines.value(8);
        e.taxPrice = lines.value(9);
        e.taxAmount = lines.value(10);
        e.retail = 0;
        e.shelfQty = lines.value(4);
        e.op = lines.value(11);
        // This id2 is what PostPurchaseDoc later joins on to find the purchase line behind each
        // ledger row.
        e.link = lines.value(12);
        e.number2 = h.number2;
        ledger.append(e);
    }
}

// One ledger row read back for the stock step. qty is the ledger quantity, while putIn is the
// line's jh_rksl; putIn is what raises g_kc and decides whether serials are added.
struct PostedRow {
    QString goods;
    Decimal qty, amount, price, putIn;
    QString serials;
};

// The goods' average cost is the stock-weighted average of its warehouses' cost prices.
void updateGoods(const PostedHeader& h, const PostedRow& r) {
    // Runs after MoveStockAtCost, so the average sees the new warehouse cost. With 10 pieces at 5
    // and 30 at 7 it is 260 / 40 = 6.5.
    const Decimal avg = GoodsAverage(r.goods, r.price);
    QSqlQuery q = SelectSql("select g_kc, g_cgpl from jxc_goods where g_sn=? limit 1", {r.goods});
    if (!q.next()) return;
    // Stock and count are read afresh for each row, so goods on two lines add up: 40, then 50
    // after 10 pieces, then 55 after 5. The purchase count rises per row, not per document.
    const Decimal stock = Dec(q, 0);
    const qint64 count = q.value(1).toLongLong();
    q.finish();
    RunSql("update jxc_goods set g_kc=?, g_cgpl=?, g_scjj=?, ghs_sn=?, g_pjjj=? where g_sn=?",
           {Val(stock + r.putIn), count + 1, Val(r.price), h.partySn, Val(avg), r.goods});
}
} // namespace

void PostPurchaseDoc(const QString& docNo) {
    WorkUnit t;
    const QString today = Today();
    const PostedHeader h = readHeader(docNo);
    const EntryKind kind{"ghs", "CJ", QStringLiteral("采购进货单")};
    MonthRowsRefresh month("CJ", docNo, h.warehouseSn, h.date);
    RecalcSet rc;

    InsertCashRow(h, QStringLiteral("采购进货"), -h.paid, rc);
    InsertAccountRow(h, kind, rc);
    InsertInvoiceRow(h, kind, rc);
    InsertShopPaidFees(h, QStringLiteral("采购单"), rc);

    // Must precede insertLedgerRows, which copies id2 into the ledger.
    RunSql("update jxc_jhsp set id2=id, jh_qxsl=0 where j_sn=?", {docNo});
    // Marks where this posting's ledger rows begin, so older rows under the same number are not
    // booked into stock again. If the highest id is 900, just rows from 901 on qualify.
    const qint64 lastBefore = GetSqlValue("select coalesce(max(id),0) from jxc_goodslist").toLongLong();
    insertLedgerRows(h, today);
    NoteStockBefore(docNo, "cj");

    std::vector<PostedRow> rows;
    {
        // Pseudo goods keep their ledger row but are left out here, so they change no stock,
        // average or serials.
        QSqlQuery q =
            SelectSql("select g.g_sn, g.gl_sl, g.gl_je, g.gl_dj, g.g_xlh, l.jh_rksl from jxc_goodslist g "
                      "join jxc_jhsp l on l.j_sn=g.gl_djh and l.id2=g.id2 "
                      "where g.gl_djh=? and g.id>? and g.g_sn<>? order by g.id",
                      {docNo, lastBefore, kPseudoGoodsSn});
        while (q.next())
            rows.push_back({Txt(q, 0), Dec(q, 1), Dec(q, 2), Dec(q, 3), Dec(q, 5), Txt(q, 4)});
    }
    for (const PostedRow& r : rows)
        rc.stock(r.goods, h.warehouseSn, h.date);
    // The ledger's running state first, from the catalogue average as it stood before this document.
    rc.run();

    for (const PostedRow& r : rows) {
        // The warehouse's cost price is the weighted average of the book stock and the purchase.
        MoveStockAtCost(r.goods, h.warehouseSn, r.putIn, r.qty, r.amount, r.price, true);
        updateGoods(h, r);
        if (r.putIn > Decimal()) AddSerials(r.goods, h.warehouseSn, r.serials, h.date);
    }

    WriteLog(QStringLiteral("增加进货单") + docNo + QStringLiteral("，共") + QString::number(rows.size()) +
             QStringLiteral("种商品"));
    // Has to follow both rc.run() and the stock loop, since it measures the share they leave
    // behind.
    month.refresh();
    IncUserPurchaseCount(h.userSn);
    t.commit();
}
