#include "unapprovestock.h"
#include "dataaccess.h"
#include "messages.h"
#include "oplog.h"
#include "recalcset.h"
#include "rights.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "stockcheck.h"
#include "transaction.h"
#include "unapprove.h"
#include <vector>

using namespace postings;

namespace {
const QString kPseudoGoods = QStringLiteral("00000000");
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

enum class Move { Transfer, Split, Bundle, Loss, Overflow };

struct StockKind {
    Move move;
    QString headerTable, prefix; // column prefix of state, checker and approval date
    QString flag;
    int right; // kcgl position
    QString refusal, logText;
    bool expenses;
};

const StockKind& kindOf(Move m) {
    static const StockKind kinds[] = {
        {Move::Transfer, "jxc_kcdbd", "db", "db", 9, QStringLiteral("您没有取消审核库存调拨单的权限！"),
         QStringLiteral("取消审核库存调拨单"), false},
        {Move::Split, "jxc_cfd", "cf", "cf", 12, QStringLiteral("您没有取消审核商品拆分单的权限！"),
         QStringLiteral("取消审核商品拆分单"), true},
        {Move::Bundle, "jxc_kbd", "kb", "kb", 12, QStringLiteral("您没有取消审核商品捆绑单的权限！"),
         QStringLiteral("取消审核商品捆绑单"), true},
        {Move::Loss, "jxc_bsd", "bs", "bs", 11, QStringLiteral("您没有取消审核商品报损单的权限！"),
         QStringLiteral("取消审核商品报损单"), true},
        {Move::Overflow, "jxc_byd", "by", "by", 11, QStringLiteral("您没有取消审核商品报溢单的权限！"),
         QStringLiteral("取消审核商品报溢单"), true},
    };
    return kinds[static_cast<int>(m)];
}

struct StockRow {
    QString goods, warehouse, date, serials;
    Decimal qty, amount, total, price;
};

std::vector<StockRow> documentRows(const QString& docNo, const QString& flag) {
    std::vector<StockRow> rows;
    QSqlQuery q =
        SelectSql("select g_sn, ck_sn, gl_kdrq, g_xlh, gl_sl, gl_je, gl_zje, gl_dj from jxc_goodslist "
                  "where gl_djh=? and gl_flag=? and g_sn<>? order by id",
                  {docNo, flag, kPseudoGoods});
    while (q.next())
        rows.push_back(
            {Txt(q, 0), Txt(q, 1), Txt(q, 2), Txt(q, 3), Dec(q, 4), Dec(q, 5), Dec(q, 6), Dec(q, 7)});
    return rows;
}

void changeShelfAndBook(const StockRow& r, Decimal by) {
    RunSql(
        "update jxc_kcsp set kc_sl=coalesce(kc_sl,0)+?, kc_zsl=coalesce(kc_zsl,0)+? where g_sn=? and ck_sn=?",
        {Val(by), Val(by), r.goods, r.warehouse});
}

// Goods that came into the warehouse leave its weighted cost again at the value they brought.
void takeOutOfWarehouseCost(const StockRow& r, Decimal value) {
    QList<std::tuple<qint64, Decimal, Decimal, Decimal>> rows;
    {
        QSqlQuery q = SelectSql("select id, kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?",
                                {r.goods, r.warehouse});
        while (q.next())
            rows.append({q.value(0).toLongLong(), Dec(q, 1), Dec(q, 2), Dec(q, 3)});
    }
    for (const auto& [id, sl, zsl, cbj] : rows) {
        const Decimal rest = zsl - r.qty;
        Decimal cost = rest > Decimal() ? DivRound3(zsl * cbj - value, rest) : r.price;
        if (cost < Decimal()) cost = r.price;
        RunSql("update jxc_kcsp set kc_sl=?, kc_zsl=?, kc_cbj=? where id=?",
               {Val(sl - r.qty), Val(rest), Val(cost), id});
    }
}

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

void takeOffMonth(const QString& warehouse, const QString& date, Decimal qty, Decimal total) {
    RunSql("update jxc_kcjs set js_sl=coalesce(js_sl,0)-?, js_zje=coalesce(js_zje,0)-? where js_rq=? and "
           "ck_sn=?",
           {Val(qty), Val(total), date.left(7), warehouse});
}

void reverseRow(Move m, const StockRow& r) {
    const bool cameIn = r.qty > Decimal();
    if (cameIn && m == Move::Transfer) {
        takeOutOfWarehouseCost(r, r.total);
    } else if (cameIn && m == Move::Split) {
        takeOutOfWarehouseCost(r, r.amount);
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-?, g_pjjj=? where g_sn=?",
               {Val(r.qty), Val(goodsAverage(r.goods, r.price)), r.goods});
    } else {
        changeShelfAndBook(r, -r.qty);
        // A transfer moves stock between warehouses: the goods' total never changed.
        if (m != Move::Transfer)
            RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-? where g_sn=?", {Val(r.qty), r.goods});
    }
    takeOffMonth(r.warehouse, r.date, r.qty, r.total);

    if (r.qty < Decimal()) {
        SetSerialsStock(r.goods, r.warehouse, r.serials, QString(), "1");
        return;
    }
    switch (m) {
    case Move::Transfer:
        DeleteWarehouseSerial(r.goods, r.warehouse, r.serials);
        break;
    case Move::Split:
    case Move::Bundle:
        DeleteSerial(r.goods, r.serials);
        break;
    case Move::Loss:
    case Move::Overflow:
        SetSerialsStock(r.goods, r.warehouse, r.serials, QString(), "0");
        break;
    }
}

bool cancel(Move m, const QString& docNo) {
    const StockKind& k = kindOf(m);
    const QString state = k.prefix + "_status", checker = k.prefix + "_checker",
                  checkDate = k.prefix + "_chkrq";

    if (!HasRight("kcgl", k.right)) {
        ShowInfo(k.refusal);
        return false;
    }
    const QString receiving = m == Move::Transfer ? QStringLiteral(", ck_in") : QString();
    QSqlQuery hq = SelectSql("select id" + receiving + " from " + k.headerTable + " where gl_djh=? and " +
                                 state + "=1 order by id limit 1",
                             {docNo});
    if (!hq.next()) {
        ShowInfo(unapprove::NotApprovedText(docNo));
        return false;
    }
    const QString receivingWarehouse = m == Move::Transfer ? Txt(hq, 1) : QString();
    hq.finish();

    const QString guard = CheckStocktakeBeforeUnapprove(docNo);
    if (guard != QLatin1String("ok")) {
        ShowInfo(guard);
        return false;
    }
    if (!unapprove::InStocktakeBatch() && !AskYesNo(unapprove::ConfirmText(docNo))) return false;
    if (m == Move::Transfer) {
        // The receiving warehouse gives the goods back: it may have sold them since.
        const QString shortage = CheckNegativeStock(docNo, receivingWarehouse, "DB");
        if (!shortage.isEmpty()) {
            if (!StrIsTrue(SysParam("cs_kc"))) {
                ShowInfo(shortage);
                return false;
            }
            if (!AskYesNo(shortage)) return false;
        }
    }

    Transaction t;
    RunSql("delete from " + k.headerTable + " where gl_djh=? and " + state + "=0", {docNo});
    if (RunSqlCount("update " + k.headerTable + " set " + state + "=0, " + checker + "='', " + checkDate +
                        "='' where gl_djh=? and " + state + "=1",
                    {docNo}) == 0) {
        t.rollback();
        return false;
    }
    for (const StockRow& r : documentRows(docNo, k.flag))
        reverseRow(m, r);
    RecalcSet rc;
    unapprove::RemoveLedgerRows(docNo, k.flag, rc);
    // The cost-difference entry the approval wrote carries the number; entries that only mention it
    // in their note belong to someone else.
    if (k.expenses) RunSql("delete from jxc_yyfy where gl_djh=?", {docNo});
    rc.run();
    WriteLog(k.logText + docNo);
    t.commit();
    unapprove::Done();
    return true;
}

// The stocktake's own ledger rows: the last of them, 0 when it has none.
qint64 lastStocktakeRow(const QString& docNo) {
    return GetSqlValue("select coalesce(max(id),0) from jxc_goodslist where gl_djh=? and gl_flag='pd'",
                       {docNo})
        .toLongLong();
}
} // namespace

bool UnapproveTransferDoc(const QString& docNo) {
    return cancel(Move::Transfer, docNo);
}
bool UnapproveSplitDoc(const QString& docNo) {
    return cancel(Move::Split, docNo);
}
bool UnapproveBundleDoc(const QString& docNo) {
    return cancel(Move::Bundle, docNo);
}
bool UnapproveLossDoc(const QString& docNo) {
    return cancel(Move::Loss, docNo);
}
bool UnapproveOverflowDoc(const QString& docNo) {
    return cancel(Move::Overflow, docNo);
}

bool UnapproveStocktakeDoc(const QString& docNo) {
    if (!HasRight("kcgl", 10)) {
        ShowInfo(QStringLiteral("您没有取消审核库存盘点单的权限！"));
        return false;
    }
    QSqlQuery hq =
        SelectSql("select pd_rq from jxc_kcpd where gl_djh=? and pd_status=1 order by id limit 1", {docNo});
    if (!hq.next()) {
        ShowInfo(unapprove::NotApprovedText(docNo));
        return false;
    }
    const QString date = Txt(hq, 0);
    hq.finish();
    if (!unapprove::InStocktakeBatch() && !AskYesNo(QStringLiteral("您的操作将取消当前的单据，确认吗？")))
        return false;

    // The cancellation puts back the book stock and serials recorded when the goods were counted, so
    // any later movement of them, later on the same day included, would be overwritten.
    const qint64 last = lastStocktakeRow(docNo);
    const QString later = GetSqlValue("select g.gl_djh from jxc_goodslist g where g.gl_djh<>? "
                                      "and g.g_sn in (select l.g_sn from jxc_kcpdsp l where l.gl_djh=?) "
                                      "and (g.gl_kdrq>=? or (?>0 and g.id>?)) order by g.id limit 1",
                                      {docNo, docNo, date + QStringLiteral(" 23:59:59"), last, last});
    if (!later.isEmpty()) {
        ShowInfo(QStringLiteral("在【") + date + QStringLiteral("】日期之后盘点商品已发生业务，") + kCrLf2 +
                 QStringLiteral("单号为：【") + later + QStringLiteral("】，") + kCrLf2 +
                 QStringLiteral("该盘点单 ") + docNo + QStringLiteral(" 不能撤销！"));
        return false;
    }

    Transaction t;
    RunSql("delete from jxc_kcpd where gl_djh=? and pd_status=0", {docNo});
    if (RunSqlCount(
            "update jxc_kcpd set pd_status=0, pd_chkrq='', pd_checker='' where gl_djh=? and pd_status=1",
            {docNo}) == 0) {
        t.rollback();
        return false;
    }
    struct CountedRow {
        QString goods, warehouse, date, serialsBefore;
        Decimal difference, total, shelfBefore, bookBefore;
    };
    std::vector<CountedRow> rows;
    {
        QSqlQuery q =
            SelectSql("select g.g_sn, g.ck_sn, g.gl_kdrq, l.g_xlh2, g.gl_sl, g.gl_zje, l.kc_sl, l.kc_zsl "
                      "from jxc_goodslist g join jxc_kcpdsp l on l.gl_djh=g.gl_djh and l.id2=g.id2 "
                      "where g.gl_djh=? and g.gl_flag='pd' order by g.id",
                      {docNo});
        while (q.next())
            rows.push_back(
                {Txt(q, 0), Txt(q, 1), Txt(q, 2), Txt(q, 3), Dec(q, 4), Dec(q, 5), Dec(q, 6), Dec(q, 7)});
    }
    for (const CountedRow& r : rows) {
        RunSql("update jxc_kcsp set kc_sl=?, kc_zsl=? where g_sn=? and ck_sn=?",
               {Val(r.shelfBefore), Val(r.bookBefore), r.goods, r.warehouse});
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-? where g_sn=?", {Val(r.difference), r.goods});
        takeOffMonth(r.warehouse, r.date, r.difference, r.total);
        ResetSerialsStock(r.goods, r.warehouse, r.serialsBefore, r.date, "1");
    }
    RecalcSet rc;
    unapprove::RemoveLedgerRows(docNo, "pd", rc);
    RunSql("delete from jxc_yyfy where gl_djh=?", {docNo});
    rc.run();
    WriteLog(QStringLiteral("取消审核库存盘点单：") + docNo);
    t.commit();
    unapprove::Done();
    return true;
}

bool UnapproveDocByNumber(const QString& docNo) {
    const QString p = docNo.left(2).toUpper();
    if (p == QLatin1String("CJ")) return UnapprovePurchaseDoc(docNo);
    if (p == QLatin1String("CT")) return UnapprovePurchaseReturnDoc(docNo);
    if (p == QLatin1String("XS")) return UnapproveSalesDoc(docNo);
    if (p == QLatin1String("XT")) return UnapproveSalesReturnDoc(docNo);
    if (p == QLatin1String("DB")) return UnapproveTransferDoc(docNo);
    if (p == QLatin1String("PD")) return UnapproveStocktakeDoc(docNo);
    if (p == QLatin1String("CF")) return UnapproveSplitDoc(docNo);
    if (p == QLatin1String("KB")) return UnapproveBundleDoc(docNo);
    if (p == QLatin1String("BS")) return UnapproveLossDoc(docNo);
    if (p == QLatin1String("BY")) return UnapproveOverflowDoc(docNo);
    return false;
}

StocktakeRef LastApprovedStocktake() {
    StocktakeRef r;
    QSqlQuery q = SelectSql(
        "select gl_djh, pd_rq from jxc_kcpd where pd_status=1 order by pd_rq desc, id desc limit 1");
    if (q.next()) {
        r.number = Txt(q, 0);
        r.date = Txt(q, 1);
    }
    return r;
}

QStringList DocsAfterStocktake(const StocktakeRef& stocktake) {
    QStringList out;
    if (stocktake.number.isEmpty()) return out;
    const qint64 last = lastStocktakeRow(stocktake.number);
    QSqlQuery q =
        SelectSql("select distinct gl_djh from jxc_goodslist where coalesce(gl_flag,'') not in ('pd','qc') "
                  "and coalesce(gl_djh,'')<>'' and (gl_kdrq>? or (?>0 and id>?)) order by gl_djh",
                  {stocktake.date + QStringLiteral(" 23:59:59"), last, last});
    while (q.next())
        out << Txt(q, 0);
    return out;
}

StocktakeBatchOutcome UnapproveDocsAfterLastStocktake() {
    StocktakeBatchOutcome out;
    const StocktakeRef st = LastApprovedStocktake();
    if (st.number.isEmpty()) return out;
    if (!AskYesNo(QStringLiteral("您的操作将取消审核最后一笔库存盘点单：") + kCrLf2 +
                  QStringLiteral("单号：") + st.number + QStringLiteral("，开单日期：") + st.date +
                  QStringLiteral("，") + kCrLf2 + QStringLiteral("之后的所有其他业务单据，确认吗？")))
        return out;
    out.ran = true;

    const QStringList docs = DocsAfterStocktake(st);
    out.listed = int(docs.size());
    // The batch context must not outlive the batch, also when a cancellation fails: afterwards every
    // cancellation asks its question again.
    struct BatchContext {
        BatchContext() { session().ContextCode = kStocktakeBatchContext; }
        ~BatchContext() { session().ContextCode.clear(); }
    } context;
    for (const QString& doc : docs) {
        if (doc.left(2).toUpper() == QLatin1String("PD")) continue;
        session().UnapproveResult.clear();
        UnapproveDocByNumber(doc);
        if (session().UnapproveResult == kUnapproveOk) ++out.cancelled;
    }
    ShowInfo(QStringLiteral("取消审核完成，共") + QString::number(out.listed) + QStringLiteral("个单据，") +
             kCrLf2 + QStringLiteral("取消审核 ") + QString::number(out.cancelled) +
             QStringLiteral(" 个单据。"));
    return out;
}
