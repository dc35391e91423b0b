/*
 * Keeps stock losses and overflows with one set of functions: an AdjustKind supplies the table and
 * column names, so the same SQL text serves both kinds. Picked goods start as scratch rows in
 * jxc_tempspxf, CopyAdjustPicked turns them into document lines, and SaveAdjust adds the header at
 * status 0. ApproveAdjust hands that header to ApproveDoc, which reaches adjustRecordProblems and
 * postAdjust through the kind registry. Header and lines are tied by gl_djh alone, so a change of
 * number must reach both tables in one transaction. Changes from the pending page ask isPending
 * first, because approved lines are the source of the ledger.
 */
#include "bsby.h"
#include "clock.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "dberror.h"
#include "defaults.h"
#include "dockinds.h"
#include "docregistry.h"
#include "goodscodes.h"
#include "kccx.h"
#include "monthrows.h"
#include "numbering.h"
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
#include "textutil.h"
#include "transaction.h"
#include <vector>

using namespace postings;

namespace inventory {

namespace {
const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kNoLongerPendingText = QStringLiteral("该单据已经审核，不能修改！");

// The strings built here are spliced into SQL unbound, so they must stay fixed literals. The
// prefix p forms column names: p + "_sl" gives bs_sl or by_sl. The date column repeats the prefix
// inside its name, so it has a field of its own.
AdjustKind make(Adjust k) {
    const bool loss = k == Adjust::Loss;
    AdjustKind a;
    a.kind = k;
    a.code = loss ? QStringLiteral("BS") : QStringLiteral("BY");
    a.p = loss ? QStringLiteral("bs") : QStringLiteral("by");
    a.dateCol = loss ? QStringLiteral("bs_bsrq") : QStringLiteral("by_byrq");
    a.title = loss ? QStringLiteral("商品报损") : QStringLiteral("商品报溢");
    a.docLabel = loss ? QStringLiteral("报损单") : QStringLiteral("报溢单");
    // The order is positional: the second entry is used as headerTable and the third as lineTable.
    a.tables = {a.code, loss ? QStringLiteral("jxc_bsd") : QStringLiteral("jxc_byd"),
                loss ? QStringLiteral("jxc_bssp") : QStringLiteral("jxc_bysp"), QStringLiteral("gl_djh")};
    return a;
}

// The records the posting reads, and quantities that keep the direction the kind gives: a negative
// loss line would put goods into stock and book income as an expense.
QString adjustRecordProblems(const AdjustKind& a, const QString& docNo, qint64 headerId) {
    // An empty return means no problem. The header is found by id and the lines by number, so both
    // arguments must belong to the same document.
    QSqlQuery h = SelectSql("select ck_sn, u_sn from " + a.tables.headerTable + " where id=?", {headerId});
    if (!h.next()) return kDocumentGoneText;
    const QString warehouse = Txt(h, 0), user = Txt(h, 1);
    h.finish();
    // Selecting the constant 1 makes an empty result mean "no such row". The posting reads both
    // names through left joins, so without this check a deleted warehouse or user would leave them
    // blank in the ledger.
    if (GetSqlValue("select 1 from jxc_ckxx where ck_sn=? limit 1", {warehouse}).isEmpty() ||
        GetSqlValue("select 1 from jxc_user where u_sn=? limit 1", {user}).isEmpty())
        return QStringLiteral("该单据的经办人或仓库资料已不存在，不能审核！");
    const QString lines = a.tables.lineTable;
    // The pseudo goods line does not count, since postAdjust skips it and would have nothing to
    // post. In the message mid(2) drops the first two characters of the title: 商品报损 becomes 报损,
    // giving 没有报损商品.
    if (GetSqlValue("select count(*) from " + lines + " where gl_djh=? and g_sn<>?", {docNo, kPseudoGoodsSn})
            .toInt() == 0)
        return QStringLiteral("没有") + a.title.mid(2) + QStringLiteral("商品，不能审核！");
    // Names one missing goods, the lowest code, before the posting starts and its GoodsLookup has
    // to find each card.
    const QString gone =
        GetSqlValue("select l.g_sn from " + lines +
                        " l where l.gl_djh=? and not exists "
                        "(select 1 from jxc_goods g where g.g_sn=l.g_sn) order by l.g_sn limit 1",
                    {docNo});
    if (!gone.isEmpty()) return QStringLiteral("该单据中的商品“%1”已不存在，不能审核！").arg(gone);
    // coalesce turns a null quantity into 0, which is refused. A bare null would make the
    // comparison null and let the line through.
    const QString notPositive = GetSqlValue("select g_sn from " + lines + " where gl_djh=? and coalesce(" +
                                                a.p + "_sl,0)<=0 order by id limit 1",
                                            {docNo});
    if (!notPositive.isEmpty())
        return QStringLiteral("该单据中的商品“%1”数量必须大于0，不能审核！").arg(notPositive);
    return QString();
}

// The approval's posting, inside ApproveDoc's transaction once the header is approved: one ledger
// row per line, then stock, book stock, month row and serials row by row, each goods' ledger
// recomputed once, and the value as an expense (loss) or income (overflow).
void postAdjust(const AdjustKind& a, const QString& docNo) {
    const bool loss = a.kind == Adjust::Loss;
    // Status 1 is required because the header is already approved when this runs. Should the
    // number occur in several approved headers, the newest id is taken.
    QSqlQuery hq =
        SelectSql("select h.ck_sn, h." + a.dateCol + ", h.u_sn, u.u_name, w.ck_name, h." + a.p +
                      "_note from " + a.tables.headerTable +
                      " h left join jxc_user u on u.u_sn=h.u_sn left join jxc_ckxx w on w.ck_sn=h.ck_sn "
                      "where h.gl_djh=? and h." +
                      a.p + "_status=1 order by h.id desc limit 1",
                  {docNo});
    // The function returns nothing, so an exception is how it stops the approval.
    if (!hq.next()) throw DbError(kDocumentGoneText);
    PostedHeader ph;
    ph.number = docNo;
    ph.warehouseSn = Txt(hq, 0);
    ph.date = Txt(hq, 1);
    ph.userSn = Txt(hq, 2);
    ph.userName = Txt(hq, 3);
    ph.warehouseName = Txt(hq, 4);
    ph.note = Txt(hq, 5);
    // These documents have no customer or supplier, so the title stands in as party name; e.party
    // is blanked for each entry below.
    ph.partyName = a.title;
    hq.finish();

    struct Line {
        QString goods, op, color, serials;
        Decimal qty, price, total;
    };
    // The lines are copied into memory and the query goes out of scope before the posting begins
    // to write.
    std::vector<Line> lines;
    {
        QSqlQuery q =
            SelectSql("select g_sn, a_name, color_name, g_xlh, " + a.p + "_sl, " + a.p + "_dj, " + a.p +
                          "_zje from " + a.tables.lineTable + " where gl_djh=? and g_sn<>? order by id",
                      {docNo, kPseudoGoodsSn});
        while (q.next())
            lines.push_back({Txt(q, 0), Txt(q, 1), Txt(q, 2), Txt(q, 3), Dec(q, 4), Dec(q, 5), Dec(q, 6)});
    }
    // Read once, so entries of one posting carry the same day even if it runs across midnight.
    const QString checkDay = Today();
    GoodsLookup goods(a.docLabel + QStringLiteral("%1中的商品“%2”已不存在，不能记账。"));
    LedgerWriter ledger;
    QStringList goodsList;
    for (const Line& l : lines)
        goodsList << l.goods;
    // Takes the whole goods list and is built before the first stock change; refresh() follows
    // after the recalculation. Keep the stock changes between these two points.
    MonthRowsRefresh month({ph.warehouseSn}, goodsList, ph.date);
    RecalcSet rc;
    Decimal sum;
    for (const Line& l : lines) {
        const GoodsNames n = goods.get(docNo, l.goods);
        // Lines store positive figures and the kind gives the sign. A loss of 3 pieces worth 60
        // posts -3 and -60; an overflow of the same line posts 3 and 60.
        const Decimal q = loss ? -l.qty : l.qty;
        const Decimal amount = loss ? -l.total : l.total;
        LedgerEntry e = PostedLedgerEntry(a.p, ph, ph.date, l.goods, n, checkDay);
        e.color = l.color;
        e.serials = l.serials;
        // No tax is posted, so the price with tax equals the price, and gross equals amount.
        e.price = e.taxPrice = Val(l.price);
        e.qty = Val(q);
        e.gross = e.amount = Val(amount);
        // Takes the unsigned line quantity: a loss of 3 has qty -3 but shelfQty 3.
        e.shelfQty = Val(l.qty);
        e.discount = 1;
        e.profit = e.tax = e.taxAmount = e.retail = 0;
        e.party = QString();
        e.op = l.op;
        ledger.append(e);
        // Must stay ahead of MoveStock, while the stock does not yet include this line's quantity.
        NoteStockBefore(docNo, a.p);
        sum += amount;

        MoveStock(l.goods, ph.warehouseSn, q, q, Decimal(), true, l.price);
        // Book stock is held per goods across warehouses, hence no warehouse in the condition.
        // Without coalesce a null g_kc would stay null after the addition.
        RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+? where g_sn=?", {Val(q), l.goods});
        rc.stock(l.goods, ph.warehouseSn, ph.date);
        SetSerialsStock(l.goods, ph.warehouseSn, l.serials, ph.date, loss ? "0" : "1");
    }
    rc.run();
    month.refresh();
    WriteLog(QStringLiteral("增加已审核") + a.title + QStringLiteral("单") + docNo + QStringLiteral("，共") +
             QString::number(lines.size()) + QStringLiteral("种商品"));
    // sum adds signed amounts: losses of 60 and 15 arrive as -75 with the flag false, the same
    // lines as an overflow as 75 with the flag true.
    InsertCostDifferenceRow(docNo, ph.date, ph.userSn, a.docLabel, sum, !loss);
}

// Cancelling an overflow takes its goods out again: the warehouse may have sold them since.
StepVerdict overflowCancelShortage(const CancelTarget& t, const DocAsker& ask) {
    const QString shortage = CheckNegativeStock(t.docNo, t.warehouse, "BY");
    if (shortage.isEmpty()) return StepVerdict::ok();
    // With cs_kc off a shortage refuses the cancellation. With it on the operator is asked, and a
    // "no" is reported as declined, not as a refusal.
    if (!StrIsTrue(SysParam("cs_kc"))) return StepVerdict::refuse(shortage);
    return ask(shortage, kAskCaption) ? StepVerdict::ok() : StepVerdict::declined();
}

// The serials an overflow put into stock must still be there: a sold one would come back as gone
// and its sale's history would no longer match the stock.
QString overflowSerialsLeft(const CancelTarget& t) {
    // Lines without serials are skipped, and the check stops at the first line with a missing one.
    // When all are present the result is whatever the stocktake check returns, so an empty string
    // lets the cancellation go on.
    QSqlQuery q = SelectSql(
        "select g_sn, g_xlh from jxc_bysp where gl_djh=? and coalesce(g_xlh,'')<>'' order by id", {t.docNo});
    while (q.next()) {
        const QString missing = CheckSerialsInStock(Txt(q, 1), Txt(q, 0), t.warehouse);
        if (!missing.isEmpty())
            return QStringLiteral("串号：\r\n") + missing +
                   QStringLiteral("\r\n已不在库存中，不能取消审核！");
    }
    return CheckStocktakeBeforeUnapprove(t.docNo);
}

// The condition must use the alias l for the line table. The left join keeps lines whose goods
// card is gone, with empty names, and the aliases dj, sl and zje give both kinds the same column
// names.
QString lineSelect(const AdjustKind& a, const QString& where) {
    return "select l.id, l.g_sn, g.g_name, g.dw_name, g.gg_name, l.color_name, l." + a.p + "_dj as dj, l." +
           a.p + "_sl as sl, l." + a.p + "_zje as zje, l." + a.p + "_note as note, l.g_xlh from " +
           a.tables.lineTable + " l left join jxc_goods g on g.g_sn=l.g_sn " + where + " order by l.id";
}

// Only a document that is still pending is changed: once approved (by another operator meanwhile)
// its lines are what the ledger was posted from.
bool isPending(const AdjustKind& a, const QString& docNo) {
    // Two queries, because a number can stand in more than one header. One header at status 0 and
    // another at status 1 counts as not pending, since the lines found by that number may already
    // be posted. A number without a header is not pending either.
    return !GetSqlValue("select 1 from " + a.tables.headerTable + " where gl_djh=? and " + a.p +
                            "_status=0 limit 1",
                        {docNo})
                .isEmpty() &&
           GetSqlValue("select 1 from " + a.tables.headerTable + " where gl_djh=? and " + a.p +
                           "_status=1 limit 1",
                       {docNo})
               .isEmpty();
}
QString pendingLabel(const AdjustKind& a) {
    return QStringLiteral("未审核") + a.title + QStringLiteral("单");
}

QString cleanSerials(const QString& text) {
    return CleanSerialText(ReplaceSpecialChars2(text.trimmed()));
}
} // namespace

const AdjustKind& AdjustKindOf(Adjust k) {
    // Built on the first call and kept until the program ends. The lambdas in InstallAdjustSteps
    // hold references to these objects, so they must not become temporaries.
    static const AdjustKind loss = make(Adjust::Loss), overflow = make(Adjust::Overflow);
    return k == Adjust::Loss ? loss : overflow;
}

const AdjustKind& AdjustKindOfNo(const QString& docNo) {
    // Letter case is ignored: a number starting with "by" is an overflow just like "BY". An empty
    // number falls to the loss.
    return AdjustKindOf(docNo.left(2).compare(QLatin1String("BY"), Qt::CaseInsensitive) == 0
                            ? Adjust::Overflow
                            : Adjust::Loss);
}

void InstallAdjustSteps() {
    InstallDocSteps();
    for (Adjust k : {Adjust::Loss, Adjust::Overflow}) {
        const AdjustKind& a = AdjustKindOf(k);
        const DocKindDef* found = FindKind(a.code);
        // A kind that already has a post step was installed earlier, which makes repeated calls
        // harmless. A kind the registry does not know is skipped.
        if (!found || found->post) continue;
        // The registry's entry is const, so a copy is completed and registered under the same
        // code.
        DocKindDef d = *found;
        if (k == Adjust::Loss) {
            // Lost goods leave the shelf: the negative-stock check by cs_kc, and every serial must be
            // in stock in the warehouse.
            d.takesGoodsOut = true;
            d.shortageAction = QStringLiteral("报损");
            d.serials = SerialFlow::Out;
        } else {
            // Goods found in surplus: a serial in stock anywhere would be in stock twice.
            d.serials = SerialFlow::Back;
            // Its cancellation takes the goods out again: checked against the stock (see below).
            d.shortageAction = QStringLiteral("出库");
            // The loss gets neither of these two hooks: cancelling it puts goods back, so the
            // stock cannot run short through it.
            d.cancelGuard = overflowSerialsLeft;
            d.afterConfirm = overflowCancelShortage;
        }
        d.approveChecks = [&a](const QString& docNo, qint64 headerId) {
            return adjustRecordProblems(a, docNo, headerId);
        };
        d.post = [&a](const QString& docNo) { postAdjust(a, docNo); };
        RegisterDocKind(d);
    }
}

ApprovalOutcome ApproveAdjust(Adjust k, qint64 headerId) {
    // Done on each approval, so no caller has to install the steps beforehand.
    InstallAdjustSteps();
    ApprovalOutcome o = ApproveDoc(AdjustKindOf(k).code, headerId);
    // ok stays false. Callers must test ok first and show the text only if there is one, as
    // SaveAdjust does.
    if (!o.ok && o.text == kAlreadyApprovedText) o.text.clear();
    return o;
}

// ---- entry page ----

QSqlQuery AdjustEntryLines(Adjust k, const QString& docNo) {
    // The operator's name belongs to the key: two operators can have lines under the same number
    // before it is saved, and each sees his own.
    return SelectSql(lineSelect(AdjustKindOf(k), "where l.gl_djh=? and l.a_name=?"),
                     {docNo, session().CurOperName});
}

void DeleteAdjustLine(Adjust k, qint64 lineId) {
    // The id of another operator's line matches nothing and is silently left alone.
    RunSql("delete from " + AdjustKindOf(k).tables.lineTable + " where id=? and a_name=?",
           {lineId, session().CurOperName});
}

SaveResult SaveAdjust(const AdjustHeader& h) {
    const AdjustKind& a = AdjustKindOf(h.kind);
    SaveResult r;
    r.docNo = h.docNo;
    // The lines are already in the line table before the save; saving adds the header that makes
    // them a document.
    const int lines = CountOperatorLines(a.tables, h.docNo);
    if (lines == 0) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择商品！"));
        return r;
    }
    if (h.userSn.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择经办人！"));
        return r;
    }
    if (h.warehouse.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择仓库！"));
        return r;
    }
    // An overflow skips this check because it adds stock.
    if (h.kind == Adjust::Loss) {
        // Written off beyond the warehouse's stock: refused, or asked about when negative stock is
        // allowed; the approval checks again.
        const QString shortage = CheckNegativeStock(h.docNo, h.warehouse, a.code, session().CurOperName);
        if (!shortage.isEmpty()) {
            if (!StrIsTrue(SysParam("cs_kc"))) {
                r.outcome = Outcome::refuse(shortage);
                return r;
            }
            if (!AskYesNo(shortage)) {
                // A refusal with empty text means the operator said no himself, so there is
                // nothing to show him.
                r.outcome = Outcome::refuse(QString());
                return r;
            }
        }
    }
    const bool direct = StrIsTrue(SysParam("cs_shdj"));
    const QString question = direct ? QStringLiteral("单据保存后将直接审核，是否确认保存？") + kCrLf2 +
                                          QStringLiteral("保存后如果有问题可以取消审核！")
                                    : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？") + kCrLf2 +
                                          QStringLiteral("处于“未审核”状态的报损报溢单，可以在“待审核报损") +
                                          kCrLf2 + QStringLiteral("报溢单”面板中，进行修改及审核操作！");
    if (!AskYesNo(question)) {
        r.outcome = Outcome::refuse(QString());
        return r;
    }
    qint64 headerId = 0;
    {
        // The header goes in at status 0 even when it is approved directly, because the approval
        // starts from a pending header.
        Transaction t;
        RunSql("insert into " + a.tables.headerTable + " (gl_djh, ck_sn, " + a.dateCol + ", " + a.p +
                   "_note, u_sn, a_name, " + a.p + "_status, " + a.p + "_checker, " + a.p +
                   "_chkrq) values (?, ?, ?, ?, ?, ?, 0, '', '')",
               {h.docNo, h.warehouse, h.date, ReplaceSpecialChars2(h.note.trimmed().left(100)), h.userSn,
                session().CurOperName});
        // Finds the row just inserted: the highest id for this number and operator, read inside
        // the same transaction.
        headerId = GetSqlValue("select max(id) from " + a.tables.headerTable + " where gl_djh=? and a_name=?",
                               {h.docNo, session().CurOperName})
                       .toLongLong();
        // With direct approval postAdjust writes its own log line, so none is written here.
        if (!direct)
            WriteLog(QStringLiteral("增加未审核") + a.title + QStringLiteral("单") + h.docNo +
                     QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
        t.commit();
    }
    // The save is committed before the approval begins. If the approval fails, the document stays
    // as pending: saved is true, approved is false, and the outcome carries the reason if there is
    // one.
    r.saved = true;
    if (!direct) return r;
    const ApprovalOutcome o = ApproveAdjust(h.kind, headerId);
    r.approved = o.ok;
    if (!o.ok && !o.text.isEmpty()) r.outcome = Outcome::refuse(o.text, o.caption);
    return r;
}

// ---- line editor ----

AdjustLineStart OpenAdjustLine(Adjust k, LineMode mode, qint64 rowId, const QString& goodsSn,
                               const QString& warehouse) {
    const AdjustKind& a = AdjustKindOf(k);
    AdjustLineStart s;
    ReadGoodsCard(goodsSn, s);
    s.stock = Decimal::fromString(GetStockQty(warehouse, goodsSn));
    // The default for a new pick, and also what remains if the stored row has vanished.
    s.qty = Decimal(1);
    QSqlQuery q;
    switch (mode) {
    case LineMode::NewPick:
        s.lineColor = s.color;
        break;
    case LineMode::Pick:
        // Both queries return quantity, note, serials and colour in this order, so the one block
        // below can read either.
        q = SelectSql("select ts_sl, ts_note, g_xlh, color_name from jxc_tempspxf where id=? and a_name=?",
                      {rowId, session().CurOperName});
        break;
    case LineMode::Entry:
    case LineMode::Pending:
        q = SelectSql("select " + a.p + "_sl, " + a.p + "_note, g_xlh, color_name from " +
                          a.tables.lineTable + " where id=?",
                      {rowId});
        break;
    }
    if (mode != LineMode::NewPick && q.next()) {
        s.qty = Dec(q, 0);
        s.note = Txt(q, 1);
        s.serials = Txt(q, 2);
        s.lineColor = Txt(q, 3);
    }
    RunSql("update jxc_tkc set t_sele=0 where g_sn=?", {goodsSn});
    return s;
}

Outcome ApplyAdjustLine(AdjustLineEdit& e) {
    const AdjustKind& a = AdjustKindOf(e.kind);
    // e is changed in place: the caller gets back the cleaned serials and the quantity derived
    // from them, even if a later check refuses. Cleaning comes first so that the checked text is
    // the stored text.
    e.serials = cleanSerials(e.serials);
    if (!e.serials.isEmpty()) {
        const QStringList list = SplitSerialList(e.serials);
        // indexOf gives the first position of a serial, so a later copy betrays itself: in A, B, A
        // the third entry has i = 2 but is found at 0.
        for (int i = 0; i < list.size(); ++i)
            if (list.indexOf(list[i]) != i)
                return Outcome::refuse(QStringLiteral("串号：") + list[i] +
                                       QStringLiteral("重复，请重新输入！"));
        // The two kinds need opposite conditions: serials being written off must be in the
        // warehouse, while serials being added must not be in stock yet.
        if (e.kind == Adjust::Loss) {
            const QString missing = CheckSerialsInStock(e.serials, e.goodsSn, e.warehouse);
            if (!missing.isEmpty())
                return Outcome::refuse(QStringLiteral("串号：") + missing + QStringLiteral("\r\n") +
                                       QStringLiteral("不存在，请重新输入！"));
        } else {
            const QString inStock =
                CheckDocumentSerials({{e.goodsSn, e.serials, true}}, e.warehouse, SerialMove::Back);
            if (!inStock.isEmpty()) return Outcome::refuse(inStock);
        }
        // Serials decide the quantity: three serials make it 3, whatever was typed.
        e.qty = Decimal(list.size());
    }
    if (e.qty == Decimal()) return Outcome::refuse(QStringLiteral("数量不能为0，重新输入！"));
    if (e.qty < Decimal()) return Outcome::refuse(QStringLiteral("数量必须大于0，重新输入！"));
    const QString note = e.mode == LineMode::NewPick || e.mode == LineMode::Pick
                             ? e.note.trimmed()
                             : ReplaceSpecialChars2(e.note.trimmed());
    switch (e.mode) {
    case LineMode::NewPick:
        // Price and total are 0 for now; CopyAdjustPicked sets them from the warehouse's cost
        // price.
        RunSql("insert into jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, ts_note, a_name, g_xlh, "
               "color_name) "
               "values (?, 0, ?, 0, 0, ?, ?, ?, ?)",
               {e.goodsSn, Val(e.qty), note, session().CurOperName, e.serials, e.color});
        break;
    case LineMode::Pick:
        RunSql("update jxc_tempspxf set ts_sl=?, ts_note=?, g_xlh=?, color_name=? where id=? and a_name=?",
               {Val(e.qty), note, e.serials, e.color, e.rowId, session().CurOperName});
        break;
    case LineMode::Entry:
    case LineMode::Pending: {
        if (e.mode == LineMode::Pending &&
            !isPending(a, GetSqlValue("select gl_djh from " + a.tables.lineTable + " where id=?", {e.rowId})))
            return Outcome::refuse(kNoLongerPendingText);
        // The price comes from the stored line, not from the editor, so the total keeps the cost
        // price the line was created with. At 1.234 a quantity of 3 gives 3.702, stored as 3.70.
        const Decimal price = Decimal::fromString(
            GetSqlValue("select " + a.p + "_dj from " + a.tables.lineTable + " where id=?", {e.rowId}));
        RunSql("update " + a.tables.lineTable + " set " + a.p + "_sl=?, " + a.p + "_zje=?, " + a.p +
                   "_note=?, g_xlh=?, color_name=? where id=?",
               {Val(e.qty), Val(round2(price * e.qty)), note, e.serials, e.color, e.rowId});
        break;
    }
    }
    return Outcome::success();
}

// ---- picker ----

QSqlQuery AdjustPickerGoods(const QString& warehouse, const QString& classSn, bool byClass, int offset,
                            int limit, const QString& order, bool descending) {
    QVariantList p;
    // PickerStockFrom adds its own values to p, so the limit and offset must be appended after it,
    // in the order of their placeholders.
    QString sql = "select g.g_sn, g.g_name, g.g_jm, g.g_sptm, g.dw_name, g.gg_name, g.color_name, g.g_kc, "
                  "k.kc_sl, k.kc_cbj " +
                  PickerStockFrom(warehouse, classSn, byClass, p);
    // The warehouse's stock sorts on the stock row, every other column on the goods.
    static const QStringList known{"g_sn", "g_name", "dw_name", "gg_name", "color_name", "g_kc", "kc_sl"};
    // A column name cannot be bound as a value, so only listed names reach the SQL; others fall
    // back to the goods code. The code as second key keeps rows with equal values in a fixed
    // order, so that pages neither repeat nor skip goods. "kc_sl" descending becomes "order by
    // k.kc_sl desc, g.g_sn".
    if (known.contains(order))
        sql += "order by " + (order == QLatin1String("kc_sl") ? QStringLiteral("k.kc_sl") : "g." + order) +
               (descending ? " desc" : "") + ", g.g_sn ";
    else
        sql += "order by g.g_sn ";
    sql += "limit ? offset ?";
    p << limit << offset;
    return SelectSql(sql, p);
}

QSqlQuery AdjustGoodsSales(const QString& goodsSn) {
    // Newest is judged by the line id, not by the sale date.
    return SelectSql(
        "select d.ls_xsrq, s.gl_djh, s.ls_dj, s.ls_sl, s.ls_zje from jxc_lsxssp s join jxc_lsxsd d "
        "on d.gl_djh=s.gl_djh where s.g_sn=? order by s.id desc limit 10",
        {goodsSn});
}

QString CopyAdjustPicked(Adjust k, const QString& docNo, const QString& date, const QString& warehouse,
                         bool entryPage) {
    const AdjustKind& a = AdjustKindOf(k);
    Transaction t;
    QString no = docNo;
    // Goods are not added to a document another operator has approved meanwhile.
    if (!entryPage && !isPending(a, no)) {
        // The staged rows are dropped although nothing was copied, and the number comes back
        // unchanged.
        ClearPickedLines();
        t.commit();
        return no;
    }
    // The operator's earlier lines move to the fresh number too; otherwise his document would be
    // split over two numbers. The caller must go on with the returned number.
    if (entryPage && IsDocNoUsed(a.tables.lineTable, "gl_djh", no)) {
        const QString fresh = GetNewDocNoByDate(a.tables.lineTable, "gl_djh", a.code, date);
        MoveOperatorLines(a.tables, no, fresh);
        no = fresh;
    }
    // The three values fill the number, the stock row's warehouse and the operator, in that order.
    // The staged price of 0 is replaced: 4 pieces at a cost price of 2.50 give a total of 10.00.
    RunSql("insert into " + a.tables.lineTable + " (gl_djh, " + a.p + "_sl, " + a.p + "_dj, " + a.p +
               "_zje, " + a.p +
               "_note, g_sn, a_name, g_xlh, color_name) "
               "select ?, t.ts_sl, k.kc_cbj, k.kc_cbj*t.ts_sl, t.ts_note, t.g_sn, t.a_name, t.g_xlh, "
               "t.color_name "
               "from jxc_tempspxf t join jxc_kcsp k on k.g_sn=t.g_sn and k.ck_sn=? where t.a_name=? order by "
               "t.id",
           {no, warehouse, session().CurOperName});
    // Cleared in the same transaction as the insert, so staged rows cannot be copied a second
    // time.
    ClearPickedLines();
    t.commit();
    return no;
}

// ---- pending page ----

QSqlQuery PendingAdjusts(const QString& key) {
    QVariantList p;
    QString parts;
    const QString k = ReplaceSpecialChars(key.trimmed());
    // Both halves of the union must return the same columns in the same order. Values are added to
    // p loss first, as the halves stand in the text.
    for (Adjust kind : {Adjust::Loss, Adjust::Overflow}) {
        const AdjustKind& a = AdjustKindOf(kind);
        QString sql =
            "select h.id, h.gl_djh, h." + a.dateCol + " as rq, '" + a.title +
            "' as kind_name, h.ck_sn, w.ck_name, u.u_name, h.a_name, h." + a.p + "_note as note from " +
            a.tables.headerTable +
            " h left join jxc_ckxx w on w.ck_sn=h.ck_sn left join jxc_user u on u.u_sn=h.u_sn where h." +
            a.p + "_status=0 ";
        if (!k.isEmpty()) {
            sql += "and (h.gl_djh like ? escape '\\' or h." + a.p + "_note like ? escape '\\') ";
            p << LikeContains(k) << LikeContains(k);
        }
        RestrictToOwnWarehouses(sql, p, "h.ck_sn");
        parts += (parts.isEmpty() ? QString() : QStringLiteral(" union all ")) + sql;
    }
    // Sorting by number in descending order places BY numbers above BS numbers, so overflows come
    // before losses whatever their dates.
    return SelectSql("select * from (" + parts + ") x order by gl_djh desc, id desc", p);
}

QSqlQuery AdjustLines(const QString& docNo) {
    const AdjustKind& a = AdjustKindOfNo(docNo);
    return SelectSql(
        "select l.id, l.g_sn, g.g_name, c.gc_name, l." + a.p + "_dj as dj, l." + a.p + "_sl as sl, l." + a.p +
            "_zje as zje, g.dw_name, g.gg_name, l.color_name, l." + a.p + "_note as note, l.g_xlh from " +
            a.tables.lineTable +
            " l left join jxc_goods g on g.g_sn=l.g_sn left join jxc_goodsclass c on c.gc_sn=g.gc_sn "
            "where l.gl_djh=? order by l.id",
        {docNo});
}

bool DeletePendingAdjustLine(const QString& docNo, qint64 lineId) {
    const AdjustKind& a = AdjustKindOfNo(docNo);
    Transaction t;
    // False covers several results: the document is no longer pending, the line was already gone,
    // or the line was deleted and others remain. The caller must reload the lines to tell them
    // apart.
    if (!isPending(a, docNo)) return false;
    // Read before the delete, because the log line names the goods.
    const QString goods =
        GetSqlValue("select g_sn from " + a.tables.lineTable + " where id=? and gl_djh=?", {lineId, docNo});
    // The line must belong to this number; an id from another document deletes nothing.
    if (RunSqlCount("delete from " + a.tables.lineTable + " where id=? and gl_djh=?", {lineId, docNo}) == 0)
        return false;
    WriteLog(QStringLiteral("删除") + pendingLabel(a) + docNo + QStringLiteral("中的商品") + goods);
    bool gone = false;
    // Counts the lines of all operators, so the header goes only when none is left.
    if (GetSqlValue("select count(*) from " + a.tables.lineTable + " where gl_djh=?", {docNo}).toInt() == 0) {
        RunSql("delete from " + a.tables.headerTable + " where gl_djh=? and " + a.p + "_status=0", {docNo});
        WriteLog(QStringLiteral("删除") + pendingLabel(a) + docNo);
        gone = true;
    }
    t.commit();
    return gone;
}

void DeletePendingAdjust(const QString& docNo) {
    const AdjustKind& a = AdjustKindOfNo(docNo);
    Transaction t;
    // An approved copy of the number keeps its lines.
    if (isPending(a, docNo)) RunSql("delete from " + a.tables.lineTable + " where gl_djh=?", {docNo});
    // Runs even when an approved header shares the number: the status condition spares that one.
    // The log line is written only if a header was really removed.
    if (RunSqlCount("delete from " + a.tables.headerTable + " where gl_djh=? and " + a.p + "_status=0",
                    {docNo}) > 0)
        WriteLog(QStringLiteral("删除") + pendingLabel(a) + docNo);
    t.commit();
}

QString RedatePendingAdjust(const QString& docNo, const QString& newNo, const QString& newDate) {
    const AdjustKind& a = AdjustKindOfNo(docNo);
    Transaction t;
    if (!isPending(a, docNo)) return docNo;
    QString no = newNo;
    // An unchanged number is not tested, since the document's own lines would make it look used
    // and a date change alone would draw a new number.
    if (no != docNo && IsDocNoUsed(a.tables.lineTable, "gl_djh", no))
        no = GetNewDocNoByDate(a.tables.lineTable, "gl_djh", a.code, newDate);
    // Header and lines get the number in one transaction; a line left under the old number would
    // belong to no document.
    RunSql("update " + a.tables.headerTable + " set gl_djh=?, " + a.dateCol + "=? where gl_djh=? and " + a.p +
               "_status=0",
           {no, newDate, docNo});
    RunSql("update " + a.tables.lineTable + " set gl_djh=? where gl_djh=?", {no, docNo});
    WriteLog(QStringLiteral("更改") + pendingLabel(a) + docNo + QStringLiteral("的日期为") + newDate +
             QStringLiteral("，单号为") + no);
    t.commit();
    return no;
}

// ---- query page ----

namespace {
// Conditions and values are added in step. Callers append their own conditions after this text and
// their values after these. Both ends of the date range are included.
QString approvedWhere(const AdjustKind& a, const AdjustFilter& f, QVariantList& p) {
    QString w = "where h." + a.p + "_status=1 and h." + a.dateCol + ">=? and h." + a.dateCol + "<=? ";
    p << f.from << f.to;
    if (!f.warehouse.isEmpty()) {
        w += "and h.ck_sn=? ";
        p << f.warehouse;
    }
    if (!f.userSn.isEmpty()) {
        w += "and h.u_sn=? ";
        p << f.userSn;
    }
    RestrictToOwnWarehouses(w, p, "h.ck_sn");
    return w;
}
QString headerCols(const AdjustKind& a) {
    return "h.gl_djh, h." + a.dateCol + " as rq, w.ck_name, h." + a.p + "_checker as checker, h." + a.p +
           "_chkrq as chkrq, u.u_name, h.a_name, h." + a.p + "_note as note ";
}
// Expects the header table under the alias h.
const QString kJoins =
    QStringLiteral("left join jxc_ckxx w on w.ck_sn=h.ck_sn left join jxc_user u on u.u_sn=h.u_sn ");
} // namespace

QSqlQuery ApprovedAdjusts(const AdjustFilter& f) {
    const AdjustKind& a = AdjustKindOf(f.kind);
    QVariantList p;
    const QString w = approvedWhere(a, f, p);
    return SelectSql("select " + headerCols(a) + "from " + a.tables.headerTable + " h " + kJoins + w +
                         "order by h.gl_djh desc, h.id desc",
                     p);
}

QSqlQuery AdjustSummary(const AdjustFilter& f) {
    const AdjustKind& a = AdjustKindOf(f.kind);
    QVariantList p;
    QString w = approvedWhere(a, f, p);
    // Losses from a stocktake are known by the exact note text alone. The filter either shows just
    // those or leaves them out, and coalesce makes a missing note count as an ordinary loss.
    // Overflows ignore stocktakeOnly.
    if (f.kind == Adjust::Loss) {
        w += f.stocktakeOnly ? "and coalesce(h.bs_note,'')=? " : "and coalesce(h.bs_note,'')<>? ";
        p << QStringLiteral("盘点库存报损");
    }
    // Grouping is by goods code, so the card's columns go through max() to give one value per
    // group. Lines of 3 and 5 pieces become one row with 8.
    return SelectSql(
        "select l.g_sn, max(g.g_name) as g_name, max(g.dw_name) as dw_name, max(g.gg_name) as gg_name, "
        "max(g.g_bz) as g_bz, sum(l." +
            a.p + "_sl) as sl from " + a.tables.lineTable + " l join " + a.tables.headerTable +
            " h on h.gl_djh=l.gl_djh left join jxc_goods g on g.g_sn=l.g_sn " + w +
            "group by l.g_sn order by l.g_sn",
        p);
}

QSqlQuery AdjustDetail(const AdjustFilter& f, const QString& goodsSn) {
    const AdjustKind& a = AdjustKindOf(f.kind);
    QVariantList p;
    QString w = approvedWhere(a, f, p);
    // An empty code means no restriction by goods.
    if (!goodsSn.isEmpty()) {
        w += "and l.g_sn=? ";
        p << goodsSn;
    }
    return SelectSql("select h.gl_djh, h." + a.dateCol + " as rq, l.g_sn, g.g_name, l." + a.p +
                         "_dj as dj, l." + a.p + "_sl as sl, l." + a.p + "_zje as zje, w.ck_name, h." + a.p +
                         "_checker as checker, h." + a.p + "_chkrq as chkrq, u.u_name, h.a_name, l." + a.p +
                         "_note as note, l.g_xlh from " + a.tables.lineTable + " l join " +
                         a.tables.headerTable +
                         " h on h.gl_djh=l.gl_djh left join jxc_goods g on g.g_sn=l.g_sn " + kJoins + w +
                         "order by h.gl_djh desc, l.id",
                     p);
}

} // namespace inventory
