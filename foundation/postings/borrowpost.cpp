/*
 * Moves stock when goods are lent and when they are returned or sold on, as steps attached to the
 * kinds JH and HH. Approving a JH document takes its lines off the shelf. Approving an HH document
 * runs checkGoodsBack, then finds the lent line that each of its lines settles, raises the settled
 * quantity there and puts the goods back. The reverse functions undo this with the opposite sign.
 * The quantities on the lent lines decide what is still open.
 */
#include "borrowpost.h"
#include "clock.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "serials.h"
#include "sqlrow.h"
#include "stockwriters.h"
#include "dberror.h"

using namespace postings;

namespace {
struct BorrowLine {
    qint64 id = 0;
    QString goods, serials, flag, jhNo;
    Decimal qty; // lent (JH) or brought back (HH)
};

// The quantities are added because an HH line carries its amount in a different column from a lent
// line. For a lent line the sum is right only while nothing is settled (10 lent and 3 back would
// give 13), so reverseBorrowing depends on borrowingSettled.
QList<BorrowLine> linesOf(const QString& docNo) {
    QList<BorrowLine> out;
    QSqlQuery q = SelectSql("select id, g_sn, coalesce(g_xlh,''), coalesce(jh_flag,''), coalesce(gl_djh2,''), "
                            "coalesce(jh_sl,0) + coalesce(jh_hhsl,0) + coalesce(jh_xssl,0) "
                            "from jxc_khjhsp where gl_djh=? order by id",
                            {docNo});
    while (q.next())
        out.append({q.value(0).toLongLong(), Txt(q, 1), Txt(q, 2), Txt(q, 3), Txt(q, 4), Dec(q, 5)});
    return out;
}

// Finds approved headers only, so posting must run after jh_status is set to 1.
QString warehouseOf(const QString& docNo) {
    return GetSqlValue("select ck_sn from jxc_khjh where gl_djh=? and jh_status=1 order by id limit 1", {docNo});
}

// Goods and serials leave the shelf (sign -1) or come back to it (+1). A missing stock row is created
// only where the borrowing's own approval and cancellation say so.
void moveShelf(const BorrowLine& l, const QString& warehouse, int sign, bool createMissing, Decimal rowCost) {
    const Decimal q = sign > 0 ? l.qty : -l.qty;
    // The goods total, the warehouse stock and the serial states must move together, or they would
    // disagree.
    RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+? where g_sn=?", {Val(q), l.goods});
    MoveStock(l.goods, warehouse, q, Decimal(), Decimal(), createMissing, rowCost);
    if (!l.serials.trimmed().isEmpty())
        SetSerialsStock(l.goods, warehouse, l.serials, Today(), sign > 0 ? "1" : "0");
}

void postBorrowing(const QString& docNo) {
    const QString wh = warehouseOf(docNo);
    for (const BorrowLine& l : linesOf(docNo))
        moveShelf(l, wh, -1, true, Decimal());
}

void reverseBorrowing(const CancelTarget& t) {
    for (const BorrowLine& l : linesOf(t.docNo)) {
        const Decimal avg =
            Decimal::fromString(GetSqlValue("select g_pjjj from jxc_goods where g_sn=? limit 1", {l.goods}));
        moveShelf(l, t.warehouse, +1, true, avg);
    }
}

QString borrowingSettled(const QString& docNo) {
    // One partly settled line is enough to refuse: a reversal would put the settled goods on the
    // shelf a second time.
    if (GetSqlValue("select 1 from jxc_khjhsp where gl_djh=? and (coalesce(jh_hhsl,0)>0 or coalesce(jh_xssl,0)>0) "
                    "limit 1",
                    {docNo})
            .isEmpty())
        return QString();
    return QStringLiteral("该借货单已有还货信息，不能取消审核。");
}

// The result becomes part of the SQL text as a column name, so it must stay one of these literals.
const char* settledColumn(const QString& flag) {
    return flag == kSoldOnFlag ? "jh_xssl" : "jh_hhsl";
}

// Inside the approval: every HH line settles an open line of an approved borrowing, with serials that
// line lent and that are still out of the warehouse.
QString checkGoodsBack(const QString& docNo, qint64) {
    const QString wh = GetSqlValue("select ck_sn from jxc_khjh where gl_djh=? order by id limit 1", {docNo});
    // Each line is tested against the stored quantities alone. Two lines of 2 against a single
    // lent line with 3 open both pass here; the second fails in postGoodsBack, where the first is
    // already recorded.
    for (const BorrowLine& l : linesOf(docNo)) {
        if (l.qty <= Decimal()) return QStringLiteral("数量不能为0并且不能大于借货数量，重新输入！");
        if (GetSqlValue("select 1 from jxc_khjh where gl_djh=? and jh_status=1 limit 1", {l.jhNo}).isEmpty())
            return QStringLiteral("借货单") + l.jhNo + QStringLiteral("未审核或已不存在！");
        // The second search, without serials, picks the message. With 3 open, a return of 4 fails
        // both ways and is a quantity error; a return of 2 with a foreign serial fails only the
        // first search, so the serials are named.
        if (MatchBorrowingLine(l.jhNo, l.goods, l.flag, l.serials, l.qty, false) == 0)
            return l.serials.trimmed().isEmpty() ||
                           MatchBorrowingLine(l.jhNo, l.goods, l.flag, {}, l.qty, false) == 0
                       ? QStringLiteral("还货数量不能大于剩余数量！")
                       : QStringLiteral("串号：") + JoinSerialLines(SplitSerialList(l.serials)).trimmed() +
                             QStringLiteral("\r\n\r\n不是该借货商品尚未归还的串号，请重新输入！");
        // A lent line keeps its full serial list after a partial return, so a serial already back
        // still matches above and must be caught by its stock state.
        const QString inStock = SplitSerialList(CheckSerialsOutOfStock(l.serials, l.goods, wh)).join(',');
        if (!inStock.isEmpty())
            return QStringLiteral("串号：") + inStock +
                   QStringLiteral("\r\n\r\n不是该借货商品尚未归还的串号，请重新输入！");
    }
    return QString();
}

void postGoodsBack(const QString& docNo) {
    const QString wh = warehouseOf(docNo);
    for (const BorrowLine& l : linesOf(docNo)) {
        // Searched anew for each line, because earlier lines may have used up the open quantity.
        // When nothing matches, the id is 0, the update count is not 1 and the posting throws.
        const qint64 line = MatchBorrowingLine(l.jhNo, l.goods, l.flag, l.serials, l.qty, false);
        // Guarded, so that two returns committed at once on the server cannot bring back more than
        // was lent: the second finds the line settled and its whole unit is rolled back.
        if (RunSqlCount(QStringLiteral("update jxc_khjhsp set %1=coalesce(%1,0)+? where id=? and coalesce(jh_sl,0) >= "
                                       "coalesce(jh_hhsl,0) + coalesce(jh_xssl,0) + ?")
                            .arg(settledColumn(l.flag)),
                        {Val(l.qty), line, Val(l.qty)}) != 1)
            throw DbError(QStringLiteral("还货数量不能大于剩余数量！"), true);
        // A warehouse without a stock row of the goods gets none.
        moveShelf(l, wh, +1, false, Decimal());
    }
}

void reverseGoodsBack(const CancelTarget& t) {
    for (const BorrowLine& l : linesOf(t.docNo)) {
        // The last argument asks for a lent line with at least this quantity already recorded
        // under the flag, not one with room left.
        const qint64 line = MatchBorrowingLine(l.jhNo, l.goods, l.flag, l.serials, l.qty, true);
        RunSql(QStringLiteral("update jxc_khjhsp set %1=coalesce(%1,0)-? where id=?").arg(settledColumn(l.flag)),
               {Val(l.qty), line});
        moveShelf(l, t.warehouse, -1, false, Decimal());
    }
}

// A conversion into a sale is undone with the sale, not on its own.
QString soldOnBlocks(const QString& docNo) {
    if (GetSqlValue("select 1 from jxc_khjhsp where gl_djh=? and jh_flag=? limit 1", {docNo, kSoldOnFlag})
            .isEmpty())
        return QString();
    return QStringLiteral("借货转销售的单据不能取消审核！");
}
} // namespace

// Returns the lowest id of a lent line that covers the whole quantity and holds every wanted
// serial, or 0. A quantity is not split: open lines of 2 and 3 do not match 4.
qint64 MatchBorrowingLine(const QString& jhNo, const QString& goodsSn, const QString& flag,
                          const QString& serials, Decimal qty, bool settled) {
    const QStringList wanted = SplitSerialList(serials);
    QSqlQuery q = SelectSql("select id, coalesce(g_xlh,''), coalesce(jh_sl,0), coalesce(jh_hhsl,0), "
                            "coalesce(jh_xssl,0) from jxc_khjhsp where gl_djh=? and g_sn=? and jh_flag=? "
                            "order by id",
                            {jhNo, goodsSn, kLentFlag});
    while (q.next()) {
        const Decimal lent = Dec(q, 2), back = Dec(q, 3), sold = Dec(q, 4);
        const Decimal done = flag == kSoldOnFlag ? sold : back;
        // With 10 lent, 3 back and 2 sold, 5 are open, so 5 matches and 6 does not. With settled,
        // a return matches up to 3 and a sale up to 2.
        if (settled ? done < qty : lent - back - sold < qty) continue;
        const QStringList own = SplitSerialList(Txt(q, 1));
        // Without wanted serials this stays true and the quantity alone decides.
        bool all = true;
        for (const QString& s : wanted)
            if (!own.contains(s)) all = false;
        if (all) return q.value(0).toLongLong();
    }
    return 0;
}

namespace postings {
// Both kinds must be registered before this runs, since their definitions are copied, completed
// and registered again. A kind that already has a post step is left as it is.
void AttachBorrowingSteps() {
    DocKindDef jh = *FindKind("JH");
    if (!jh.post) {
        jh.post = postBorrowing;
        jh.reverse = reverseBorrowing;
        jh.cancelBlock = borrowingSettled;
        RegisterDocKind(jh);
    }
    DocKindDef hh = *FindKind("HH");
    if (!hh.post) {
        hh.post = postGoodsBack;
        hh.approveChecks = checkGoodsBack;
        hh.reverse = reverseGoodsBack;
        hh.cancelBlock = soldOnBlocks;
        RegisterDocKind(hh);
    }
}
} // namespace postings
