#include "warehousepost.h"
#include "dataaccess.h"
#include "dberror.h"
#include "docregistry.h"
#include "dockinds.h"
#include "goodscodes.h"
#include "monthrows.h"
#include "oplog.h"
#include "postcommon.h"
#include "serials.h"
#include "sqlrow.h"
#include "stockwriters.h"

using namespace postings;

namespace {
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// The two halves differ only in these names and texts.
struct Half {
    QString code;          // "RK" / "CK"
    QString lineTable;     // jxc_rksp / jxc_cksp
    QString qty;           // rk_sl / ck_sl
    QString sourceNoCol;   // the source document's number on our line: j_sn / gl_djh2
    QString sourceTable;   // jxc_jhsp / jxc_lsxssp
    QString sourceNo;      // its number column: j_sn / gl_djh
    QString sourceQty;     // jh_sl / ls_sl
    QString doneQty;       // jh_rksl / ls_cksl
    QString cancelledQty;  // jh_qxsl / ls_qxsl
    QString returnLines;   // jxc_thsp / jxc_xsthsp: the returns a cancelled rest becomes
    int sign;              // +1 onto the shelf, -1 off it
};

const Half& rkHalf() {
    static const Half h{"RK",      "jxc_rksp", "rk_sl",   "j_sn",    "jxc_jhsp", "j_sn",
                        "jh_sl",   "jh_rksl",  "jh_qxsl", "jxc_thsp", +1};
    return h;
}
const Half& ckHalf() {
    static const Half h{"CK",      "jxc_cksp", "ck_sl",   "gl_djh2",   "jxc_lsxssp", "gl_djh",
                        "ls_sl",   "ls_cksl",  "ls_qxsl", "jxc_xsthsp", -1};
    return h;
}

struct MoveLine {
    qint64 id = 0, link = 0;
    QString goods, serials, sourceNo;
    Decimal qty;
};

QList<MoveLine> linesOf(const Half& h, const QString& docNo) {
    QList<MoveLine> out;
    QSqlQuery q = SelectSql("select id, coalesce(id2,0), g_sn, coalesce(g_xlh,''), coalesce(" + h.sourceNoCol +
                                ",''), coalesce(" + h.qty + ",0) from " + h.lineTable +
                                " where gl_djh=? and g_sn<>? order by id",
                            {docNo, kPseudoGoodsSn});
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toLongLong(), Txt(q, 2), Txt(q, 3), Txt(q, 4), Dec(q, 5)});
    return out;
}

QString headerValue(const DocKindDef& k, const QString& col, const QString& docNo) {
    return GetSqlValue("select " + col + " from " + k.headerTable + " where gl_djh=? and " + k.stateIs(1) +
                           " order by id limit 1",
                       {docNo});
}

QString overMoveText(const Half& h, const MoveLine& l) {
    if (h.sign > 0)
        return QStringLiteral("采购进货单【") + l.sourceNo + QStringLiteral("】的商品【") + l.goods +
               QStringLiteral("】") + kCrLf2 +
               QStringLiteral("已经完成入库或入库数量大于采购数量或已经取消入库，") + kCrLf2 +
               QStringLiteral("不能重复入库，请检查！");
    return QStringLiteral("商品销售单【") + l.sourceNo + QStringLiteral("】的商品【") + l.goods +
           QStringLiteral("】") + kCrLf2 + QStringLiteral("已经完成出库或出库数量大于销售数量或已经取消出库，") +
           kCrLf2 + QStringLiteral("不能重复出库，请检查！");
}

// Inside the approval: every line names an approved source line that still has its quantity open.
QString checkLines(const Half& h, const QString& docNo) {
    const QList<MoveLine> lines = linesOf(h, docNo);
    QList<qint64> seen;
    for (const MoveLine& l : lines) {
        QSqlQuery q = SelectSql("select coalesce(" + h.sourceQty + ",0) - coalesce(" + h.doneQty + ",0) - coalesce(" +
                                    h.cancelledQty + ",0), g_sn from " + h.sourceTable + " where id2=? and id2<>0 " +
                                    "order by id limit 1",
                                {l.link});
        if (!q.next() || Txt(q, 1) != l.goods)
            return (h.sign > 0 ? QStringLiteral("入库单的商品【") : QStringLiteral("出库单的商品【")) + l.goods +
                   (h.sign > 0 ? QStringLiteral("】没有对应的采购进货单商品，不能审核！")
                               : QStringLiteral("】没有对应的商品销售单商品，不能审核！"));
        if (l.qty <= Decimal() || Dec(q, 0) < l.qty || seen.contains(l.link)) return overMoveText(h, l);
        seen.append(l.link);
    }
    return QString();
}

void moveLine(const Half& h, const MoveLine& l, const QString& warehouse, const QString& date, int sign) {
    const Decimal q = sign > 0 ? l.qty : -l.qty;
    RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+? where g_sn=?", {Val(q), l.goods});
    MoveStock(l.goods, warehouse, q, Decimal(), Decimal(), false);
    if (l.serials.trimmed().isEmpty()) return;
    const bool ontoShelf = sign > 0;
    if (h.sign > 0) {
        if (ontoShelf)
            AddSerials(l.goods, warehouse, l.serials, date);
        else
            DeleteWarehouseSerial(l.goods, warehouse, l.serials);
    } else {
        SetSerialsStock(l.goods, warehouse, l.serials, date, ontoShelf ? "1" : "0");
    }
}

void post(const Half& h, const QString& docNo) {
    const DocKindDef& k = *FindKind(h.code);
    const QString wh = headerValue(k, "ck_sn", docNo);
    const QString date = headerValue(k, k.dateCol, docNo);
    const QList<MoveLine> lines = linesOf(h, docNo);
    MonthRowsRefresh month(h.code, docNo, wh, date);
    for (const MoveLine& l : lines) {
        // Guarded, so that two approvals committed at once cannot move more than the line holds.
        if (RunSqlCount("update " + h.sourceTable + " set " + h.doneQty + "=coalesce(" + h.doneQty +
                            ",0)+? where id=? and coalesce(" + h.sourceQty + ",0) >= coalesce(" + h.doneQty +
                            ",0) + coalesce(" + h.cancelledQty + ",0) + ?",
                        {Val(l.qty), l.link, Val(l.qty)}) != 1)
            throw DbError(overMoveText(h, l), true);
        moveLine(h, l, wh, date, h.sign);
    }
    WriteLog((h.sign > 0 ? QStringLiteral("审核入库单") : QStringLiteral("审核出库单")) + docNo +
             QStringLiteral("，共") + QString::number(lines.size()) + QStringLiteral("种商品"));
    month.refresh();
}

void reverse(const Half& h, const CancelTarget& t) {
    MonthRowsRefresh month(h.code, t.docNo, t.warehouse, t.date);
    for (const MoveLine& l : linesOf(h, t.docNo)) {
        RunSql("update " + h.sourceTable + " set " + h.doneQty + "=coalesce(" + h.doneQty + ",0)-? where id=?",
               {Val(l.qty), l.link});
        moveLine(h, l, t.warehouse, t.date, -h.sign);
    }
    month.refresh();
}

// A cancelled rest of a source line is held by a generated return; that return goes first.
QString cancelledRestBlock(const Half& h, const QString& docNo) {
    const QString ret = GetSqlValue("select r.gl_djh from " + h.lineTable + " l join " + h.returnLines +
                                        " r on r.id2=l.id2 and r.id2<>0 where l.gl_djh=? and l.g_sn<>? "
                                        "order by l.id, r.id limit 1",
                                    {docNo, kPseudoGoodsSn});
    if (ret.isEmpty()) return QString();
    if (h.sign > 0)
        return QStringLiteral("入库单：") + docNo + QStringLiteral("，至少有一种商品做了取消入库，") + kCrLf2 +
               QStringLiteral("请先取消审核退货单：") + ret + QStringLiteral("，") + kCrLf2 +
               QStringLiteral("然后才能取消审核该入库单！");
    return QStringLiteral("出库单：") + docNo + QStringLiteral("，至少有一种商品做了取消出库，") + kCrLf2 +
           QStringLiteral("请先取消审核顾客退货单：") + ret + QStringLiteral("，") + kCrLf2 +
           QStringLiteral("然后才能取消审核该出库单！");
}

// A serial a warehousing document moved may have moved again since (sold and returned, transferred
// and back): stock-ledger rows of other documents naming it from the document's day on show it, and
// taking the document back would erase that history or put the serial in two places. The first such
// serial and the document that moved it, or empty.
struct MovedSerial {
    QString serial, docNo;
};
MovedSerial movedSince(const MoveLine& l, const QString& date, const QString& docNo) {
    for (const QString& serial : SplitSerialList(l.serials)) {
        QSqlQuery q = SelectSql("select coalesce(g_xlh,''), gl_djh from jxc_goodslist where g_sn=? and gl_kdrq>=? "
                                "and gl_djh<>? and gl_djh<>? and g_xlh like ? escape '\\' order by id",
                                {l.goods, date.left(10), l.sourceNo, docNo, LikeContains(serial)});
        while (q.next())
            if (SplitSerialList(Txt(q, 0)).contains(serial)) return {serial, Txt(q, 1)};
    }
    return {};
}

// Goods a warehousing document brought in can only go back while they are still on the shelf: a
// serial that has left, or a quantity the shelf no longer holds, keeps the approval.
QString receivedGoodsGone(const CancelTarget& t) {
    for (const MoveLine& l : linesOf(rkHalf(), t.docNo)) {
        QString gone = SplitSerialList(CheckSerialsInStock(l.serials, l.goods, t.warehouse)).join(',');
        if (gone.isEmpty()) gone = movedSince(l, t.date, t.docNo).serial;
        if (!gone.isEmpty())
            return QStringLiteral("串号：") + gone + QStringLiteral("，已经出库，不能取消审核该入库单！");
        const Decimal shelf = Decimal::fromString(
            GetSqlValue("select coalesce(sum(kc_sl),0) from jxc_kcsp where g_sn=? and ck_sn=?", {l.goods, t.warehouse}));
        if (shelf < l.qty)
            return QStringLiteral("商品【") + l.goods + QStringLiteral("】的库存数量不足，") + kCrLf2 +
                   QStringLiteral("不能取消审核该入库单！");
    }
    return QString();
}

// Serials an issue took off the shelf come back with its cancellation: none may have come back or
// moved on since. An issue writes no ledger row of its own, and the day is no order (the purchase that
// brought a serial in is often of the same day), so "since" is after its sale's ledger rows: the issue
// was approved after its sale, and any other document naming the serial after the sale has moved it.
QString issuedSerialsMoved(const QString& docNo) {
    if (headerValue(*FindKind(ckHalf().code), "id", docNo).isEmpty()) return QString(); // not approved
    for (const MoveLine& l : linesOf(ckHalf(), docNo)) {
        const QStringList serials = SplitSerialList(l.serials);
        if (serials.isEmpty()) continue;
        const qint64 sale =
            GetSqlValue("select coalesce(max(id),0) from jxc_goodslist where gl_djh=? and g_sn=?", {l.sourceNo, l.goods})
                .toLongLong();
        for (const QString& serial : serials) {
            QSqlQuery q = SelectSql("select coalesce(g_xlh,''), gl_djh from jxc_goodslist where g_sn=? and id>? and "
                                    "gl_djh<>? and gl_djh<>? and g_xlh like ? escape '\\' order by id",
                                    {l.goods, sale, l.sourceNo, docNo, LikeContains(serial)});
            while (q.next())
                if (SplitSerialList(Txt(q, 0)).contains(serial)) return SerialMovedSinceText(docNo, serial, Txt(q, 1));
        }
    }
    return QString();
}

void attach(const Half& h) {
    DocKindDef d = *FindKind(h.code);
    if (d.post) return;
    d.post = [&h](const QString& docNo) { post(h, docNo); };
    d.approveChecks = [&h](const QString& docNo, qint64) { return checkLines(h, docNo); };
    d.reverse = [&h](const CancelTarget& t) { reverse(h, t); };
    d.cancelBlock = [&h](const QString& docNo) { return cancelledRestBlock(h, docNo); };
    d.cancelConfirm = QStringLiteral("您的操作将取消当前已审核的单据，确认吗？");
    if (h.sign > 0) {
        d.serials = SerialFlow::In;
        d.cancelOthersRight = {"cggl", 10};
        d.cancelRefusal = QStringLiteral("您没有取消审核商品入库单的权限！");
        d.logCancel = QStringLiteral("取消审核商品入库单：");
        d.afterConfirm = [](const CancelTarget& t, const DocAsker&) {
            const QString gone = receivedGoodsGone(t);
            return gone.isEmpty() ? StepVerdict::ok() : StepVerdict::refuse(gone);
        };
    } else {
        // What leaves is what is on the shelf: sold goods stay in the book stock until they go.
        d.serials = SerialFlow::Out;
        d.takesGoodsOut = true;
        d.shortageStockCol = "kc_sl";
        d.shortageAction = QStringLiteral("出库");
        d.cancelBlock = [&h](const QString& docNo) {
            const QString rest = cancelledRestBlock(h, docNo);
            return rest.isEmpty() ? issuedSerialsMoved(docNo) : rest;
        };
        d.cancelOthersRight = {"xsgl", 11};
        d.cancelRefusal = QStringLiteral("您没有取消审核商品出库单的权限！");
        d.logCancel = QStringLiteral("取消审核商品出库单：");
    }
    RegisterDocKind(d);
}
} // namespace

namespace postings {
void AttachWarehousingSteps() {
    attach(rkHalf());
    attach(ckHalf());
}
} // namespace postings
