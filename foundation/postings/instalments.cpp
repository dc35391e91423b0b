/*
 * Handles purchases put into stock and sales shipped in several parts. Staging goes through
 * jxc_tempspxf, whose choices WriteStagedChoices turns into lines, or straight into the document's
 * lines by whole source or by scan; SaveInstalmentDoc then adds the pending header. One body of
 * code serves both directions, taking table and column names from sideOf. What a source line still
 * has is its quantity less the done and the cancelled part, and its free serials are its list less
 * those held by other lines. CancelUnmovedRest closes the rest with an approved return document.
 */
#include "instalments.h"
#include "clock.h"
#include "dataaccess.h"
#include "goodscodes.h"
#include "numbering.h"
#include "oplog.h"
#include "returnpost.h"
#include "rights.h"
#include "stockcheck.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "transaction.h"
#include <algorithm>
#include "dberror.h"
#include "defaults.h"
#include "textutil.h"

using namespace postings;

namespace {
// The source fields name the purchase or sale being split up, the header fields and lines the
// instalment document itself. Both instances in sideOf fill them by position, so a field added in
// the middle shifts what follows.
struct Side {
    QString kind, header, lines, qty, sourceNoCol, sourceHeader, sourceHeaderNo, sourceState, sourceLines,
        sourceLineNo, sourceQty, doneQty, cancelledQty, headerDate, headerQty, headerNote, headerParty,
        headerState, pendingLog;
};

const Side& sideOf(InstalmentSide s) {
    // For a purchase line of 10 with jh_rksl 4 and jh_qxsl 1, these columns give an open rest of
    // 5; ls_sl, ls_cksl and ls_qxsl play the same parts for a sale.
    static const Side rk{"RK",      "jxc_rkd", "jxc_rksp", "rk_sl",   "j_sn",     "jxc_jhd",  "j_sn",
                         "j_status", "jxc_jhsp", "j_sn",   "jh_sl",   "jh_rksl",  "jh_qxsl",  "rk_rq",
                         "rk_zsl",  "rk_note",  "ghs_sn",  "rk_status", QStringLiteral("增加未审核入库单")};
    static const Side ck{"CK",       "jxc_ckd",    "jxc_cksp", "ck_sl",   "gl_djh2", "jxc_lsxsd", "gl_djh",
                         "ls_status", "jxc_lsxssp", "gl_djh",  "ls_sl",   "ls_cksl", "ls_qxsl",   "ck_rq",
                         "ck_zsl",   "ck_note",    "kh_sn",    "ck_status", QStringLiteral("增加未审核出库单")};
    return s == InstalmentSide::Warehousing ? rk : ck;
}
QStringList heldSerialLists(const Side& s, const QString& goods, const QString& sourceNo, qint64 exceptLineId,
                            qint64 exceptStagedId, bool unapprovedOnly, bool withStaged = true);

// The one writer of a line of this side, for the current operator; returns its id.
qint64 insertLine(const Side& s, const QString& docNo, const QVariant& qty, const QString& goods,
                  const QString& sourceNo, qint64 sourceLineId, const QString& serials, const QVariant& color,
                  const QVariant& deliveryDate) {
    const QString op = session().CurOperName;
    RunSql("insert into " + s.lines + " (gl_djh, " + s.qty + ", g_sn, a_name, " + s.sourceNoCol +
               ", id2, g_xlh, color_name, t_jhrq) values (?,?,?,?,?,?,?,?,?)",
           {docNo, qty, goods, op, sourceNo, sourceLineId, serials, color, deliveryDate});
    // The id is read back as the highest among this operator's lines of the number, so a
    // colleague's line under the same number is not taken for the new one.
    return GetSqlValue("select max(id) from " + s.lines + " where gl_djh=? and a_name=?", {docNo, op}).toLongLong();
}
QString lessHeld(QString serials, const QStringList& held);
} // namespace

QString InstalmentKind(InstalmentSide side) {
    return sideOf(side).kind;
}

// Fills the document with the open rest of a whole source, replacing what the operator had staged
// under docNo. On success the outcome carries the number of lines written as text, which is 0 when
// the source has nothing open.
Outcome StageWholeSource(InstalmentSide side, const QString& docNo, const QString& sourceNo,
                         const QString& warehouseSn) {
    const Side& s = sideOf(side);
    if (GetSqlValue("select 1 from " + s.sourceHeader + " where " + s.sourceHeaderNo + "=? and " + s.sourceState +
                        "=1 and ck_sn=? limit 1",
                    {sourceNo, warehouseSn})
            .isEmpty())
        return Outcome::refuse(QStringLiteral("单据：") + sourceNo + QStringLiteral("，不是该仓库已审核的单据！"));
    if (side == InstalmentSide::Outbound) {
        // What leaves is what is on the shelf: every open line's rest against the on-hand quantity (the
        // sale's warehouse is this one, checked above).
        const QString shortage = WholeOutboundShortage(sourceNo);
        if (!shortage.isEmpty()) return Outcome::refuse(shortage);
    }
    const QString op = session().CurOperName;
    Transaction tx;
    // Clearing first keeps a repeated call from doubling the lines, and keeps the serials of the
    // earlier attempt from counting as held further down.
    RunSql("delete from " + s.lines + " where gl_djh=? and a_name=?", {docNo, op});
    QSqlQuery q = SelectSql("select id, g_sn, coalesce(" + s.sourceQty + ",0) - coalesce(" + s.doneQty +
                                ",0) - coalesce(" + s.cancelledQty + ",0), coalesce(g_xlh,''), color_name from " +
                                s.sourceLines + " where " + s.sourceLineNo + "=? and g_sn<>? and id2=id order by id",
                            {sourceNo, kPseudoGoodsSn});
    // The rows are copied out and the query finished before the loop starts inserting and running
    // queries of its own.
    struct Open {
        qint64 id;
        QString goods, serials;
        Decimal qty;
        QVariant color;
    };
    QList<Open> open;
    while (q.next())
        if (Dec(q, 2) > Decimal())
            open.append({q.value(0).toLongLong(), Txt(q, 1), Txt(q, 3), Dec(q, 2), q.value(4)});
    q.finish();
    for (const Open& o : open) {
        // Held are here the serials on any line of this side for the same goods and source,
        // approved or not. If the source lists A, B and C and an earlier instalment took B, the
        // new line gets A and C.
        const QString serials = lessHeld(o.serials, heldSerialLists(s, o.goods, sourceNo, 0, 0, false, false));
        insertLine(s, docNo, Val(o.qty), o.goods, sourceNo, o.id, serials, o.color, Today());
    }
    tx.commit();
    return Outcome::success(QString::number(open.size()));
}

// Adds the header to lines that are already stored for the operator. The checks for lines, handler
// and warehouse come first, and nothing is written before they pass.
DocSaveResult SaveInstalmentDoc(InstalmentSide side, const InstalmentHeader& h) {
    const Side& s = sideOf(side);
    DocSaveResult r;
    r.docNo = h.docNo;
    const QString op = session().CurOperName;
    const int count =
        GetSqlValue("select count(*) from " + s.lines + " where gl_djh=? and a_name=?", {h.docNo, op}).toInt();
    if (count == 0) {
        r.outcome = Outcome::refuse(QStringLiteral("单据中没有业务发生，不能保存！"));
        return r;
    }
    if (h.userSn.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择经办人！"));
        return r;
    }
    if (h.warehouseSn.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择仓库！"));
        return r;
    }
    {
        Transaction tx;
        // Unlike the count above, the total leaves the pseudo goods line out, since that line
        // stands for a discount and moves no goods.
        const QString total = GetSqlValue("select coalesce(sum(" + s.qty + "),0) from " + s.lines +
                                              " where gl_djh=? and a_name=? and g_sn<>?",
                                          {h.docNo, op, kPseudoGoodsSn});
        RunSql("insert into " + s.header + " (gl_djh, ck_sn, " + s.headerParty + ", " + s.headerQty + ", " +
                   s.headerDate + ", u_sn, " + s.headerNote + ", a_name, " + s.headerState + ", " +
                   (side == InstalmentSide::Warehousing ? "rk_checker, rk_chkrq" : "ck_checker, ck_chkrq") +
                   ") values (?,?,?,?,?,?,?,?,0,'','')",
               {h.docNo, h.warehouseSn, h.partySn, total, h.date, h.userSn, h.note.trimmed().left(100), op});
        tx.commit();
    }
    FinishDocSave(r, s.kind, StrIsTrue(SysParam("cs_shdj")),
                  s.pendingLog + h.docNo + QStringLiteral("，共") + QString::number(count) + QStringLiteral("种商品"));
    return r;
}

// Gives up the open rest of an approved source: marks it cancelled on the source lines and books a
// return document for it, approved from the start. Rights, stocktake and the question come first;
// from the transaction on, the source lines, the return and its postings stand or fall together.
// returnNo is set only on success.
CancelRestResult CancelUnmovedRest(InstalmentSide side, const QString& sourceNo, const DocAsker& ask) {
    const Side& s = sideOf(side);
    const bool in = side == InstalmentSide::Warehousing;
    CancelRestResult r;
    const DocRight right = in ? DocRight{"cggl", 7} : DocRight{"xsgl", 8};
    if (!HasRight(right.column, right.position)) {
        r.outcome = Outcome::refuse(in ? QStringLiteral("您没有审核采购退货单的权限！")
                                       : QStringLiteral("您没有审核顾客退货单的权限！"));
        return r;
    }
    const QString party = in ? "ghs_sn" : "kh_sn";
    const QString settle = in ? "j_kmmc" : "ls_kmmc";
    const QString due = in ? "j_yfje" : "ls_yfje";
    QSqlQuery hq = SelectSql("select " + party + ", ck_sn, u_sn, coalesce(" + settle + ",''), coalesce(" + due +
                                 ",0) from " + s.sourceHeader + " where " + s.sourceHeaderNo + "=? and " +
                                 s.sourceState + "=1 order by id limit 1",
                             {sourceNo});
    if (!hq.next()) {
        r.outcome = Outcome::refuse(QStringLiteral("单据：") + sourceNo + QStringLiteral("，不是已审核的单据！"));
        return r;
    }
    const QString partySn = Txt(hq, 0), wh = Txt(hq, 1), userSn = Txt(hq, 2), account = Txt(hq, 3);
    const Decimal net = Dec(hq, 4);
    hq.finish();
    const QString today = Today();
    const QString retKind = in ? "CT" : "XT";
    const QString retHeader = in ? "jxc_thd" : "jxc_xsthd";
    const QString retLines = in ? "jxc_thsp" : "jxc_xsthsp";
    // Checked with today's date because the return created below is dated today.
    const QString guard = CheckStocktakeBeforeApprove(sourceNo, today);
    if (guard != QLatin1String("ok")) {
        r.outcome = Outcome::refuse(guard);
        return r;
    }
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    const QString question =
        in ? QStringLiteral("您的操作将取消当前单据所有未入库的商品，") + crlf2 +
                 QStringLiteral("未入库的商品数量将不再入库，") + crlf2 + QStringLiteral("将会自动生成一个新的采购退货单据") +
                 crlf2 + QStringLiteral("冲平本单据未入库商品的数量，确认吗？")
           : QStringLiteral("您的操作将取消当前未出库的单据，") + crlf2 + QStringLiteral("未出库的商品数量将不再出库，") +
                 crlf2 + QStringLiteral("将会自动生成一个新的销售单据") + crlf2 +
                 QStringLiteral("冲平未出库商品的数量，确认吗？");
    if (!(ask ? ask(question, kAskCaption) : AskYesNo(question, kAskCaption))) {
        r.outcome = Outcome::refuse(QString());
        return r;
    }

    Transaction tx;
    // The rest of each open line, guarded against a second cancellation running at the same time.
    const QString p = in ? "jh" : "ls";
    // The cost column comes last in the select, so the positions of the others are the same on
    // both sides and index 11 is read for sales only.
    QSqlQuery lq = SelectSql("select id, coalesce(id2,0), g_sn, coalesce(" + s.sourceQty + ",0) - coalesce(" +
                                 s.doneQty + ",0) - coalesce(" + s.cancelledQty + ",0), coalesce(" + p +
                                 "_dj,0), coalesce(" + p + "_taxdj,0), coalesce(" + p + "_dzl,1), coalesce(" + p +
                                 "_tax,0), coalesce(g_xlh,''), color_name, a_name" + (in ? "" : ", coalesce(ls_cbj,0)") +
                                 " from " + s.sourceLines + " where " + s.sourceLineNo + "=? and g_sn<>? order by id",
                             {sourceNo, kPseudoGoodsSn});
    struct Rest {
        qint64 id, link;
        QString goods, serials;
        Decimal qty, price, taxPrice, discount, tax, cost;
        QVariant color, op;
    };
    QList<Rest> rests;
    while (lq.next())
        if (Dec(lq, 3) > Decimal())
            rests.append({lq.value(0).toLongLong(), lq.value(1).toLongLong(), Txt(lq, 2), Txt(lq, 8), Dec(lq, 3),
                          Dec(lq, 4), Dec(lq, 5), Dec(lq, 6), Dec(lq, 7), in ? Decimal() : Dec(lq, 11), lq.value(9),
                          lq.value(10)});
    lq.finish();
    if (rests.isEmpty()) {
        tx.rollback();
        r.outcome = Outcome::refuse(QStringLiteral("单据：") + sourceNo + QStringLiteral("，没有需要取消的商品！"));
        return r;
    }
    // The source's net amount over its goods lines: a discount of the whole document (the pseudo line,
    // or a header amount below the lines) is shared out over the rest too.
    const Decimal gross = Decimal::fromString(
        GetSqlValue("select coalesce(sum(" + p + "_zje),0) from " + s.sourceLines + " where " + s.sourceLineNo +
                        "=? and g_sn<>?",
                    {sourceNo, kPseudoGoodsSn}));
    // Net has to lie between 0 and gross, both excluded, for anything to be shared out. With gross
    // 1000, net 900 and a rest worth 200, the return gets 200 * 900 / 1000 = 180.
    const bool share = gross > Decimal() && net > Decimal() && net < gross;
    const bool twoDecimals = StrIsTrue(SysParam("cs_zjews"));
    const QString retNo = GetNewDocNo(retLines, "gl_djh", retKind);
    Decimal sum;
    for (const Rest& l : rests) {
        // The condition recomputes the rest in the database: if another instalment or cancellation
        // changed the line since it was read, no row matches and the exception leaves before the
        // commit.
        if (RunSqlCount("update " + s.sourceLines + " set " + s.cancelledQty + "=? where id=? and coalesce(" +
                            s.sourceQty + ",0) - coalesce(" + s.doneQty + ",0) - coalesce(" + s.cancelledQty +
                            ",0) = ?",
                        {Val(l.qty), l.id, Val(l.qty)}) != 1)
            throw DbError(QStringLiteral("单据：") + sourceNo + QStringLiteral("，已被他人修改，请重新查询！"), true);
        // total is with tax, amount without, and their difference is stored as the tax. Two units
        // at 100, with a taxed price of 113 and a discount of 0.9, give amount 180, total 203.4
        // and tax 23.4.
        Decimal total = l.qty * l.taxPrice * l.discount;
        Decimal amount = l.qty * l.price * l.discount;
        if (share) {
            total = total * net / gross;
            amount = amount * net / gross;
        }
        // Rounding comes before the sum and the tax difference, so the header agrees with its
        // lines and each line's amount and tax add up to its total.
        if (twoDecimals) {
            total = round2(total);
            amount = round2(amount);
        }
        sum = sum + total;
        // The return names the serials of the source line that no line of this side holds; those
        // held belong to an instalment already.
        const QString serials = lessHeld(l.serials, heldSerialLists(s, l.goods, sourceNo, 0, 0, false, false));
        // id2 of the new line takes the source line's id2, not its id. The sales branch also
        // stores the cost, per unit and for the whole line.
        if (in)
            RunSql("insert into jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, id2, th_je, th_tax, th_taxdj, th_taxje, "
                   "th_zje, a_name, color_name, g_xlh) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                   {retNo, l.goods, Val(l.price), Val(l.qty), Val(l.discount), l.link, Val(amount), Val(l.tax),
                    Val(l.taxPrice), Val(total - amount), Val(total), l.op, l.color, serials});
        else
            RunSql("insert into jxc_xsthsp (gl_djh, g_sn, th_dj, th_cbj, th_zcb, th_sl, id2, th_je, th_tax, th_taxdj, "
                   "th_taxje, th_zje, th_lsj, a_name, th_dzl, th_zhje, color_name, g_xlh) "
                   "values (?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,?)",
                   {retNo, l.goods, Val(l.price), Val(l.cost), Val(l.qty * l.cost), Val(l.qty), l.link, Val(amount),
                    Val(l.tax), Val(l.taxPrice), Val(total - amount), Val(total), l.op, Val(l.discount), Val(total),
                    l.color, serials});
    }
    const QString note = QStringLiteral("单据") + sourceNo + (in ? QStringLiteral("取消入库") : QStringLiteral("取消出库"));
    const QString op = session().CurOperName;
    // The header goes in with state 1 and the current operator as its approver, so it does not
    // pass through the pending list. The amount due is the sum negated: lines worth 180 give -180.
    RunSql("insert into " + retHeader + " (gl_djh, " + party + ", ck_sn, u_sn, " + (in ? "th_thrq" : "th_xsrq") +
               ", th_yfje, th_sfje, th_fpje, th_hkje, th_note, a_name, th_status, th_checker, th_chkrq, th_fpno, "
               "th_jsfs, th_kmmc, th_qk) values (?,?,?,?,?,?,0,0,0,?,?,1,?,?,'',1,?,0)",
           {retNo, partySn, wh, userSn, today, Val(Decimal() - sum), note, op, op, today, account});
    // The posting steps are given nothing but the number, so the lines and the header have to be
    // stored by now.
    if (in)
        PostPurchaseReturnDoc(retNo);
    else
        PostSalesReturnDoc(retNo);
    WriteLog(note + QStringLiteral("，生成") + (in ? QStringLiteral("采购退货单") : QStringLiteral("顾客退货单")) + retNo);
    tx.commit();
    r.returnNo = retNo;
    return r;
}

// Empty means the whole return may go on, which is also the answer when this side's setting
// (cs_sprk or cs_spck) is off. A line of 10 with 4 moved and 1 cancelled blocks, since 10 > 5; the
// text names the goods of the first such line.
QString OpenRestBlocksWholeReturn(InstalmentSide side, const QString& sourceNo) {
    const Side& s = sideOf(side);
    const bool in = side == InstalmentSide::Warehousing;
    if (!StrIsTrue(SysParam(in ? "cs_sprk" : "cs_spck"))) return QString();
    const QString open = GetSqlValue("select g_sn from " + s.sourceLines + " where " + s.sourceLineNo +
                                         "=? and g_sn<>? and coalesce(" + s.sourceQty + ",0) > coalesce(" + s.doneQty +
                                         ",0) + coalesce(" + s.cancelledQty + ",0) order by id limit 1",
                                     {sourceNo, kPseudoGoodsSn});
    if (open.isEmpty()) return QString();
    const QString word = in ? QStringLiteral("入库") : QStringLiteral("出库");
    return QStringLiteral("单据：") + sourceNo + QStringLiteral("，商品【") + open + QStringLiteral("】还有未") + word +
           QStringLiteral("的数量，不能整单退货！\r\n\r\n请先在商品") + word + QStringLiteral("中") + word +
           QStringLiteral("或取消") + word + QStringLiteral("，然后再整单退货！");
}

// Looks at the approved sale with its own warehouse. Of 10 sold with 4 shipped and 1 cancelled, 5
// are open, so a stock of 3 gives the refusal, naming the goods of the first such line; empty
// means no shortage was found.
QString WholeOutboundShortage(const QString& saleNo) {
    const QString goods = GetSqlValue(
        "select l.g_sn from jxc_lsxssp l join jxc_lsxsd h on h.gl_djh=l.gl_djh and h.ls_status=1 "
        "join jxc_kcsp k on k.g_sn=l.g_sn and k.ck_sn=h.ck_sn where l.gl_djh=? and l.g_sn<>? and "
        "coalesce(l.ls_sl,0) - coalesce(l.ls_cksl,0) - coalesce(l.ls_qxsl,0) > 0 and "
        "coalesce(l.ls_sl,0) - coalesce(l.ls_cksl,0) - coalesce(l.ls_qxsl,0) > coalesce(k.kc_sl,0) order by l.id limit 1",
        {saleNo, kPseudoGoodsSn});
    if (goods.isEmpty()) return QString();
    return QStringLiteral("至少有一种商品库存小于出库数量，\r\n\r\n如：‘") + goods + QStringLiteral("’不能整单出库！");
}

// Proposes a number without reserving it; WriteStagedChoices and the barcode scan test it again
// before they write.
QString NextInstalmentNo(InstalmentSide side) {
    const Side& s = sideOf(side);
    return GetNewDocNo(s.header, "gl_djh", s.kind);
}

// The left join keeps a line whose goods record is gone, with empty name columns. a_name limits
// the list to the current operator, as two drafts can carry the same number.
QSqlQuery StagedLines(InstalmentSide side, const QString& docNo) {
    const Side& s = sideOf(side);
    return SelectSql("select l.id, l.g_sn, g.g_name, l." + s.qty + " as qty, l." + s.sourceNoCol +
                         " as source, coalesce(l.g_xlh,'') as serials, l.id2, g.g_jm, g.dw_name, g.gg_name, "
                         "l.color_name, l.t_jhrq from " + s.lines +
                         " l left join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? and l.a_name=? order by l.id",
                     {docNo, session().CurOperName});
}

QString SourceParty(InstalmentSide side, const QString& sourceNo) {
    const Side& s = sideOf(side);
    return GetSqlValue("select " + QString(side == InstalmentSide::Warehousing ? "ghs_sn" : "kh_sn") + " from " +
                           s.sourceHeader + " where " + s.sourceHeaderNo + "=? and " + s.sourceState +
                           "=1 order by id limit 1",
                       {sourceNo});
}

QString SourcePartyName(InstalmentSide side, const QString& partySn) {
    return GetSqlValue(side == InstalmentSide::Warehousing ? "select ghs_name from jxc_ghsxx where ghs_sn=?"
                                                          : "select kh_name from jxc_khxx where kh_sn=?",
                       {partySn});
}

void DeleteStagedLine(InstalmentSide side, qint64 lineId) {
    RunSql("delete from " + sideOf(side).lines + " where id=? and a_name=?", {lineId, session().CurOperName});
}

// ---- lines entered one by one ----

namespace {
const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kAlreadyChosen =
    QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");

// alias goes directly before the column names and so has to include the dot. Null quantities count
// as 0, so a line of 10 with nothing recorded yet is open for 10.
QString openExpr(const Side& s, const QString& alias) {
    return "coalesce(" + alias + s.sourceQty + ",0) - coalesce(" + alias + s.doneQty + ",0) - coalesce(" + alias +
           s.cancelledQty + ",0)";
}

// The serial lists this side's lines and the operator's staged rows hold for the goods of one source
// line, the edited line and row left out. Unapproved: only lines of documents not approved (an
// approved document's serials are in the serial stock already).
QStringList heldSerialLists(const Side& s, const QString& goods, const QString& sourceNo, qint64 exceptLineId,
                            qint64 exceptStagedId, bool unapprovedOnly, bool withStaged) {
    QStringList out;
    QString sql = "select coalesce(l.g_xlh,'') from " + s.lines + " l where l.g_sn=? and l.id<>?";
    QVariantList p{goods, exceptLineId};
    // Without a source number the lines of all sources count, as the check of typed serials needs;
    // with one, the answer is about that source's share.
    if (!sourceNo.isEmpty()) {
        sql += " and l." + s.sourceNoCol + "=?";
        p << sourceNo;
    }
    // not exists also lets lines through that have no header yet, so another operator's unsaved
    // draft holds its serials too.
    if (unapprovedOnly)
        sql += " and not exists (select 1 from " + s.header + " h where h.gl_djh=l.gl_djh and h." + s.headerState +
               "=1)";
    QSqlQuery q = SelectSql(sql + " order by l.id", p);
    while (q.next()) out << Txt(q, 0);
    if (!withStaged) return out;
    // The staged choices are matched by operator and goods alone; sourceNo does not narrow them.
    QSqlQuery t = SelectSql("select coalesce(g_xlh,'') from jxc_tempspxf where a_name=? and g_sn=? and id<>? order by id",
                            {session().CurOperName, goods, exceptStagedId});
    while (t.next()) out << Txt(t, 0);
    return out;
}

QString lessHeld(QString serials, const QStringList& held) {
    for (const QString& h : held)
        if (!serials.trimmed().isEmpty()) serials = RemoveListItems(serials, h);
    return serials;
}

// Counter sales leave the shelf at the counter: their lines are never shipped by an outbound document.
QString notCounter(InstalmentSide side) {
    // Refers to the source lines as l, so it fits queries that use that alias. A null ls_dhbz
    // counts as not sold at the counter.
    return side == InstalmentSide::Outbound ? QStringLiteral(" and coalesce(l.ls_dhbz,0)<>1") : QString();
}

QString renumberIfUsed(const Side& s, const QString& docNo, const QString& date) {
    // Lines are tested rather than headers, because a draft has lines under its number before it
    // has a header. Callers must go on with the returned number.
    if (!IsDocNoUsed(s.lines, "gl_djh", docNo)) return docNo;
    return GetNewDocNoByDate(s.lines, "gl_djh", s.kind, date);
}
} // namespace

// Lists what can still be moved for one party in one warehouse. Goods with g_jy set, the pseudo
// line and, for sales, counter sales are left out; a line drops off once done and cancelled
// together reach its quantity.
QSqlQuery OpenSourceLines(InstalmentSide side, const QString& warehouseSn, const QString& partySn) {
    const Side& s = sideOf(side);
    const QString party = side == InstalmentSide::Warehousing ? "ghs_sn" : "kh_sn";
    return SelectSql("select l.id, l.g_sn, g.g_name, g.g_jm, g.gg_name, g.dw_name, g.g_sptm, g.gc_sn, l." +
                         s.sourceQty + " as qty, coalesce(l." + s.doneQty + ",0) as done, l." + s.sourceLineNo +
                         " as source from " + s.sourceLines + " l join " + s.sourceHeader + " h on h." +
                         s.sourceHeaderNo + "=l." + s.sourceLineNo + " and h." + s.sourceState +
                         "=1 join jxc_goods g on g.g_sn=l.g_sn where h.ck_sn=? and h." + party +
                         "=? and l.g_sn<>? and coalesce(g.g_jy,0)=0 and " + openExpr(s, "l.") +
                         " > 0" + notCounter(side) + " order by l." + s.sourceLineNo + ", l.g_sn, l.id",
                     {warehouseSn, partySn, kPseudoGoodsSn});
}

// Reads one source line and what is left of it. exceptLineId and exceptStagedId name the line or
// choice being edited, so its own serials still count as available; 0 excludes none. found stays
// false when the line or its goods record is gone or the id belongs to the pseudo line.
SourceLineShare ShareOfSourceLine(InstalmentSide side, qint64 sourceLineId, const QString& warehouseSn,
                                  qint64 exceptLineId, qint64 exceptStagedId) {
    const Side& s = sideOf(side);
    SourceLineShare r;
    QSqlQuery q = SelectSql("select l.id, l." + s.sourceLineNo + ", l.g_sn, g.g_name, g.gg_name, g.dw_name, "
                                "coalesce(l.color_name,''), coalesce(g.g_sccs,''), coalesce(g.g_bz,''), coalesce(l." +
                                s.sourceQty + ",0), coalesce(l." + s.doneQty + ",0), coalesce(l." + s.cancelledQty +
                                ",0), coalesce(l.g_xlh,'') from " + s.sourceLines + " l join jxc_goods g on "
                                "g.g_sn=l.g_sn where l.id=? and l.g_sn<>?",
                            {sourceLineId, kPseudoGoodsSn});
    if (!q.next()) return r;
    r.found = true;
    r.id = q.value(0).toLongLong();
    r.sourceNo = Txt(q, 1);
    r.goods = Txt(q, 2);
    r.name = Txt(q, 3);
    r.spec = Txt(q, 4);
    r.unit = Txt(q, 5);
    r.color = Txt(q, 6);
    r.maker = Txt(q, 7);
    r.note = Txt(q, 8);
    r.qty = Dec(q, 9);
    r.done = Dec(q, 10);
    r.cancelled = Dec(q, 11);
    r.open = r.qty - r.done - r.cancelled;
    const QString serials = Txt(q, 12);
    q.finish();
    // unapprovedOnly is false here: serials that went with an approved instalment are used up for
    // this source line as well.
    r.serials = serials.trimmed().isEmpty()
                    ? QString()
                    : lessHeld(serials, heldSerialLists(s, r.goods, r.sourceNo, exceptLineId, exceptStagedId, false));
    r.stock = Decimal::fromString(GetStockQty(warehouseSn, r.goods));
    return r;
}

// Tests a quantity and serials typed for one source line and returns them in the form to store.
// Nothing is written, so the caller passes the entry on to StageChoice, UpdateStagedChoice or
// UpdateInstalmentLine once outcome is ok. The edited ids are those of the line or choice under
// change, 0 for a new one.
LineEntry CheckInstalmentLine(InstalmentSide side, qint64 sourceLineId, const QString& warehouseSn,
                              const Decimal& qty, const QString& serialText, qint64 editedLineId,
                              qint64 editedStagedId) {
    const Side& s = sideOf(side);
    const bool in = side == InstalmentSide::Warehousing;
    LineEntry e;
    const SourceLineShare src = ShareOfSourceLine(side, sourceLineId, warehouseSn, editedLineId, editedStagedId);
    if (!src.found) {
        e.outcome = Outcome::refuse(in ? QStringLiteral("该采购进货单商品已不存在，请重新选择！")
                                       : QStringLiteral("该销售单商品已不存在，请重新选择！"));
        return e;
    }
    if (src.qty < src.done + qty) {
        e.outcome = Outcome::refuse(in ? QStringLiteral("入库数量不能大于进货数量！")
                                       : QStringLiteral("出库数量不能大于销售数量！"));
        return e;
    }
    e.qty = qty;
    const QString text = ReplaceSpecialChars2(serialText.trimmed());
    // Serials overrule the typed quantity: with 5 typed and three different serials, e.qty becomes
    // 3. That is why the limits are tested again after this block.
    if (!text.isEmpty()) {
        // Each serial once: a repeat would count one phone twice.
        QStringList list;
        for (const QString& item : SplitSerialList(text))
            if (!list.contains(item)) list << item;
        const QString joined = JoinSerialLines(list);
        // The directions ask opposite questions: goods coming in must bring serials not yet known,
        // goods going out must name serials the warehouse has.
        const QString bad = in ? FindKnownSerials(joined, src.goods) : CheckSerialsInStock(joined, src.goods, warehouseSn);
        if (!bad.trimmed().isEmpty()) {
            e.outcome = Outcome::refuse(QStringLiteral("串号：") + SplitSerialList(bad).join(',') + kCrLf2 +
                                        (in ? QStringLiteral("已存在，请重新输入！") : QStringLiteral("不存在，请重新输入！")));
            return e;
        }
        // Held by another document of this side not yet approved, or staged already.
        QStringList taken;
        // An empty source number widens the search to all sources of this side, since a serial is
        // one piece whichever source lists it.
        for (const QString& held : heldSerialLists(s, src.goods, QString(), editedLineId, editedStagedId, true))
            for (const QString& item : SplitSerialList(held))
                if (list.contains(item) && !taken.contains(item)) taken << item;
        if (!taken.isEmpty()) {
            e.outcome = Outcome::refuse(QStringLiteral("串号：") + taken.join(',') + kCrLf2 +
                                        (in ? QStringLiteral("已在其他未审核的入库单中，请重新输入！")
                                            : QStringLiteral("已在其他未审核的出库单中，请重新输入！")));
            return e;
        }
        e.serials = joined;
        e.qty = Decimal(list.size());
    }
    if (in && e.qty == Decimal()) {
        e.outcome = Outcome::refuse(QStringLiteral("数量不能为0！"));
        return e;
    }
    if (!in && e.qty <= Decimal()) {
        e.outcome = Outcome::refuse(QStringLiteral("数量必须大于0！"));
        return e;
    }
    if (e.qty < Decimal()) {
        e.outcome = Outcome::refuse(QStringLiteral("数量不能为0！"));
        return e;
    }
    if (!in && e.qty > src.stock) {
        e.outcome = Outcome::refuse(QStringLiteral("出库数量不能大于库存数量！"));
        return e;
    }
    // The count of the serials may exceed what the source line still has.
    if (src.qty < src.done + e.qty) {
        e.outcome = Outcome::refuse(in ? QStringLiteral("入库数量不能大于进货数量！")
                                       : QStringLiteral("出库数量不能大于销售数量！"));
        return e;
    }
    e.outcome = Outcome::success();
    return e;
}

QSqlQuery StagedChoices() {
    return SelectSql("select t.id, t.g_sn, g.g_name, g.dw_name, g.gg_name, t.ts_sl, t.ghs_sn, t.t_zp as source, "
                     "coalesce(t.g_xlh,'') as g_xlh, t.t_jhrq from jxc_tempspxf t left join jxc_goods g on "
                     "g.g_sn=t.g_sn where t.a_name=? order by t.id",
                     {session().CurOperName});
}

void ClearStagedChoices() {
    RunSql("delete from jxc_tempspxf where a_name=?", {session().CurOperName});
}

QString AlreadyChosenText(InstalmentSide side, const QString& docNo, qint64 sourceLineId) {
    const Side& s = sideOf(side);
    const QString sourceNo = GetSqlValue("select " + s.sourceLineNo + " from " + s.sourceLines + " where id=?",
                                         {sourceLineId});
    if (!GetSqlValue("select 1 from jxc_tempspxf where a_name=? and ghs_sn=? and t_zp=? limit 1",
                     {session().CurOperName, QString::number(sourceLineId), sourceNo})
             .isEmpty() ||
        !GetSqlValue("select 1 from " + s.lines + " where gl_djh=? and id2=? limit 1", {docNo, sourceLineId}).isEmpty())
        return kAlreadyChosen;
    return QString();
}

void StageChoice(InstalmentSide side, qint64 sourceLineId, const LineEntry& e, const QString& deliveryDate) {
    const Side& s = sideOf(side);
    QSqlQuery q = SelectSql("select g_sn, " + s.sourceLineNo + ", color_name from " + s.sourceLines + " where id=?",
                            {sourceLineId});
    if (!q.next()) return;
    const QString goods = Txt(q, 0), sourceNo = Txt(q, 1);
    const QVariant color = q.value(2);
    q.finish();
    // ghs_sn takes the source line's id as text and t_zp the source number. AlreadyChosenText and
    // WriteStagedChoices read them back under this meaning.
    RunSql("insert into jxc_tempspxf (g_sn, ts_sl, a_name, ghs_sn, t_zp, g_xlh, color_name, t_jhrq) "
           "values (?,?,?,?,?,?,?,?)",
           {goods, Val(e.qty), session().CurOperName, QString::number(sourceLineId), sourceNo, e.serials, color,
            deliveryDate});
}

// e should come from CheckInstalmentLine called with rowId as editedStagedId; otherwise the row's
// own serials would be reported as taken.
void UpdateStagedChoice(qint64 rowId, const LineEntry& e, const QString& deliveryDate) {
    RunSql("update jxc_tempspxf set ts_sl=?, g_xlh=?, t_jhrq=? where id=? and a_name=?",
           {Val(e.qty), e.serials, deliveryDate, rowId, session().CurOperName});
}

void DeleteStagedChoice(qint64 rowId) {
    RunSql("delete from jxc_tempspxf where id=? and a_name=?", {rowId, session().CurOperName});
}

// Moves the operator's choices into document lines and returns the number they went under. A
// pending document keeps its number, as its header already carries it; for a draft the number may
// change.
QString WriteStagedChoices(InstalmentSide side, const QString& docNo, bool pending, const QString& date) {
    const Side& s = sideOf(side);
    const QString op = session().CurOperName;
    Transaction tx;
    const QString no = pending ? docNo : renumberIfUsed(s, docNo, date);
    QSqlQuery q = SelectSql("select g_sn, ts_sl, ghs_sn, t_zp, g_xlh, color_name, t_jhrq from jxc_tempspxf "
                            "where a_name=? order by id",
                            {op});
    QList<QVariantList> rows;
    while (q.next()) rows.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)});
    q.finish();
    for (const QVariantList& r : rows) {
        const qint64 link = r[2].toString().toLongLong();
        // One line per source line and document, whatever was staged twice meanwhile.
        if (!GetSqlValue("select 1 from " + s.lines + " where gl_djh=? and id2=? limit 1", {no, link}).isEmpty())
            continue;
        insertLine(s, no, r[1], r[0].toString(), r[3].toString(), link, r[4].toString(), r[5], r[6]);
    }
    // Also removes choices skipped above as already present. Sharing the transaction with the
    // inserts means a failed step neither loses a choice nor leaves it to be written twice.
    RunSql("delete from jxc_tempspxf where a_name=?", {op});
    tx.commit();
    return no;
}

// Leaves the header's total as it was; for a saved document RecountPendingDoc brings it up to
// date.
void UpdateInstalmentLine(InstalmentSide side, qint64 lineId, const LineEntry& e, const QString& deliveryDate) {
    const Side& s = sideOf(side);
    RunSql("update " + s.lines + " set " + s.qty + "=?, g_xlh=?, t_jhrq=? where id=?",
           {Val(e.qty), e.serials, deliveryDate, lineId});
}

namespace {
// The serial's source line: the oldest open line of an approved source of the warehouse whose serial
// list holds it. Its line of the document gets the serial added (the quantity becomes the count of
// its serials), or a new line of 1 holds it. The editor's checks apply. False when no source line
// lists the serial.
bool stageSerialScan(InstalmentSide side, const QString& docNo, const QString& date, const QString& warehouseSn,
                     const QString& serial, BarcodeResult& r) {
    const Side& s = sideOf(side);
    QSqlQuery q = SelectSql("select l.id, l." + s.sourceLineNo + ", l.g_sn, l.color_name, l.g_xlh from " +
                                s.sourceLines + " l join " + s.sourceHeader + " h on h." + s.sourceHeaderNo + "=l." +
                                s.sourceLineNo + " and h." + s.sourceState + "=1 where h.ck_sn=? and l.g_sn<>? and " +
                                openExpr(s, "l.") + " > 0" + notCounter(side) +
                                " and l.g_xlh like ? escape '\\' order by l.id",
                            {warehouseSn, kPseudoGoodsSn, LikeContains(serial)});
    qint64 id = 0;
    QString sourceNo, goods;
    QVariant color;
    // The like match also finds 51234 for 123, so the split list decides. Going by id, the first
    // true match wins.
    while (q.next())
        if (SplitSerialList(Txt(q, 4)).contains(serial)) {
            id = q.value(0).toLongLong();
            sourceNo = Txt(q, 1);
            goods = Txt(q, 2);
            color = q.value(3);
            break;
        }
    q.finish();
    if (id == 0) return false;
    QSqlQuery l = SelectSql("select id, coalesce(g_xlh,'') from " + s.lines + " where gl_djh=? and id2=? order by id limit 1",
                            {docNo, id});
    const qint64 lineId = l.next() ? l.value(0).toLongLong() : 0;
    const QString held = lineId ? Txt(l, 1) : QString();
    l.finish();
    if (SplitSerialList(held).contains(serial)) {
        r.outcome = Outcome::refuse(QStringLiteral("串号：") + serial + QStringLiteral("，已添加，不能重复添加！"));
        return true;
    }
    // With A and B already on the line and C scanned, the check gets three serials and a quantity
    // of 3. Passing lineId keeps A and B from being reported as held by another document.
    const QStringList list = SplitSerialList(held) << serial;
    const LineEntry e = CheckInstalmentLine(side, id, warehouseSn, Decimal(int(list.size())), JoinSerialLines(list), lineId);
    if (!e.outcome.ok) {
        r.outcome = e.outcome;
        return true;
    }
    Transaction tx;
    // An existing line stands under docNo already and keeps it. For a new line the number is
    // tested again just before the insert, and r.docNo tells the caller which one was used.
    if (lineId) {
        RunSql("update " + s.lines + " set " + s.qty + "=?, g_xlh=? where id=?", {Val(e.qty), e.serials, lineId});
        r.lineId = lineId;
    } else {
        r.docNo = renumberIfUsed(s, docNo, date);
        r.lineId = insertLine(s, r.docNo, Val(e.qty), goods, sourceNo, id, e.serials, color, Today());
    }
    tx.commit();
    r.outcome = Outcome::success();
    return true;
}
} // namespace

// Takes a scan as the goods' barcode first and as a serial second. Success gives the line's id and
// the number it stands under, which may differ from docNo.
BarcodeResult StageByBarcode(InstalmentSide side, const QString& docNo, const QString& date,
                             const QString& warehouseSn, const QString& barcode) {
    const Side& s = sideOf(side);
    const bool in = side == InstalmentSide::Warehousing;
    BarcodeResult r;
    r.docNo = docNo;
    const QString code = barcode.trimmed();
    if (code.isEmpty()) {
        r.outcome = Outcome::refuse(QString());
        return r;
    }
    QSqlQuery q = SelectSql("select l.id, l." + s.sourceLineNo + ", l.g_sn, l.color_name from " + s.sourceLines +
                                " l join " + s.sourceHeader + " h on h." + s.sourceHeaderNo + "=l." + s.sourceLineNo +
                                " and h." + s.sourceState + "=1 join jxc_goods g on g.g_sn=l.g_sn where g.g_sptm=? "
                                "and h.ck_sn=? and l.g_sn<>? and " + openExpr(s, "l.") + " > 0" + notCounter(side) +
                                " order by l.id limit 1",
                            {code, warehouseSn, kPseudoGoodsSn});
    if (!q.next()) {
        // The serial scan answers true when it found a source line, whether it staged the serial
        // or refused it; r then holds the outcome.
        q.finish();
        // A phone's serial scanned instead of its barcode goes to the open source line that lists it.
        if (stageSerialScan(side, docNo, date, warehouseSn, code, r)) return r;
        r.outcome = Outcome::refuse(QStringLiteral("没有找到与该条码匹配的商品，") + kCrLf2 +
                                    (in ? QStringLiteral("或收货已完成。请检查！") : QStringLiteral("或出库已完成。请检查！")));
        return r;
    }
    const qint64 id = q.value(0).toLongLong();
    const QString sourceNo = Txt(q, 1), goods = Txt(q, 2);
    const QVariant color = q.value(3);
    q.finish();
    if (!GetSqlValue("select 1 from " + s.lines + " where gl_djh=? and id2=? limit 1", {docNo, id}).isEmpty()) {
        r.outcome = Outcome::refuse(kAlreadyChosen);
        return r;
    }
    // A scan stands for one piece, so a stock of at least 1 is enough here; the message sends the
    // operator to the editor for other quantities.
    if (!in && Decimal::fromString(GetStockQty(warehouseSn, goods)) < Decimal(1)) {
        r.outcome = Outcome::refuse(QStringLiteral("出库数量不能大于库存数量，请使用") + kCrLf2 +
                                    QStringLiteral("“商品添加”按钮，调整出库数量！"));
        return r;
    }
    Transaction tx;
    r.docNo = renumberIfUsed(s, docNo, date);
    r.lineId = insertLine(s, r.docNo, 1, goods, sourceNo, id, QStringLiteral(""), color, Today());
    tx.commit();
    r.outcome = Outcome::success();
    return r;
}

QString FreeInstalmentNo(InstalmentSide side, const QString& docNo, const QString& date) {
    return renumberIfUsed(sideOf(side), docNo, date);
}

// Moves a draft to a number of its new date. The first proposal is drawn from the headers, which
// know nothing of unsaved drafts; if lines already use it, the number is drawn from the lines.
QString RedateStagedLines(InstalmentSide side, const QString& docNo, const QString& date) {
    const Side& s = sideOf(side);
    Transaction tx;
    QString no = GetNewDocNoByDate(s.header, "gl_djh", s.kind, date);
    if (IsDocNoUsed(s.lines, "gl_djh", no)) no = GetNewDocNoByDate(s.lines, "gl_djh", s.kind, date);
    if (no != docNo)
        RunSql("update " + s.lines + " set gl_djh=? where gl_djh=? and a_name=?", {no, docNo, session().CurOperName});
    tx.commit();
    return no;
}

void DiscardStagedLines(InstalmentSide side, const QString& docNo) {
    const Side& s = sideOf(side);
    // Lines of a saved copy of the number stay.
    if (!GetSqlValue("select 1 from " + s.header + " where gl_djh=? limit 1", {docNo}).isEmpty()) return;
    RunSql("delete from " + s.lines + " where gl_djh=? and a_name=?", {docNo, session().CurOperName});
}

// With operatorsOnly the sum covers a draft of the current operator; without it, all lines of the
// number, as a saved document needs. No lines give 0.
Decimal InstalmentTotal(InstalmentSide side, const QString& docNo, bool operatorsOnly) {
    const Side& s = sideOf(side);
    QString sql = "select coalesce(sum(" + s.qty + "),0) from " + s.lines + " where gl_djh=? and g_sn<>?";
    QVariantList p{docNo, kPseudoGoodsSn};
    if (operatorsOnly) {
        sql += " and a_name=?";
        p << session().CurOperName;
    }
    return Decimal::fromString(GetSqlValue(sql, p));
}

QSqlQuery PendingInstalmentDocs(InstalmentSide side, const QString& key) {
    const Side& s = sideOf(side);
    const bool in = side == InstalmentSide::Warehousing;
    const QString k = ReplaceSpecialChars(key.trimmed());
    QString sql = "select h.id, h.gl_djh, h." + s.headerDate + " as docdate, h.ck_sn, c.ck_name, h." + s.headerQty +
                  " as qty, " + (in ? "p.ghs_name" : "p.kh_name") + " as party, h." + s.headerParty + " as party_sn, u.u_name, h.a_name, h." +
                  s.headerNote + " as note from " + s.header + " h left join jxc_ckxx c on c.ck_sn=h.ck_sn " +
                  (in ? "left join jxc_ghsxx p on p.ghs_sn=h.ghs_sn " : "left join jxc_khxx p on p.kh_sn=h.kh_sn ") +
                  "left join jxc_user u on u.u_sn=h.u_sn where h." + s.headerState + "=0";
    QVariantList p;
    if (!k.isEmpty()) {
        sql += " and (h.gl_djh like ? escape '\\' or c.ck_name like ? escape '\\' or h.ck_sn like ? escape '\\' or "
               "h." + s.headerNote + " like ? escape '\\')";
        const QString like = LikeContains(k);
        // One bound value per placeholder, in their order in the text: four for the key, then the
        // one of the warehouse clause below.
        p << like << like << like << like;
    }
    if (SysParam("cs_cgyh").trimmed() == QLatin1String("1") && session().CurRoleSn != QLatin1String("100001")) {
        // The alias c passed in is the one jxc_ckxx has in the join above; renaming it there
        // breaks this clause.
        const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn, QStringLiteral("c"));
        sql += " and " + a.sql;
        p << a.param;
    }
    return SelectSql(sql + " order by h.id desc", p);
}

// Shows the lines of all operators under the number and drops the pseudo line; StagedLines does
// neither.
QSqlQuery InstalmentDocLines(InstalmentSide side, const QString& docNo) {
    const Side& s = sideOf(side);
    return SelectSql("select l.id, l.gl_djh, l.id2, l.g_sn, g.g_name, g.gg_name, g.dw_name, l.color_name, l." + s.qty +
                         " as qty, l." + s.sourceNoCol + " as source, l.t_jhrq, coalesce(l.g_xlh,'') as g_xlh from " +
                         s.lines + " l left join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? and l.g_sn<>? order by l.id",
                     {docNo, kPseudoGoodsSn});
}

// Writes the sum over all lines into the header, and the state in the condition leaves an approved
// header as it is. To be called after lines change.
void RecountPendingDoc(InstalmentSide side, const QString& docNo) {
    const Side& s = sideOf(side);
    RunSql("update " + s.header + " set " + s.headerQty + "=? where gl_djh=? and " + s.headerState + "=0",
           {Val(InstalmentTotal(side, docNo, false)), docNo});
}

// True means the document's last line is gone and its header with it. False covers a line deleted
// with others left, and also a document that is not purely pending, where nothing was changed.
bool DeletePendingLine(InstalmentSide side, const QString& docNo, qint64 lineId) {
    const Side& s = sideOf(side);
    Transaction tx;
    // Only a line of a document that is still pending.
    if (GetSqlValue("select 1 from " + s.header + " where gl_djh=? and " + s.headerState + "=0 limit 1", {docNo})
            .isEmpty() ||
        !GetSqlValue("select 1 from " + s.header + " where gl_djh=? and " + s.headerState + "=1 limit 1", {docNo})
             .isEmpty()) {
        // Reached as well when an approved copy of the number exists beside the pending one: lines
        // are tied to the number alone, so the line could belong to the approved document.
        tx.rollback();
        return false;
    }
    RunSql("delete from " + s.lines + " where id=? and gl_djh=?", {lineId, docNo});
    const bool last = GetSqlValue("select 1 from " + s.lines + " where gl_djh=? limit 1", {docNo}).isEmpty();
    if (last)
        RunSql("delete from " + s.header + " where gl_djh=? and " + s.headerState + "=0", {docNo});
    else
        RecountPendingDoc(side, docNo);
    tx.commit();
    return last;
}

// The header goes first so that the test after it sees what remains: if a header is left, it is a
// copy in another state and the lines stay with it.
void DeletePendingDoc(InstalmentSide side, const QString& docNo) {
    const Side& s = sideOf(side);
    Transaction tx;
    RunSql("delete from " + s.header + " where gl_djh=? and " + s.headerState + "=0", {docNo});
    if (GetSqlValue("select 1 from " + s.header + " where gl_djh=? limit 1", {docNo}).isEmpty())
        RunSql("delete from " + s.lines + " where gl_djh=?", {docNo});
    tx.commit();
}

// Returns four name and value pairs, such as ghsName or khTele. An unknown party gives the same
// names with empty values.
QList<QPair<QString, QString>> InstalmentPartyVariables(InstalmentSide side, const QString& partySn) {
    const bool in = side == InstalmentSide::Warehousing;
    const QString p = in ? "ghs" : "kh";
    QSqlQuery q = SelectSql("select " + p + "_name, " + p + "_lxr, " + p + "_tele, " + p + "_address from " +
                                (in ? "jxc_ghsxx" : "jxc_khxx") + " where " + p + "_sn=? order by id limit 1",
                            {partySn});
    const bool found = q.next();
    QList<QPair<QString, QString>> out;
    // The order has to match the columns of the select above, as the value is taken by position.
    const QStringList names{"Name", "Lxr", "Tele", "Address"};
    for (int i = 0; i < names.size(); ++i) out.append({p + names[i], found ? Txt(q, i) : QString()});
    return out;
}
