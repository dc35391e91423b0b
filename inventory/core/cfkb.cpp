#include "cfkb.h"
#include "clock.h"
#include "dataaccess.h"
#include "dberror.h"
#include "dockinds.h"
#include "goodscodes.h"
#include "messages.h"
#include "monthrows.h"
#include "oplog.h"
#include "postcommon.h"
#include "recalcset.h"
#include "serials.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "stockcheck.h"
#include "stockwriters.h"
#include <map>
#include <vector>

using namespace postings;

namespace inventory {

namespace {
struct AssemblyDef {
    Assembly kind;
    QString code, p, dateCol, header, lines, docLabel, logTitle, headerParty, lineParty;
};

const AssemblyDef& def(Assembly k) {
    static const AssemblyDef split{Assembly::Split,
                                   "CF",
                                   "cf",
                                   "cf_cfrq",
                                   "jxc_cfd",
                                   "jxc_cfsp",
                                   QStringLiteral("拆分单"),
                                   QStringLiteral("商品拆分单"),
                                   QStringLiteral("被拆分出库"),
                                   QStringLiteral("拆分入库")};
    static const AssemblyDef bundle{Assembly::Bundle,
                                    "KB",
                                    "kb",
                                    "kb_kbrq",
                                    "jxc_kbd",
                                    "jxc_kbsp",
                                    QStringLiteral("捆绑单"),
                                    QStringLiteral("商品捆绑单"),
                                    QStringLiteral("捆绑入库"),
                                    QStringLiteral("被捆绑出库")};
    return k == Assembly::Split ? split : bundle;
}

// One movement of the document: the header goods or a line, signed as the stock moves.
struct Move {
    QString goods, warehouse, serials, op;
    Decimal qty, price, amount; // qty and amount signed
    bool header = false;
};

struct AssemblyDoc {
    bool found = false;
    QString date, userSn, userName, note;
    std::vector<Move> moves; // the header's movement first, then the lines in id order
};

// The pending or approved document as its rows stand (the header row given by id, or the approved
// one of the number).
AssemblyDoc readDoc(const AssemblyDef& d, const QString& docNo, qint64 headerId) {
    AssemblyDoc doc;
    const QString where = headerId > 0 ? QStringLiteral("h.id=?") : "h.gl_djh=? and h." + d.p + "_status=1";
    QSqlQuery h =
        SelectSql("select h.ck_sn, h." + d.dateCol + ", h.g_sn, h." + d.p + "_cbj, h." + d.p +
                      "_sl, h.u_sn, u.u_name, h.a_name, h." + d.p + "_note, h.t_ph from " + d.header +
                      " h left join jxc_user u on u.u_sn=h.u_sn where " + where + " order by h.id limit 1",
                  {headerId > 0 ? QVariant(headerId) : QVariant(docNo)});
    if (!h.next()) return doc;
    doc.found = true;
    doc.date = Txt(h, 1);
    doc.userSn = Txt(h, 5);
    doc.userName = Txt(h, 6);
    doc.note = Txt(h, 8);
    const bool split = d.kind == Assembly::Split;
    const Decimal hq = Dec(h, 4), hp = Dec(h, 3);
    doc.moves.push_back({Txt(h, 2), Txt(h, 0), Txt(h, 9), Txt(h, 7), split ? -hq : hq, hp,
                         split ? -(hq * hp) : hq * hp, true});
    h.finish();
    QSqlQuery l = SelectSql("select g_sn, ck_sn, g_xlh, a_name, " + d.p + "_sl, " + d.p + "_dj, " + d.p +
                                "_zje from " + d.lines + " where gl_djh=? and g_sn<>? order by id",
                            {docNo, kPseudoGoodsSn});
    while (l.next()) {
        const Decimal q = Dec(l, 4), a = Dec(l, 6);
        doc.moves.push_back(
            {Txt(l, 0), Txt(l, 1), Txt(l, 2), Txt(l, 3), split ? q : -q, Dec(l, 5), split ? a : -a, false});
    }
    return doc;
}

bool hasSerialStock(const QString& goods, const QString& warehouse) {
    return !GetSqlValue("select 1 from jxc_tkc where g_sn=? and ck_sn=? and t_sl=1 limit 1",
                        {goods, warehouse})
                .isEmpty();
}

QString shortageOf(const AssemblyDef& d, const AssemblyDoc& doc, bool incoming) {
    // Quantities per goods and warehouse: one goods may leave one warehouse on several lines.
    std::map<std::pair<QString, QString>, Decimal> out;
    for (const Move& m : doc.moves) {
        const bool leaves = incoming ? m.qty > Decimal() : m.qty < Decimal();
        if (leaves) out[{m.goods, m.warehouse}] += m.qty.abs();
    }
    for (const auto& [key, qty] : out) {
        const Decimal stock = Decimal::fromString(
            GetSqlValue("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {key.first, key.second}));
        if (qty > stock) {
            const bool ask = StrIsTrue(SysParam("cs_kc"));
            return QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + key.first +
                   (ask ? QStringLiteral("”：出库将会出现负库存，是否继续？")
                        : QStringLiteral("”：不能出库！"));
        }
    }
    (void)d;
    return QString();
}

// What the posting needs and what keeps stock and serials sound: the records, quantities above 0,
// serial goods moved with one serial per unit, outgoing serials in stock where they leave, incoming
// ones new to their goods, and no shortage when negative stock is refused.
QString assemblyProblems(const AssemblyDef& d, const QString& docNo, qint64 headerId) {
    const AssemblyDoc doc = readDoc(d, docNo, headerId);
    if (!doc.found) return kDocumentGoneText;
    if (GetSqlValue("select 1 from jxc_user where u_sn=? limit 1", {doc.userSn}).isEmpty())
        return QStringLiteral("该单据的经办人或仓库资料已不存在，不能审核！");
    if (doc.moves.size() < 2)
        return d.kind == Assembly::Split ? QStringLiteral("没有拆分成的商品，不能审核！")
                                         : QStringLiteral("没有被捆绑的商品，不能审核！");
    for (const Move& m : doc.moves) {
        if (GetSqlValue("select 1 from jxc_ckxx where ck_sn=? limit 1", {m.warehouse}).isEmpty())
            return QStringLiteral("该单据的经办人或仓库资料已不存在，不能审核！");
        if (GetSqlValue("select 1 from jxc_goods where g_sn=? limit 1", {m.goods}).isEmpty())
            return QStringLiteral("该单据中的商品“%1”已不存在，不能审核！").arg(m.goods);
        if (m.qty == Decimal() || (m.header == (d.kind == Assembly::Split)) != (m.qty < Decimal()))
            return QStringLiteral("该单据中的商品“%1”数量必须大于0，不能审核！").arg(m.goods);
        const QStringList serials = SplitSerialList(m.serials);
        if (m.qty < Decimal()) {
            if (hasSerialStock(m.goods, m.warehouse) && Decimal(serials.size()) != m.qty.abs())
                return QStringLiteral("商品“%1”按串号管理，串号个数必须与数量相同，不能审核！").arg(m.goods);
            const QString missing = CheckSerialsInStock(m.serials, m.goods, m.warehouse);
            if (!missing.isEmpty())
                return QStringLiteral("串号：\r\n") + missing + QStringLiteral("\r\n不在库存中，不能审核！");
        } else {
            const QString known = FindKnownSerials(m.serials, m.goods);
            if (!known.isEmpty())
                return QStringLiteral("串号：\r\n") + known + QStringLiteral("\r\n已经存在，不能审核！");
        }
    }
    if (!StrIsTrue(SysParam("cs_kc"))) return shortageOf(d, doc, false);
    return QString();
}

void postAssembly(const AssemblyDef& d, const QString& docNo) {
    const AssemblyDoc doc = readDoc(d, docNo, 0);
    if (!doc.found) throw DbError(kDocumentGoneText);
    const QString checkDay = Today();
    const QString month = doc.date.left(7);
    GoodsLookup goods(d.docLabel + QStringLiteral("%1中的商品“%2”已不存在，不能记账。"));
    LedgerWriter ledger;
    // The bundle's incoming row and the split's outgoing row both come first: the header's movement.
    for (const Move& m : doc.moves) {
        PostedHeader ph;
        ph.number = docNo;
        ph.date = doc.date;
        ph.userName = doc.userName;
        ph.note = doc.note;
        ph.warehouseSn = m.warehouse;
        ph.warehouseName = GetSqlValue("select ck_name from jxc_ckxx where ck_sn=?", {m.warehouse});
        ph.partyName = m.header ? d.headerParty : d.lineParty;
        LedgerEntry e = PostedLedgerEntry(d.p, ph, doc.date, m.goods, goods.get(docNo, m.goods), checkDay);
        e.serials = m.serials;
        e.price = e.taxPrice = Val(m.price);
        e.qty = Val(m.qty);
        e.gross = e.amount = Val(m.amount);
        e.shelfQty = Val(m.qty.abs());
        e.discount = 1;
        e.profit = e.tax = e.taxAmount = e.retail = 0;
        e.party = QString();
        e.op = m.op;
        ledger.append(e);
    }
    InitMonthStockRows(month);
    RecalcSet rc;
    Decimal sum;
    for (const Move& m : doc.moves) {
        sum += m.amount;
        if (d.kind == Assembly::Split && m.qty > Decimal()) {
            // A result goes in at the cost typed on its line, averaged into its warehouse and goods.
            MoveStockAtCost(m.goods, m.warehouse, m.qty, m.qty, m.amount, m.price, true);
            RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+?, g_pjjj=? where g_sn=?",
                   {Val(m.qty), Val(GoodsAverage(m.goods, m.price)), m.goods});
        } else {
            MoveStock(m.goods, m.warehouse, m.qty, m.qty, Decimal(), true, m.price);
            RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+? where g_sn=?", {Val(m.qty), m.goods});
        }
        RunSql("update jxc_kcjs set js_sl=coalesce(js_sl,0)+?, js_zje=coalesce(js_zje,0)+? where js_rq=? and "
               "ck_sn=?",
               {Val(m.qty), Val(m.amount), month, m.warehouse});
        rc.stock(m.goods, m.warehouse, doc.date);
        if (m.qty < Decimal())
            SetSerialsStock(m.goods, m.warehouse, m.serials, doc.date, "0");
        else
            AddSerials(m.goods, m.warehouse, m.serials, doc.date);
    }
    rc.run();
    WriteLog(QStringLiteral("增加已审核") + d.logTitle + docNo + QStringLiteral("，共") +
             QString::number(doc.moves.size()) + QStringLiteral("种商品"));
    InsertCostDifferenceRow(docNo, doc.date, doc.userSn, d.docLabel, sum, false);
}

// A cancellation takes the incoming goods out again and deletes their serials: refused once a serial
// has left (its sale keeps its history), and by the stocktake guard.
QString incomingSerialsLeft(const AssemblyDef& d, const CancelTarget& t) {
    const AssemblyDoc doc = readDoc(d, t.docNo, 0);
    for (const Move& m : doc.moves) {
        if (m.qty <= Decimal() || m.serials.trimmed().isEmpty()) continue;
        const QString missing = CheckSerialsInStock(m.serials, m.goods, m.warehouse);
        if (!missing.isEmpty())
            return QStringLiteral("串号：\r\n") + missing +
                   QStringLiteral("\r\n已不在库存中，不能取消审核！");
    }
    return CheckStocktakeBeforeUnapprove(t.docNo);
}

StepVerdict incomingShortage(const AssemblyDef& d, const CancelTarget& t, const DocAsker& ask) {
    const QString shortage = shortageOf(d, readDoc(d, t.docNo, 0), true);
    if (shortage.isEmpty()) return StepVerdict::ok();
    if (!StrIsTrue(SysParam("cs_kc"))) return StepVerdict::refuse(shortage);
    return ask(shortage, kAskCaption) ? StepVerdict::ok() : StepVerdict::declined();
}
} // namespace

void InstallAssemblySteps() {
    InstallDocSteps();
    for (Assembly k : {Assembly::Split, Assembly::Bundle}) {
        const AssemblyDef& d = def(k);
        const DocKindDef* found = FindKind(d.code);
        if (!found || found->post) continue;
        DocKindDef kind = *found;
        kind.approveChecks = [&d](const QString& docNo, qint64 headerId) {
            return assemblyProblems(d, docNo, headerId);
        };
        kind.post = [&d](const QString& docNo) { postAssembly(d, docNo); };
        kind.cancelGuard = [&d](const CancelTarget& t) { return incomingSerialsLeft(d, t); };
        kind.afterConfirm = [&d](const CancelTarget& t, const DocAsker& ask) {
            return incomingShortage(d, t, ask);
        };
        RegisterDocKind(kind);
    }
}

ApprovalOutcome ApproveAssembly(Assembly kind, qint64 headerId, const DocAsker& askArg) {
    InstallAssemblySteps();
    const AssemblyDef& d = def(kind);
    const QString docNo = GetSqlValue("select gl_djh from " + d.header + " where id=?", {headerId});
    if (StrIsTrue(SysParam("cs_kc"))) {
        const QString shortage = shortageOf(d, readDoc(d, docNo, headerId), false);
        if (!shortage.isEmpty()) {
            const bool yes = askArg ? askArg(shortage, kAskCaption) : AskYesNo(shortage, kAskCaption);
            if (!yes) {
                ApprovalOutcome o;
                o.docNo = docNo;
                return o;
            }
        }
    }
    ApprovalOutcome o = ApproveDoc(d.code, headerId, askArg);
    if (!o.ok && o.text == kAlreadyApprovedText) o.text.clear();
    return o;
}

} // namespace inventory
