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
#include "dberror.h"

using namespace postings;

namespace {
struct Side {
    QString kind, header, lines, qty, sourceNoCol, sourceHeader, sourceHeaderNo, sourceState, sourceLines,
        sourceLineNo, sourceQty, doneQty, cancelledQty, headerDate, headerQty, headerNote, headerParty,
        headerState, pendingLog;
};

const Side& sideOf(InstalmentSide s) {
    static const Side rk{"RK",      "jxc_rkd", "jxc_rksp", "rk_sl",   "j_sn",     "jxc_jhd",  "j_sn",
                         "j_status", "jxc_jhsp", "j_sn",   "jh_sl",   "jh_rksl",  "jh_qxsl",  "rk_rq",
                         "rk_zsl",  "rk_note",  "ghs_sn",  "rk_status", QStringLiteral("增加未审核入库单")};
    static const Side ck{"CK",       "jxc_ckd",    "jxc_cksp", "ck_sl",   "gl_djh2", "jxc_lsxsd", "gl_djh",
                         "ls_status", "jxc_lsxssp", "gl_djh",  "ls_sl",   "ls_cksl", "ls_qxsl",   "ck_rq",
                         "ck_zsl",   "ck_note",    "kh_sn",    "ck_status", QStringLiteral("增加未审核出库单")};
    return s == InstalmentSide::Warehousing ? rk : ck;
}
} // namespace

QString InstalmentKind(InstalmentSide side) {
    return sideOf(side).kind;
}

Outcome StageWholeSource(InstalmentSide side, const QString& docNo, const QString& sourceNo,
                         const QString& warehouseSn) {
    const Side& s = sideOf(side);
    if (GetSqlValue("select 1 from " + s.sourceHeader + " where " + s.sourceHeaderNo + "=? and " + s.sourceState +
                        "=1 and ck_sn=? limit 1",
                    {sourceNo, warehouseSn})
            .isEmpty())
        return Outcome::refuse(QStringLiteral("单据：") + sourceNo + QStringLiteral("，不是该仓库已审核的单据！"));
    const QString op = session().CurOperName;
    Transaction tx;
    RunSql("delete from " + s.lines + " where gl_djh=? and a_name=?", {docNo, op});
    QSqlQuery q = SelectSql("select id, g_sn, coalesce(" + s.sourceQty + ",0) - coalesce(" + s.doneQty +
                                ",0) - coalesce(" + s.cancelledQty + ",0), coalesce(g_xlh,''), color_name from " +
                                s.sourceLines + " where " + s.sourceLineNo + "=? and g_sn<>? and id2=id order by id",
                            {sourceNo, kPseudoGoodsSn});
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
        QString serials = o.serials;
        if (!serials.trimmed().isEmpty()) {
            QSqlQuery held = SelectSql("select coalesce(g_xlh,'') from " + s.lines + " where g_sn=? and " +
                                           s.sourceNoCol + "=? order by id",
                                       {o.goods, sourceNo});
            while (held.next()) serials = RemoveListItems(serials, Txt(held, 0));
        }
        RunSql("insert into " + s.lines + " (gl_djh, " + s.qty + ", g_sn, a_name, " + s.sourceNoCol +
                   ", id2, g_xlh, color_name, t_jhrq) values (?,?,?,?,?,?,?,?,?)",
               {docNo, Val(o.qty), o.goods, op, sourceNo, o.id, serials, o.color, Today()});
    }
    tx.commit();
    return Outcome::success(QString::number(open.size()));
}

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
    const bool share = gross > Decimal() && net > Decimal() && net < gross;
    const bool twoDecimals = StrIsTrue(SysParam("cs_zjews"));
    const QString retNo = GetNewDocNo(retLines, "gl_djh", retKind);
    Decimal sum;
    for (const Rest& l : rests) {
        if (RunSqlCount("update " + s.sourceLines + " set " + s.cancelledQty + "=? where id=? and coalesce(" +
                            s.sourceQty + ",0) - coalesce(" + s.doneQty + ",0) - coalesce(" + s.cancelledQty +
                            ",0) = ?",
                        {Val(l.qty), l.id, Val(l.qty)}) != 1)
            throw DbError(QStringLiteral("单据：") + sourceNo + QStringLiteral("，已被他人修改，请重新查询！"), true);
        Decimal total = l.qty * l.taxPrice * l.discount;
        Decimal amount = l.qty * l.price * l.discount;
        if (share) {
            total = total * net / gross;
            amount = amount * net / gross;
        }
        if (twoDecimals) {
            total = round2(total);
            amount = round2(amount);
        }
        sum = sum + total;
        QString serials = l.serials;
        if (!serials.trimmed().isEmpty()) {
            QSqlQuery held = SelectSql("select coalesce(g_xlh,'') from " + s.lines + " where g_sn=? and " +
                                           s.sourceNoCol + "=? order by id",
                                       {l.goods, sourceNo});
            while (held.next()) serials = RemoveListItems(serials, Txt(held, 0));
        }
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
    RunSql("insert into " + retHeader + " (gl_djh, " + party + ", ck_sn, u_sn, " + (in ? "th_thrq" : "th_xsrq") +
               ", th_yfje, th_sfje, th_fpje, th_hkje, th_note, a_name, th_status, th_checker, th_chkrq, th_fpno, "
               "th_jsfs, th_kmmc, th_qk) values (?,?,?,?,?,?,0,0,0,?,?,1,?,?,'',1,?,0)",
           {retNo, partySn, wh, userSn, today, Val(Decimal() - sum), note, op, op, today, account});
    if (in)
        PostPurchaseReturnDoc(retNo);
    else
        PostSalesReturnDoc(retNo);
    WriteLog(note + QStringLiteral("，生成") + (in ? QStringLiteral("采购退货单") : QStringLiteral("顾客退货单")) + retNo);
    tx.commit();
    r.returnNo = retNo;
    return r;
}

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

QString NextInstalmentNo(InstalmentSide side) {
    const Side& s = sideOf(side);
    return GetNewDocNo(s.header, "gl_djh", s.kind);
}

QSqlQuery OpenSourceDocs(InstalmentSide side, const QString& warehouseSn) {
    const Side& s = sideOf(side);
    const bool in = side == InstalmentSide::Warehousing;
    const QString date = in ? "j_jhrq" : "ls_xsrq";
    const QString note = in ? "j_note" : "ls_note";
    const QString party = in ? "left join jxc_ghsxx p on p.ghs_sn=h.ghs_sn" : "left join jxc_khxx p on p.kh_sn=h.kh_sn";
    const QString partyName = in ? "p.ghs_name" : "p.kh_name";
    return SelectSql("select h." + s.sourceHeaderNo + " as docno, h." + date + " as docdate, " + partyName +
                         " as party, h." + note + " as note from " + s.sourceHeader + " h " + party + " where h." +
                         s.sourceState + "=1 and h.ck_sn=? and exists (select 1 from " + s.sourceLines + " l where l." +
                         s.sourceLineNo + "=h." + s.sourceHeaderNo + " and l.g_sn<>? and l.id2=l.id and coalesce(l." +
                         s.sourceQty + ",0) > coalesce(l." + s.doneQty + ",0) + coalesce(l." + s.cancelledQty +
                         ",0)) order by h.id desc",
                     {warehouseSn, kPseudoGoodsSn});
}

QSqlQuery StagedLines(InstalmentSide side, const QString& docNo) {
    const Side& s = sideOf(side);
    return SelectSql("select l.id, l.g_sn, g.g_name, l." + s.qty + " as qty, l." + s.sourceNoCol +
                         " as source, coalesce(l.g_xlh,'') as serials from " + s.lines +
                         " l left join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? and l.a_name=? order by l.id",
                     {docNo, session().CurOperName});
}

QSqlQuery InstalmentDocs(InstalmentSide side, int state) {
    const Side& s = sideOf(side);
    return SelectSql("select h.id, h.gl_djh, h." + s.headerDate + " as docdate, c.ck_name, h." + s.headerQty +
                         " as qty, h.a_name, h." + s.headerNote + " as note from " + s.header +
                         " h left join jxc_ckxx c on c.ck_sn=h.ck_sn where h." + s.headerState + "=? order by h.id desc",
                     {state});
}

QString SourceParty(InstalmentSide side, const QString& sourceNo) {
    const Side& s = sideOf(side);
    return GetSqlValue("select " + QString(side == InstalmentSide::Warehousing ? "ghs_sn" : "kh_sn") + " from " +
                           s.sourceHeader + " where " + s.sourceHeaderNo + "=? and " + s.sourceState +
                           "=1 order by id limit 1",
                       {sourceNo});
}

void DeleteStagedLine(InstalmentSide side, qint64 lineId) {
    RunSql("delete from " + sideOf(side).lines + " where id=? and a_name=?", {lineId, session().CurOperName});
}
