/*
 * Moves goods between two warehouses by transfer document. Lines come from scans or from the
 * operator's pick list in jxc_tempspxf and are kept in jxc_dbsp, tied to their header in jxc_kcdbd
 * by the number gl_djh alone, so whatever changes a number must change it in both tables.
 * SaveTransfer writes the header with status 0 and, when cs_shdj is on, goes straight on to
 * ApproveTransfer. That installs the checks and the posting on the "DB" kind before ApproveDoc
 * runs, and stock, cost and ledger move only in that posting. The query functions at the end read
 * approved headers through one shared filter.
 */
#include "kcdb.h"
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
#include <QRegularExpression>
#include <vector>

using namespace postings;

namespace inventory {

namespace {
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

QString today() {
    return Today();
}

// The records the posting reads: a line whose goods is gone, or a header whose handler or warehouse
// is gone, would leave the document approved with part of its posting missing.
QString transferRecordProblems(const QString& docNo, qint64 headerId) {
    // Returns the text of the first problem found, or an empty string when the document can be
    // posted.
    QSqlQuery h = SelectSql("select ck_out, ck_in, u_sn from jxc_kcdbd where id=?", {headerId});
    if (!h.next()) return kDocumentGoneText;
    const QString out = Txt(h, 0), in = Txt(h, 1), user = Txt(h, 2);
    h.finish();
    if (out == in) return QStringLiteral("调出仓库与调入仓库不能相同！");
    const int warehouses =
        GetSqlValue("select count(*) from jxc_ckxx where ck_sn in (?, ?)", {out, in}).toInt();
    // The two codes are known to differ here, so two existing warehouses count as 2 and a missing
    // one leaves 1. With equal codes the count could not reach 2, which is why that case is
    // answered first with its own message.
    if (warehouses < 2 || GetSqlValue("select 1 from jxc_user where u_sn=? limit 1", {user}).isEmpty())
        return QStringLiteral("该单据的经办人或仓库资料已不存在，不能审核！");
    // Pseudo goods lines are left out of the count, as the posting skips them too: a document
    // holding nothing else would post no rows.
    if (GetSqlValue("select count(*) from jxc_dbsp where gl_djh=? and g_sn<>?", {docNo, kPseudoGoodsSn})
            .toInt() == 0)
        return QStringLiteral("没有调拨商品，不能审核！");
    // Names one missing goods item at a time, the lowest code first.
    const QString gone = GetSqlValue("select l.g_sn from jxc_dbsp l where l.gl_djh=? and not exists "
                                     "(select 1 from jxc_goods g where g.g_sn=l.g_sn) order by l.g_sn limit 1",
                                     {docNo});
    if (!gone.isEmpty()) return QStringLiteral("该单据中的商品“%1”已不存在，不能审核！").arg(gone);
    return QString();
}

// One side of a document line as the stock loop needs it. Quantity and amount are positive for the
// receiving warehouse and negative for the sending one; the price keeps the line's own sign on
// both sides.
struct TransferRow {
    QString goods, warehouse, serials;
    Decimal qty, amount, price;
};

// The approval's posting, inside ApproveDoc's transaction once the header is approved: a pair of
// ledger rows per line (all incoming rows first), then stock, cost, month row and serials row by row,
// and each goods' ledger in both warehouses recomputed once.
void PostTransferDoc(const QString& docNo) {
    // The status must already be 1 here, as the header is approved earlier in the same
    // transaction. Should a number occur on several approved headers, the newest is taken.
    QSqlQuery hq = SelectSql("select h.ck_out, h.ck_in, h.db_dbrq, u.u_name, co.ck_name, ci.ck_name, h.db_note "
                             "from jxc_kcdbd h left join jxc_user u on u.u_sn=h.u_sn "
                             "left join jxc_ckxx co on co.ck_sn=h.ck_out left join jxc_ckxx ci on ci.ck_sn=h.ck_in "
                             "where h.gl_djh=? and h.db_status=1 order by h.id desc limit 1",
                             {docNo});
    if (!hq.next()) throw DbError(kDocumentGoneText);
    // The two sides of the move, as the ledger rows name them.
    PostedHeader out, in;
    out.number = in.number = docNo;
    out.date = in.date = Txt(hq, 2);
    out.userName = in.userName = Txt(hq, 3);
    out.note = in.note = Txt(hq, 6);
    out.warehouseSn = Txt(hq, 0);
    out.warehouseName = Txt(hq, 4);
    out.partyName = QStringLiteral("调拨出库");
    in.warehouseSn = Txt(hq, 1);
    in.warehouseName = Txt(hq, 5);
    in.partyName = QStringLiteral("调拨入库");
    const QString date = out.date;
    hq.finish();

    struct Line {
        QString goods, op, color, serials;
        QVariant qty, price, total;
    };
    // The lines are copied to memory and the query closed with its block, so no select on the
    // document stays open while the ledger and stock are written.
    std::vector<Line> lines;
    {
        QSqlQuery q = SelectSql("select g_sn, a_name, color_name, g_xlh, db_sl, db_dj, db_zje from jxc_dbsp "
                                "where gl_djh=? and g_sn<>? order by id",
                                {docNo, kPseudoGoodsSn});
        while (q.next())
            lines.push_back({Txt(q, 0), Txt(q, 1), Txt(q, 2), Txt(q, 3), q.value(4), q.value(5), q.value(6)});
    }
    QStringList goodsList;
    for (const Line& l : lines)
        goodsList << l.goods;
    // Set up before the first ledger row is written, with both warehouses and the goods of the
    // lines; its refresh() waits until the ledgers have been recomputed.
    MonthRowsRefresh month({out.warehouseSn, in.warehouseSn}, goodsList, date);
    const QString checkDay = today();
    GoodsLookup goods(QStringLiteral("调拨单%1中的商品“%2”已不存在，不能记账。"));
    LedgerWriter ledger;
    std::vector<TransferRow> rows;
    // Two lines A and B give the rows A in, B in, A out, B out. The stock loop below follows the
    // same order, so the receiving warehouse is served before the sending one gives anything up.
    for (int pass = 0; pass < 2; ++pass) {
        const bool incoming = pass == 0;
        for (const Line& l : lines) {
            const GoodsNames n = goods.get(docNo, l.goods);
            const Decimal qty = Decimal::fromVariant(l.qty), total = Decimal::fromVariant(l.total);
            LedgerEntry e = PostedLedgerEntry("db", incoming ? in : out, date, l.goods, n, checkDay);
            e.color = l.color;
            e.serials = l.serials;
            // The serials' rows leave the sending warehouse: their arrival days go with the ledger row.
            if (!incoming) e.serialDays = SerialArrivalDays(l.goods, out.warehouseSn, l.serials);
            e.price = e.taxPrice = l.price;
            // Only quantity and amounts carry the direction. For 3 pieces with a total of 300 the
            // incoming row holds 3 and 300, the outgoing row -3 and -300, while shelfQty is 3 on
            // both.
            e.qty = Val(incoming ? qty : -qty);
            e.gross = e.amount = Val(incoming ? total : -total);
            e.shelfQty = Val(qty);
            // A transfer earns nothing and bears no tax: the discount factor is 1, and profit, tax
            // and retail figures are 0 on both sides.
            e.discount = 1;
            e.profit = e.tax = e.taxAmount = e.retail = 0;
            e.op = l.op;
            ledger.append(e);
            rows.push_back({l.goods, incoming ? in.warehouseSn : out.warehouseSn, l.serials, incoming ? qty : -qty,
                            incoming ? total : -total, Decimal::fromVariant(l.price)});
        }
    }

    // Must stay ahead of the loop below, whose first pass already changes the stock.
    NoteStockBefore(docNo, "db");
    RecalcSet rc;
    for (const TransferRow& r : rows) {
        // The sign tells the side. The receiving side hands its amount and price to the cost
        // calculation; the sending side gives up its quantity at the line's price.
        if (r.qty > Decimal())
            MoveStockAtCost(r.goods, r.warehouse, r.qty, r.qty, r.amount, r.price, true);
        else
            MoveStock(r.goods, r.warehouse, r.qty, r.qty, Decimal(), true, r.price);
        // Only notes which ledger has to be recomputed and from which day; the work is done in
        // rc.run() after the last stock move.
        rc.stock(r.goods, r.warehouse, date);
        // The sending side's serial rows are deleted here, so their arrival days had to be read
        // earlier, while the ledger rows were built. The receiving side gets the serials dated
        // with the transfer's day.
        if (r.qty >= Decimal(1))
            SetSerialsStock(r.goods, r.warehouse, r.serials, date, "1");
        else
            DeleteWarehouseSerial(r.goods, r.warehouse, r.serials);
    }
    // The order matters: the month rows are refreshed from ledgers that have already been
    // recomputed.
    rc.run();
    month.refresh();
    WriteLog(QStringLiteral("增加已审核库存调拨单") + docNo + QStringLiteral("，共") +
             QString::number(lines.size()) + QStringLiteral("种商品"));
}

// The left join keeps a line whose goods record is gone and shows it with empty names. The
// condition is put into the statement as it stands, so callers pass fixed text with placeholders
// and bind the values themselves.
QString selectLines(const QString& where) {
    return "select l.id, l.g_sn, g.g_name, g.g_jm, g.gg_name, g.dw_name, g.g_pjjj, l.color_name, l.db_dj, "
           "l.db_sj, l.db_sl, l.db_zje, l.g_xlh from jxc_dbsp l left join jxc_goods g on g.g_sn=l.g_sn " +
           where + " order by l.id";
}
} // namespace

const DocEntryTables& TransferTables() {
    static const DocEntryTables t{"DB", "jxc_kcdbd", "jxc_dbsp", "gl_djh"};
    return t;
}

// With 1 the line amount is reckoned from the sale price, with 2 the proposed price is g_jj, and
// with other values the warehouse's cost price is proposed. An empty or non-numeric setting reads
// as 0 and falls into the last case.
int TransferPriceBasis() {
    return SysParam("cs_dbdj").trimmed().toInt();
}

// Basis 1 proposes the cost price too: there the sale price changes only the amount, in
// TransferLineAmount.
Decimal ProposedTransferPrice(const QString& goodsSn, const QString& outWarehouse) {
    if (TransferPriceBasis() == 2)
        return Decimal::fromString(GetSqlValue("select g_jj from jxc_goods where g_sn=?", {goodsSn}));
    return GetCostPrice(goodsSn, outWarehouse);
}

// For 3 pieces at price 80 and sale price 100 the amount is 300 under basis 1 and 240 otherwise.
// With cs_zjews on it is rounded to 2 places, so 3 at 1.234 gives 3.70 instead of 3.702; otherwise
// the full product is kept.
Decimal TransferLineAmount(Decimal qty, Decimal price, Decimal salePrice) {
    const Decimal a = (TransferPriceBasis() == 1 ? salePrice : price) * qty;
    return StrIsTrue(SysParam("cs_zjews")) ? round2(a) : a;
}

QString TransferTemplate() {
    return TransferPriceBasis() == 1 ? QStringLiteral("kcdbd2") : QStringLiteral("kcdbd");
}

void InstallTransferSteps() {
    const DocKindDef* k = FindKind("DB");
    // Makes repeated calls harmless: once the kind has a posting it is left as registered. An
    // unknown kind is also left alone.
    if (!k || k->post) return;
    // The registered definition is read-only, so a copy is completed and registered in its place.
    DocKindDef d = *k;
    // The serials leave the out-warehouse: each must still be in stock there when the document is
    // approved, and none may be listed twice.
    d.serials = SerialFlow::Out;
    d.approveChecks = transferRecordProblems;
    d.post = PostTransferDoc;
    RegisterDocKind(d);
}

// Installs the steps on each call, so approval does not depend on some earlier start-up call. A
// document that is already approved comes back with ok false and no text, which callers take as
// nothing to report.
ApprovalOutcome ApproveTransfer(qint64 headerId) {
    InstallTransferSteps();
    ApprovalOutcome o = ApproveDoc("DB", headerId);
    if (!o.ok && o.text == kAlreadyApprovedText) o.text.clear();
    return o;
}

// ---- entry page ----

QSqlQuery EntryLines(const QString& docNo) {
    // Shows the current operator's own lines under the number; lines another operator has put
    // there stay out of view.
    return SelectSql(selectLines("where l.gl_djh=? and l.a_name=?"), {docNo, session().CurOperName});
}

ScanResult ScanTransferCode(const ScanRequest& r) {
    ScanResult res;
    res.docNo = r.docNo;
    const QString c = r.text.trimmed();
    QString stockCond = QStringLiteral("k.ck_sn=? and k.g_sn<>? ");
    QVariantList p{r.outWarehouse, kPseudoGoodsSn};
    // With cs_kc off, goods without positive stock cannot be scanned. With it on they can, but the
    // goods still need a stock row in the sending warehouse, since the query starts from jxc_kcsp.
    if (!StrIsTrue(SysParam("cs_kc"))) stockCond += "and k.kc_sl>0 ";
    // The text may be a goods code, a barcode or a serial in stock in the sending warehouse. If it
    // fits several goods, the lowest goods code wins. The text is bound three times, once for each
    // comparison.
    QSqlQuery q = SelectSql("select g.g_sn, g.g_sptm, g.g_sj from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn "
                            "where " +
                                stockCond +
                                "and (g.g_sn=? or g.g_sptm=? or exists (select 1 from jxc_tkc t where "
                                "t.g_sn=g.g_sn and t.ck_sn=k.ck_sn and t.t_xlh=? and t.t_sl>0)) "
                                "order by g.g_sn limit 1",
                            p << c << c << c);
    if (!q.next()) {
        res.outcome = Outcome::refuse(QStringLiteral("没有找到与该条码或串号匹配的商品，请检查！"));
        return res;
    }
    const QString goods = Txt(q, 0), barcode = Txt(q, 1);
    const Decimal salePrice = Dec(q, 2);
    q.finish();
    // A text equal to the code or barcode leaves the serial empty, so the same goods can be
    // scanned again as a further line. Other text is kept as the serial and goes through the
    // duplicate check.
    const QString serial = (c == goods || c == barcode) ? QString() : c;
    // A serial already on a line of this document (alone, as scanned, or inside a typed list).
    if (!serial.isEmpty()) {
        QSqlQuery l = SelectSql("select g_xlh from jxc_dbsp where gl_djh=? and g_sn=?", {r.docNo, goods});
        while (l.next())
            if (SplitSerialList(Txt(l, 0)).contains(serial)) {
                res.outcome = Outcome::refuse(QStringLiteral("该串号的手机已经存在，不能重复添加！"));
                return res;
            }
    }
    // The number check, the insert and the reading of the new id belong together. KeepOwnDocNo may
    // return another number than the one passed in, so from here on res.docNo is used, and the
    // caller has to carry on with it.
    Transaction t;
    res.docNo = KeepOwnDocNo(TransferTables(), r.docNo, r.date);
    const Decimal price = ProposedTransferPrice(goods, r.outWarehouse);
    RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, a_name, g_xlh, color_name) "
           "values (?, ?, 1, ?, ?, ?, ?, ?, '')",
           {res.docNo, goods, Val(price), Val(salePrice), Val(TransferLineAmount(Decimal(1), price, salePrice)),
            session().CurOperName, serial});
    // Inside the transaction, the highest id of this operator under this number is the line just
    // inserted.
    res.lineId = GetSqlValue("select max(id) from jxc_dbsp where gl_djh=? and a_name=?",
                             {res.docNo, session().CurOperName})
                     .toLongLong();
    t.commit();
    return res;
}

void DeleteTransferLine(qint64 lineId) {
    // The operator's name in the condition makes the call do nothing for a line of someone else.
    RunSql("delete from jxc_dbsp where id=? and a_name=?", {lineId, session().CurOperName});
}

// Runs from cheap field checks over the stock check and the operator's confirmation to the header
// and, if set, the approval. Callers must look at saved as well as outcome: a refusal with saved
// true means the document is stored but still awaits approval.
SaveResult SaveTransfer(const TransferHeader& h) {
    SaveResult r;
    r.docNo = h.docNo;
    const auto no = [&](const QString& text) {
        r.outcome = Outcome::refuse(text);
        return r;
    };
    const int lines = CountOperatorLines(TransferTables(), h.docNo);
    if (lines == 0) return no(QStringLiteral("没有调拨商品，不能保存！"));
    if (h.userSn.isEmpty()) return no(QStringLiteral("请选择经办人！"));
    if (h.outWarehouse.isEmpty()) return no(QStringLiteral("请选择调出仓库！"));
    if (h.inWarehouse.isEmpty()) return no(QStringLiteral("请选择调入仓库！"));
    // Two warehouses of one name cannot be told apart on the printed document either.
    if (h.outName == h.inName || h.outWarehouse == h.inWarehouse)
        return no(QStringLiteral("调出仓库与调入仓库不能相同！"));
    // A shortage ends the save when cs_kc is off and becomes a question when it is on. An answer
    // of no returns a refusal with empty text, because the operator already knows the reason.
    const QString shortage = CheckNegativeStock(h.docNo, h.outWarehouse, "DB", session().CurOperName);
    if (!shortage.isEmpty()) {
        if (!StrIsTrue(SysParam("cs_kc"))) return no(shortage);
        if (!AskYesNo(shortage)) {
            r.outcome = Outcome::refuse(QString());
            return r;
        }
    }
    const bool direct = StrIsTrue(SysParam("cs_shdj"));
    const QString question =
        direct ? QStringLiteral("单据保存后将直接审核，是否确认保存？") + kCrLf2 +
                     QStringLiteral("保存后如果有问题可以在“库存调拨查询”功能中取消审核！")
               : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？") + kCrLf2 +
                     QStringLiteral("处于“未审核”状态的调拨单，可以在“待审核调") + kCrLf2 +
                     QStringLiteral("拨单”面板中，进行修改及审核操作！");
    if (!AskYesNo(question)) {
        r.outcome = Outcome::refuse(QString());
        return r;
    }
    qint64 headerId = 0;
    {
        Transaction t;
        // Even a document to be approved at once starts with status 0 and no checker;
        // ApproveTransfer makes the change afterwards. The note is cut to 100 characters before
        // its special characters are replaced.
        RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, u_sn, db_note, a_name, db_status, "
               "db_checker, db_chkrq) values (?, ?, ?, ?, ?, ?, ?, 0, '', '')",
               {h.docNo, h.outWarehouse, h.inWarehouse, h.date, h.userSn, ReplaceSpecialChars2(h.note.left(100)),
                session().CurOperName});
        headerId = GetSqlValue("select max(id) from jxc_kcdbd where gl_djh=? and a_name=?",
                               {h.docNo, session().CurOperName})
                       .toLongLong();
        // A direct save writes no log line here, since PostTransferDoc logs the document as
        // approved.
        if (!direct)
            WriteLog(QStringLiteral("增加未审核库存调拨单") + h.docNo + QStringLiteral("，共") +
                     QString::number(lines) + QStringLiteral("种商品"));
        // Committed before the approval begins, so a failed check or posting leaves a pending
        // document instead of losing the operator's input.
        t.commit();
    }
    r.saved = true;
    if (!direct) return r;
    // The only passing answer is "ok"; other text is the reason shown to the operator, and the
    // document stays pending.
    const QString guard = CheckStocktakeBeforeApprove(h.docNo, h.date);
    if (guard != QLatin1String("ok")) {
        r.outcome = Outcome::refuse(guard);
        return r;
    }
    const ApprovalOutcome a = ApproveTransfer(headerId);
    r.approved = a.ok;
    // A failed approval without text, such as one already done elsewhere, leaves the outcome as it
    // was; approved stays false.
    if (!a.ok && !a.text.isEmpty()) r.outcome = Outcome::refuse(a.text, a.caption);
    return r;
}

// ---- line editor ----

QString CleanSerialText(const QString& text) {
    // Brings typed serials to one per line without blank lines or outer spaces: " A1 ", an empty
    // line and "B2" become "A1" and "B2" joined by CR LF. Blank input gives an empty string.
    QStringList out;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        if (!line.trimmed().isEmpty()) out << line.trimmed();
    return out.join(QStringLiteral("\r\n"));
}

void ReadGoodsCard(const QString& goodsSn, GoodsCard& card) {
    QSqlQuery g = SelectSql(
        "select g_name, gg_name, g_sccs, dw_name, color_name, g_bz from jxc_goods where g_sn=?", {goodsSn});
    // Goods that are gone leave the card's fields as the caller set them.
    if (!g.next()) return;
    card.goodsName = Txt(g, 0);
    card.spec = Txt(g, 1);
    card.maker = Txt(g, 2);
    card.unit = Txt(g, 3);
    card.color = Txt(g, 4);
    card.goodsNote = Txt(g, 5);
}

// Loads the goods' own data first, then lets an existing row override it, so a row deleted
// meanwhile still leaves the goods card, sale price and stock filled. A new pick starts with 1
// piece at the proposed price in the goods' colour.
LineStart OpenLineEditor(LineMode mode, qint64 rowId, const QString& goodsSn, const QString& outWarehouse) {
    LineStart s;
    ReadGoodsCard(goodsSn, s);
    QSqlQuery g = SelectSql("select g_sj from jxc_goods where g_sn=?", {goodsSn});
    if (g.next()) s.salePrice = Dec(g, 0);
    g.finish();
    s.stock = Decimal::fromString(GetStockQty(outWarehouse, goodsSn));
    switch (mode) {
    case LineMode::NewPick:
        s.qty = Decimal(1);
        s.price = ProposedTransferPrice(goodsSn, outWarehouse);
        s.lineColor = s.color;
        break;
    case LineMode::Pick: {
        // The pick table keeps the line's sale price in ts_dzl, where the document lines use
        // db_sj.
        QSqlQuery q = SelectSql("select ts_sl, ts_dj, g_xlh, ts_dzl, color_name from jxc_tempspxf where id=?",
                                {rowId});
        if (q.next()) {
            s.qty = Dec(q, 0);
            s.price = Dec(q, 1);
            s.serials = Txt(q, 2);
            s.salePrice = Dec(q, 3);
            s.lineColor = Txt(q, 4);
        }
        break;
    }
    case LineMode::Entry:
    case LineMode::Pending: {
        QSqlQuery q =
            SelectSql("select db_sl, db_dj, g_xlh, db_sj, color_name from jxc_dbsp where id=?", {rowId});
        if (q.next()) {
            s.qty = Dec(q, 0);
            s.price = Dec(q, 1);
            s.serials = Txt(q, 2);
            s.salePrice = Dec(q, 3);
            s.lineColor = Txt(q, 4);
        }
        break;
    }
    }
    // Clears ticks left from an earlier edit, in whatever warehouse, so the serial list read after
    // this call starts unticked. Calling it after ticks have been set would lose them.
    RunSql("update jxc_tkc set t_sele=0 where g_sn=?", {goodsSn});
    return s;
}

QSqlQuery AvailableSerials(const QString& goodsSn, const QString& outWarehouse) {
    // Offers only serials still in stock in the sending warehouse; the id is what SetSerialTick
    // expects back.
    return SelectSql("select id, t_xlh, t_sele from jxc_tkc where g_sn=? and ck_sn=? and t_sl=1 order by id",
                     {goodsSn, outWarehouse});
}

void SetSerialTick(qint64 serialRowId, bool ticked) {
    RunSql("update jxc_tkc set t_sele=? where id=?", {ticked ? 1 : 0, serialRowId});
}

// Works on the caller's edit in place: after a call the serials are cleaned and the quantity may
// have been replaced, even when the edit is then refused.
Outcome ApplyLineEdit(LineEdit& e) {
    e.serials = CleanSerialText(ReplaceSpecialChars2(e.serials.trimmed()));
    if (!e.serials.isEmpty()) {
        const QStringList list = SplitSerialList(e.serials);
        // One phone listed twice would move as two.
        for (int i = 0; i < list.size(); ++i)
            if (list.indexOf(list[i]) != i)
                return Outcome::refuse(QStringLiteral("串号：") + list[i] + QStringLiteral("重复，请重新输入！"));
        const QString missing = CheckSerialsInStock(e.serials, e.goodsSn, e.outWarehouse);
        if (!missing.isEmpty())
            return Outcome::refuse(QStringLiteral("串号：\r\n") + missing + QStringLiteral("\r\n不存在，请重新输入！"));
        // Serials decide the quantity: three of them make it 3, whatever was typed.
        e.qty = Decimal(list.size());
    }
    if (e.qty <= Decimal()) return Outcome::refuse(QStringLiteral("数量必须大于0，重新输入！"));
    // Compares with the stock shown in the editor for this one line. The document as a whole is
    // checked again by CheckNegativeStock when it is saved.
    if (e.qty > e.shownStock) {
        if (!StrIsTrue(SysParam("cs_kc")))
            return Outcome::refuse(QStringLiteral("调拨数量不能大于库存数量，重新输入！"));
        if (!AskYesNo(QStringLiteral("调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?")))
            return Outcome::refuse(QString());
    }
    // Reckoned only now, because the serials may have changed the quantity above.
    const Decimal amount = TransferLineAmount(e.qty, e.price, e.salePrice);
    // The mode chooses the table: picks live in jxc_tempspxf until they are copied, while entry
    // and pending lines are both rows of jxc_dbsp and are changed there directly.
    switch (e.mode) {
    case LineMode::NewPick:
        RunSql("insert into jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, a_name, g_xlh, ts_dzl, color_name) "
               "values (?, ?, ?, ?, ?, ?, ?, ?)",
               {e.goodsSn, Val(e.price), Val(e.qty), Val(amount), session().CurOperName, e.serials,
                Val(e.salePrice), e.color});
        break;
    case LineMode::Pick:
        RunSql("update jxc_tempspxf set ts_dj=?, ts_sl=?, ts_zje=?, g_xlh=?, ts_dzl=?, color_name=? where id=?",
               {Val(e.price), Val(e.qty), Val(amount), e.serials, Val(e.salePrice), e.color, e.rowId});
        break;
    case LineMode::Entry:
    case LineMode::Pending:
        RunSql("update jxc_dbsp set db_sl=?, db_dj=?, db_zje=?, g_xlh=?, db_sj=?, color_name=? where id=?",
               {Val(e.qty), Val(e.price), Val(amount), e.serials, Val(e.salePrice), e.color, e.rowId});
        break;
    }
    return Outcome::success();
}

// ---- picker ----

QString PickerStockFrom(const QString& warehouse, const QString& classSn, bool byClass, QVariantList& p) {
    // Shared by the page query and the count, so the number of pages fits the rows. Values are
    // appended to p in the order of the placeholders. A null g_jy counts as 0 and keeps the goods
    // in the list.
    QString w = QStringLiteral("from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn where k.ck_sn=? and "
                               "k.g_sn<>? and coalesce(g.g_jy,0)=0 ");
    p << warehouse << kPseudoGoodsSn;
    if (byClass) {
        // Matches the class code exactly, so goods of its subclasses are not listed.
        w += "and g.gc_sn=? ";
        p << classSn;
    }
    return w;
}

QSqlQuery PickerGoods(const QString& outWarehouse, const QString& classSn, bool byClass, int offset, int limit,
                      const QString& order, bool descending) {
    QVariantList p;
    const QString price = TransferPriceBasis() == 2 ? QStringLiteral("g.g_jj") : QStringLiteral("k.kc_cbj");
    QString sql = "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sptm, g.g_jm, " + price +
                  " as dj, g.g_sj, k.kc_sl " + PickerStockFrom(outWarehouse, classSn, byClass, p);
    // A column name cannot be bound as a value, so only names in this list reach the statement;
    // anything else falls back to the default order.
    static const QStringList known{"g_sn", "g_name", "dw_name", "gg_name", "color_name", "g_sj", "kc_sl", "dj"};
    if (known.contains(order)) {
        const QString col = order == QLatin1String("kc_sl") ? QStringLiteral("k.kc_sl")
                            : order == QLatin1String("dj")  ? price
                                                            : "g." + order;
        // The row id breaks ties. Without it, goods of equal price or stock could show up on two
        // pages or on none.
        sql += "order by " + col + (descending ? " desc" : "") + ", k.id ";
    } else {
        sql += byClass ? QStringLiteral("order by g.g_sn desc ") : QStringLiteral("order by k.id ");
    }
    sql += "limit ? offset ?";
    // These go in last because their placeholders close the statement, after those added by
    // PickerStockFrom.
    p << limit << offset;
    return SelectSql(sql, p);
}

int PickerGoodsCount(const QString& outWarehouse, const QString& classSn, bool byClass) {
    QVariantList p;
    const QString w = PickerStockFrom(outWarehouse, classSn, byClass, p);
    return GetSqlValue("select count(*) " + w, p).toInt();
}

QSqlQuery PickedLines() {
    return SelectSql("select t.id, t.g_sn, g.g_name, g.dw_name, g.gg_name, t.color_name, t.ts_dj, t.ts_dzl, "
                     "t.ts_sl, t.ts_zje, t.g_xlh from jxc_tempspxf t left join jxc_goods g on g.g_sn=t.g_sn "
                     "where t.a_name=? order by t.id",
                     {session().CurOperName});
}

void ClearPickedLines() {
    RunSql("delete from jxc_tempspxf where a_name=?", {session().CurOperName});
}

void DeletePickedLine(qint64 id) {
    RunSql("delete from jxc_tempspxf where id=? and a_name=?", {id, session().CurOperName});
}

// Copying and clearing share one transaction, so a failure can neither lose the picks nor leave
// them to be added twice. The caller must go on with the returned number.
QString CopyPickedLines(const QString& docNo, const QString& date, bool entryPage) {
    Transaction t;
    QString no = docNo;
    // If the entry page's number is already taken, the operator's existing lines move to a fresh
    // number first and the picks join them there. A pending document keeps its number.
    if (entryPage && IsDocNoUsed("jxc_dbsp", "gl_djh", no)) {
        const QString fresh = GetNewDocNoByDate("jxc_dbsp", "gl_djh", "DB", date);
        MoveOperatorLines(TransferTables(), no, fresh);
        no = fresh;
    }
    // Each line keeps the operator's name, which EntryLines filters on, and the id order carries
    // over the order of picking.
    RunSql("insert into jxc_dbsp (gl_djh, db_sl, g_sn, a_name, db_dj, db_zje, g_xlh, db_sj, color_name) "
           "select ?, ts_sl, g_sn, a_name, ts_dj, ts_zje, g_xlh, ts_dzl, color_name from jxc_tempspxf "
           "where a_name=? order by id",
           {no, session().CurOperName});
    ClearPickedLines();
    t.commit();
    return no;
}

// ---- pending page ----

QSqlQuery PendingTransfers(const QString& key) {
    QString sql = QStringLiteral(
        "select h.id, h.gl_djh, h.ck_out, h.ck_in, co.ck_name as out_name, ci.ck_name as in_name, h.db_dbrq, "
        "h.u_sn, u.u_name, h.a_name, h.db_note from jxc_kcdbd h left join jxc_ckxx co on co.ck_sn=h.ck_out "
        "left join jxc_ckxx ci on ci.ck_sn=h.ck_in left join jxc_user u on u.u_sn=h.u_sn "
        "where h.db_status=0 ");
    QVariantList p;
    const QString k = ReplaceSpecialChars(key.trimmed());
    // A blank key adds no condition and lists what is pending.
    if (!k.isEmpty()) {
        const QString like = LikeContains(k);
        sql += "and (h.gl_djh like ? escape '\\' or h.db_note like ? escape '\\' or h.ck_out like ? escape '\\' "
               "or h.ck_in like ? escape '\\' or co.ck_name like ? escape '\\' or ci.ck_name like ? escape '\\' "
               "or co.ck_jm like ? escape '\\' or ci.ck_jm like ? escape '\\') ";
        // One value for each of the eight placeholders above; a column added to the search needs
        // this count raised as well.
        for (int i = 0; i < 8; ++i)
            p << like;
    }
    // Ownership is judged by the sending warehouse alone. The call comes after the search values,
    // as it appends its own condition and value.
    RestrictToOwnWarehouses(sql, p, "h.ck_out");
    return SelectSql(sql + "order by h.id desc", p);
}

QSqlQuery TransferLines(const QString& docNo) {
    // Unlike EntryLines this does not filter by operator, so a document shows the lines of whoever
    // entered them.
    return SelectSql("select l.id, l.g_sn, g.g_name, g.dw_name, g.gg_name, l.color_name, l.db_dj, l.db_sj, "
                     "l.db_sl, l.db_zje, l.g_xlh from jxc_dbsp l left join jxc_goods g on g.g_sn=l.g_sn "
                     "where l.gl_djh=? order by l.id",
                     {docNo});
}

// Deleting the last line takes the pending header with it, so no empty document stays in the list.
// True tells the caller that the document has no lines left.
bool DeletePendingLine(const QString& docNo, qint64 lineId) {
    Transaction t;
    RunSql("delete from jxc_dbsp where id=?", {lineId});
    bool gone = false;
    if (GetSqlValue("select count(*) from jxc_dbsp where gl_djh=?", {docNo}).toInt() == 0) {
        RunSql("delete from jxc_kcdbd where gl_djh=? and db_status=0", {docNo});
        gone = true;
    }
    t.commit();
    return gone;
}

void DeletePendingTransfer(const QString& docNo) {
    DeletePendingNoOfKind(QStringLiteral("DB"), docNo);
}

QString RedatePendingTransfer(const QString& docNo, const QString& newNo, const QString& newDate) {
    Transaction t;
    QString no = newNo;
    // An unchanged number skips the test, as the document's own lines already use it. A new number
    // that is taken gives way to a fresh one for the new date, so the result may differ from
    // newNo.
    if (no != docNo && IsDocNoUsed("jxc_dbsp", "gl_djh", no))
        no = GetNewDocNoByDate("jxc_dbsp", "gl_djh", "DB", newDate);
    RunSql("update jxc_kcdbd set gl_djh=?, db_dbrq=? where gl_djh=? and db_status=0", {no, newDate, docNo});
    // Header and lines change in the same transaction; a header renumbered alone would lose its
    // lines.
    RunSql("update jxc_dbsp set gl_djh=? where gl_djh=?", {no, docNo});
    t.commit();
    return no;
}

// ---- query page ----

namespace {
// Builds the condition the three approved queries share, so they cover the same documents. Both
// end days are included, and empty warehouse or handler fields do not narrow the result. Callers
// adding a condition must append its value after this call.
QString approvedWhere(const QueryFilter& f, QVariantList& p) {
    QString w = QStringLiteral("where h.db_status=1 and h.db_dbrq>=? and h.db_dbrq<=? ");
    p << f.from << f.to;
    if (!f.outWarehouse.isEmpty()) {
        w += "and h.ck_out=? ";
        p << f.outWarehouse;
    }
    if (!f.inWarehouse.isEmpty()) {
        w += "and h.ck_in=? ";
        p << f.inWarehouse;
    }
    if (!f.userSn.isEmpty()) {
        w += "and h.u_sn=? ";
        p << f.userSn;
    }
    RestrictToOwnWarehouses(w, p, "h.ck_out");
    return w;
}
const QString kHeaderJoins = QStringLiteral(
    "left join jxc_ckxx co on co.ck_sn=h.ck_out left join jxc_ckxx ci on ci.ck_sn=h.ck_in "
    "left join jxc_user u on u.u_sn=h.u_sn ");
} // namespace

QSqlQuery ApprovedTransfers(const QueryFilter& f) {
    QVariantList p;
    const QString w = approvedWhere(f, p);
    return SelectSql("select h.gl_djh, co.ck_name as out_name, ci.ck_name as in_name, h.db_dbrq, h.db_checker, "
                     "h.db_chkrq, u.u_name, h.a_name, h.db_note from jxc_kcdbd h " +
                         kHeaderJoins + w + "order by h.id desc",
                     p);
}

QSqlQuery TransferSummary(const QueryFilter& f) {
    QVariantList p;
    const QString w = approvedWhere(f, p);
    // Grouped by goods code alone, so the descriptive columns are wrapped in max() to yield one
    // value per group. Two lines of 2 and 3 pieces of one item give one row with sl 5.
    return SelectSql("select l.g_sn, max(g.g_name) as g_name, max(g.dw_name) as dw_name, max(g.gg_name) as "
                     "gg_name, max(g.g_bz) as g_bz, sum(l.db_sl) as sl, sum(l.db_zje) as zje from jxc_dbsp l "
                     "join jxc_kcdbd h on h.gl_djh=l.gl_djh left join jxc_goods g on g.g_sn=l.g_sn " +
                         w + "group by l.g_sn order by l.g_sn",
                     p);
}

QSqlQuery TransferDetail(const QueryFilter& f, const QString& goodsSn) {
    QVariantList p;
    QString w = approvedWhere(f, p);
    // An empty goods code lists the lines of the filtered documents for whatever goods they hold.
    if (!goodsSn.isEmpty()) {
        w += "and l.g_sn=? ";
        p << goodsSn;
    }
    return SelectSql("select h.gl_djh, h.db_dbrq, co.ck_name as out_name, ci.ck_name as in_name, l.g_sn, g.g_name, "
                     "l.db_dj, l.db_sj, l.db_sl, l.db_zje, h.db_checker, h.db_chkrq, u.u_name, h.a_name, l.g_xlh, "
                     "h.db_note from jxc_dbsp l join jxc_kcdbd h on h.gl_djh=l.gl_djh "
                     "left join jxc_goods g on g.g_sn=l.g_sn " +
                         kHeaderJoins + w + "order by h.id desc, l.id",
                     p);
}

// ---- printing ----

QList<QPair<QString, QString>> EntryPrintVariables(const TransferHeader& h, const QString& userName) {
    // Despite its name the helper only trims the ends and adds no quotation marks.
    const auto quoted = [](const QString& s) { return s.trimmed(); };
    return {{"jhDate", quoted(h.date)},
            {"uName", quoted(userName)},
            {"ckOut", quoted(h.outName)},
            {"ckIn", quoted(h.inName)},
            {"Note", quoted(h.note)}};
}

} // namespace inventory
