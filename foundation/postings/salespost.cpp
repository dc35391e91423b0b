/*
 * Books a sale from its header and lines as one unit of work. Money rows come first, then each
 * line is linked to its ledger row and copied into the stock ledger. The new ledger rows are
 * joined back to the lines to learn how much was already issued, since shelf stock and serials
 * follow the issued quantity and book stock the sold one. A recalculation set collects the touched
 * accounts and goods and runs after the last stock change.
 */
#include "salespost.h"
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
PostedHeader readHeader(const QString& docNo) {
    // The inner joins give no row if the salesman, customer or warehouse record is missing. Among
    // headers with the same number, the highest status comes first, then the newest id.
    QSqlQuery q = SelectSql(
        "select h.ls_xsrq, h.ls_yfje, h.ls_sfje, h.ls_jsfs, h.ls_kmmc, h.ls_fpje, h.ls_fpno, h.ls_yf, "
        "h.ls_bzf, "
        "h.ls_yffs, h.kh_sn, k.kh_name, h.u_sn, u.u_name, h.ck_sn, c.ck_name, h.ls_note, h.gl_djh2 "
        "from jxc_lsxsd h join jxc_user u on u.u_sn=h.u_sn join jxc_khxx k on k.kh_sn=h.kh_sn "
        "join jxc_ckxx c on c.ck_sn=h.ck_sn where h.gl_djh=? order by h.ls_status desc, h.id desc limit 1",
        {docNo});
    return ReadPostedHeader(q, docNo, QStringLiteral("销售单%1的经办人、客户或仓库资料不存在，不能记账。"));
}

void insertLedgerRows(const PostedHeader& h, const QString& today) {
    GoodsLookup goods(QStringLiteral("销售单%1中的商品“%2”已不存在，不能记账。"));
    LedgerWriter ledger;
    QSqlQuery lines =
        SelectSql("select g_sn, coalesce(t_zp,''), ls_dj, ls_sl, ls_zje, ls_je, ls_zcb, ls_dzl, "
                  "ls_tax, ls_taxdj, ls_taxje, ls_lsj, ls_cbj, a_name, color_name, t_ph, g_xlh, id2 "
                  "from jxc_lsxssp where gl_djh=? order by id",
                  {h.number});
    while (lines.next()) {
        const QString g = Txt(lines, 0);
        const GoodsNames names = goods.get(h.number, g);
        LedgerEntry e = PostedLedgerEntry("xs", h, h.date, g, names, today);
        // The line's own t_zp text is added directly behind the goods name; when it is null the
        // name stays as it is.
        e.goodsName = names.name.toString() + lines.value(1).toString();
        e.price = lines.value(2);
        e.qty = lines.value(3);
        e.gross = lines.value(4);
        e.amount = lines.value(5);
        // Amount less total cost: a line sold for 300 that cost 180 shows a profit of 120.
        e.profit = Val(Dec(lines, 5) - Dec(lines, 6));
        e.discount = lines.value(7);
        e.tax = lines.value(8);
        e.taxPrice = lines.value(9);
        e.taxAmount = lines.value(10);
        e.retail = lines.value(11);
        e.cost = lines.value(12);
        e.totalCost = lines.value(6);
        e.shelfQty = lines.value(3);
        e.op = lines.value(13);
        e.color = lines.value(14);
        e.batch = lines.value(15);
        e.serials = lines.value(16);
        // Depends on id2 having been set on the lines beforehand; without it the posting could not
        // join ledger row and line.
        e.link = lines.value(17);
        e.number2 = h.number2;
        ledger.append(e);
    }
}

// The issued quantity comes from the document line, the other figures from the ledger row.
struct PostedRow {
    QString goods;
    Decimal qty, cost, issued;
    QString serials;
};

// Goods stock falls by what was issued, not by what was sold, and the sale count rises by one per
// row. With 20 in stock, a row of 5 sold and 3 issued leaves 17. A goods record that is gone is
// passed over.
void updateGoods(const PostedRow& r) {
    QSqlQuery q = SelectSql("select g_kc, g_xspl from jxc_goods where g_sn=? limit 1", {r.goods});
    if (!q.next()) return;
    const Decimal stock = Dec(q, 0);
    const qint64 count = q.value(1).toLongLong();
    q.finish();
    RunSql("update jxc_goods set g_kc=?, g_xspl=? where g_sn=?", {Val(stock - r.issued), count + 1, r.goods});
}
} // namespace

void PostSalesDoc(const QString& docNo) {
    WorkUnit t;
    const QString today = Today();
    const PostedHeader h = readHeader(docNo);
    const EntryKind kind{"kh", "XS", QStringLiteral("商品销售单")};
    MonthRowsRefresh month("XS", docNo, h.warehouseSn, h.date);
    RecalcSet rc;

    IncUserSalesCount(h.userSn);
    InsertCashRow(h, QStringLiteral("商品销售"), h.paid, rc);
    InsertAccountRow(h, kind, rc);
    InsertInvoiceRow(h, kind, rc);
    InsertShopPaidFees(h, QStringLiteral("销售单"), rc);

    // Each line points to itself, which gives the ledger rows a unique key back to their line.
    // This has to come before the ledger insert, which copies id2.
    RunSql("update jxc_lsxssp set id2=id, ls_qxsl=0 where gl_djh=?", {docNo});
    const qint64 lastBefore = GetSqlValue("select coalesce(max(id),0) from jxc_goodslist").toLongLong();
    insertLedgerRows(h, today);
    NoteStockBefore(docNo, "xs");

    std::vector<PostedRow> rows;
    {
        // The id limit keeps older ledger rows with the same number from moving stock a second
        // time, and the pseudo goods number is left out because it has no stock.
        QSqlQuery q = SelectSql("select g.g_sn, g.gl_sl, g.gl_cbj, l.ls_cksl, g.g_xlh from jxc_goodslist g "
                                "join jxc_lsxssp l on l.gl_djh=g.gl_djh and l.id2=g.id2 "
                                "where g.gl_djh=? and g.id>? and g.g_sn<>? order by g.id",
                                {docNo, lastBefore, kPseudoGoodsSn});
        while (q.next())
            rows.push_back({Txt(q, 0), Dec(q, 1), Dec(q, 2), Dec(q, 3), Txt(q, 4)});
    }
    for (const PostedRow& r : rows) {
        // With 5 sold and 3 issued, the shelf loses 3, the book loses 5 and the sold quantity
        // grows by 5.
        MoveStock(r.goods, h.warehouseSn, -r.issued, -r.qty, r.qty, true, r.cost);
        updateGoods(r);
        rc.stock(r.goods, h.warehouseSn, h.date);
        // Goods not yet issued keep their serials in stock until the outbound document takes them.
        if (r.issued > Decimal() && !r.serials.isEmpty())
            SetSerialsStock(r.goods, h.warehouseSn, r.serials, h.date, "0");
    }
    // Waits until every row has been moved, so that the recalculation sees the whole sale.
    rc.run();

    WriteLog(QStringLiteral("审核销售单") + docNo + QStringLiteral("，共") + QString::number(rows.size()) +
             QStringLiteral("种商品"));
    month.refresh();
    t.commit();
}
