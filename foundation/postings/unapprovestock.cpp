#include "unapprovestock.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "goodscodes.h"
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
#include "unapprove.h"
#include <vector>

using namespace postings;

namespace {
const QString& kPseudoGoods = kPseudoGoodsSn;
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

enum class Move { Transfer, Split, Bundle, Loss, Overflow };

// The reverse step of each stock movement kind; what its posting wrote is in the registry.
struct StockKind {
    Move move;
    QString code;
};

const StockKind kStockKinds[] = {
    {Move::Transfer, "DB"}, {Move::Split, "CF"},    {Move::Bundle, "KB"},
    {Move::Loss, "BS"},     {Move::Overflow, "BY"},
};

struct StockRow {
    qint64 id;
    QString goods, warehouse, date, serials;
    Decimal qty, amount, total, price;
};

std::vector<StockRow> documentRows(const QString& docNo, const QString& flag) {
    std::vector<StockRow> rows;
    QSqlQuery q =
        SelectSql("select id, g_sn, ck_sn, gl_kdrq, g_xlh, gl_sl, gl_je, gl_zje, gl_dj from jxc_goodslist "
                  "where gl_djh=? and gl_flag=? and g_sn<>? order by id",
                  {docNo, flag, kPseudoGoods});
    while (q.next())
        rows.push_back({q.value(0).toLongLong(), Txt(q, 1), Txt(q, 2), Txt(q, 3), Txt(q, 4), Dec(q, 5),
                        Dec(q, 6), Dec(q, 7), Dec(q, 8)});
    return rows;
}

// The month rows of every warehouse and goods item the document's ledger rows name, from its month on.
MonthRowsRefresh documentMonths(const QString& docNo, const QString& flag, const QString& date) {
    QStringList warehouses, goods;
    QSqlQuery q =
        SelectSql("select distinct ck_sn, g_sn from jxc_goodslist where gl_djh=? and gl_flag=? and g_sn<>?",
                  {docNo, flag, kPseudoGoods});
    while (q.next()) {
        warehouses << Txt(q, 0);
        goods << Txt(q, 1);
    }
    q.finish();
    return MonthRowsRefresh(warehouses, goods, date);
}

// A transfer took the serial's row out of the sending warehouse; the row it gets back carries the
// arrival day the transfer noted on its ledger row, else (rows posted before it noted them) the
// transfer's own day.
void serialsBackWithArrival(const StockRow& r) {
    const QString days = GetSqlValue("select coalesce(gl_xlhrq,'') from jxc_goodslist where id=?", {r.id});
    for (const QString& serial : SplitSerialList(r.serials)) {
        const QString noted = ArrivalDayIn(days, serial);
        SetSerialsStock(r.goods, r.warehouse, serial, noted.isEmpty() ? r.date : noted, "1");
    }
}

void reverseRow(Move m, const StockRow& r) {
    const bool cameIn = r.qty > Decimal();
    if (cameIn && m == Move::Transfer) {
        // Goods that came into the warehouse leave its weighted cost again at the value they brought.
        MoveStockAtCost(r.goods, r.warehouse, -r.qty, -r.qty, -r.total, r.price, false);
    } else if (cameIn && m == Move::Split) {
        MoveStockAtCost(r.goods, r.warehouse, -r.qty, -r.qty, -r.amount, r.price, false);
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-?, g_pjjj=? where g_sn=?",
               {Val(r.qty), Val(GoodsAverage(r.goods, r.price)), r.goods});
    } else {
        MoveStock(r.goods, r.warehouse, -r.qty, -r.qty, Decimal(), false);
        // A transfer moves stock between warehouses: the goods' total never changed.
        if (m != Move::Transfer)
            RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-? where g_sn=?", {Val(r.qty), r.goods});
    }
    if (r.qty < Decimal()) {
        if (m == Move::Transfer)
            serialsBackWithArrival(r);
        else
            SetSerialsStock(r.goods, r.warehouse, r.serials, r.date, "1");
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
        SetSerialsStock(r.goods, r.warehouse, r.serials, r.date, "0");
        break;
    }
}

void reverseStock(const StockKind& k, const CancelTarget& t) {
    MonthRowsRefresh month = documentMonths(t.docNo, t.kind->ledgerFlag, t.date);
    for (const StockRow& r : documentRows(t.docNo, t.kind->ledgerFlag))
        reverseRow(k.move, r);
    // Goods came in at their value with the transfer and the split, averaged into their costs.
    if (k.move == Move::Transfer || k.move == Move::Split)
        RestoreStockBefore(t.docNo, t.kind->ledgerFlag, k.move == Move::Split);
    RecalcSet rc;
    unapprove::RemoveLedgerRows(t.docNo, t.kind->ledgerFlag, rc);
    // The cost-difference entry the approval wrote carries the number; entries that only mention it
    // in their note belong to someone else.
    if (t.kind->writesExpenses) RunSql("delete from jxc_yyfy where gl_djh=?", {t.docNo});
    rc.run();
    month.refresh();
}

// The receiving warehouse gives the goods back: it may have sold them since.
StepVerdict transferShortage(const CancelTarget& t, const DocAsker& ask) {
    const QString receiving =
        GetSqlValue("select ck_in from " + t.kind->headerTable + " where id=?", {t.headerId});
    const QString shortage = CheckNegativeStock(t.docNo, receiving, "DB");
    if (shortage.isEmpty()) return StepVerdict::ok();
    if (!StrIsTrue(SysParam("cs_kc"))) return StepVerdict::refuse(shortage);
    return ask(shortage, kAskCaption) ? StepVerdict::ok() : StepVerdict::declined();
}

// The stocktake's own ledger rows: the last of them, 0 when it has none.
qint64 lastStocktakeRow(const QString& docNo) {
    return GetSqlValue("select coalesce(max(id),0) from jxc_goodslist where gl_djh=? and gl_flag='pd'",
                       {docNo})
        .toLongLong();
}

// The cancellation takes back what the approval moved, so any later movement of the counted goods,
// later on the same day included, would be taken back with it.
StepVerdict stocktakeLaterMovement(const CancelTarget& t, const DocAsker&) {
    const qint64 last = lastStocktakeRow(t.docNo);
    const QString later = GetSqlValue("select g.gl_djh from jxc_goodslist g where g.gl_djh<>? "
                                      "and g.g_sn in (select l.g_sn from jxc_kcpdsp l where l.gl_djh=?) "
                                      "and (g.gl_kdrq>=? or (?>0 and g.id>?)) order by g.id limit 1",
                                      {t.docNo, t.docNo, t.date + QStringLiteral(" 23:59:59"), last, last});
    if (later.isEmpty()) return StepVerdict::ok();
    return StepVerdict::refuse(QStringLiteral("在【") + t.date +
                               QStringLiteral("】日期之后盘点商品已发生业务，") + kCrLf2 +
                               QStringLiteral("单号为：【") + later + QStringLiteral("】，") + kCrLf2 +
                               QStringLiteral("该盘点单 ") + t.docNo + QStringLiteral(" 不能撤销！"));
}

// Each counted line moved the warehouse by its ledger quantity and reset the serials against the
// ones in stock at approval (the line's g_xlh2): both are taken back by exactly that much, so stock
// that has come and gone since is not overwritten with the figures of the count.
void reverseStocktake(const CancelTarget& t) {
    struct CountedRow {
        QString goods, warehouse, date, serialsBefore, counted;
        Decimal difference, total, countedQty;
    };
    std::vector<CountedRow> rows;
    MonthRowsRefresh month = documentMonths(t.docNo, "pd", t.date);
    {
        QSqlQuery q =
            SelectSql("select g.g_sn, g.ck_sn, g.gl_kdrq, l.g_xlh2, l.g_xlh, g.gl_sl, g.gl_zje, l.pd_sl "
                      "from jxc_goodslist g join jxc_kcpdsp l on l.gl_djh=g.gl_djh and l.id2=g.id2 "
                      "where g.gl_djh=? and g.gl_flag='pd' order by g.id",
                      {t.docNo});
        while (q.next())
            rows.push_back(
                {Txt(q, 0), Txt(q, 1), Txt(q, 2), Txt(q, 3), Txt(q, 4), Dec(q, 5), Dec(q, 6), Dec(q, 7)});
    }
    for (const CountedRow& r : rows) {
        MoveStock(r.goods, r.warehouse, -r.difference, -r.difference, Decimal(), false);
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-? where g_sn=?", {Val(r.difference), r.goods});
        const bool countedSerials = !SplitSerialList(r.counted).isEmpty();
        if (!countedSerials && !r.countedQty.isZero()) continue; // the approval left the serials alone
        // Serials the count found missing come back; serials it found that were not in stock go out.
        const QString missing =
            countedSerials ? RemoveListItems(r.serialsBefore, r.counted) : r.serialsBefore;
        SetSerialsStock(r.goods, r.warehouse, missing, r.date, "1");
        if (countedSerials)
            SetSerialsStock(r.goods, r.warehouse, RemoveListItems(r.counted, r.serialsBefore), r.date, "0");
    }
    RecalcSet rc;
    unapprove::RemoveLedgerRows(t.docNo, "pd", rc);
    if (t.kind->writesExpenses) RunSql("delete from jxc_yyfy where gl_djh=?", {t.docNo});
    rc.run();
    month.refresh();
}
} // namespace

namespace unapprove {
void AttachStockSteps() {
    for (const StockKind& k : kStockKinds) {
        DocKindDef d = *FindKind(k.code);
        if (d.reverse) continue;
        d.reverse = [&k](const CancelTarget& t) { reverseStock(k, t); };
        if (k.move == Move::Transfer) d.afterConfirm = transferShortage;
        RegisterDocKind(d);
    }
    DocKindDef pd = *FindKind("PD");
    if (!pd.reverse) {
        // Its own later-movement test, after the question, stands in for the stocktake guard.
        pd.cancelGuard = [](const CancelTarget&) { return QStringLiteral("ok"); };
        pd.afterConfirm = stocktakeLaterMovement;
        pd.reverse = reverseStocktake;
        RegisterDocKind(pd);
    }
}
} // namespace unapprove

bool UnapproveTransferDoc(const QString& docNo) {
    return unapprove::Report(CancelApproval("DB", docNo));
}
bool UnapproveSplitDoc(const QString& docNo) {
    return unapprove::Report(CancelApproval("CF", docNo));
}
bool UnapproveBundleDoc(const QString& docNo) {
    return unapprove::Report(CancelApproval("KB", docNo));
}
bool UnapproveLossDoc(const QString& docNo) {
    return unapprove::Report(CancelApproval("BS", docNo));
}
bool UnapproveOverflowDoc(const QString& docNo) {
    return unapprove::Report(CancelApproval("BY", docNo));
}
bool UnapproveStocktakeDoc(const QString& docNo) {
    return unapprove::Report(CancelApproval("PD", docNo));
}

bool UnapproveDocByNumber(const QString& docNo) {
    const DocKindDef* k = KindOfDocNo(docNo);
    if (!k) return false;
    InstallDocSteps();
    if (!k->cancellable()) return false;
    return unapprove::Report(CancelApproval(k->code, docNo));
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
    // Newest posting first: a sale is taken back before the receipt whose goods it sold.
    QSqlQuery q =
        SelectSql("select gl_djh, max(id) as last_id from jxc_goodslist where coalesce(gl_flag,'') not in "
                  "('pd','qc') and coalesce(gl_djh,'')<>'' and (gl_kdrq>? or (?>0 and id>?)) "
                  "group by gl_djh order by last_id desc",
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
        const DocKindDef* kind = KindOfDocNo(doc);
        if (kind && kind->code == QLatin1String("PD")) continue;
        session().UnapproveResult.clear();
        UnapproveDocByNumber(doc);
        if (session().UnapproveResult == kUnapproveOk) ++out.cancelled;
    }
    ShowInfo(QStringLiteral("取消审核完成，共") + QString::number(out.listed) + QStringLiteral("个单据，") +
             kCrLf2 + QStringLiteral("取消审核 ") + QString::number(out.cancelled) +
             QStringLiteral(" 个单据。"));
    return out;
}
