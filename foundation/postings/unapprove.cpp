#include "unapprove.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "goodscodes.h"
#include "memberpos.h"
#include "messages.h"
#include "oplog.h"
#include "postcommon.h"
#include "recalcset.h"
#include "rights.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "stockcheck.h"
#include "stockwriters.h"
#include "transaction.h"
#include <set>
#include <vector>

using namespace postings;

namespace unapprove {
bool InStocktakeBatch() {
    return session().ContextCode == kStocktakeBatchContext;
}

QString ConfirmText(const QString& docNo) {
    return CancelConfirmText(docNo);
}

QString NotApprovedText(const QString& docNo) {
    return CancelNotApprovedText(docNo);
}

void Done() {
    session().UnapproveResult = kUnapproveOk;
}

bool Report(const ApprovalOutcome& o) {
    if (o.ok) {
        Done();
        return true;
    }
    if (!o.text.isEmpty()) ShowInfo(o.text, o.caption);
    return false;
}

void RemoveLedgerRows(const QString& docNo, const QString& flag, RecalcSet& rc) {
    const QString& pseudo = kPseudoGoodsSn;
    struct Pair {
        QString goods, warehouse;
        QVariant made; // 1: the posting made the stock row, 0: it was there; null: not noted (older rows)
    };
    QList<Pair> pairs;
    {
        QSqlQuery q =
            SelectSql("select g_sn, ck_sn, min(gl_kdrq), max(gl_xjkc) from jxc_goodslist where gl_djh=? "
                      "and gl_flag=? and g_sn<>? group by g_sn, ck_sn",
                      {docNo, flag, pseudo});
        while (q.next()) {
            rc.stock(Txt(q, 0), Txt(q, 1), Txt(q, 2));
            pairs.append({Txt(q, 0), Txt(q, 1), q.value(3)});
        }
    }
    RunSql("delete from jxc_goodslist where gl_djh=? and gl_flag=?", {docNo, flag});
    for (const Pair& p : pairs) {
        // A stock row that was there before the posting stays, empty or not, with its cost.
        if (!p.made.isNull() && p.made.toInt() == 0) continue;
        RunSql(
            "delete from jxc_kcsp where g_sn=? and ck_sn=? and coalesce(kc_sl,0)=0 and coalesce(kc_zsl,0)=0 "
            "and coalesce(kc_xssl,0)=0 and not exists "
            "(select 1 from jxc_goodslist l where l.g_sn=jxc_kcsp.g_sn and l.ck_sn=jxc_kcsp.ck_sn)",
            {p.goods, p.warehouse});
    }
}
} // namespace unapprove

namespace {
const QString& kPseudoGoods = kPseudoGoodsSn;
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

enum class Trade { Purchase, PurchaseReturn, Sale, SalesReturn };

// The reverse step of each trade kind; what the kind's posting wrote is in the registry.
struct TradeKind {
    Trade trade;
    const DocKindDef& d;
};

const QString& tradeCode(Trade t) {
    static const QString codes[] = {"CJ", "CT", "XS", "XT"};
    return codes[static_cast<int>(t)];
}

TradeKind kindOf(Trade t) {
    return {t, *FindKind(tradeCode(t))};
}

// The counter's own rows of a sale or return it derived, and the member it booked.
struct CounterLink {
    bool fromCounter = false;
    QString member;
};

CounterLink counterLink(const TradeKind& k, qint64 headerId) {
    CounterLink c;
    QString cols;
    if (k.trade == Trade::Sale)
        cols = QStringLiteral("coalesce(ls_dhbz,0), coalesce(hy_sn,'')");
    else if (k.trade == Trade::SalesReturn)
        cols = QStringLiteral("coalesce(th_qk,0), coalesce(hy_sn,'')");
    else
        return c;
    QSqlQuery q = SelectSql("select " + cols + " from " + k.d.headerTable + " where id=?", {headerId});
    if (!q.next()) return c;
    c.fromCounter = k.trade == Trade::Sale ? q.value(0).toInt() == 1 : q.value(0).toInt() != 0;
    c.member = Txt(q, 1).trimmed();
    return c;
}

using Header = CancelTarget;

// Money collected or paid against the document later: its approval stays while those records do,
// since taking the document back would leave them settling nothing. A return's collected column was
// filled from its refund by old upgrades, so for returns only the entries count.
QString settlementBlock(const TradeKind& k, const QString& docNo) {
    const bool customer = k.trade == Trade::Sale || k.trade == Trade::SalesReturn;
    bool settled = !GetSqlValue("select 1 from jxc_ysyfk_dj where gl_djh2=? and k_djlx=? limit 1",
                                {docNo, k.d.paidBackKind})
                        .isEmpty();
    const bool isReturn = k.trade == Trade::PurchaseReturn || k.trade == Trade::SalesReturn;
    if (!settled && !isReturn)
        settled = Decimal::fromString(GetSqlValue("select " + k.d.paidBackCol + " from " + k.d.headerTable +
                                                      " where " + k.d.numberCol + "=? and " + k.d.stateIs(1) +
                                                      " order by id limit 1",
                                                  {docNo})) != Decimal();
    if (!settled) return QString();
    const QString what = customer ? QStringLiteral("收款") : QStringLiteral("付款");
    return QStringLiteral("该单据") + docNo + QStringLiteral("已有") + what +
           QStringLiteral("记录，不能取消审核！") + kCrLf2 + QStringLiteral("请先删除该单据的") + what +
           QStringLiteral("记录，然后再取消审核！");
}

// ---- What holds a purchase or a purchase return --------------------------------------------------

// A purchase whose rest was cancelled keeps its approval, whether the return that cancelled it is
// still there or not: taking the purchase back would count the cancelled quantity out twice.
QString purchaseRestBlock(const QString& docNo) {
    if (GetSqlValue("select 1 from jxc_jhsp where j_sn=? and coalesce(jh_qxsl,0)<>0 limit 1", {docNo})
            .isEmpty())
        return QString();
    return QStringLiteral("该单据") + docNo + QStringLiteral("已取消入库，不能取消审核！");
}

// The serials a purchase put into stock must all still be there, untouched by any other document:
// its cancellation deletes them, and with them the history of a sale, transfer or return of one.
QString purchaseSerialsLeftBlock(const QString& docNo) {
    QSqlQuery q = SelectSql(
        "select g.g_sn, g.ck_sn, g.g_xlh, g.id from jxc_goodslist g join jxc_jhsp l on l.j_sn=g.gl_djh and "
        "l.id2=g.id2 where g.gl_djh=? and g.gl_flag='cj' and coalesce(l.jh_rksl,0)>0 and "
        "coalesce(g.g_xlh,'')<>'' order by g.id",
        {docNo});
    struct Held {
        QString goods, warehouse, serials;
        qint64 row;
    };
    QList<Held> held;
    while (q.next())
        held.append({Txt(q, 0), Txt(q, 1), Txt(q, 2), q.value(3).toLongLong()});
    q.finish();
    const auto refusal = [&docNo](const QString& serial) {
        return QStringLiteral("该单据") + docNo + QStringLiteral("中的串号“") + serial +
               QStringLiteral("”已经出库，不能取消审核！");
    };
    for (const Held& h : held) {
        const QStringList gone = SplitSerialList(CheckSerialsInStock(h.serials, h.goods, h.warehouse));
        if (!gone.isEmpty()) return refusal(gone.first());
        const SqlInList in = ToSqlInList(h.serials);
        if (in.isEmpty()) continue;
        QVariantList p{h.goods};
        p += in.values;
        const QString away = GetSqlValue("select t_xlh from jxc_tkc where g_sn=? and coalesce(t_sl,0)=0 and "
                                         "t_xlh in (" +
                                             in.placeholders + ") order by id limit 1",
                                         p);
        if (!away.isEmpty()) return refusal(away);
        // Whatever moved them came after the purchase brought them in.
        QSqlQuery other = SelectSql("select g_xlh from jxc_goodslist where g_sn=? and id>? and gl_djh<>? and "
                                    "coalesce(g_xlh,'')<>'' order by id",
                                    {h.goods, h.row, docNo});
        const QStringList own = SplitSerialList(h.serials);
        while (other.next())
            for (const QString& s : SplitSerialList(Txt(other, 0)))
                if (own.contains(s)) return refusal(s);
    }
    return QString();
}

// A plain purchase return sent its serials back to the supplier; its cancellation puts them into
// stock again, which a serial back in stock meanwhile (an overflow, a stocktake) forbids.
QString purchaseReturnSerialsBackBlock(const QString& docNo) {
    QSqlQuery q = SelectSql("select g_sn, g_xlh from jxc_goodslist where gl_djh=? and gl_flag='ct' and "
                            "coalesce(id2,0)=0 and coalesce(g_xlh,'')<>'' order by id",
                            {docNo});
    QList<QPair<QString, QString>> rows;
    while (q.next())
        rows.append({Txt(q, 0), Txt(q, 1)});
    q.finish();
    for (const auto& [goods, serials] : rows) {
        const SqlInList in = ToSqlInList(serials);
        if (in.isEmpty()) continue;
        QVariantList p{goods};
        p += in.values;
        const QString back = GetSqlValue("select t_xlh from jxc_tkc where g_sn=? and t_sl=1 and t_xlh in (" +
                                             in.placeholders + ") order by id limit 1",
                                         p);
        if (!back.isEmpty())
            return QStringLiteral("该单据") + docNo + QStringLiteral("中的串号“") + back +
                   QStringLiteral("”已经重新入库，不能取消审核！");
    }
    return QString();
}

// Every cancellation of a purchase or a purchase return passes these, whichever window asks.
QString purchaseHoldBlock(const TradeKind& k, const QString& docNo) {
    if (k.trade == Trade::Purchase) {
        const QString rest = purchaseRestBlock(docNo);
        return rest.isEmpty() ? purchaseSerialsLeftBlock(docNo) : rest;
    }
    if (k.trade == Trade::PurchaseReturn) return purchaseReturnSerialsBackBlock(docNo);
    return QString();
}

// The follow-up document that holds goods of this one: while it exists the approval stays.
QString followUpBlock(const TradeKind& k, const QString& docNo) {
    if (k.trade == Trade::Purchase &&
        !GetSqlValue("select 1 from jxc_rksp where j_sn=? limit 1", {docNo}).isEmpty())
        return QStringLiteral("该单据") + docNo + QStringLiteral("已有入库信息，不能取消审核！") + kCrLf2 +
               QStringLiteral("请在商品入库单中删除该单据的所有信息，") + kCrLf2 +
               QStringLiteral("然后再取消审核！");
    if (k.trade == Trade::Sale &&
        !GetSqlValue("select 1 from jxc_cksp where gl_djh2=? limit 1", {docNo}).isEmpty())
        return QStringLiteral("该单据") + docNo + QStringLiteral("已有出库信息，不能取消审核！") + kCrLf2 +
               QStringLiteral("请在商品出库单中删除该单据的所有信息，") + kCrLf2 +
               QStringLiteral("然后再取消审核！");
    // A rest cancelled into a generated return: that return is cancelled first.
    if (k.trade == Trade::Purchase || k.trade == Trade::Sale) {
        const bool buy = k.trade == Trade::Purchase;
        const QString ret = GetSqlValue(
            buy ? "select t.gl_djh from jxc_jhsp l join jxc_thsp t on t.id2=l.id2 where l.j_sn=? and "
                  "l.id2<>0 "
                  "order by t.id limit 1"
                : "select t.gl_djh from jxc_lsxssp l join jxc_xsthsp t on t.id2=l.id2 where l.gl_djh=? and "
                  "l.id2<>0 order by t.id limit 1",
            {docNo});
        if (!ret.isEmpty())
            return QStringLiteral("该单据") + docNo +
                   (buy ? QStringLiteral("已取消入库，不能取消审核！")
                        : QStringLiteral("已取消出库，不能取消审核！")) +
                   kCrLf2 +
                   (buy ? QStringLiteral("请先取消审核采购退货单：")
                        : QStringLiteral("请先取消审核顾客退货单：")) +
                   ret + QStringLiteral("，然后再取消审核！");
    }
    return settlementBlock(k, docNo);
}

// ---- Stock ---------------------------------------------------------------------------------------

struct Row {
    qint64 id;
    QString goods;
    Decimal qty, amount, price, moved;
    QString serials, date;
    qint64 link = 0; // id2: the line of another document the row is tied to
};

// Ledger rows of the document of its own movement code, pseudo goods left out; with lineTable the
// quantity its line moved in or out of the warehouse comes along (rows without their line are left
// out, as the posting left them out).
std::vector<Row> documentRows(const TradeKind& k, const QString& docNo) {
    std::vector<Row> rows;
    QString sql;
    if (k.trade == Trade::Purchase)
        sql = "select g.id, g.g_sn, g.gl_sl, g.gl_je, g.gl_dj, l.jh_rksl, g.g_xlh, g.gl_kdrq, "
              "coalesce(g.id2,0) "
              "from jxc_goodslist g join jxc_jhsp l on l.j_sn=g.gl_djh and l.id2=g.id2 ";
    else if (k.trade == Trade::Sale)
        sql = "select g.id, g.g_sn, g.gl_sl, g.gl_je, g.gl_dj, l.ls_cksl, g.g_xlh, g.gl_kdrq, "
              "coalesce(g.id2,0) "
              "from jxc_goodslist g join jxc_lsxssp l on l.gl_djh=g.gl_djh and l.id2=g.id2 ";
    else
        sql =
            "select g.id, g.g_sn, g.gl_sl, g.gl_je, g.gl_dj, g.gl_sl, g.g_xlh, g.gl_kdrq, coalesce(g.id2,0) "
            "from jxc_goodslist g ";
    sql += "where g.gl_djh=? and g.gl_flag=? and g.g_sn<>? order by g.id";
    QSqlQuery q = SelectSql(sql, {docNo, k.d.ledgerFlag, kPseudoGoods});
    std::set<qint64> seen;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        if (!seen.insert(id).second) continue;
        Row r{id, Txt(q, 1), Dec(q, 2), Dec(q, 3), Dec(q, 4), Dec(q, 5), Txt(q, 6), Txt(q, 7)};
        r.link = q.value(8).toLongLong();
        rows.push_back(r);
    }
    return rows;
}

void reversePurchase(const Header& h, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        // Out of the warehouse's weighted cost again: what the book stock is worth without it.
        MoveStockAtCost(r.goods, h.warehouse, -r.moved, -r.qty, -r.amount, r.price, false);
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-?, g_cgpl=coalesce(g_cgpl,0)-1, g_pjjj=? where "
               "g_sn=?",
               {Val(r.moved), Val(GoodsAverage(r.goods, r.price)), r.goods});
        if (r.moved > Decimal()) DeleteSerial(r.goods, r.serials);
    }
}

// A return tied to purchase lines (the rest of a purchase that was never received, cancelled from the
// warehousing window) moved only the book stock, at no cost and without counting as a purchase; a
// plain one moved the shelf, the costs, the counts and its serials too. Each gets back what it moved.
// Returns the number of tied rows.
int reversePurchaseReturn(const Header& h, const std::vector<Row>& rows) {
    int tied = 0;
    for (const Row& r : rows) {
        if (r.link != 0) {
            ++tied;
            RunSql("update jxc_jhsp set jh_qxsl=0 where id2=?", {r.link});
            MoveStock(r.goods, h.warehouse, Decimal(), -r.qty, Decimal(), false);
            continue;
        }
        MoveStockAtCost(r.goods, h.warehouse, -r.qty, -r.qty, -r.amount, r.price, false);
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-?, g_cgpl=coalesce(g_cgpl,0)+1, g_pjjj=? where "
               "g_sn=?",
               {Val(r.qty), Val(GoodsAverage(r.goods, r.price)), r.goods});
        SetSerialsStock(r.goods, h.warehouse, r.serials, r.date, "1");
    }
    return tied;
}

void reverseSale(const Header& h, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+?, g_xspl=coalesce(g_xspl,0)-1 where g_sn=?",
               {Val(r.moved), r.goods});
        MoveStock(r.goods, h.warehouse, r.moved, r.qty, -r.qty, false);
        if (r.moved > Decimal() && !r.serials.trimmed().isEmpty())
            SetSerialsStock(r.goods, h.warehouse, r.serials, h.date, "1");
    }
}

// The same for a customer return tied to sales lines (the unshipped rest of a sale): it gave back
// only book stock and sold quantity.
int reverseSalesReturn(const Header& h, const std::vector<Row>& rows) {
    int tied = 0;
    for (const Row& r : rows) {
        const bool linked = r.link != 0;
        if (linked) {
            ++tied;
            RunSql("update jxc_lsxssp set ls_qxsl=0 where id2=?", {r.link});
        } else {
            // The return counted as one more sale of the goods; that count goes too.
            RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+?, g_xspl=coalesce(g_xspl,0)-1 where g_sn=?",
                   {Val(r.qty), r.goods});
        }
        const Decimal shelf = linked ? Decimal() : r.qty;
        MoveStock(r.goods, h.warehouse, shelf, r.qty, -r.qty, false);
        if (!linked) SetSerialsStock(r.goods, h.warehouse, r.serials, h.date, "0");
    }
    return tied;
}

// ---- Rows the approval wrote ---------------------------------------------------------------------

void removeMoneyRows(const TradeKind& k, const Header& h, const QString& docNo, RecalcSet& rc) {
    const QStringList& movements = k.d.cashMovements;
    QVariantList cashParams{docNo};
    for (const QString& m : movements)
        cashParams << m;
    const QString cashWhere = "gl_djh=? and xj_dlx in (" + Placeholders(int(movements.size())) + ")";
    {
        QSqlQuery q = SelectSql("select coalesce(xj_kmmc,''), min(xj_rq) from jxc_xjyh where " + cashWhere +
                                    " group by coalesce(xj_kmmc,'')",
                                cashParams);
        while (q.next())
            rc.cash(Txt(q, 0), Txt(q, 1));
    }
    RunSql("delete from jxc_xjyh where " + cashWhere, cashParams);

    if (k.d.writesExpenses)
        RunSql("delete from jxc_yyfy where gl_djh=? and fy_lx in (?, ?)",
               {docNo, QStringLiteral("运费"), QStringLiteral("包装费")});

    rc.account(h.party, k.d.partyKind, h.date);
    {
        QSqlQuery q =
            SelectSql("select k_ghskh, k_type, min(k_rq) from jxc_ysyfk where gl_djh=? and k_djlx=? "
                      "group by k_ghskh, k_type",
                      {docNo, k.d.code});
        while (q.next())
            rc.account(Txt(q, 0), Txt(q, 1), Txt(q, 2));
    }
    RunSql("delete from jxc_ysyfk where gl_djh=? and k_djlx=?", {docNo, k.d.code});

    {
        QSqlQuery q =
            SelectSql("select fp_ghskh, fp_type, min(fp_rq) from jxc_fpdjb where gl_djh=? and fp_djlx=? "
                      "group by fp_ghskh, fp_type",
                      {docNo, k.d.code});
        while (q.next())
            rc.invoice(Txt(q, 0), Txt(q, 1), Txt(q, 2));
    }
    RunSql("delete from jxc_fpdjb where gl_djh=? and fp_djlx=?", {docNo, k.d.code});
}

void reverseTrade(Trade trade, const CancelTarget& h) {
    const TradeKind k{trade, *h.kind};
    const DocKindDef& d = *h.kind;
    const QString& docNo = h.docNo;
    const CounterLink counter = counterLink(k, h.headerId);
    MonthRowsRefresh month(d.code, docNo, h.warehouse, h.date);
    // The header no longer stands for a counter sale or return once its postings are gone.
    if (trade == Trade::Sale)
        RunSql("update " + d.headerTable + " set ls_dhbz=0 where id=?", {h.headerId});
    else if (trade == Trade::SalesReturn)
        RunSql("update " + d.headerTable + " set th_qk=0 where id=?", {h.headerId});

    const std::vector<Row> rows = documentRows(k, docNo);
    int tied = 0;
    switch (trade) {
    case Trade::Purchase:
        reversePurchase(h, rows);
        break;
    case Trade::PurchaseReturn:
        tied = reversePurchaseReturn(h, rows);
        break;
    case Trade::Sale:
        reverseSale(h, rows);
        break;
    case Trade::SalesReturn:
        tied = reverseSalesReturn(h, rows);
        break;
    }
    // A return loses its tie to the lines it was made from; its note is the user's and stays.
    if (tied > 0 || (rows.empty() && (trade == Trade::PurchaseReturn || trade == Trade::SalesReturn)))
        RunSql("update " + d.lineTable + " set id2=0 where " + d.numberCol + "=?", {docNo});

    if (counter.fromCounter) {
        // The member effect is read from the counter header, so it goes before the counter rows.
        if (!counter.member.isEmpty())
            PostMemberPosEffect(docNo, counter.member,
                                trade == Trade::Sale ? QStringLiteral("unXS") : QStringLiteral("unXT"));
        RunSql("delete from jxc_posxsd where gl_djh=?", {docNo});
        RunSql("delete from jxc_posxssp where gl_djh=?", {docNo});
    }

    // The purchase kinds averaged their goods in; the sales kinds left costs alone.
    RestoreStockBefore(docNo, d.ledgerFlag, trade == Trade::Purchase || trade == Trade::PurchaseReturn);
    RecalcSet rc;
    unapprove::RemoveLedgerRows(docNo, d.ledgerFlag, rc);
    removeMoneyRows(k, h, docNo, rc);
    rc.run();
    month.refresh();
    // The salesman's count goes back with the posting that raised it; a return made of tied rows only
    // was never counted.
    if (rows.empty() || tied < int(rows.size()))
        RunSql("update jxc_user set " + d.userCountCol + "=coalesce(" + d.userCountCol + ",0)-1 where u_sn=?",
               {h.userSn});
}

// Cancelling a purchase or a customer return takes goods out of the warehouse again.
StepVerdict shortageOnCancel(const CancelTarget& h, const DocAsker& ask) {
    const QString shortage = CheckNegativeStock(h.docNo, h.warehouse, h.kind->code);
    if (shortage.isEmpty()) return StepVerdict::ok();
    if (!StrIsTrue(SysParam("cs_kc"))) return StepVerdict::refuse(shortage);
    return ask(shortage, kAskCaption) ? StepVerdict::ok() : StepVerdict::declined();
}
} // namespace

namespace unapprove {
void AttachTradeSteps() {
    const Trade trades[] = {Trade::Purchase, Trade::PurchaseReturn, Trade::Sale, Trade::SalesReturn};
    for (Trade trade : trades) {
        DocKindDef d = *FindKind(tradeCode(trade));
        if (d.reverse) continue;
        d.cancelBlock = [trade](const QString& docNo) {
            const TradeKind k = kindOf(trade);
            const QString held = followUpBlock(k, docNo);
            return held.isEmpty() ? purchaseHoldBlock(k, docNo) : held;
        };
        d.reverse = [trade](const CancelTarget& t) { reverseTrade(trade, t); };
        if (trade == Trade::Purchase || trade == Trade::SalesReturn) d.afterConfirm = shortageOnCancel;
        RegisterDocKind(d);
    }
}
} // namespace unapprove

bool UnapprovePurchaseDoc(const QString& docNo) {
    return unapprove::Report(CancelApproval("CJ", docNo));
}
bool UnapprovePurchaseReturnDoc(const QString& docNo) {
    return unapprove::Report(CancelApproval("CT", docNo));
}
bool UnapproveSalesDoc(const QString& docNo) {
    return unapprove::Report(CancelApproval("XS", docNo));
}
bool UnapproveSalesReturnDoc(const QString& docNo) {
    return unapprove::Report(CancelApproval("XT", docNo));
}
