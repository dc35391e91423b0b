/*
 * Answers the purchase query with SQL over approved receipts and returns, and prepares the return
 * of a whole receipt. The document list reads the two header tables and unites them in one column
 * layout, while the goods totals, goods rows and detail list read the ledger jxc_goodslist through
 * one shared condition builder. Values are bound by position, so SQL text and parameter list must
 * grow together in the same order. The whole return stands apart from these queries: it checks the
 * receipt, works out what can still go back and writes the return lines in one transaction.
 */
#include "jthcx.h"
#include "dataaccess.h"
#include "goodscodes.h"
#include "purchasewarehouses.h"
#include "serials.h"
#include "session.h"
#include "sqlcontains.h"
#include "textutil.h"
#include "transaction.h"
#include <QHash>

namespace purchasing {

namespace {

// The ledger rows of the query's kind, period, key, warehouses, operator and classes (l the ledger,
// s the supplier, g the goods).
QString ledgerWhere(const PurchaseQueryFilter& f, const QStringList& keyCols, const QString& key,
                    QVariantList& p) {
    // Text and parameters are built in step: kind, from, to, key, warehouses, advanced filters. A
    // caller with a further condition must put its text after w and append its value after this
    // call, as PurchaseGoodsRows does with goodsSn.
    QString w;
    if (f.kind.isEmpty()) {
        // An empty kind still names both codes, because gl_flag is what tells purchase rows from
        // the ledger's other movements.
        w = "l.gl_flag in ('cj','ct') ";
    } else {
        // "qk" is no movement code: the documents with an amount owing have no ledger view.
        w = "l.gl_flag=? ";
        p << f.kind;
    }
    w += "and l.gl_kdrq>=? and l.gl_kdrq<=? ";
    p << f.from << f.to;
    if (!key.isEmpty()) w += "and " + ContainsAnyOf(keyCols, key, p) + " ";
    // The restriction appends its parameter exactly when it returns text, so testing the text
    // keeps placeholders and values matched.
    const QString restricted = PurchaseWarehouseRestriction("l.ck_sn", p);
    if (!restricted.isEmpty()) w += "and " + restricted + " ";
    return w +
           AdvancedFiltersSql("l.ck_sn", f.warehouseSn, "l.a_name", f.operatorName, "g.gc_sn", f.classPrefix,
                              p) +
           " ";
}

// Trimming comes first, so a key of blanks becomes empty and the callers drop the key condition
// instead of searching for spaces.
QString cleanKey(const QString& key) {
    return ReplaceSpecialChars(key.trimmed());
}

// Shared by PurchaseGoodsRows and PurchaseLedgerDetail. A statement that uses it must alias the
// ledger as l and the goods class as c.
const QString kGoodsRowCols = QStringLiteral(
    "l.id, l.ghs_name, l.gl_kdrq, l.gl_djh, l.g_sn, l.g_name, l.gl_dj, l.gl_dzl, l.gl_sl, l.gl_je, l.gl_tax, "
    "l.gl_taxdj, l.gl_taxje, l.gl_zje, l.dw_name, l.gg_name, l.color_name, c.gc_name, l.ck_name, "
    "l.gl_checker, l.gl_chkrq, l.u_name, l.gl_djh2, l.g_xlh");
} // namespace

QSqlQuery PurchaseDocuments(const PurchaseQueryFilter& f) {
    // Both halves must list the same columns in the same order: union all matches them by position
    // and takes the names from the first. In wfje a null counts as 0; 1000 due, 600 paid, 50 yhje
    // and 100 hkje leave 250.
    const QString receipts = QStringLiteral(
        "select d.j_sn as gl_djh, 'CJ' as kind, '采购进货' as gtype, d.j_jhrq as rq, d.ghs_sn, g.ghs_name, "
        "g.ghs_jm, d.ck_sn, c.ck_name, d.u_sn, u.u_name, d.a_name, d.j_yfje as yfje, d.j_sfje as sfje, "
        "coalesce(d.j_yfje,0) - coalesce(d.j_sfje,0) - coalesce(d.j_yhje,0) - coalesce(d.j_hkje,0) as wfje, "
        "coalesce(d.j_yhje,0) as yhje, coalesce(d.j_hkje,0) as hkje, d.j_note as dnote, d.j_sn2, "
        "coalesce(d.j_th,0) as j_th, d.ht_sn, coalesce(d.j_yf,0) as j_yf, coalesce(d.j_bzf,0) as j_bzf, "
        "d.j_yffs, d.j_checker as checker, d.j_chkrq as chkrq, '1' as dsort from jxc_jhd d "
        "left join jxc_ghsxx g on g.ghs_sn=d.ghs_sn left join jxc_ckxx c on c.ck_sn=d.ck_sn "
        "left join jxc_user u on u.u_sn=d.u_sn where d.j_status=1");
    // Columns a return does not have are filled with '' or 0 to keep the positions aligned; yhje
    // is one of them and so plays no part in wfje here.
    const QString returns = QStringLiteral(
        "select d.gl_djh, 'CT' as kind, '采购退货' as gtype, d.th_thrq as rq, d.ghs_sn, g.ghs_name, "
        "g.ghs_jm, "
        "d.ck_sn, c.ck_name, d.u_sn, u.u_name, d.a_name, d.th_yfje as yfje, d.th_sfje as sfje, "
        "coalesce(d.th_yfje,0) - coalesce(d.th_sfje,0) - coalesce(d.th_hkje,0) as wfje, 0 as yhje, "
        "coalesce(d.th_hkje,0) as hkje, d.th_note as dnote, '' as j_sn2, 0 as j_th, '' as ht_sn, 0 as j_yf, "
        "0 as j_bzf, '' as j_yffs, d.th_checker as checker, d.th_chkrq as chkrq, '2' as dsort from jxc_thd d "
        "left join jxc_ghsxx g on g.ghs_sn=d.ghs_sn left join jxc_ckxx c on c.ck_sn=d.ck_sn "
        "left join jxc_user u on u.u_sn=d.u_sn where d.th_status=1");
    // An empty kind and "qk" both read the two tables; "qk" is narrowed further down by the amount
    // owing.
    QString inner;
    if (f.kind == QLatin1String("cj"))
        inner = receipts;
    else if (f.kind == QLatin1String("ct"))
        inner = returns;
    else
        inner = receipts + " union all " + returns;
    // Wrapping the union as x lets the conditions be written once for both halves and lets them
    // use the computed wfje, which a where clause inside the halves could not name.
    QString sql = "select * from (" + inner + ") x where x.rq>=? and x.rq<=? ";
    QVariantList p{f.from, f.to};
    const QString key = cleanKey(f.key);
    if (!key.isEmpty())
        sql +=
            "and " +
            ContainsAnyOf({"x.ghs_sn", "x.ghs_name", "x.ghs_jm", "x.gl_djh", "x.j_sn2", "x.dnote"}, key, p) +
            " ";
    // Settled documents (wfje 0) and overpaid ones (below 0) both drop out.
    if (f.kind == QLatin1String("qk")) sql += "and x.wfje>0 ";
    const QString restricted = PurchaseWarehouseRestriction("x.ck_sn", p);
    if (!restricted.isEmpty()) sql += "and " + restricted + " ";
    // The class filter is passed empty because a document row has no goods class; only warehouse
    // and operator narrow the list here.
    sql += AdvancedFiltersSql("x.ck_sn", f.warehouseSn, "x.a_name", f.operatorName, QString(), QString(), p) +
           " ";
    return SelectSql(sql + "order by x.rq desc, x.dsort, x.gl_djh desc", p);
}

QSqlQuery PurchaseDocumentLedger(const QString& docNo) {
    // Reads by number alone, without the period, key or warehouse conditions of the list the
    // number was taken from.
    return SelectSql(
        "select l.id, l.g_sn, l.g_name, l.dw_name, l.gg_name, l.color_name, l.gl_dj, l.gl_dzl, "
        "l.gl_sl, l.gl_je, l.gl_tax, l.gl_taxdj, l.gl_taxje, l.gl_zje, l.g_xlh from jxc_goodslist l "
        "where l.gl_djh=? and l.gl_flag in ('cj','ct') order by l.id",
        {docNo});
}

QSqlQuery PurchaseGoodsTotals(const PurchaseQueryFilter& f) {
    QVariantList p;
    const QString w =
        ledgerWhere(f, {"l.gl_djh", "s.ghs_name", "s.ghs_jm", "l.ghs_sn", "l.gl_note"}, cleanKey(f.key), p);
    // Grouping uses the columns of jxc_goods, so ledger rows that carry a different name do not
    // split a goods into two rows. The supplier join serves the key search only, and min(g.id)
    // only the order.
    return SelectSql(
        "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_kc, c.gc_name, g.g_bz, "
        "sum(l.gl_sl) as sl, sum(l.gl_je) as je, sum(l.gl_taxje) as taxje, sum(l.gl_zje) as zje, "
        "min(g.id) as gid from jxc_goodslist l join jxc_goods g on g.g_sn=l.g_sn "
        "left join jxc_goodsclass c on c.gc_sn=g.gc_sn left join jxc_ghsxx s on s.ghs_sn=l.ghs_sn where " +
            w +
            "group by g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_kc, c.gc_name, g.g_bz "
            "order by gid",
        p);
}

QSqlQuery PurchaseGoodsRows(const PurchaseQueryFilter& f, const QString& goodsSn) {
    QVariantList p;
    const QString w =
        ledgerWhere(f, {"l.gl_djh", "s.ghs_name", "s.ghs_jm", "l.ghs_sn", "l.gl_note"}, f.key.trimmed(), p);
    // Appended last because its placeholder stands behind all those in w.
    p << goodsSn;
    return SelectSql("select " + kGoodsRowCols +
                         " from jxc_goodslist l join jxc_goods g on g.g_sn=l.g_sn left join jxc_goodsclass c "
                         "on c.gc_sn=g.gc_sn left join jxc_ghsxx s on s.ghs_sn=l.ghs_sn where " +
                         w + "and l.g_sn=? order by l.id",
                     p);
}

QSqlQuery PurchaseLedgerDetail(const PurchaseQueryFilter& f) {
    QVariantList p;
    // Searches the supplier name stored in the ledger row itself, so this statement needs no join
    // to jxc_ghsxx.
    const QString w = ledgerWhere(f, {"l.gl_djh", "l.ghs_name", "l.gl_note"}, cleanKey(f.key), p);
    return SelectSql("select " + kGoodsRowCols +
                         " from jxc_goodslist l join jxc_goods g on g.g_sn=l.g_sn left join jxc_goodsclass c "
                         "on c.gc_sn=g.gc_sn where " +
                         w + "and coalesce(l.gl_djh,'')<>'' order by l.id",
                     p);
}

// ---- whole-document return ----

Outcome PreparePurchaseWholeReturn(const QString& receiptNo, const QString& returnNo,
                                   PurchaseWholeReturn& out) {
    if (!receiptNo.startsWith(QLatin1String("CJ")))
        return Outcome::refuse(QStringLiteral("单据") + receiptNo +
                               QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！"));
    // A j_th that was never set reads as 0 through coalesce and lets the return go on.
    if (GetSqlValue("select coalesce(j_th,0) from jxc_jhd where j_sn=? and j_status=1 order by id limit 1",
                    {receiptNo}) == QLatin1String("1"))
        return Outcome::refuse(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    QSqlQuery h = SelectSql(
        "select d.ghs_sn, g.ghs_name, c.ck_name, u.u_name, d.j_yfje, d.j_sfje, d.j_note, d.j_fpno, d.j_fpje, "
        "d.ck_sn from jxc_jhd d left join jxc_ghsxx g on g.ghs_sn=d.ghs_sn left join jxc_ckxx c on "
        "c.ck_sn=d.ck_sn left join jxc_user u on u.u_sn=d.u_sn where d.j_sn=? and d.j_status=1 "
        "order by d.id limit 1",
        {receiptNo});
    if (!h.next()) return Outcome::refuse(QString());
    // Up to here out is untouched. The refusals further down leave it partly filled, so a caller
    // must go by the outcome and not by the contents of out.
    out = PurchaseWholeReturn();
    out.receiptNo = receiptNo;
    out.supplierSn = ValueText(h.value(0));
    out.supplierName = ValueText(h.value(1));
    out.warehouseName = ValueText(h.value(2));
    out.userName = ValueText(h.value(3));
    out.due = Decimal::fromVariant(h.value(4));
    out.received = Decimal::fromVariant(h.value(5));
    out.note = ValueText(h.value(6));
    out.invoiceNo = ValueText(h.value(7));
    out.invoiceAmount = Decimal::fromVariant(h.value(8));
    const QString warehouse = ValueText(h.value(9));
    h.finish();

    // qty starts as what arrived and shrinks to what can go back, while bought stays as the base
    // for scaling. The amounts are those of the full line until they are scaled below.
    struct Line {
        QString goods, serials, color;
        Decimal bought, qty, price, total, amount, tax, taxPrice, taxAmount;
        bool open = false;
    };
    QList<Line> lines;
    QSqlQuery q =
        SelectSql("select g_sn, coalesce(jh_sl,0), coalesce(jh_rksl,0), coalesce(jh_qxsl,0), g_xlh, "
                  "jh_dj, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, color_name from jxc_jhsp "
                  "where j_sn=? order by id",
                  {receiptNo});
    while (q.next()) {
        Line l;
        l.goods = ValueText(q.value(0));
        l.bought = Decimal::fromVariant(q.value(1));
        const Decimal arrived = Decimal::fromVariant(q.value(2));
        // Open means bought less arrived less cancelled is above zero: 10, 6 and 4 is closed, 10,
        // 6 and 3 leaves one piece open. The pseudo goods are never open and go by the bought
        // quantity.
        l.open =
            l.goods != kPseudoGoodsSn && l.bought - arrived - Decimal::fromVariant(q.value(3)) > Decimal();
        l.qty = l.goods == kPseudoGoodsSn ? l.bought : arrived;
        l.serials = ValueText(q.value(4));
        l.price = Decimal::fromVariant(q.value(5));
        l.total = Decimal::fromVariant(q.value(6));
        l.amount = Decimal::fromVariant(q.value(7));
        l.tax = Decimal::fromVariant(q.value(8));
        l.taxPrice = Decimal::fromVariant(q.value(9));
        l.taxAmount = Decimal::fromVariant(q.value(10));
        l.color = ValueText(q.value(11));
        lines << l;
    }
    q.finish();
    for (const Line& l : lines)
        if (l.open)
            // What is still to arrive would come in after the receipt went back whole.
            return Outcome::refuse(QStringLiteral("该单据还有商品未入库，不能整单退货！\r\n\r\n"
                                                  "请先入库或取消入库未入库的商品，然后再整单退货！"));

    // What can go back: of serial goods the serials still in the receipt's warehouse, of other goods
    // what that warehouse still holds, shared out over the receipt's lines of the goods in their order.
    QHash<QString, Decimal> onHand;
    for (Line& l : lines) {
        if (l.goods == kPseudoGoodsSn) continue;
        const QStringList all = SplitSerialList(l.serials);
        if (!all.isEmpty()) {
            // The result is used as the list of serials no longer in the receipt's warehouse; the
            // others stay in their order on the receipt.
            const QStringList gone = SplitSerialList(CheckSerialsInStock(l.serials, l.goods, warehouse));
            QStringList still;
            for (const QString& s : all)
                if (!gone.contains(s)) still << s;
            // When more serials remain than pieces arrived, the last ones are dropped: 5 serials
            // with a quantity of 3 keep the first 3.
            while (!still.isEmpty() && Decimal(qint64(still.size())) > l.qty)
                still.removeLast();
            if (still.size() != all.size()) l.serials = JoinSerialLines(still);
            // Serials and quantity must agree, so a line of 5 with 2 serials left goes back as 2.
            l.qty = Decimal(qint64(still.size()));
            continue;
        }
        // Stock is read once per goods and counted down, so two lines of the same goods cannot
        // both claim it. With 5 on hand, lines of 4 and 3 become 4 and 1.
        if (!onHand.contains(l.goods))
            onHand.insert(l.goods, Decimal::fromString(GetSqlValue(
                                       "select coalesce(sum(kc_sl),0) from jxc_kcsp where g_sn=? and ck_sn=?",
                                       {l.goods, warehouse})));
        Decimal& left = onHand[l.goods];
        // Negative stock gives a quantity of 0, not a negative return.
        if (left < l.qty) l.qty = left < Decimal() ? Decimal() : left;
        left -= l.qty;
    }
    for (Line& l : lines) {
        // A line that goes back in full keeps its stored amounts, free of any rounding by the
        // formula below.
        if (l.goods == kPseudoGoodsSn || l.qty == l.bought) continue;
        out.reduced = true;
        // What goes back is priced as on the receipt: the line's amounts by quantity.
        const auto part = [&](Decimal v) {
            // A line of 100.00 for 3 pieces with 2 going back gives 66.67. A bought quantity of
            // zero gives 0 instead of a division by zero.
            return l.bought.isZero() ? Decimal() : round2(v * l.qty / l.bought);
        };
        // Only the amounts are scaled; unit price, tax rate and taxed price hold per piece and
        // stay.
        l.total = part(l.total);
        l.amount = part(l.amount);
        l.taxAmount = part(l.taxAmount);
    }
    bool anyGoods = false;
    // The pseudo goods do not count here, so a receipt with nothing else left is refused.
    for (const Line& l : lines)
        anyGoods = anyGoods || (l.goods != kPseudoGoodsSn && l.qty > Decimal());
    if (!anyGoods) return Outcome::refuse(QStringLiteral("该单据的商品已全部退回，不能整单退货！"));

    // Opened after the last refusal, so a refused call has written no lines, and the lines become
    // permanent together at the commit.
    Transaction t;
    for (const Line& l : lines) {
        // A document discount carried by the pseudo goods goes back only with the whole receipt.
        if (l.goods == kPseudoGoodsSn ? out.reduced : l.qty <= Decimal()) continue;
        RunSql("insert into jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, id2, th_je, th_tax, th_taxdj, "
               "th_taxje, "
               "th_zje, a_name, color_name, g_xlh) values (?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?, ?, ?)",
               {returnNo, l.goods, l.price.toVariant(), l.qty.toVariant(), l.amount.toVariant(),
                l.tax.toVariant(), l.taxPrice.toVariant(), l.taxAmount.toVariant(), l.total.toVariant(),
                session().CurOperName, l.color, l.serials});
        ++out.copied;
    }
    t.commit();
    if (out.reduced) {
        // The amounts follow what actually goes back; the refund never exceeds what was paid.
        Decimal due;
        // The pseudo goods were skipped above when reduced is set, so their total must stay out of
        // the sum too.
        for (const Line& l : lines)
            if (l.goods != kPseudoGoodsSn) due += l.total;
        out.due = due;
        // With 800 going back, 1000 paid is cut to 800, while 500 paid stays 500.
        if (out.received > due) out.received = due;
    }
    return Outcome::success();
}

} // namespace purchasing
