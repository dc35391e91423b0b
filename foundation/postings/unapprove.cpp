#include "unapprove.h"
#include "dataaccess.h"
#include "dockinds.h"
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
#include "transaction.h"
#include <set>
#include <vector>

using namespace postings;

namespace unapprove {
bool InStocktakeBatch() {
    return session().ContextCode == kStocktakeBatchContext;
}

QString ConfirmText(const QString& docNo) {
    return QStringLiteral("您的操作将取消当前选中的已审核单据：") + docNo + QStringLiteral("，确认吗？");
}

QString NotApprovedText(const QString& docNo) {
    return QStringLiteral("单据：") + docNo + QStringLiteral("，不是已审核的单据，不能取消审核！");
}

void Done() {
    session().UnapproveResult = kUnapproveOk;
}

void RemoveLedgerRows(const QString& docNo, const QString& flag, RecalcSet& rc) {
    const QString pseudo = QStringLiteral("00000000");
    QList<QPair<QString, QString>> pairs;
    {
        QSqlQuery q =
            SelectSql("select g_sn, ck_sn, min(gl_kdrq) from jxc_goodslist where gl_djh=? and gl_flag=? "
                      "and g_sn<>? group by g_sn, ck_sn",
                      {docNo, flag, pseudo});
        while (q.next()) {
            rc.stock(Txt(q, 0), Txt(q, 1), Txt(q, 2));
            pairs.append({Txt(q, 0), Txt(q, 1)});
        }
    }
    RunSql("delete from jxc_goodslist where gl_djh=? and gl_flag=?", {docNo, flag});
    for (const auto& [goods, warehouse] : pairs)
        RunSql(
            "delete from jxc_kcsp where g_sn=? and ck_sn=? and coalesce(kc_sl,0)=0 and coalesce(kc_zsl,0)=0 "
            "and coalesce(kc_xssl,0)=0 and not exists "
            "(select 1 from jxc_goodslist l where l.g_sn=jxc_kcsp.g_sn and l.ck_sn=jxc_kcsp.ck_sn)",
            {goods, warehouse});
}
} // namespace unapprove

namespace {
const QString kPseudoGoods = QStringLiteral("00000000");
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

enum class Trade { Purchase, PurchaseReturn, Sale, SalesReturn };

struct TradeKind {
    Trade trade;
    QString code; // "CJ" ...
    QString flag; // ledger movement code
    QString rightColumn;
    int right;       // cancel one's own approvals
    int othersRight; // the approver's role lets others cancel his
    QString refusal;
    QString logText;
    QStringList movements; // xj_dlx of the journal rows the posting writes
    bool expenses;         // freight and packing the shop paid
    QString partyKind;
    QString userCountCol; // the salesman's count the posting raised
    QString resetExtra;   // header columns the cancellation resets besides state and stamp
};

const TradeKind& kindOf(Trade t) {
    static const TradeKind kinds[] = {
        {Trade::Purchase,
         "CJ",
         "cj",
         "cggl",
         6,
         10,
         QStringLiteral("您没有取消审核采购进货单的权限！"),
         QStringLiteral("取消审核采购进货单"),
         {QStringLiteral("采购进货"), QStringLiteral("费用付款")},
         true,
         "ghs",
         "u_cgpl",
         ""},
        {Trade::PurchaseReturn,
         "CT",
         "ct",
         "cggl",
         7,
         10,
         QStringLiteral("您没有取消审核采购退货单的权限！"),
         QStringLiteral("取消审核采购退货单"),
         {QStringLiteral("采购退货")},
         false,
         "ghs",
         "u_cgpl",
         ""},
        {Trade::Sale,
         "XS",
         "xs",
         "xsgl",
         7,
         11,
         QStringLiteral("您没有取消审核商品销售单的权限！"),
         QStringLiteral("取消审核商品销售单"),
         {QStringLiteral("商品销售"), QStringLiteral("费用付款")},
         true,
         "kh",
         "u_xspl",
         "ls_dhbz=0, "},
        {Trade::SalesReturn,
         "XT",
         "xt",
         "xsgl",
         8,
         11,
         QStringLiteral("您没有取消审核顾客退货单的权限！"),
         QStringLiteral("取消审核商品退货单"),
         {QStringLiteral("顾客退货")},
         false,
         "kh",
         "u_xspl",
         "th_qk=0, "},
    };
    return kinds[static_cast<int>(t)];
}

struct Header {
    qint64 id = 0;
    QString date, warehouse, party, approver, userSn;
    bool fromCounter = false; // derived from a point-of-sale sale or return
    QString member;
};

bool readApprovedHeader(const DocKind& d, const TradeKind& k, const QString& docNo, Header& h) {
    QString counter = QStringLiteral("0, ''");
    if (k.trade == Trade::Sale)
        counter = QStringLiteral("coalesce(ls_dhbz,0), coalesce(hy_sn,'')");
    else if (k.trade == Trade::SalesReturn)
        counter = QStringLiteral("coalesce(th_qk,0), coalesce(hy_sn,'')");
    QSqlQuery q = SelectSql("select id, " + d.dateCol + ", ck_sn, " + d.partyCol + ", coalesce(" +
                                d.checkerCol + ",''), u_sn, " + counter + " from " + d.headerTable +
                                " where " + d.numberCol + "=? and " + d.stateCol + "=1 order by id limit 1",
                            {docNo});
    if (!q.next()) return false;
    h.id = q.value(0).toLongLong();
    h.date = Txt(q, 1);
    h.warehouse = Txt(q, 2);
    h.party = Txt(q, 3);
    h.approver = Txt(q, 4);
    h.userSn = Txt(q, 5);
    h.fromCounter = k.trade == Trade::Sale ? q.value(6).toInt() == 1 : q.value(6).toInt() != 0;
    h.member = Txt(q, 7).trimmed();
    return true;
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
    return QString();
}

// ---- Stock ---------------------------------------------------------------------------------------

struct KcRow {
    qint64 id;
    Decimal sl, zsl, cbj;
};

std::vector<KcRow> stockRows(const QString& goods, const QString& warehouse) {
    std::vector<KcRow> rows;
    QSqlQuery q = SelectSql("select id, kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?",
                            {goods, warehouse});
    while (q.next())
        rows.push_back({q.value(0).toLongLong(), Dec(q, 1), Dec(q, 2), Dec(q, 3)});
    return rows;
}

// Takes a purchase (or a purchase return, with negative quantity and amount) back out of the
// warehouse's weighted cost: what the book stock is worth without it, over the book stock without
// it; with no book stock left the document's price is all there is to go by.
void takeOutOfWarehouseCost(const QString& goods, const QString& warehouse, Decimal shelfQty, Decimal bookQty,
                            Decimal amount, Decimal price) {
    for (const KcRow& r : stockRows(goods, warehouse)) {
        const Decimal rest = r.zsl - bookQty;
        Decimal cost = rest > Decimal() ? DivRound3(r.zsl * r.cbj - amount, rest) : price;
        if (cost < Decimal()) cost = price;
        RunSql("update jxc_kcsp set kc_sl=?, kc_zsl=?, kc_cbj=? where id=?",
               {Val(r.sl - shelfQty), Val(rest), Val(cost), r.id});
    }
}

// The goods' average cost: its warehouses' cost prices weighted by their book stock.
Decimal goodsAverage(const QString& goods, Decimal price) {
    Decimal sumQty, sumValue;
    QSqlQuery q = SelectSql("select kc_zsl, kc_cbj from jxc_kcsp where g_sn=?", {goods});
    while (q.next()) {
        sumQty += Dec(q, 0);
        sumValue += Dec(q, 1) * Dec(q, 0);
    }
    Decimal avg = sumQty > Decimal() ? DivRound3(sumValue, sumQty) : price;
    return avg < Decimal() ? price : avg;
}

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
    QSqlQuery q = SelectSql(sql, {docNo, k.flag, kPseudoGoods});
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
        takeOutOfWarehouseCost(r.goods, h.warehouse, r.moved, r.qty, r.amount, r.price);
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-?, g_cgpl=coalesce(g_cgpl,0)-1, g_pjjj=? where "
               "g_sn=?",
               {Val(r.moved), Val(goodsAverage(r.goods, r.price)), r.goods});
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
            RunSql("update jxc_kcsp set kc_zsl=coalesce(kc_zsl,0)-? where g_sn=? and ck_sn=?",
                   {Val(r.qty), r.goods, h.warehouse});
            continue;
        }
        takeOutOfWarehouseCost(r.goods, h.warehouse, r.qty, r.qty, r.amount, r.price);
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-?, g_cgpl=coalesce(g_cgpl,0)+1, g_pjjj=? where "
               "g_sn=?",
               {Val(r.qty), Val(goodsAverage(r.goods, r.price)), r.goods});
        SetSerialsStock(r.goods, h.warehouse, r.serials, r.date, "1");
    }
    return tied;
}

void reverseSale(const Header& h, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+?, g_xspl=coalesce(g_xspl,0)-1 where g_sn=?",
               {Val(r.moved), r.goods});
        RunSql("update jxc_kcsp set kc_sl=coalesce(kc_sl,0)+?, kc_zsl=coalesce(kc_zsl,0)+?, "
               "kc_xssl=coalesce(kc_xssl,0)-? where g_sn=? and ck_sn=?",
               {Val(r.moved), Val(r.qty), Val(r.qty), r.goods, h.warehouse});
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
        RunSql("update jxc_kcsp set kc_sl=coalesce(kc_sl,0)+?, kc_zsl=coalesce(kc_zsl,0)+?, "
               "kc_xssl=coalesce(kc_xssl,0)-? where g_sn=? and ck_sn=?",
               {Val(shelf), Val(r.qty), Val(r.qty), r.goods, h.warehouse});
        if (!linked) SetSerialsStock(r.goods, h.warehouse, r.serials, h.date, "0");
    }
    return tied;
}

// ---- Rows the approval wrote ---------------------------------------------------------------------

void removeMoneyRows(const TradeKind& k, const Header& h, const QString& docNo, RecalcSet& rc) {
    QVariantList cashParams{docNo};
    for (const QString& m : k.movements)
        cashParams << m;
    const QString cashWhere = "gl_djh=? and xj_dlx in (" + Placeholders(int(k.movements.size())) + ")";
    {
        QSqlQuery q = SelectSql("select coalesce(xj_kmmc,''), min(xj_rq) from jxc_xjyh where " + cashWhere +
                                    " group by coalesce(xj_kmmc,'')",
                                cashParams);
        while (q.next())
            rc.cash(Txt(q, 0), Txt(q, 1));
    }
    RunSql("delete from jxc_xjyh where " + cashWhere, cashParams);

    if (k.expenses)
        RunSql("delete from jxc_yyfy where gl_djh=? and fy_lx in (?, ?)",
               {docNo, QStringLiteral("运费"), QStringLiteral("包装费")});

    rc.account(h.party, k.partyKind, h.date);
    {
        QSqlQuery q =
            SelectSql("select k_ghskh, k_type, min(k_rq) from jxc_ysyfk where gl_djh=? and k_djlx=? "
                      "group by k_ghskh, k_type",
                      {docNo, k.code});
        while (q.next())
            rc.account(Txt(q, 0), Txt(q, 1), Txt(q, 2));
    }
    RunSql("delete from jxc_ysyfk where gl_djh=? and k_djlx=?", {docNo, k.code});

    {
        QSqlQuery q =
            SelectSql("select fp_ghskh, fp_type, min(fp_rq) from jxc_fpdjb where gl_djh=? and fp_djlx=? "
                      "group by fp_ghskh, fp_type",
                      {docNo, k.code});
        while (q.next())
            rc.invoice(Txt(q, 0), Txt(q, 1), Txt(q, 2));
    }
    RunSql("delete from jxc_fpdjb where gl_djh=? and fp_djlx=?", {docNo, k.code});
}

bool cancel(Trade trade, const QString& docNo) {
    const TradeKind& k = kindOf(trade);
    const DocKind& d = *FindDocKind(k.code);

    if (!HasRight(k.rightColumn, k.right)) {
        ShowInfo(k.refusal);
        return false;
    }
    const QString blocked = followUpBlock(k, docNo);
    if (!blocked.isEmpty()) {
        ShowInfo(blocked);
        return false;
    }
    Header h;
    if (!readApprovedHeader(d, k, docNo, h)) {
        ShowInfo(unapprove::NotApprovedText(docNo));
        return false;
    }
    const Session& s = session();
    if (s.CurRoleSn != kAdminRoleSn && h.approver != s.CurOperName &&
        !HasOperatorRight(k.rightColumn, k.othersRight, h.approver)) {
        ShowInfo(QStringLiteral("单据：") + docNo + QStringLiteral("，的审核人：") + h.approver + kCrLf2 +
                 QStringLiteral("不允许其他人取消审核！"));
        return false;
    }
    const QString guard = CheckStocktakeBeforeUnapprove(docNo);
    if (guard != QLatin1String("ok")) {
        ShowInfo(guard);
        return false;
    }
    if (!unapprove::InStocktakeBatch() && !AskYesNo(unapprove::ConfirmText(docNo))) return false;
    // Cancelling a purchase or a customer return takes goods out of the warehouse again.
    if (trade == Trade::Purchase || trade == Trade::SalesReturn) {
        const QString shortage = CheckNegativeStock(docNo, h.warehouse, k.code);
        if (!shortage.isEmpty()) {
            if (!StrIsTrue(SysParam("cs_kc"))) {
                ShowInfo(shortage);
                return false;
            }
            if (!AskYesNo(shortage)) return false;
        }
    }

    Transaction t;
    // A pending copy of the number would otherwise become a second saved document of it.
    RunSql("delete from " + d.headerTable + " where " + d.numberCol + "=? and " + d.stateCol + "=0", {docNo});
    if (RunSqlCount("update " + d.headerTable + " set " + k.resetExtra + d.stateCol + "=0, " +
                        d.checkDateCol + "='', " + d.checkerCol + "='' where " + d.numberCol + "=? and " +
                        d.stateCol + "=1",
                    {docNo}) == 0) {
        // Another operator cancelled it since it was read.
        t.rollback();
        return false;
    }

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

    if (h.fromCounter) {
        // The member effect is read from the counter header, so it goes before the counter rows.
        if (!h.member.isEmpty())
            PostMemberPosEffect(docNo, h.member,
                                trade == Trade::Sale ? QStringLiteral("unXS") : QStringLiteral("unXT"));
        RunSql("delete from jxc_posxsd where gl_djh=?", {docNo});
        RunSql("delete from jxc_posxssp where gl_djh=?", {docNo});
    }

    RecalcSet rc;
    unapprove::RemoveLedgerRows(docNo, k.flag, rc);
    removeMoneyRows(k, h, docNo, rc);
    rc.run();
    RefreshMonthRows(h.warehouse, h.date);
    // The salesman's count goes back with the posting that raised it; a return made of tied rows only
    // was never counted.
    if (rows.empty() || tied < int(rows.size()))
        RunSql("update jxc_user set " + k.userCountCol + "=coalesce(" + k.userCountCol + ",0)-1 where u_sn=?",
               {h.userSn});
    WriteLog(k.logText + docNo);
    t.commit();
    unapprove::Done();
    return true;
}
} // namespace

bool UnapprovePurchaseDoc(const QString& docNo) {
    return cancel(Trade::Purchase, docNo);
}
bool UnapprovePurchaseReturnDoc(const QString& docNo) {
    return cancel(Trade::PurchaseReturn, docNo);
}
bool UnapproveSalesDoc(const QString& docNo) {
    return cancel(Trade::Sale, docNo);
}
bool UnapproveSalesReturnDoc(const QString& docNo) {
    return cancel(Trade::SalesReturn, docNo);
}
