/*
 * Turns one goods into several (a split) or several into one (a bundle), from the entry page
 * through saving and approval to posting and cancelling. Lines are staged in jxc_tempspxf, copied
 * to the document's line table, previewed through jxc_cfsptmp and completed when SaveAssembly
 * writes the header with status 0. Approval reads the rows back as signed movements, and the same
 * movements feed the checks, the ledger, the stock and the serials. InstallAssemblySteps has to
 * run before ApproveDoc, because it hangs these checks and the posting on the registered document
 * kinds. The two kinds share nearly all code and differ by column prefix, table names and the
 * direction in which stock moves.
 */
#include "cfkb.h"
#include "clock.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "dberror.h"
#include "defaults.h"
#include "dockinds.h"
#include "goodscodes.h"
#include "kccx.h"
#include "messages.h"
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
#include <QMap>
#include <map>
#include <vector>

using namespace postings;

namespace inventory {

namespace {
// The names are joined straight into SQL text, so they must stay fixed literals and not come from
// input. The prefix p builds column names, for example "cf" gives cf_sl and cf_status. The two
// party texts are what the ledger shows for the header's movement and for the lines' movements.
struct AssemblyDef {
    Assembly kind;
    QString code, p, dateCol, header, lines, docLabel, logTitle, headerParty, lineParty;
};

// Hands out references to function statics, which the lambdas in InstallAssemblySteps go on using
// long after that function has returned. Returning a copy here would leave them dangling.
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
    // The serials stay in one text, as stored in the row, and are split only where they must be
    // counted. The op is the operator name stored on that row, so header and lines can carry
    // different ones.
    QString goods, warehouse, serials, op;
    Decimal qty, price, amount; // qty and amount signed
    bool header = false;
};

// When found is false the other fields are empty and moves has no header entry, so callers test
// found before they rely on the contents.
struct AssemblyDoc {
    bool found = false;
    QString date, userSn, userName, note;
    std::vector<Move> moves; // the header's movement first, then the lines in id order
};

// The pending or approved document as its rows stand (the header row given by id, or the approved
// one of the number).
AssemblyDoc readDoc(const AssemblyDef& d, const QString& docNo, qint64 headerId) {
    AssemblyDoc doc;
    // A positive id picks that exact header whatever its status, which is what the approval checks
    // need. With 0 the number alone is not enough, as a pending and an approved header may share
    // it, so status 1 is required.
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
    // The sign is set here once and the rest of the posting relies on it. A split of 2 units at
    // cost 50 gives the header qty -2 and amount -100; a bundle of the same size gives +2 and
    // +100. The lines get the opposite sign of their header.
    const Decimal hq = Dec(h, 4), hp = Dec(h, 3);
    doc.moves.push_back({Txt(h, 2), Txt(h, 0), Txt(h, 9), Txt(h, 7), split ? -hq : hq, hp,
                         split ? -(hq * hp) : hq * hp, true});
    h.finish();
    // Rows of the pseudo goods are left out because they stand for no stock movement. The amount
    // is taken from the stored line total and not recomputed from price and quantity, so a total
    // rounded at entry is posted as it was shown.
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

// Goods count as kept by serial in a warehouse as long as at least one of their serials there has
// t_sl=1. The answer therefore depends on the current stock and not on a setting of the goods.
bool hasSerialStock(const QString& goods, const QString& warehouse) {
    return !GetSqlValue("select 1 from jxc_tkc where g_sn=? and ck_sn=? and t_sl=1 limit 1",
                        {goods, warehouse})
                .isEmpty();
}

// Returns the text for the first goods that would run short, or an empty string. With incoming
// false it tests what leaves on approval; with incoming true it tests what came in, since a
// cancellation has to take those units out again. The wording is a question when cs_kc allows
// negative stock and a refusal otherwise, so the caller must act on the same setting.
QString shortageOf(const AssemblyDef& d, const AssemblyDoc& doc, bool incoming) {
    // Quantities per goods and warehouse: one goods may leave one warehouse on several lines.
    std::map<std::pair<QString, QString>, Decimal> out;
    for (const Move& m : doc.moves) {
        const bool leaves = incoming ? m.qty > Decimal() : m.qty < Decimal();
        // Summing first matters: two lines of 3 and 4 from a warehouse holding 5 would each pass
        // alone, but together they need 7 and are reported.
        if (leaves) out[{m.goods, m.warehouse}] += m.qty.abs();
    }
    for (const auto& [key, qty] : out) {
        const Decimal stock = Decimal::fromString(GetStockQty(key.second, key.first));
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
    // An empty result means the document may be posted. The checks run from missing records to
    // quantities, serials and finally stock, and the first problem found is the one reported.
    const AssemblyDoc doc = readDoc(d, docNo, headerId);
    if (!doc.found) return kDocumentGoneText;
    if (GetSqlValue("select 1 from jxc_user where u_sn=? limit 1", {doc.userSn}).isEmpty())
        return QStringLiteral("该单据的经办人或仓库资料已不存在，不能审核！");
    // The header's movement is always the first entry, so fewer than two means that there is not
    // one goods line.
    if (doc.moves.size() < 2)
        return d.kind == Assembly::Split ? QStringLiteral("没有拆分成的商品，不能审核！")
                                         : QStringLiteral("没有被捆绑的商品，不能审核！");
    for (const Move& m : doc.moves) {
        if (GetSqlValue("select 1 from jxc_ckxx where ck_sn=? limit 1", {m.warehouse}).isEmpty())
            return QStringLiteral("该单据的经办人或仓库资料已不存在，不能审核！");
        if (GetSqlValue("select 1 from jxc_goods where g_sn=? limit 1", {m.goods}).isEmpty())
            return QStringLiteral("该单据中的商品“%1”已不存在，不能审核！").arg(m.goods);
        // Works on the signed quantity, so "above 0" becomes "has the sign its role demands". A
        // split's header and a bundle's lines must be negative, the other two positive. A split
        // header stored as 3 reads as -3 and passes; stored as -3 it reads as +3, the two sides
        // differ and it is refused.
        if (m.qty == Decimal() || (m.header == (d.kind == Assembly::Split)) != (m.qty < Decimal()))
            return QStringLiteral("该单据中的商品“%1”数量必须大于0，不能审核！").arg(m.goods);
        const QStringList serials = SplitSerialList(m.serials);
        if (m.qty < Decimal()) {
            // The count is enforced only on the outgoing side and only while the warehouse holds
            // serials of these goods. Goods without serials in stock there can leave with an empty
            // serial text.
            if (hasSerialStock(m.goods, m.warehouse) && Decimal(serials.size()) != m.qty.abs())
                return QStringLiteral("商品“%1”按串号管理，串号个数必须与数量相同，不能审核！").arg(m.goods);
            const QString missing = CheckSerialsInStock(m.serials, m.goods, m.warehouse);
            if (!missing.isEmpty())
                return QStringLiteral("串号：\r\n") + missing + QStringLiteral("\r\n不在库存中，不能审核！");
        } else {
            // Incoming serials are checked against the goods as a whole and not against one
            // warehouse, because a serial already known for the goods elsewhere would otherwise be
            // entered twice.
            const QString known = FindKnownSerials(m.serials, m.goods);
            if (!known.isEmpty())
                return QStringLiteral("串号：\r\n") + known + QStringLiteral("\r\n已经存在，不能审核！");
        }
    }
    // When cs_kc allows negative stock the shortage is not a refusal, and ApproveAssembly has
    // already put it to the user as a question.
    if (!StrIsTrue(SysParam("cs_kc"))) return shortageOf(d, doc, false);
    return QString();
}

void postAssembly(const AssemblyDef& d, const QString& docNo) {
    // The id 0 makes readDoc look for the approved header of the number, so the header must
    // already have status 1 when posting starts. If it is not found an exception is thrown, since
    // this function has no return value to report it by.
    const AssemblyDoc doc = readDoc(d, docNo, 0);
    if (!doc.found) throw DbError(kDocumentGoneText);
    const QString checkDay = Today();
    QStringList warehouses, goodsList;
    for (const Move& m : doc.moves) {
        warehouses << m.warehouse;
        goodsList << m.goods;
    }
    // Built from every warehouse and goods the document touches, before anything is written, and
    // refreshed at the end once the ledger and the recalculation are done.
    MonthRowsRefresh month(warehouses, goodsList, doc.date);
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
        // PostedLedgerEntry gives the common fields and the lines below replace the values that
        // differ for an assembly. Price and taxed price are equal and profit, tax and retail are
        // zero, because goods only change form here and nothing is bought or sold.
        LedgerEntry e = PostedLedgerEntry(d.p, ph, doc.date, m.goods, goods.get(docNo, m.goods), checkDay);
        e.serials = m.serials;
        e.price = e.taxPrice = Val(m.price);
        // The quantity keeps its sign, which is how the ledger tells goods going out from goods
        // coming in, while shelfQty takes the absolute value.
        e.qty = Val(m.qty);
        e.gross = e.amount = Val(m.amount);
        e.shelfQty = Val(m.qty.abs());
        e.discount = 1;
        e.profit = e.tax = e.taxAmount = e.retail = 0;
        e.party = QString();
        e.op = m.op;
        ledger.append(e);
    }
    // Has to come before the loop below, as that loop changes the stock figures this call is meant
    // to note.
    NoteStockBefore(docNo, d.p);
    RecalcSet rc;
    Decimal sum;
    for (const Move& m : doc.moves) {
        // Adds signed amounts, so the sum is what the document gained or lost in value. A split
        // taking out 100 and putting in lines of 60 and 50 gives -100 + 60 + 50 = 10, and that
        // difference goes to InsertCostDifferenceRow at the end.
        sum += m.amount;
        if (d.kind == Assembly::Split && m.qty > Decimal()) {
            // A result goes in at the cost typed on its line, averaged into its warehouse and goods.
            MoveStockAtCost(m.goods, m.warehouse, m.qty, m.qty, m.amount, m.price, true);
            // Only the results of a split rewrite the average cost g_pjjj, since their cost is
            // typed in and can differ from what the goods cost before. GoodsAverage is called
            // after the movement above.
            RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+?, g_pjjj=? where g_sn=?",
                   {Val(m.qty), Val(GoodsAverage(m.goods, m.price)), m.goods});
        } else {
            // Takes the outgoing goods of a split and both sides of a bundle. The quantity is
            // already signed, so the same addition to g_kc lowers it for goods that leave and
            // raises it for goods that arrive.
            MoveStock(m.goods, m.warehouse, m.qty, m.qty, Decimal(), true, m.price);
            RunSql("update jxc_goods set g_kc=coalesce(g_kc,0)+? where g_sn=?", {Val(m.qty), m.goods});
        }
        rc.stock(m.goods, m.warehouse, doc.date);
        // Outgoing serials keep their rows and are only marked with "0", while incoming ones are
        // added as new rows. This is why the checks demand that the first exist and the second do
        // not.
        if (m.qty < Decimal())
            SetSerialsStock(m.goods, m.warehouse, m.serials, doc.date, "0");
        else
            AddSerials(m.goods, m.warehouse, m.serials, doc.date);
    }
    // Runs after the loop so that goods and warehouses collected from every movement are
    // recalculated from the finished rows, and before the month rows are refreshed from that
    // result.
    rc.run();
    month.refresh();
    WriteLog(QStringLiteral("增加已审核") + d.logTitle + docNo + QStringLiteral("，共") +
             QString::number(doc.moves.size()) + QStringLiteral("种商品"));
    InsertCostDifferenceRow(docNo, doc.date, doc.userSn, d.docLabel, sum, false);
}

// A cancellation takes the incoming goods out again and deletes their serials: refused once a serial
// has left (its sale keeps its history), and by the stocktake guard.
QString incomingSerialsLeft(const AssemblyDef& d, const CancelTarget& t) {
    const AssemblyDoc doc = readDoc(d, t.docNo, 0);
    for (const Move& m : doc.moves) {
        // Movements that went out are skipped because cancelling brings them back, which needs
        // nothing from the present stock. Incoming goods without serials have nothing to look up
        // here; their quantity is tested in incomingShortage.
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
    // Three answers are possible: no shortage lets the cancellation go on, a shortage with
    // negative stock forbidden refuses it with the text, and a shortage with it allowed leaves the
    // choice to the user. A "no" is reported as declined and not as a refusal.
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
        // A kind that already has a posting step is left alone, so this function can be called
        // before each approval without registering the steps again.
        if (!found || found->post) continue;
        // The registered definition is copied, extended and registered again, which keeps whatever
        // other settings the kind already had.
        DocKindDef kind = *found;
        // Capturing d by reference is sound only because it refers to a static object in def and
        // not to something owned by the loop.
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
    // The question is asked before ApproveDoc starts. When negative stock is forbidden this block
    // is skipped and assemblyProblems refuses the shortage instead, so the user meets a shortage
    // once, either as a question or as a refusal.
    if (StrIsTrue(SysParam("cs_kc"))) {
        const QString shortage = shortageOf(d, readDoc(d, docNo, headerId), false);
        if (!shortage.isEmpty()) {
            // Callers such as SaveAssembly pass no asker, and then the ordinary yes/no dialog is
            // used.
            const bool yes = askArg ? askArg(shortage, kAskCaption) : AskYesNo(shortage, kAskCaption);
            if (!yes) {
                // A declined question returns an outcome that carries only the document number.
                // With no text in it, the caller has no error to show.
                ApprovalOutcome o;
                o.docNo = docNo;
                return o;
            }
        }
    }
    ApprovalOutcome o = ApproveDoc(d.code, headerId, askArg);
    // Clearing the text makes a document that was already approved end quietly: the outcome is
    // still not ok, but there is no message to display.
    if (!o.ok && o.text == kAlreadyApprovedText) o.text.clear();
    return o;
}

} // namespace inventory

// ---- the window's documents ----

namespace inventory {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// The tables member is passed to the shared numbering and line helpers, which then work for either
// kind without knowing the prefix.
AssemblyKind makeKind(Assembly k) {
    const bool split = k == Assembly::Split;
    AssemblyKind a;
    a.kind = k;
    a.code = split ? QStringLiteral("CF") : QStringLiteral("KB");
    a.p = split ? QStringLiteral("cf") : QStringLiteral("kb");
    a.dateCol = split ? QStringLiteral("cf_cfrq") : QStringLiteral("kb_kbrq");
    a.word = split ? QStringLiteral("拆分") : QStringLiteral("捆绑");
    a.tables = {a.code, split ? QStringLiteral("jxc_cfd") : QStringLiteral("jxc_kbd"),
                split ? QStringLiteral("jxc_cfsp") : QStringLiteral("jxc_kbsp"), QStringLiteral("gl_djh")};
    return a;
}

// A text filter on the goods' name, short code, code and spec (g. is the goods table).
void goodsKeyFilter(QString& sql, QVariantList& p, const QString& key) {
    // The key is upper-cased to match upper() in the SQL, so the search ignores case. The same
    // pattern is bound four times, once for each placeholder. The text so far must already contain
    // a where clause and end in a space, since the added part begins with "and".
    const QString k = key.trimmed().toUpper();
    if (k.isEmpty()) return;
    sql +=
        "and (upper(g.g_name) like ? escape '\\' or upper(g.g_jm) like ? escape '\\' or upper(g.g_sn) like ? "
        "escape '\\' or upper(g.gg_name) like ? escape '\\') ";
    for (int i = 0; i < 4; ++i)
        p << LikeContains(k);
}

// A sort on one of the listed columns only; anything else keeps the list's own order.
QString orderClause(const QString& order, bool descending, const QMap<QString, QString>& allowed,
                    const QString& fallback) {
    // The order text is never put into the SQL itself; it only looks up a fixed column expression.
    // For a split's chooser, "kc" descending gives " order by k.kc_sl desc, g.g_sn", where the
    // goods code keeps rows with equal values in a steady order.
    const auto it = allowed.find(order);
    if (it == allowed.end()) return " order by " + fallback;
    return " order by " + it.value() + (descending ? " desc" : "") + ", g.g_sn";
}

QString cleanSerials(const QString& text) {
    return CleanSerialText(ReplaceSpecialChars2(text.trimmed()));
}

// Returns the first entry that also occurs earlier in the list, or an empty string. For A, B, A
// the last entry finds its first position at 0 and not at 2, so A is returned.
QString duplicateSerial(const QStringList& list) {
    for (int i = 0; i < list.size(); ++i)
        if (list.indexOf(list[i]) != i) return list[i];
    return QString();
}

bool serialManaged(const QString& goods, const QString& warehouse) {
    return !GetSqlValue("select 1 from jxc_tkc where g_sn=? and ck_sn=? and t_sl=1 limit 1",
                        {goods, warehouse})
                .isEmpty();
}

// AssemblyNextStep reads these columns by position (1 goods, 2 name, 7 quantity, 8 amount, 9
// warehouse), so changing their order breaks the preview. The left joins keep a line visible even
// when its goods or warehouse record is gone.
QString lineSelect(const AssemblyKind& a, const QString& where) {
    return "select l.id, l.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, l." + a.p + "_dj as dj, l." +
           a.p + "_sl as sl, l." + a.p + "_zje as zje, l.ck_sn, w.ck_name, l.g_xlh from " +
           a.tables.lineTable +
           " l left join jxc_goods g on g.g_sn=l.g_sn left join jxc_ckxx w on w.ck_sn=l.ck_sn " + where +
           " order by l.id";
}

// Ends after the joins with a space, so callers append their own where clause. The aliases rq,
// cbj, sl, zje, note, checker and chkrq give both kinds the same column names, and zje is computed
// as cost times quantity.
QString headerSelect(const AssemblyKind& a) {
    return "select h.id, h.gl_djh, h." + a.dateCol + " as rq, h.ck_sn, w.ck_name, h.g_sn, g.g_name, h." +
           a.p + "_cbj as cbj, h." + a.p + "_sl as sl, h." + a.p + "_cbj*h." + a.p +
           "_sl as zje, h.u_sn, u.u_name, "
           "h.a_name, h." +
           a.p + "_note as note, h." + a.p + "_checker as checker, h." + a.p + "_chkrq as chkrq from " +
           a.tables.headerTable +
           " h left join jxc_goods g on g.g_sn=h.g_sn left join jxc_ckxx w on w.ck_sn=h.ck_sn left join "
           "jxc_user u on u.u_sn=h.u_sn ";
}
} // namespace

const AssemblyKind& AssemblyKindOf(Assembly k) {
    static const AssemblyKind split = makeKind(Assembly::Split), bundle = makeKind(Assembly::Bundle);
    return k == Assembly::Split ? split : bundle;
}

// Only the first two letters count and case is ignored. Every number that does not begin with KB,
// an empty one included, is treated as a split.
const AssemblyKind& AssemblyKindOfNo(const QString& docNo) {
    return AssemblyKindOf(docNo.left(2).compare(QLatin1String("KB"), Qt::CaseInsensitive) == 0
                              ? Assembly::Bundle
                              : Assembly::Split);
}

// ---- entry page ----

QSqlQuery AssemblyEntryLines(Assembly k, const QString& docNo) {
    return SelectSql(lineSelect(AssemblyKindOf(k), "where l.gl_djh=? and l.a_name=?"),
                     {docNo, session().CurOperName});
}

// The condition on a_name means an operator can remove only lines entered under the same name; for
// a line of someone else nothing is deleted and nothing is reported.
void DeleteAssemblyLine(Assembly k, qint64 lineId) {
    RunSql("delete from " + AssemblyKindOf(k).tables.lineTable + " where id=? and a_name=?",
           {lineId, session().CurOperName});
}

void DropAssemblyEntryLines(Assembly k, const QString& docNo) {
    DeleteOperatorLines(AssemblyKindOf(k).tables, docNo);
}

QSqlQuery AssemblyChooserGoods(Assembly k, const QString& warehouse, const QString& docNo, const QString& key,
                               const QString& order, bool descending) {
    const AssemblyKind& a = AssemblyKindOf(k);
    QString sql;
    QVariantList p;
    // Goods to be split must have a stock row in the chosen warehouse, so the list starts from
    // jxc_kcsp. The goods a bundle produces may be new there, so that list starts from the goods
    // table, shows the overall stock g_kc and leaves kc_cbj null where the warehouse has no row.
    if (k == Assembly::Split) {
        sql = "select g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, k.kc_sl as kc, k.kc_cbj, "
              "g.g_jj from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn where k.ck_sn=? ";
        p << warehouse;
    } else {
        sql = "select g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_kc as kc, "
              "(select k.kc_cbj from jxc_kcsp k where k.g_sn=g.g_sn and k.ck_sn=?) as kc_cbj, g.g_jj from "
              "jxc_goods g where 1=1 ";
        p << warehouse;
    }
    // Goods already on a line of this document are hidden, so the header goods cannot also be
    // chosen as its own part or result. The values are bound in the order of the placeholders:
    // warehouse, pseudo goods, document number, then the search key.
    sql += "and g.g_sn<>? and coalesce(g.g_jy,0)=0 and not exists (select 1 from " + a.tables.lineTable +
           " l where l.gl_djh=? and l.g_sn=g.g_sn) ";
    p << kPseudoGoodsSn << docNo;
    goodsKeyFilter(sql, p, key);
    const QMap<QString, QString> allowed{{"g_sn", "g.g_sn"},
                                         {"g_name", "g.g_name"},
                                         {"dw_name", "g.dw_name"},
                                         {"gg_name", "g.gg_name"},
                                         {"color_name", "g.color_name"},
                                         {"kc", k == Assembly::Split ? "k.kc_sl" : "g.g_kc"}};
    return SelectSql(sql + orderClause(order, descending, allowed, "g.g_sn"), p);
}

// The goods record and the stock row are looked up separately, so found and stockRow can differ.
// Goods that exist but were never stocked in the warehouse come back with found set and stockRow
// not.
AssemblyGoods ReadAssemblyGoods(const QString& goodsSn, const QString& warehouse) {
    AssemblyGoods g;
    QSqlQuery q =
        SelectSql("select g_name, gg_name, dw_name, color_name from jxc_goods where g_sn=?", {goodsSn});
    if (q.next()) {
        g.found = true;
        g.name = Txt(q, 0);
        g.spec = Txt(q, 1);
        g.unit = Txt(q, 2);
        g.color = Txt(q, 3);
    }
    q.finish();
    QSqlQuery s =
        SelectSql("select kc_sl, kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {goodsSn, warehouse});
    if (s.next()) {
        g.stockRow = true;
        g.stock = Dec(s, 0);
        g.cost = Dec(s, 1);
    }
    return g;
}

// Checks the header and fills the operator's preview rows without touching any stock. The rows are
// a snapshot of the moment, which is why SaveAssembly and the approval make checks of their own.
Outcome AssemblyNextStep(const AssemblyHeader& h) {
    const AssemblyKind& a = AssemblyKindOf(h.kind);
    const bool split = h.kind == Assembly::Split;
    if (h.warehouse.isEmpty()) return Outcome::refuse(QStringLiteral("请添加仓库信息！"));
    if (h.goodsSn.isEmpty())
        return Outcome::refuse(split ? QStringLiteral("被拆分商品不存在，请选择被拆分商品！")
                                     : QStringLiteral("捆绑成的商品不存在，请选择捆绑成的商品！"));
    if (h.qty <= Decimal()) return Outcome::refuse(a.word + QStringLiteral("数量必须大于0！"));
    if (split) {
        const Decimal now = Decimal::fromString(GetStockQty(h.warehouse, h.goodsSn));
        // Compares with the stock the page was showing and with the stock read just now, as other
        // documents may have moved goods in between. Either one being too small stops the step.
        if (h.qty > h.stock || h.qty > now)
            return Outcome::refuse(QStringLiteral("拆分数量不允许大于库存数量！"));
    }
    const QString op = session().CurOperName;
    Transaction t;
    // Old preview rows of this operator are removed first; otherwise going back and forth between
    // the pages would pile them up.
    RunSql("delete from jxc_cfsptmp where a_name=?", {op});
    const QString insert = QStringLiteral(
        "insert into jxc_cfsptmp (g_sn, g_name, tmp_cksl, tmp_ckje, tmp_rksl, tmp_rkje, tmp_currkc, tmp_kc, "
        "a_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const Decimal total = h.qty * h.cost;
    const QString name = GetSqlValue("select g_name from jxc_goods where g_sn=?", {h.goodsSn});
    // A split puts its header in the outgoing columns and a bundle in the incoming ones. Bundling
    // 2 units with 5 in stock writes 0 out, 2 in, 5 before and 7 after. The lines below are filled
    // the other way round.
    if (split)
        RunSql(insert,
               {h.goodsSn, name, Val(h.qty), Val(total), 0, 0, Val(h.stock), Val(h.stock - h.qty), op});
    else
        RunSql(insert,
               {h.goodsSn, name, 0, 0, Val(h.qty), Val(total), Val(h.stock), Val(h.stock + h.qty), op});
    QSqlQuery l = AssemblyEntryLines(h.kind, h.docNo);
    struct Row {
        QString goods, name, warehouse;
        Decimal qty, amount;
    };
    std::vector<Row> rows;
    // The lines are copied into memory and the query is finished before the loop runs further
    // queries and inserts on the same connection.
    while (l.next())
        rows.push_back({Txt(l, 1), Txt(l, 2), Txt(l, 9), Dec(l, 7), Dec(l, 8)});
    l.finish();
    for (const Row& r : rows) {
        const Decimal stock = Decimal::fromString(GetStockQty(r.warehouse, r.goods));
        if (split)
            RunSql(insert,
                   {r.goods, r.name, 0, 0, Val(r.qty), Val(r.amount), Val(stock), Val(stock + r.qty), op});
        else
            RunSql(insert,
                   {r.goods, r.name, Val(r.qty), Val(r.amount), 0, 0, Val(stock), Val(stock - r.qty), op});
    }
    t.commit();
    return Outcome::success();
}

QSqlQuery AssemblyPreview() {
    // Ordering by id shows the header goods first and then the lines, because AssemblyNextStep
    // inserts them in that order.
    return SelectSql("select g_sn, g_name, tmp_cksl, tmp_ckje, tmp_rksl, tmp_rkje, tmp_currkc, tmp_kc from "
                     "jxc_cfsptmp where a_name=? order by id",
                     {session().CurOperName});
}

// The result has separate flags for saved and approved, because with direct approval a document
// may be stored and still fail to be approved. The lines must already be in the line table under
// h.docNo; only the header is written here.
SaveResult SaveAssembly(const AssemblyHeader& h) {
    const AssemblyKind& a = AssemblyKindOf(h.kind);
    const bool split = h.kind == Assembly::Split;
    SaveResult r;
    r.docNo = h.docNo;
    if (h.userSn.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择经办人！"));
        return r;
    }
    if (h.warehouse.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择仓库！"));
        return r;
    }
    const int lines = CountOperatorLines(a.tables, h.docNo);
    if (lines == 0 || h.goodsSn.isEmpty() || h.qty <= Decimal()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择商品！"));
        return r;
    }
    // The header goods' serials: one per unit for goods kept by serial, as the approval requires.
    const QString serials = cleanSerials(h.serials);
    const QStringList list = SplitSerialList(serials);
    const QString label = split ? QStringLiteral("被拆商品串号：") : QStringLiteral("捆绑成的商品串号：");
    if (!list.isEmpty()) {
        const QString twice = duplicateSerial(list);
        if (!twice.isEmpty()) {
            r.outcome = Outcome::refuse(label + twice + kCrLf + QStringLiteral("重复，请重新输入！"));
            return r;
        }
        // The goods of a split must be in this warehouse with these serials, while the goods made
        // by a bundle must not have them yet. The approval tests the same again, since time can
        // pass before it runs.
        const QString bad = (split ? CheckSerialsInStock(serials, h.goodsSn, h.warehouse)
                                   : FindKnownSerials(serials, h.goodsSn))
                                .trimmed();
        if (!bad.isEmpty()) {
            r.outcome = Outcome::refuse(label + bad + kCrLf +
                                        (split ? QStringLiteral("在仓库中不存在。请重新输入！")
                                               : QStringLiteral("在仓库中已经存在。请重新输入！")));
            return r;
        }
    }
    // For a split of goods with serials in stock an empty list also fails: 3 units with no serial
    // typed compares 0 with 3. In the other cases the list may stay empty, but once serials are
    // given their number must equal the quantity.
    if ((split && serialManaged(h.goodsSn, h.warehouse) && Decimal(list.size()) != h.qty) ||
        (!list.isEmpty() && Decimal(list.size()) != h.qty)) {
        r.outcome = Outcome::refuse(label + QStringLiteral("串号个数必须与") + a.word +
                                    QStringLiteral("数量相同，请重新输入！"));
        return r;
    }
    // Counts the characters of the cleaned text, not the serials, because the whole list goes into
    // the single header field t_ph.
    if (serials.size() > 64) {
        r.outcome = Outcome::refuse(label + QStringLiteral("串号过多，请分成几张单据") + a.word +
                                    QStringLiteral("！"));
        return r;
    }
    const bool direct = StrIsTrue(SysParam("cs_shdj"));
    const QString question =
        direct
            ? QStringLiteral("单据保存后将直接审核，是否确认保存？") + kCrLf2 +
                  QStringLiteral("保存后如果有问题可以在“") + a.word + QStringLiteral("查询”功能中取消审核！")
            : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？") + kCrLf2 +
                  QStringLiteral("处于“未审核”状态的") + a.word + QStringLiteral("单，可以在“待审核") +
                  a.word.left(1) + kCrLf2 + a.word.mid(1) + QStringLiteral("单”面板中，进行修改及审核操作！");
    if (!AskYesNo(question)) {
        // Answering no gives a refusal with an empty text, so the page can stop without showing a
        // message.
        r.outcome = Outcome::refuse(QString());
        return r;
    }
    qint64 headerId = 0;
    {
        Transaction t;
        RunSql("insert into " + a.tables.headerTable + " (gl_djh, ck_sn, " + a.dateCol + ", g_sn, " + a.p +
                   "_cbj, " + a.p + "_sl, " + a.p + "_note, t_ph, u_sn, a_name, " + a.p + "_status, " + a.p +
                   "_checker, " + a.p + "_chkrq) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', '')",
               {h.docNo, h.warehouse, h.date, h.goodsSn, Val(h.cost), Val(h.qty),
                ReplaceSpecialChars2(h.note.trimmed().left(100)), serials, h.userSn, session().CurOperName});
        // The approval needs the row's id, as the number may belong to more than one header. The
        // highest id for this number and operator is the row just inserted.
        headerId = GetSqlValue("select max(id) from " + a.tables.headerTable + " where gl_djh=? and a_name=?",
                               {h.docNo, session().CurOperName})
                       .toLongLong();
        // With direct approval nothing is logged yet. A successful posting writes its own entry
        // and a failed approval writes the pending one further down, so each save leaves one entry
        // and not two.
        if (!direct)
            WriteLog(QStringLiteral("增加未审核") + a.word + QStringLiteral("单") + h.docNo +
                     QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
        t.commit();
    }
    RunSql("delete from jxc_cfsptmp where a_name=?", {session().CurOperName});
    r.saved = true;
    if (!direct) return r;
    const ApprovalOutcome o = ApproveAssembly(h.kind, headerId);
    r.approved = o.ok;
    if (!o.ok) {
        // Left pending (a later stocktake, a shortage): the log says so as for any pending save.
        WriteLog(QStringLiteral("增加未审核") + a.word + QStringLiteral("单") + h.docNo +
                 QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
        // An empty text means the user declined or the document was already approved, and then the
        // outcome is left as it was.
        if (!o.text.isEmpty()) r.outcome = Outcome::refuse(o.text, o.caption);
    }
    return r;
}

// ---- line dialogs ----

AssemblyLineStart OpenAssemblyLine(Assembly k, LineMode mode, qint64 rowId, const QString& goodsSn) {
    const AssemblyKind& a = AssemblyKindOf(k);
    AssemblyLineStart s;
    ReadGoodsCard(goodsSn, s);
    QSqlQuery g = SelectSql("select g_kc, g_scjj, g_pjjj from jxc_goods where g_sn=?", {goodsSn});
    if (g.next()) {
        s.bookStock = Dec(g, 0);
        s.presetPrice = Dec(g, 1);
        s.cost = Dec(g, 2);
    }
    g.finish();
    s.qty = Decimal(1);
    QSqlQuery q;
    if (mode == LineMode::Pick)
        q = SelectSql("select ts_dj, ts_sl, ghs_sn, g_xlh from jxc_tempspxf where id=? and a_name=?",
                      {rowId, session().CurOperName});
    else if (mode != LineMode::NewPick)
        q = SelectSql("select " + a.p + "_dj, " + a.p + "_sl, ck_sn, g_xlh from " + a.tables.lineTable +
                          " where id=?",
                      {rowId});
    // The mode is tested first because for a new pick the query was never run.
    if (mode != LineMode::NewPick && q.next()) {
        s.cost = Dec(q, 0);
        s.qty = Dec(q, 1);
        s.warehouse = Txt(q, 2);
        s.serials = Txt(q, 3);
    }
    // Removes earlier selection marks from every serial of these goods, in all warehouses, before
    // the bundle's line is edited.
    if (k == Assembly::Bundle) RunSql("update jxc_tkc set t_sele=0 where g_sn=?", {goodsSn});
    return s;
}

// Changes the edit it is given: the serials come back cleaned and the quantity may be replaced.
// Nothing is written until all checks have passed, and the mode then decides which table receives
// the row.
Outcome ApplyAssemblyLine(AssemblyLineEdit& e) {
    const AssemblyKind& a = AssemblyKindOf(e.kind);
    const bool split = e.kind == Assembly::Split;
    e.serials = cleanSerials(e.serials);
    const QStringList list = SplitSerialList(e.serials);
    if (!list.isEmpty()) {
        const QString twice = duplicateSerial(list);
        if (!twice.isEmpty())
            return Outcome::refuse(QStringLiteral("串号：") + twice + QStringLiteral("重复，请重新输入！"));
        // The direction is reversed compared with the header checks in SaveAssembly. The lines of
        // a split come in and need new serials, those of a bundle go out and need serials in
        // stock.
        if (split) {
            const QString known = FindKnownSerials(e.serials, e.goodsSn).trimmed();
            if (!known.isEmpty())
                return Outcome::refuse(QStringLiteral("串号：") + known + kCrLf2 +
                                       QStringLiteral("已存在，请重新输入！"));
        } else {
            const QString missing = CheckSerialsInStock(e.serials, e.goodsSn, e.warehouse).trimmed();
            if (!missing.isEmpty())
                return Outcome::refuse(QStringLiteral("串号：") + missing + kCrLf2 +
                                       QStringLiteral("不存在，请重新输入！"));
        }
        // Typed serials decide the quantity: three serials with a quantity of 1 are stored as 3.
        // This has to happen before the checks and the amount below, which use the new value.
        e.qty = Decimal(list.size());
    }
    // A result line below zero would take stock out at the typed cost and book it as an expense.
    if (split && e.qty == Decimal()) return Outcome::refuse(QStringLiteral("数量不能为0！"));
    if (split && e.qty < Decimal()) return Outcome::refuse(QStringLiteral("数量必须大于0！"));
    if (!split) {
        if (e.qty <= Decimal()) return Outcome::refuse(QStringLiteral("数量不能为0或负数！"));
        // The component leaves this warehouse: its stock there, not the book stock of all of them.
        const Decimal stock = Decimal::fromString(GetStockQty(e.warehouse, e.goodsSn));
        if (e.qty > stock) return Outcome::refuse(QStringLiteral("被捆绑商品的数量不能大于库存数量！"));
        // A non-empty list has just set the quantity to its own size, so the counts can differ
        // here only when no serials were typed at all.
        if (serialManaged(e.goodsSn, e.warehouse) && Decimal(list.size()) != e.qty)
            return Outcome::refuse(QStringLiteral("该商品按串号管理，串号个数必须与数量相同，请输入串号！"));
    }
    // The product is rounded once and stored as the line total. The posting later uses this stored
    // total, so lines and ledger agree.
    const Decimal amount = RoundDocAmount(e.cost * e.qty);
    switch (e.mode) {
    // Staged rows carry the operator's name in both the insert and the update, which keeps the
    // picks of several operators apart in one shared table.
    case LineMode::NewPick:
        RunSql(
            "insert into jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, ghs_sn, g_xlh) values "
            "(?, ?, ?, ?, 1, ?, ?, ?)",
            {e.goodsSn, Val(e.cost), Val(e.qty), Val(amount), session().CurOperName, e.warehouse, e.serials});
        break;
    case LineMode::Pick:
        RunSql(
            "update jxc_tempspxf set ts_dj=?, ts_sl=?, ts_zje=?, ghs_sn=?, g_xlh=? where id=? and a_name=?",
            {Val(e.cost), Val(e.qty), Val(amount), e.warehouse, e.serials, e.rowId, session().CurOperName});
        break;
    // An entry line and a pending line are rows of the same document table, so one update serves
    // both, addressed by id alone.
    case LineMode::Entry:
    case LineMode::Pending:
        RunSql("update " + a.tables.lineTable + " set " + a.p + "_dj=?, " + a.p + "_sl=?, " + a.p +
                   "_zje=?, ck_sn=?, g_xlh=? where id=?",
               {Val(e.cost), Val(e.qty), Val(amount), e.warehouse, e.serials, e.rowId});
        break;
    }
    return Outcome::success();
}

// ---- pickers ----

QSqlQuery AssemblyPickerGoods(Assembly k, const QString& warehouse, const QString& headerGoods,
                              const QString& classSn, const QString& key, const QString& order,
                              bool descending) {
    QString sql;
    QVariantList p;
    const bool split = k == Assembly::Split;
    if (split)
        sql = "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_jj as price, g.g_kc as stock "
              "from "
              "jxc_goods g where 1=1 ";
    else {
        sql = "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, k.kc_cbj as price, k.kc_sl as "
              "stock "
              "from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn where k.ck_sn=? ";
        p << warehouse;
    }
    sql += "and g.g_sn<>? and g.g_sn<>? and coalesce(g.g_jy,0)=0 ";
    // Leaving out the header goods prevents goods from being split into themselves or bundled from
    // themselves. The warehouse, if used, has been bound before these two, in line with the
    // placeholders.
    p << kPseudoGoodsSn << headerGoods;
    if (!classSn.isEmpty()) {
        sql += "and g.gc_sn=? ";
        p << classSn;
    }
    goodsKeyFilter(sql, p, key);
    const QMap<QString, QString> allowed{{"g_sn", "g.g_sn"},
                                         {"g_name", "g.g_name"},
                                         {"dw_name", "g.dw_name"},
                                         {"gg_name", "g.gg_name"},
                                         {"color_name", "g.color_name"},
                                         {"price", split ? "g.g_jj" : "k.kc_cbj"},
                                         {"stock", split ? "g.g_kc" : "k.kc_sl"}};
    // Without a valid sort column the split list puts goods with the highest g_cgpl first, and a
    // null there counts as 0. The bundle list falls back to the goods code.
    return SelectSql(sql + orderClause(order, descending, allowed,
                                       split ? QStringLiteral("coalesce(g.g_cgpl,0) desc, g.g_sn")
                                             : QStringLiteral("g.g_sn")),
                     p);
}

QSqlQuery AssemblyStaged() {
    // Shows the latest pick on top, while CopyAssemblyPicked takes them in the order they were
    // picked. The warehouse name is found through ghs_sn, where the staging rows keep the
    // warehouse.
    return SelectSql(
        "select t.id, t.g_sn, g.g_name, g.dw_name, t.ts_dj, t.ts_sl, t.ts_zje, t.ghs_sn, w.ck_name, "
        "t.g_xlh from jxc_tempspxf t left join jxc_goods g on g.g_sn=t.g_sn left join jxc_ckxx w on "
        "w.ck_sn=t.ghs_sn where t.a_name=? order by t.id desc",
        {session().CurOperName});
}

// Returns the number the lines were really stored under. On the entry page KeepOwnDocNo may settle
// on another number than the one passed in, so the caller has to go on with the returned one; for
// a pending document the number stays fixed.
QString CopyAssemblyPicked(Assembly k, const QString& docNo, const QString& date, bool entryPage) {
    const AssemblyKind& a = AssemblyKindOf(k);
    Transaction t;
    const QString no = entryPage ? KeepOwnDocNo(a.tables, docNo, date) : docNo;
    RunSql("insert into " + a.tables.lineTable + " (gl_djh, g_sn, " + a.p + "_dj, " + a.p + "_sl, " + a.p +
               "_zje, ck_sn, a_name, g_xlh) select ?, g_sn, ts_dj, ts_sl, ts_zje, ghs_sn, a_name, g_xlh from "
               "jxc_tempspxf where a_name=? order by id",
           {no, session().CurOperName});
    // Emptying the staging rows belongs to the same transaction as the copy, so the same picks are
    // not left behind to be added a second time.
    ClearPickedLines();
    t.commit();
    return no;
}

// ---- pending and query pages ----

QSqlQuery PendingAssemblies(Assembly k, const QString& key) {
    const AssemblyKind& a = AssemblyKindOf(k);
    QString sql = headerSelect(a) + "where h." + a.p + "_status=0 ";
    QVariantList p;
    // The g alias in headerSelect is the header's goods, so the search finds documents by what is
    // split or made and not by the goods on their lines.
    goodsKeyFilter(sql, p, ReplaceSpecialChars(key.trimmed()));
    RestrictToOwnWarehouses(sql, p, "h.ck_sn");
    return SelectSql(sql + "order by h.id desc", p);
}

QSqlQuery ApprovedAssemblies(Assembly k, const AssemblyFilter& f) {
    const AssemblyKind& a = AssemblyKindOf(k);
    // Both dates are included in the range. Each helper and condition below adds its text and its
    // values together, which keeps the list of values in step with the placeholders.
    QString sql = headerSelect(a) + "where h." + a.p + "_status=1 and h." + a.dateCol + ">=? and h." +
                  a.dateCol + "<=? ";
    QVariantList p{f.from, f.to};
    goodsKeyFilter(sql, p, ReplaceSpecialChars(f.goodsKey.trimmed()));
    RestrictToOwnWarehouses(sql, p, "h.ck_sn");
    if (!f.warehouse.isEmpty()) {
        sql += "and h.ck_sn=? ";
        p << f.warehouse;
    }
    if (!f.userSn.isEmpty()) {
        sql += "and h.u_sn=? ";
        p << f.userSn;
    }
    return SelectSql(sql + "order by h.id desc", p);
}

// Unlike AssemblyEntryLines it does not filter by operator, so a document's lines are shown
// whoever entered them. The kind comes from the number's prefix.
QSqlQuery AssemblyLines(const QString& docNo) {
    return SelectSql(lineSelect(AssemblyKindOfNo(docNo), "where l.gl_djh=?"), {docNo});
}

// Returns true when the document has no lines left. Its pending header is then deleted in the same
// transaction, so no empty document stays in the pending list.
bool DeletePendingAssemblyLine(const QString& docNo, qint64 lineId) {
    const AssemblyKind& a = AssemblyKindOfNo(docNo);
    Transaction t;
    RunSql("delete from " + a.tables.lineTable + " where id=? and gl_djh=?", {lineId, docNo});
    bool gone = false;
    if (GetSqlValue("select count(*) from " + a.tables.lineTable + " where gl_djh=?", {docNo}).toInt() == 0) {
        RunSql("delete from " + a.tables.headerTable + " where gl_djh=? and " + a.p + "_status=0", {docNo});
        gone = true;
    }
    t.commit();
    return gone;
}

void DeletePendingAssembly(const QString& docNo) {
    const AssemblyKind& a = AssemblyKindOfNo(docNo);
    Transaction t;
    // Lines are tied to the number and have no status of their own. If an approved header uses the
    // same number they are kept, and only the pending header is removed.
    if (GetSqlValue("select 1 from " + a.tables.headerTable + " where gl_djh=? and " + a.p +
                        "_status=1 limit 1",
                    {docNo})
            .isEmpty())
        RunSql("delete from " + a.tables.lineTable + " where gl_djh=?", {docNo});
    RunSql("delete from " + a.tables.headerTable + " where gl_djh=? and " + a.p + "_status=0", {docNo});
    t.commit();
}

// The wanted number is used only if no other lines hold it; otherwise the next free one for the
// new date is drawn. An unchanged number skips that test, since the document's own lines would
// make it look taken. The caller must continue with the number returned.
QString RedatePendingAssembly(const QString& docNo, const QString& newNo, const QString& newDate) {
    const AssemblyKind& a = AssemblyKindOfNo(docNo);
    Transaction t;
    QString no = newNo;
    if (no != docNo && IsDocNoUsed(a.tables.lineTable, "gl_djh", no))
        no = GetNewDocNoByDate(a.tables.lineTable, "gl_djh", a.code, newDate);
    // An approved copy of the number keeps its own.
    RunSql("update " + a.tables.headerTable + " set gl_djh=?, " + a.dateCol + "=? where gl_djh=? and " + a.p +
               "_status=0",
           {no, newDate, docNo});
    RunSql("update " + a.tables.lineTable + " set gl_djh=? where gl_djh=?", {no, docNo});
    t.commit();
    return no;
}

} // namespace inventory
