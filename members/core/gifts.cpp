/*
 * Carries a gift exchange from staged lines to a posted document and back, and maintains which
 * goods count as gifts. StageGift collects lines in jxc_dhzp; ConfirmExchange leaves them there
 * and adds the jxc_dhd header, and that header is what turns staged lines into records.
 * Confirmation also posts points, expense, ledger rows and stock in one transaction.
 * UndoExchangeLine reverses a single line, taking date and cost from its ledger row rather than
 * from today's prices. Changes to one side of posting therefore need their counterpart in the
 * other.
 */
#include "gifts.h"
#include "clock.h"
#include "dataaccess.h"
#include "defaults.h"
#include "dockinds.h"
#include "goodscodes.h"
#include "ledger.h"
#include "members.h"
#include "numbering.h"
#include "oplog.h"
#include "postcommon.h"
#include "recalcset.h"
#include "session.h"
#include "sqlrow.h"
#include "stockwriters.h"
#include "textutil.h"
#include "transaction.h"
#include <vector>

using namespace postings;

namespace {
const QString kLinesTable = QStringLiteral("jxc_dhzp");
const QString kHeaderTable = QStringLiteral("jxc_dhd");
const QString kNote = QStringLiteral("兑换");
const QString kWrittenText = QStringLiteral("该兑换单已经保存，不能重复兑换！");

// A header under the number is the sole mark of a confirmed exchange; the lines themselves carry
// no status.
bool exchangeWritten(const QString& docNo) {
    return !GetSqlValue("select 1 from jxc_dhd where gl_djh=? limit 1", {docNo}).isEmpty();
}

// Shared by confirmation and undo so that a reduced expense row keeps the same wording; 3 pieces
// give "兑换赠品数量 3 的成本费用".
QString expenseNote(Decimal qty) {
    return QStringLiteral("兑换赠品数量 ") + qty.toString() + QStringLiteral(" 的成本费用");
}

QString cleanKey(const QString& typed) {
    return ReplaceSpecialChars(typed.trimmed());
}

// A gift that the exchange may hand out: in use, marked and enabled.
const char* const kEnabledGift = "coalesce(g.g_iszp,0)<>0 and coalesce(g.g_sy,0)<>0";
// Unlike kEnabledGift this condition contains a placeholder, for which the callers bind
// kPseudoGoodsSn. It leaves g_sy open, and each list adds its own test for that.
const char* const kMarkedGift = "coalesce(g.g_iszp,0)<>0 and coalesce(g.g_jy,0)=0 and g.g_sn<>?";
} // namespace

// Returns at once when the kind is already registered, so the routines here can call it repeatedly
// at no harm.
void InstallGiftExchangeKind() {
    if (FindKind(kGiftKindCode)) return;
    DocKindDef k;
    k.code = k.prefix = kGiftKindCode;
    k.title = QStringLiteral("赠品兑换单");
    k.headerTable = kHeaderTable;
    k.lineTable = kLinesTable;
    k.numberCol = QStringLiteral("gl_djh");
    k.dateCol = QStringLiteral("dh_dhrq");
    k.userCol.clear();
    k.qtyCol = QStringLiteral("dh_sl");
    k.takesGoodsOut = true;
    // Each gift's stock is checked as it is scanned (StageGift).
    k.ownShortageCheck = true;
    k.ledgerFlag = QStringLiteral("dh");
    k.partyCol = QStringLiteral("hy_sn");
    k.partyTable = QStringLiteral("jxc_hyxx");
    k.partyKind = QStringLiteral("hy");
    // The goods movement report: every written exchange, to its member, at no price.
    k.movementNote = QStringLiteral("积分兑换");
    k.movementOrder = 13;
    k.movementUnpriced = true;
    RegisterBuiltInKind(k);
}

QString NewExchangeNo() {
    InstallGiftExchangeKind();
    return GetNewDocNo(kHeaderTable, QStringLiteral("gl_djh"), kGiftKindCode);
}

bool FindExchangeMember(const QString& typed, ExchangeMember& out) {
    // Cleared before the search, so a failed lookup cannot leave the previous member in the
    // caller's structure.
    out = ExchangeMember();
    const QString card = cleanKey(typed);
    if (card.isEmpty()) return false;
    // Should a card number occur twice, the member with the lowest id is taken. The left join
    // keeps a member whose level record is missing, with an empty level name.
    QSqlQuery q = SelectSql("select h.hy_sn, h.hy_bh, h.hy_name, f.hl_name, h.hy_jf, h.hy_mm from jxc_hyxx h "
                            "left join jxc_hyfl f on f.hl_sn=h.hl_sn where h.hy_bh=? order by h.id limit 1",
                            {card});
    if (!q.next()) return false;
    out = {Txt(q, 0), Txt(q, 1), Txt(q, 2), Txt(q, 3), Dec(q, 4), Txt(q, 5)};
    return true;
}

QSqlQuery StagedGiftLines(const QString& docNo) {
    // The left join keeps a line visible, and so deletable, even when its goods record is gone.
    return SelectSql("select d.id, d.g_sn, g.g_name, d.dh_zpjf, d.dh_sl, d.dh_jf from jxc_dhzp d "
                     "left join jxc_goods g on g.g_sn=d.g_sn where d.gl_djh=? and d.a_name=? order by d.id",
                     {docNo, session().CurOperName});
}

QSqlQuery GiftPickList(const QString& warehouseSn) {
    // The inner join drops gifts without a stock row in this warehouse. Gifts with a stock of 0
    // are still listed; StageGift is what refuses them.
    return SelectSql(QStringLiteral("select g.g_sn, g.g_name, g.g_zpjf, g.dw_name, g.gg_name, g.color_name, "
                                    "k.kc_sl, g.g_jm from jxc_goods g join jxc_kcsp k on k.g_sn=g.g_sn "
                                    "where %1 and k.ck_sn=? order by g.g_sn")
                         .arg(QLatin1String(kEnabledGift)),
                     {warehouseSn});
}

// Adds exactly one piece per call. A missing selection, a gift not enabled and a gift without a
// stock row are refused with an empty text, so the caller has no message to show. docNo may be
// changed on return, and the caller has to go on with the new number.
Outcome StageGift(QString& docNo, const QString& goodsSn, const QString& warehouseSn, bool ordinary,
                  const QString& memberBox) {
    InstallGiftExchangeKind();
    if (!ordinary && memberBox.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("请先选择会员！"));
    if (goodsSn.isEmpty()) return Outcome::refuse(QString());
    QSqlQuery q = SelectSql(QStringLiteral("select g.g_zpjf, k.kc_sl from jxc_goods g join jxc_kcsp k on "
                                           "k.g_sn=g.g_sn where %1 and k.ck_sn=? and g.g_sn=? limit 1")
                                .arg(QLatin1String(kEnabledGift)),
                            {warehouseSn, goodsSn});
    if (!q.next()) return Outcome::refuse(QString());
    const Decimal points = Dec(q, 0), stock = Dec(q, 1);
    q.finish();
    // At least one whole piece must be in stock; 0.5 is refused.
    if (stock < Decimal(1)) return Outcome::refuse(QStringLiteral("该赠品数量不足，不能兑换！"));
    if (ordinary && !points.isZero())
        return Outcome::refuse(QStringLiteral("普通顾客只能兑换积分为0的商品！"));
    // A number that has meanwhile been confirmed is replaced as well, so the piece starts a new
    // document instead of joining a posted one.
    if (IsDocNoUsed(kLinesTable, QStringLiteral("gl_djh"), docNo) || exchangeWritten(docNo))
        docNo = GetNewDocNoByDate(kLinesTable, QStringLiteral("gl_djh"), kGiftKindCode, Today());
    Transaction t;
    // Tries to raise an existing line first. The points grow by the price kept in the line, not by
    // the current one: a line staged at 50 goes from 1 piece and 50 points to 2 and 100, even if
    // the gift now costs 60.
    const int raised =
        RunSqlCount("update jxc_dhzp set dh_sl=dh_sl+1, dh_jf=dh_jf+dh_zpjf where gl_djh=? and "
                    "g_sn=? and a_name=?",
                    {docNo, goodsSn, session().CurOperName});
    // No row was raised, so this is the operator's first piece of the gift: quantity 1, and the
    // line's points equal its price.
    if (raised == 0)
        RunSql("insert into jxc_dhzp (gl_djh, g_sn, dh_zpjf, dh_sl, dh_jf, a_name) values (?, ?, ?, 1, ?, ?)",
               {docNo, goodsSn, Val(points), Val(points), session().CurOperName});
    t.commit();
    return Outcome::success();
}

Outcome SetStagedGiftQty(qint64 lineId, int qty) {
    if (qty <= 0) return Outcome::refuse(QStringLiteral("数量必须大于0！"));
    // Points are recalculated from the line's own price rather than adjusted, so 3 pieces at 50
    // give 150 whatever the line held before.
    RunSql("update jxc_dhzp set dh_sl=?, dh_jf=dh_zpjf*? where id=?", {qty, qty, lineId});
    return Outcome::success();
}

void DeleteStagedGift(qint64 lineId) {
    RunSql("delete from jxc_dhzp where id=?", {lineId});
}

void DiscardStagedGifts(const QString& docNo) {
    // Lines of a confirmed document are records, not staged lines.
    if (exchangeWritten(docNo)) return;
    // The operator is part of the condition, so lines that another operator staged under the same
    // number stay.
    RunSql("delete from jxc_dhzp where gl_djh=? and a_name=?", {docNo, session().CurOperName});
}

// Does its checks on plain reads first, then posts everything in one transaction. Totals and lines
// are taken by number alone, whoever staged them.
Outcome ConfirmExchange(const ExchangeRequest& r) {
    InstallGiftExchangeKind();
    QSqlQuery tq = SelectSql("select count(*), coalesce(sum(dh_jf),0), coalesce(sum(dh_sl),0) from jxc_dhzp "
                             "where gl_djh=?",
                             {r.docNo});
    // An aggregate without group by returns one row even when nothing matches, so the count, not
    // next(), tells whether the exchange is empty.
    tq.next();
    const int lineCount = tq.value(0).toInt();
    const Decimal points = Dec(tq, 1), quantity = Dec(tq, 2);
    tq.finish();
    if (lineCount == 0) return Outcome::refuse(QString());
    if (exchangeWritten(r.docNo)) return Outcome::refuse(kWrittenText);
    // Tested again on the total, because lines may have been staged for a member before the
    // ordinary tick was set.
    if (r.ordinary && !points.isZero()) return Outcome::refuse(QStringLiteral("您只能兑换积分为0的商品！"));
    ExchangeMember m;
    // An ordinary customer is booked on the walk-in member, so header, ledger and undo work the
    // same way for both cases. The points total is 0 here, so that member's balance does not move.
    if (r.ordinary) {
        m.sn = kWalkInMemberSn;
        m.name = GetSqlValue("select hy_name from jxc_hyxx where hy_sn=?", {m.sn});
    } else {
        if (cleanKey(r.memberBox).isEmpty()) return Outcome::refuse(QStringLiteral("请选择会员！"));
        if (!FindExchangeMember(r.memberBox, m)) return Outcome::refuse(QStringLiteral("该会员编号不存在！"));
        if (r.checkPassword && !MemberPasswordMatches(m.passwordRecord, r.password))
            return Outcome::refuse(QStringLiteral("会员不存在或密码错误，请重新输入！"));
        // An equal balance is enough: 100 points pay for a gift of 100 and leave 0.
        if (m.points < points) return Outcome::refuse(QStringLiteral("积分不足，不能兑换！"));
    }
    const QString warehouseName = GetSqlValue("select ck_name from jxc_ckxx where ck_sn=?", {r.warehouseSn});

    struct Line {
        QString goods, op;
        QVariant name, shortCode, unit, spec, color;
        Decimal qty, avg;
    };
    // The lines are copied out and the query closed at the end of its block, before the posting
    // below starts to write.
    std::vector<Line> lines;
    QStringList goodsList;
    {
        QSqlQuery q =
            SelectSql("select d.g_sn, d.a_name, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
                      "d.dh_sl, g.g_pjjj from jxc_dhzp d left join jxc_goods g on g.g_sn=d.g_sn "
                      "where d.gl_djh=? order by d.id",
                      {r.docNo});
        while (q.next()) {
            lines.push_back({Txt(q, 0), Txt(q, 1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6),
                             Dec(q, 7), Dec(q, 8)});
            goodsList << Txt(q, 0);
        }
    }

    const QString today = Today();
    Transaction t;
    // Two operators may confirm the same number: the second finds it written and posts nothing.
    if (exchangeWritten(r.docNo)) return Outcome::refuse(kWrittenText);
    // Set up before the first posting with the warehouse, goods and date concerned; refresh()
    // follows once all postings are done.
    MonthRowsRefresh month({r.warehouseSn}, goodsList, today);
    RunSql(
        "insert into jxc_dhd (gl_djh, hy_sn, dh_dhrq, dh_sl, dh_jf, dh_note, a_name, ck_sn) values (?, ?, ?, "
        "?, "
        "?, ?, ?, ?)",
        {r.docNo, m.sn, NowText(), Val(quantity), Val(points), kNote, session().CurOperName, r.warehouseSn});
    // Subtracts from the balance in the database instead of writing back m.points, so a change
    // made since the member was read is kept.
    RunSql("update jxc_hyxx set hy_jf=coalesce(hy_jf,0)-? where hy_sn=?", {Val(points), m.sn});

    Decimal cost;
    // Cost is quantity times the goods record's average price: 2 pieces at 3.50 and 1 at 10 give
    // 17.
    for (const Line& l : lines)
        cost += l.qty * l.avg;
    // The expense is booked as a negative amount, -17 in that case, and UndoExchangeLine counts on
    // this sign. Gifts without cost produce no expense row.
    if (!cost.isZero())
        InsertExpenseRow(r.docNo, today, GetDefaultUserSn(), expenseNote(quantity), -cost, false);

    // The party columns of the ledger carry the member.
    PostedHeader h;
    h.number = r.docNo;
    h.date = today;
    h.partySn = m.sn;
    h.partyName = m.name;
    h.userName = GetDefaultUserName();
    h.warehouseSn = r.warehouseSn;
    h.warehouseName = warehouseName;
    h.note = kNote;
    LedgerWriter ledger;
    RecalcSet rc;
    for (const Line& l : lines) {
        LedgerEntry e = PostedLedgerEntry(QStringLiteral("dh"), h, today, l.goods,
                                          {l.name, l.shortCode, l.unit, l.spec, Val(l.avg)}, today);
        e.color = l.color;
        // The ledger row is priced at average cost, so the amount equals the cost and the profit
        // below is 0. The undo later reads this amount as the line's cost.
        e.price = e.taxPrice = Val(l.avg);
        e.qty = e.shelfQty = Val(l.qty);
        e.gross = e.amount = Val(l.qty * l.avg);
        e.profit = e.tax = e.taxAmount = e.retail = 0;
        e.discount = 1;
        // Names the operator who staged the line, who may differ from the one confirming.
        e.op = l.op;
        ledger.append(e);
        MoveStock(l.goods, r.warehouseSn, -l.qty, -l.qty, Decimal(), true, l.avg);
        // The goods record keeps its own stock figure in g_kc, which is lowered here in addition
        // to the warehouse movement above.
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)-? where g_sn=?", {Val(l.qty), l.goods});
        rc.stock(l.goods, r.warehouseSn, today);
    }
    // Runs once after the loop, when the postings of all lines have been made, rather than after
    // each line.
    rc.run();
    // The log counts lines, not pieces: two gifts with three pieces each are logged as 2.
    WriteLog(QStringLiteral("增加赠品兑换单") + r.docNo + QStringLiteral("，共") +
             QString::number(lines.size()) + QStringLiteral("种商品"));
    // Has to follow the stock and cost postings and precede the commit, so that the month rows
    // belong to the same unit of work.
    month.refresh();
    t.commit();
    return Outcome::success(QStringLiteral("赠品兑换成功！"));
}

QSqlQuery ExchangeRecords(const QString& fromDate, const QString& toDate, const QString& memberText,
                          const QString& giftText) {
    const QString member = cleanKey(memberText), gift = cleanKey(giftText);
    // The inner join with the header keeps staged lines out; the left joins keep records whose
    // member, goods or warehouse entry is gone.
    QString sql =
        QStringLiteral("select d.id, d.gl_djh, m.hy_bh, m.hy_name, d.g_sn, g.g_name, d.dh_sl, d.dh_jf, "
                       "h.dh_dhrq, w.ck_name, "
                       "d.a_name from jxc_dhzp d join jxc_dhd h on h.gl_djh=d.gl_djh left join jxc_hyxx m on "
                       "m.hy_sn=h.hy_sn "
                       "left join jxc_goods g on g.g_sn=d.g_sn left join jxc_ckxx w on w.ck_sn=h.ck_sn "
                       "where h.dh_dhrq>=? and h.dh_dhrq<=?");
    // The stored time includes hours, so the end date is extended to its last second; otherwise an
    // exchange at 14:00 on the final day would be left out. toDate must be a bare date.
    QVariantList p{fromDate, toDate + QStringLiteral(" 23:59:59")};
    // Either text narrows the list; both given, a line matching either is listed.
    QStringList any;
    if (!member.isEmpty()) {
        // Each placeholder needs its value in p in the same order, so the condition and its values
        // are added together. The escape clause belongs to the patterns from LikeContains.
        any << "m.hy_bh like ? escape '\\' or m.hy_name like ? escape '\\'";
        p << LikeContains(member) << LikeContains(member);
    }
    if (!gift.isEmpty()) {
        any << "d.g_sn like ? escape '\\' or g.g_name like ? escape '\\' or g.g_jm like ? escape '\\'";
        p << LikeContains(gift) << LikeContains(gift) << LikeContains(gift);
    }
    // The brackets keep the alternatives together; without them the or would let lines outside the
    // period through.
    if (!any.isEmpty()) sql += " and (" + any.join(" or ") + ")";
    return SelectSql(sql + " order by d.id desc", p);
}

Outcome UndoExchangeLine(qint64 lineId) {
    InstallGiftExchangeKind();
    // The join with the header means that a line still staged is not found and is refused without
    // a text.
    QSqlQuery q =
        SelectSql("select d.gl_djh, d.g_sn, d.dh_sl, d.dh_jf, h.hy_sn, h.ck_sn from jxc_dhzp d join "
                  "jxc_dhd h on h.gl_djh=d.gl_djh where d.id=?",
                  {lineId});
    if (!q.next()) return Outcome::refuse(QString());
    const QString docNo = Txt(q, 0), goods = Txt(q, 1), memberSn = Txt(q, 4), warehouse = Txt(q, 5);
    const Decimal qty = Dec(q, 2), points = Dec(q, 3);
    q.finish();
    // The ledger row is matched by document and goods code, taking the lowest id. If there is
    // none, the date falls back to today and the cost to 0, so the expense and the moving cost
    // stay as they are.
    QSqlQuery lq =
        SelectSql("select id, gl_kdrq, gl_je from jxc_goodslist where gl_flag='dh' and gl_djh=? and "
                  "g_sn=? order by id limit 1",
                  {docNo, goods});
    const bool hasRow = lq.next();
    const qint64 rowId = hasRow ? lq.value(0).toLongLong() : 0;
    const QString rowDate = hasRow ? Txt(lq, 1) : Today();
    const Decimal lineCost = hasRow ? Dec(lq, 2) : Decimal();
    lq.finish();

    Transaction t;
    // Uses the ledger row's date, not today, because the month rows to correct are those from the
    // time of the exchange.
    MonthRowsRefresh month({warehouse}, {goods}, rowDate);
    RunSql("update jxc_dhd set dh_sl=dh_sl-?, dh_jf=dh_jf-? where gl_djh=?", {Val(qty), Val(points), docNo});
    // Returns the points recorded in the line, so a later change of the gift's price has no
    // influence.
    RunSql("update jxc_hyxx set hy_jf=coalesce(hy_jf,0)+? where hy_sn=?", {Val(points), memberSn});
    RunSql("delete from jxc_dhzp where id=?", {lineId});
    // Read after the subtraction above: a header of 3 pieces losing a line of 3 is at 0 and goes,
    // together with whatever lines remain under its number.
    if (Decimal::fromString(GetSqlValue("select dh_sl from jxc_dhd where gl_djh=? order by id limit 1",
                                        {docNo})) <= Decimal()) {
        RunSql("delete from jxc_dhd where gl_djh=?", {docNo});
        RunSql("delete from jxc_dhzp where gl_djh=?", {docNo});
    }
    RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+? where g_sn=?", {Val(qty), goods});
    MoveStock(goods, warehouse, qty, qty, Decimal(), false);
    if (rowId != 0) {
        RunSql("delete from jxc_goodslist where id=?", {rowId});
        // Moving costs after the deleted row were built on it, so they are worked out again from
        // its date onwards.
        RecalcMovingCostFrom(goods, warehouse, rowDate);
    }
    // The exchange booked its gifts' cost as one expense: the line's share leaves it, and the row
    // goes once nothing of the cost is left.
    if (!lineCost.isZero()) {
        QSqlQuery eq =
            SelectSql("select id, fy_je from jxc_yyfy where gl_djh=? and fy_lx=? order by id limit 1",
                      {docNo, QStringLiteral("费用")});
        if (eq.next()) {
            const qint64 id = eq.value(0).toLongLong();
            // The stored expense is negative, so adding the line's cost moves it towards 0: -17
            // plus 7 leaves -10 and the row is updated, while -17 plus 17 leaves 0 and the row is
            // deleted.
            const Decimal left = Dec(eq, 1) + lineCost;
            eq.finish();
            if (left >= Decimal()) {
                RunSql("delete from jxc_yyfy where id=?", {id});
            } else {
                // The line's ledger row is already deleted at this point, so the sum is the
                // quantity that remains: 3 pieces less an undone 2 give 1 in the new note.
                const Decimal qtyLeft = Decimal::fromString(GetSqlValue(
                    "select coalesce(sum(gl_sl),0) from jxc_goodslist where gl_flag='dh' and gl_djh=?",
                    {docNo}));
                RunSql("update jxc_yyfy set fy_je=?, fy_note=? where id=?",
                       {Val(left), expenseNote(qtyLeft), id});
            }
        }
    }
    month.refresh();
    t.commit();
    return Outcome::success();
}

// Together with EnabledGifts this splits the marked gifts by g_sy; a null there counts as 0, so
// such a gift appears in this list.
QSqlQuery AvailableGifts() {
    return SelectSql(
        QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_jm from "
                       "jxc_goods g where %1 and coalesce(g.g_sy,0)=0 order by g.g_sn")
            .arg(QLatin1String(kMarkedGift)),
        {kPseudoGoodsSn});
}

QSqlQuery EnabledGifts() {
    return SelectSql(
        QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_jm, g.g_zpjf "
                       "from jxc_goods g where %1 and coalesce(g.g_sy,0)<>0 order by g.g_sn")
            .arg(QLatin1String(kMarkedGift)),
        {kPseudoGoodsSn});
}

QSqlQuery GiftRecord(const QString& goodsSn) {
    return SelectSql(
        "select g_sn, g_name, gg_name, dw_name, g_sccs, color_name, g_kc, g_bz, g_zpjf from jxc_goods "
        "where g_sn=?",
        {goodsSn});
}

// With enable false just the price changes and g_sy stays as it is; switching a gift off is left
// to RevokeGift. Lines already staged keep the price they were staged with.
Outcome SetGiftPoints(const QString& goodsSn, int points, bool enable) {
    if (points < 0) return Outcome::refuse(QStringLiteral("积分不能为负数！"));
    if (enable)
        RunSql("update jxc_goods set g_zpjf=?, g_sy=1 where g_sn=?", {points, goodsSn});
    else
        RunSql("update jxc_goods set g_zpjf=? where g_sn=?", {points, goodsSn});
    return Outcome::success();
}

// Leaves g_iszp alone, so the gift returns to AvailableGifts, provided it meets the other
// conditions of kMarkedGift.
void RevokeGift(const QString& goodsSn) {
    RunSql("update jxc_goods set g_zpjf=0, g_sy=0 where g_sn=?", {goodsSn});
}
