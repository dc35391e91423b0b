/*
 * Records stock counts: staged goods become lines of a number, a save puts a pending header over
 * them, and approval moves the warehouse from the stock it holds to the stock counted. Scratch
 * rows and entry lines are picked out by the operator in session(), so operators do not see each
 * other's unfinished work. SaveStocktake commits the header before ApproveStocktake runs; that
 * hands stocktakeProblems and PostStocktakeDoc to ApproveDoc through the kind registry. The held
 * stock and value a line gets at entry are provisional: the posting reads the stock again and
 * overwrites them.
 */
#include "kcpd.h"
#include "clock.h"
#include "dataaccess.h"
#include "dberror.h"
#include "dockinds.h"
#include "docregistry.h"
#include "goodscodes.h"
#include "kccx.h"
#include "kcdb.h"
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
#include "stockwriters.h"
#include "textutil.h"
#include "transaction.h"
#include <QHash>
#include <QSet>
#include <vector>

using namespace postings;

namespace inventory {

namespace {
const QString kCrLf2 = QStringLiteral("\r\n\r\n");
// Appended to a plain day before comparing it with stored date texts, so a movement at 15:00 on
// the day itself still sorts inside that day and only the next day counts as later.
const QString kDayEnd = QStringLiteral(" 23:59:59");

// The value of a difference, to the cent with cs_zjews.
Decimal differenceValue(Decimal counted, Decimal held, Decimal price) {
    // The sign carries the meaning: counted 8, held 10 at a price of 2.5 gives -5, a shortage;
    // counted 12 gives 5, a surplus.
    const Decimal v = (counted - held) * price;
    return StrIsTrue(SysParam("cs_zjews")) ? round2(v) : v;
}

// The serials of the goods in stock in the warehouse now, one per line.
QString serialsInStock(const QString& goods, const QString& warehouse) {
    // The row order is kept by id because the text is stored on the line as its serials before the
    // count; no serials gives an empty text.
    QStringList out;
    QSqlQuery q = SelectSql("select t_xlh from jxc_tkc where g_sn=? and ck_sn=? and t_sl>0 order by id",
                            {goods, warehouse});
    while (q.next())
        out << Txt(q, 0);
    return out.join(QStringLiteral("\r\n"));
}

// A counted serial that is in stock in another warehouse would be in stock twice after the count.
QString serialElsewhere(const QString& goods, const QString& warehouse, const QString& list) {
    // An empty list leaves early, since "in ()" would not be valid SQL. Of several offending
    // serials only the first by id is named, with the warehouse's code standing in when its row
    // has no name.
    const SqlInList in = ToSqlInList(list);
    if (in.isEmpty()) return QString();
    QVariantList p{goods, warehouse};
    p += in.values;
    QSqlQuery q =
        SelectSql("select t.t_xlh, coalesce(w.ck_name, t.ck_sn) from jxc_tkc t left join jxc_ckxx w "
                  "on w.ck_sn=t.ck_sn where t.g_sn=? and t.ck_sn<>? and t.t_sl>0 and t.t_xlh in (" +
                      in.placeholders + ") order by t.id limit 1",
                  p);
    if (!q.next()) return QString();
    return QStringLiteral("串号：") + Txt(q, 0) + QStringLiteral("在仓库【") + Txt(q, 1) +
           QStringLiteral("】中有库存，不能盘点到本仓库！");
}

// Names the first serial that occurs twice in one list, or returns empty text. The comparison is
// exact, and each call sees a single line, so the same serial on two lines is not noticed here.
QString repeatedSerial(const QString& list) {
    QSet<QString> seen;
    for (const QString& s : SplitSerialList(list)) {
        if (seen.contains(s)) return QStringLiteral("串号：") + s + QStringLiteral("重复，请重新输入！");
        seen.insert(s);
    }
    return QString();
}

// Inside the approval's transaction, before the posting: the records the posting reads and the
// counted serials.
QString stocktakeProblems(const QString& docNo, qint64 headerId) {
    // An empty text lets the approval go on; any other text is the refusal shown to the operator.
    // The checks run from the document as a whole down to its lines and stop at the first problem.
    QSqlQuery h = SelectSql("select ck_sn, u_sn, pd_rq from jxc_kcpd where id=?", {headerId});
    if (!h.next()) return kDocumentGoneText;
    const QString warehouse = Txt(h, 0), user = Txt(h, 1), date = Txt(h, 2);
    h.finish();
    // Goods that moved after the count's day cannot take its figures.
    if (QString later = PendingApprovalRefusal(docNo, date); !later.isEmpty()) return later;
    // The posting takes the handler's and the warehouse's names from these rows through left
    // joins, which would silently give nulls if either were gone.
    if (GetSqlValue("select 1 from jxc_ckxx where ck_sn=? limit 1", {warehouse}).isEmpty() ||
        GetSqlValue("select 1 from jxc_user where u_sn=? limit 1", {user}).isEmpty())
        return QStringLiteral("该单据的经办人或仓库资料已不存在，不能审核！");
    if (GetSqlValue("select count(*) from jxc_kcpdsp where gl_djh=?", {docNo}).toInt() == 0)
        return QStringLiteral("单据中没有业务发生，不能审核！");
    // The second g_sn comes from the goods table, so it is empty when the goods row no longer
    // exists while the line's own code can still be named in the refusal.
    QSqlQuery l = SelectSql("select l.g_sn, l.g_xlh, g.g_sn from jxc_kcpdsp l left join jxc_goods g on "
                            "g.g_sn=l.g_sn where l.gl_djh=? order by l.id",
                            {docNo});
    while (l.next()) {
        if (Txt(l, 2).isEmpty())
            return QStringLiteral("该单据中的商品“%1”已不存在，不能审核！").arg(Txt(l, 0));
        // Serials are checked again although the editor checked them: since then a serial may have
        // come into stock in another warehouse.
        QString problem = repeatedSerial(Txt(l, 1));
        if (problem.isEmpty()) problem = serialElsewhere(Txt(l, 0), warehouse, Txt(l, 1));
        if (!problem.isEmpty()) return problem;
    }
    return QString();
}

// The approval's posting, inside ApproveDoc's transaction once the header is approved. Each line
// moves the warehouse by counted − the stock there now (a same-day movement approved since the line
// was made stays); the line keeps the figures and serials it was posted against, so the cancellation
// can undo exactly what the approval changed.
void PostStocktakeDoc(const QString& docNo) {
    // ApproveDoc has already set the status, hence pd_status=1; should a number occur on several
    // headers, the newest is taken. A void posting can report a missing header only by throwing.
    QSqlQuery hq =
        SelectSql("select h.pd_rq, h.ck_sn, h.u_sn, u.u_name, w.ck_name, h.pd_note from jxc_kcpd h "
                  "left join jxc_user u on u.u_sn=h.u_sn left join jxc_ckxx w on w.ck_sn=h.ck_sn "
                  "where h.gl_djh=? and h.pd_status=1 order by h.id desc limit 1",
                  {docNo});
    if (!hq.next()) throw DbError(kDocumentGoneText);
    PostedHeader head;
    head.number = docNo;
    head.date = Txt(hq, 0);
    head.userSn = Txt(hq, 2);
    head.userName = Txt(hq, 3);
    head.warehouseSn = Txt(hq, 1);
    head.warehouseName = Txt(hq, 4);
    head.partySn = QString("");
    head.partyName = QStringLiteral("库存盘点");
    head.note = Txt(hq, 5);
    hq.finish();
    const QString& date = head.date;
    const QString& w = head.warehouseSn;

    RunSql("update jxc_kcpdsp set id2=id where gl_djh=?", {docNo});
    struct Line {
        qint64 id;
        QString goods, serials, op;
        Decimal counted, price;
    };
    std::vector<Line> lines;
    {
        QSqlQuery q = SelectSql("select id, g_sn, g_xlh, a_name, pd_sl, pd_dj from jxc_kcpdsp where gl_djh=? "
                                "order by id",
                                {docNo});
        while (q.next())
            lines.push_back({q.value(0).toLongLong(), Txt(q, 1), Txt(q, 2), Txt(q, 3), Dec(q, 4), Dec(q, 5)});
    }

    // The month rows object is built from the goods and the date before any line moves stock, and
    // its refresh is called only after the recalculation at the end.
    QStringList goodsList;
    for (const Line& l : lines)
        goodsList << l.goods;
    MonthRowsRefresh month({w}, goodsList, date);
    const QString checkDay = Today();
    GoodsLookup goods(QStringLiteral("盘点单%1中的商品“%2”已不存在，不能记账。"));
    LedgerWriter ledger;
    RecalcSet rc;
    Decimal sum;

    // What each line starts from (the warehouse's stock row, its serials in stock, the goods' colour)
    // is read for the whole count at once; a goods item counted on more than one line is read line by
    // line instead, as the lines before it change what it starts from.
    QHash<QString, int> linesOfGoods;
    // A repeated code needs its own reads. With 10 held and lines counting 3 and then 4, the first
    // moves -7 and the second +1, ending at 4; using the 10 for both would move -7 and -6.
    for (const Line& l : lines)
        ++linesOfGoods[l.goods];
    // The defaults describe goods with no stock row in this warehouse: nothing held, so the whole
    // counted quantity becomes the difference.
    struct Start {
        bool hasRow = false;
        Decimal held, book;
        QStringList serials; // in stock, by id
        QString serialsText;
        QVariant color = QString("");
    };
    QHash<QString, Start> starts;
    ForEachRow("select k.g_sn, k.kc_sl, k.kc_zsl from jxc_kcsp k where k.ck_sn=? and k.g_sn in (select l.g_sn "
               "from jxc_kcpdsp l where l.gl_djh=?) order by k.g_sn, k.id",
               {w, docNo}, [&](const QVariantList& r) {
                   Start& st = starts[ValueText(r.at(0))];
                   if (st.hasRow) return; // the first row by id, as the line's own read takes it
                   st.hasRow = true;
                   st.held = Decimal::fromVariant(r.at(1));
                   st.book = Decimal::fromVariant(r.at(2));
               });
    // Indexing creates an entry for goods that have serials but no stock row; hasRow stays false
    // there and the held stock stays zero.
    ForEachRow("select t.g_sn, t.t_xlh from jxc_tkc t where t.ck_sn=? and t.t_sl>0 and t.g_sn in (select l.g_sn "
               "from jxc_kcpdsp l where l.gl_djh=?) order by t.g_sn, t.id",
               {w, docNo}, [&](const QVariantList& r) { starts[ValueText(r.at(0))].serials << ValueText(r.at(1)); });
    for (Start& st : starts)
        st.serialsText = st.serials.join(QStringLiteral("\r\n"));
    {
        QSet<QString> coloured;
        ForEachRow("select g.g_sn, g.color_name from jxc_goods g where g.g_sn in (select l.g_sn from jxc_kcpdsp l "
                   "where l.gl_djh=?) order by g.g_sn, g.id",
                   {docNo}, [&](const QVariantList& r) {
                       // Ordered by id and kept on first sight, so duplicate goods rows give the
                       // colour of the oldest one.
                       const QString g = ValueText(r.at(0));
                       if (coloured.contains(g)) return;
                       coloured.insert(g);
                       starts[g].color = r.at(1);
                   });
    }
    // Rows of the number left without their stock before (none but from an interrupted old posting)
    // get it now, as the first line's noting gave it them; each line's own row is noted after it.
    NoteStockBefore(docNo, "pd");
    NewestRowStockNote noteStock;
    // Each line's own writes, prepared once for the thousands of lines of a whole warehouse.
    Stmt lineFigures("update jxc_kcpdsp set kc_sl=?, kc_zsl=?, pd_zje=?, g_xlh2=? where id=?");
    Stmt goodsStock("update jxc_goods set g_kc=coalesce(g_kc,0)+? where g_sn=?");
    for (const Line& l : lines) {
        Start st;
        if (linesOfGoods.value(l.goods) == 1) {
            st = starts.value(l.goods);
        } else {
            // These reads come after the previous lines' writes in the same transaction, so they
            // return the stock those lines left behind.
            QSqlQuery k = SelectSql("select kc_sl, kc_zsl from jxc_kcsp where g_sn=? and ck_sn=? order by id limit 1",
                                    {l.goods, w});
            st.hasRow = k.next();
            if (st.hasRow) {
                st.held = Dec(k, 0);
                st.book = Dec(k, 1);
            }
            k.finish();
            st.serialsText = serialsInStock(l.goods, w);
            QSqlQuery c = SelectSql("select color_name from jxc_goods where g_sn=?", {l.goods});
            if (c.next()) st.color = c.value(0);
        }
        const Decimal held = st.held, book = st.book;
        // The line's stored kc_sl is not used. If it was entered against 10 with 8 counted and the
        // stock is 9 by now, the difference is -1, not -2.
        const Decimal diff = l.counted - held;
        const Decimal value = differenceValue(l.counted, held, l.price);
        const QString& before = st.serialsText;
        // Replaces the provisional held stock, book stock and value with those of this moment, and
        // keeps the serials in stock before the count in g_xlh2. It must run before the serials
        // are reset below.
        lineFigures.runCount({Val(held), Val(book), Val(value), before, l.id});

        LedgerEntry e = PostedLedgerEntry("pd", head, date, l.goods, goods.get(docNo, l.goods), checkDay);
        e.color = st.color;
        e.serials = l.serials;
        e.price = e.taxPrice = e.avgCost = Val(l.price);
        // The quantity is the signed movement while shelfQty is the count itself: 10 held and 8
        // counted at 2.5 give a quantity of -2, an amount of -5 and a shelf quantity of 8.
        e.qty = Val(diff);
        e.gross = e.amount = Val(value);
        e.shelfQty = Val(l.counted);
        e.profit = e.tax = e.taxAmount = e.retail = 0;
        e.discount = 1;
        e.branch = QString("");
        e.op = l.op;
        // Ties the ledger row to its document line by id, which stays unambiguous when the same
        // goods stand on two lines.
        e.link = l.id;
        ledger.append(e);
        // Called between the append and MoveStock, while the warehouse's row still holds the stock
        // from before this line; after the move the figure noted would already include the
        // difference.
        noteStock.note(docNo, "pd");

        // Shelf and book stock move alike, so goods awaiting warehousing or issue stay awaited.
        MoveStock(l.goods, w, diff, diff, Decimal(), true, l.price);
        // The goods' own total moves by the same difference as the warehouse row, so the two stay
        // in step; a null total counts as zero.
        goodsStock.runCount({Val(diff), l.goods});
        rc.stock(l.goods, w, date);
        // Three cases: listed serials reset the goods' serial stock to that list, a count of zero
        // clears every serial, and a positive count without serials leaves the serial rows
        // untouched because it does not say which ones are there.
        if (!SplitSerialList(l.serials).isEmpty())
            ResetSerialsStock(l.goods, w, l.serials, date, "1");
        else if (l.counted.isZero())
            // None counted: none of its serials is left in the warehouse.
            RunSql("update jxc_tkc set t_sl=0 where g_sn=? and ck_sn=? and t_sl>0", {l.goods, w});
        sum += value;
    }
    // The header's held total was summed at entry, so it has to be summed again now that the lines
    // carry the stock they were posted against.
    UpdateStocktakeTotals(docNo);
    // Every line only registered its goods with the recalculation; it runs once here, after all
    // movements are written, and the month rows follow it.
    rc.run();
    month.refresh();
    WriteLog(QStringLiteral("库存盘点单通过") + docNo + QStringLiteral("审核，共") +
             QString::number(lines.size()) + QStringLiteral("个商品"));
    // A shortage is an expense, a surplus an income.
    InsertCostDifferenceRow(docNo, date, head.userSn, QStringLiteral("商品盘点单"), sum, sum > Decimal());
}

// Both parts are appended as they are, so where must end in a space. The left join keeps lines
// whose goods row is gone, with empty names, and cysl counts nulls as zero.
QString linesSql(const QString& where, const QString& order) {
    return "select l.id, l.gl_djh, l.g_sn, g.g_name, g.gg_name, g.color_name, g.dw_name, l.pd_sl, l.kc_sl, "
           "coalesce(l.pd_sl,0)-coalesce(l.kc_sl,0) as cysl, l.pd_dj, l.pd_zje, l.g_xlh from jxc_kcpdsp l "
           "left join jxc_goods g on g.g_sn=l.g_sn " +
           where + order;
}
} // namespace

const DocEntryTables& StocktakeTables() {
    static const DocEntryTables t{"PD", "jxc_kcpd", "jxc_kcpdsp", "gl_djh"};
    return t;
}

// Safe to repeat: a kind that already has a post step is left alone. The definition is copied and
// registered again because the registry hands it out as const.
void InstallStocktakeSteps() {
    InstallDocSteps();
    const DocKindDef* k = FindKind("PD");
    if (!k || k->post) return;
    DocKindDef d = *k;
    d.approveChecks = stocktakeProblems;
    d.post = PostStocktakeDoc;
    RegisterDocKind(d);
}

ApprovalOutcome ApproveStocktake(qint64 headerId) {
    InstallStocktakeSteps();
    ApprovalOutcome o = ApproveDoc("PD", headerId);
    // Losing to another window that approved first is not worth a message: ok stays false but the
    // text is empty, and callers treat empty text as nothing to show.
    if (!o.ok && o.text == kAlreadyApprovedText) o.text.clear();
    return o;
}

// ---- entry page ----

QSqlQuery StocktakeEntryLines(const QString& docNo) {
    return SelectSql("select l.id, l.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, l.pd_sl, l.kc_sl, "
                     "l.g_xlh from jxc_kcpdsp l left join jxc_goods g on g.g_sn=l.g_sn "
                     "where l.gl_djh=? and l.a_name=? order by l.id",
                     {docNo, session().CurOperName});
}

// Removes all of the operator's lines for the goods under this number; lines another operator has
// under the same number stay.
void DeleteEntryGoods(const QString& docNo, const QString& goodsSn) {
    RunSql("delete from jxc_kcpdsp where gl_djh=? and g_sn=? and a_name=?",
           {docNo, goodsSn, session().CurOperName});
}

CountTotals EntryTotals(const QString& docNo) {
    CountTotals t;
    // An aggregate without grouping returns a row even when nothing matches, so an empty entry
    // page gives zeros and SaveStocktake recognises it by lines being 0.
    QSqlQuery q = SelectSql("select coalesce(sum(pd_sl),0), coalesce(sum(kc_sl),0), count(*) from jxc_kcpdsp "
                            "where gl_djh=? and a_name=?",
                            {docNo, session().CurOperName});
    if (q.next()) {
        t.counted = Dec(q, 0);
        t.held = Dec(q, 1);
        t.lines = q.value(2).toInt();
    }
    return t;
}

// Checks, question, header and optional approval, in that order. Nothing is written until the
// operator has agreed, and the refusals before that point leave saved false.
StocktakeSave SaveStocktake(const StocktakeHeader& h) {
    StocktakeSave r;
    const auto no = [&](const QString& text) {
        r.outcome = Outcome::refuse(text);
        return r;
    };
    const CountTotals totals = EntryTotals(h.docNo);
    if (totals.lines == 0) return no(QStringLiteral("单据中没有业务发生，不能保存！"));
    if (h.warehouse.isEmpty()) return no(QStringLiteral("请选择盘点仓库！"));
    // Without a handler the approval could not post the lines.
    if (h.userSn.isEmpty()) return no(QStringLiteral("请选择经办人！"));
    // Looks at the counts of all warehouses, pending ones included: one dated later anywhere stops
    // this save. A count on the same date does not.
    if (!GetSqlValue("select 1 from jxc_kcpd where pd_rq>? limit 1", {h.date}).isEmpty())
        return no(QStringLiteral("在【") + h.date + QStringLiteral("】日期之后已有盘点单，不能再次盘点！"));
    // Only the goods on this operator's lines matter, but their movements count in whatever
    // warehouse they took place.
    if (!GetSqlValue("select 1 from jxc_goodslist g where g.gl_kdrq>? and g.g_sn in (select l.g_sn from "
                     "jxc_kcpdsp l where l.gl_djh=? and l.a_name=?) limit 1",
                     {h.date + kDayEnd, h.docNo, session().CurOperName})
             .isEmpty())
        return no(QStringLiteral("在【") + h.date +
                  QStringLiteral("】日期之后盘点的商品已发生业务，不能盘点！"));
    const bool direct = StrIsTrue(SysParam("cs_shdj"));
    const QString question = direct
                                 ? QStringLiteral("单据保存后将直接审核，是否确认保存？") + kCrLf2 +
                                       QStringLiteral("保存后如果有问题可以在“库存盘点查询”功能中取消审核！")
                                 : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？") + kCrLf2 +
                                       QStringLiteral("处于“未审核”状态的单据，可以在“待审核") + kCrLf2 +
                                       QStringLiteral("单据”面板中，进行修改及审核操作！");
    if (!AskYesNo(question)) {
        // Declining the question is a refusal with empty text, so the caller stays on the page
        // without showing a message.
        r.outcome = Outcome::refuse(QString());
        return r;
    }
    qint64 headerId = 0;
    {
        Transaction t;
        // The header starts as pending even when approval follows at once, since ApproveDoc is
        // what changes the status. The note is cut to 200 characters after its special characters
        // are replaced, so the limit holds for the text as stored.
        RunSql("insert into jxc_kcpd (gl_djh, pd_sl, kc_sl, pd_status, pd_rq, pd_note, pd_checker, pd_chkrq, "
               "ck_sn, u_sn, a_name) values (?, ?, ?, 0, ?, ?, '', '', ?, ?, ?)",
               {h.docNo, Val(totals.counted), Val(totals.held), h.date,
                ReplaceSpecialChars(h.note.trimmed()).left(200), h.warehouse, h.userSn,
                session().CurOperName});
        // The highest id under this number and operator is the row just inserted; reading it
        // inside the transaction keeps it tied to that insert.
        headerId = GetSqlValue("select max(id) from jxc_kcpd where gl_djh=? and a_name=?",
                               {h.docNo, session().CurOperName})
                       .toLongLong();
        // With direct approval the posting writes its own log line instead.
        if (!direct)
            WriteLog(QStringLiteral("增加库存盘点单") + h.docNo + QStringLiteral("，共") +
                     QString::number(totals.lines) + QStringLiteral("种商品"));
        t.commit();
    }
    // The header is committed by now, so a refused approval leaves a saved, pending document:
    // saved is true, approved is false and the outcome carries the reason.
    r.saved = true;
    if (!direct) return r;
    const ApprovalOutcome a = ApproveStocktake(headerId);
    r.approved = a.ok;
    if (!a.ok && !a.text.isEmpty()) r.outcome = Outcome::refuse(a.text, a.caption);
    return r;
}

// ---- count editor ----

Decimal QuantityOfSerialText(const QString& text) {
    // Blank lines do not count, and a text without serials means one piece: empty text gives 1,
    // three serials give 3.
    const int n = int(SplitSerialList(CleanSerialText(text)).size());
    return Decimal(n == 0 ? 1 : n);
}

CountStart OpenCountEditor(CountMode mode, qint64 rowId, const QString& goodsSn, const QString& warehouse) {
    CountStart s;
    ReadGoodsCard(goodsSn, s);
    // The stock shown is today's in every mode, though for an existing row the value is still
    // worked out from the held stock stored with that row.
    QSqlQuery k = SelectSql("select kc_sl, kc_zsl from jxc_kcsp where g_sn=? and ck_sn=? order by id limit 1",
                            {goodsSn, warehouse});
    if (k.next()) {
        s.stock = Dec(k, 0);
        s.bookStock = Dec(k, 1);
    }
    k.finish();
    switch (mode) {
    case CountMode::NewPick:
        // A new pick starts from "everything is there": the quantity is the stock and all its
        // serials are listed, so confirming it unchanged gives a difference of zero. The raw
        // serial text is kept apart to be stored as the state before the count.
        s.serialsInStock = serialsInStock(goodsSn, warehouse);
        s.serials = CleanSerialText(s.serialsInStock);
        s.qty = s.stock;
        break;
    case CountMode::Pick: {
        QSqlQuery q = SelectSql("select ts_sl, g_xlh from jxc_tempspxf where id=?", {rowId});
        if (q.next()) {
            s.qty = Dec(q, 0);
            s.serials = Txt(q, 1);
        }
        break;
    }
    case CountMode::Entry:
    case CountMode::Pending: {
        QSqlQuery q = SelectSql("select pd_sl, g_xlh from jxc_kcpdsp where id=?", {rowId});
        if (q.next()) {
            s.qty = Dec(q, 0);
            s.serials = Txt(q, 1);
        }
        break;
    }
    }
    // Ticks are stored on the serial rows themselves, so those left by an earlier editor must go;
    // this clears them for the goods in every warehouse.
    RunSql("update jxc_tkc set t_sele=0 where g_sn=?", {goodsSn});
    return s;
}

Outcome ApplyCountEdit(CountEdit& e) {
    // Cleaned in place before any check, so the caller gets back the text that is stored and the
    // count below does not include blank lines.
    e.serials = CleanSerialText(ReplaceSpecialChars2(e.serials.trimmed()));
    if (e.qty < Decimal()) return Outcome::refuse(QStringLiteral("数量不能为负数！"));
    // Fewer serials than pieces is allowed, more is not: 5 pieces with 3 serials pass, 2 pieces
    // with 3 serials are refused.
    if (e.qty < Decimal(int(SplitSerialList(e.serials).size())))
        return Outcome::refuse(QStringLiteral("串号数量大于盘点数量，请核对数量！"));
    QString problem = repeatedSerial(e.serials);
    if (problem.isEmpty()) problem = serialElsewhere(e.goodsSn, e.warehouse, e.serials);
    if (!problem.isEmpty()) return Outcome::refuse(problem);
    switch (e.mode) {
    case CountMode::NewPick: {
        const QString cost =
            GetSqlValue("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=? order by id limit 1",
                        {e.goodsSn, e.warehouse});
        // Goods without a stock row or cost in the warehouse are staged at price zero, which makes
        // the value of the difference zero as well.
        const Decimal price = cost.isEmpty() ? Decimal() : Decimal::fromString(cost);
        // In a count the scratch columns hold: ts_dj the held stock, ts_sl the counted quantity,
        // ts_dzl the price, ts_zje the value, ts_je the book stock and g_xlh2 the serials before.
        // CopyStagedCounts relies on exactly this mapping.
        RunSql("insert into jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_dzl, ts_zje, a_name, g_xlh, g_xlh2, ts_je) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {e.goodsSn, Val(e.start.stock), Val(e.qty), Val(price),
                Val(differenceValue(e.qty, e.start.stock, price)), session().CurOperName, e.serials,
                e.start.serialsInStock, Val(e.start.bookStock)});
        break;
    }
    case CountMode::Pick: {
        // Held stock and price stay as they were staged; only the count, its serials and the value
        // change. A row deleted in the meantime is refused rather than silently updating nothing.
        QSqlQuery q = SelectSql("select ts_dj, ts_dzl from jxc_tempspxf where id=?", {e.rowId});
        if (!q.next()) return Outcome::refuse(kDocumentGoneText);
        const Decimal held = Dec(q, 0), price = Dec(q, 1);
        q.finish();
        RunSql("update jxc_tempspxf set ts_sl=?, ts_zje=?, g_xlh=? where id=?",
               {Val(e.qty), Val(differenceValue(e.qty, held, price)), e.serials, e.rowId});
        break;
    }
    case CountMode::Entry:
    case CountMode::Pending: {
        QSqlQuery q = SelectSql("select kc_sl, pd_dj from jxc_kcpdsp where id=?", {e.rowId});
        if (!q.next()) return Outcome::refuse(kDocumentGoneText);
        const Decimal held = Dec(q, 0), price = Dec(q, 1);
        q.finish();
        RunSql("update jxc_kcpdsp set pd_sl=?, pd_zje=?, g_xlh=? where id=?",
               {Val(e.qty), Val(differenceValue(e.qty, held, price)), e.serials, e.rowId});
        break;
    }
    }
    return Outcome::success();
}

// ---- picker ----

QSqlQuery StagedCounts() {
    return SelectSql("select t.id, t.g_sn, g.g_name, g.dw_name, t.ts_dj, t.ts_sl from jxc_tempspxf t "
                     "left join jxc_goods g on g.g_sn=t.g_sn where t.a_name=? order by t.id desc",
                     {session().CurOperName});
}

bool IsGoodsStaged(const QString& goodsSn) {
    return !GetSqlValue("select 1 from jxc_tempspxf where a_name=? and g_sn=? limit 1",
                        {session().CurOperName, goodsSn})
                .isEmpty();
}

QString CopyStagedCounts(const QString& docNo, const QString& date, bool entryPage) {
    Transaction t;
    QString no = docNo;
    // Only the entry page can find its number taken. The operator's existing lines move to the
    // fresh number first, so old and new lines stay together, and the caller must go on with the
    // number returned.
    if (entryPage && IsDocNoUsed("jxc_kcpdsp", "gl_djh", no)) {
        const QString fresh = GetNewDocNoByDate("jxc_kcpdsp", "gl_djh", "PD", date);
        MoveOperatorLines(StocktakeTables(), no, fresh);
        no = fresh;
    }
    // Goods already on the number, whoever entered them, are skipped and their existing line keeps
    // its count. The scratch rows are cleared all the same, in the same transaction, so a failure
    // loses neither side.
    RunSql(
        "insert into jxc_kcpdsp (gl_djh, pd_sl, kc_sl, g_sn, a_name, pd_dj, pd_zje, g_xlh, g_xlh2, kc_zsl) "
        "select ?, t.ts_sl, t.ts_dj, t.g_sn, t.a_name, t.ts_dzl, t.ts_zje, t.g_xlh, t.g_xlh2, t.ts_je "
        "from jxc_tempspxf t where t.a_name=? and not exists (select 1 from jxc_kcpdsp l where "
        "l.gl_djh=? and l.g_sn=t.g_sn) order by t.id",
        {no, session().CurOperName, no});
    ClearPickedLines();
    t.commit();
    return no;
}

// ---- pending page ----

QSqlQuery PendingStocktakes(const QString& key) {
    QString sql = QStringLiteral(
        "select h.id, h.gl_djh, h.pd_rq, h.pd_sl, h.kc_sl, coalesce(h.pd_sl,0)-coalesce(h.kc_sl,0) as cysl, "
        "h.ck_sn, w.ck_name, h.a_name, h.pd_note from jxc_kcpd h left join jxc_ckxx w on w.ck_sn=h.ck_sn "
        "where h.pd_status=0 and h.gl_djh like ? escape '\\' ");
    // The values follow the order of the question marks: RestrictToOwnWarehouses extends both the
    // text and the values, so the ordering can be added only after it.
    QVariantList p{LikeContains(ReplaceSpecialChars(key.trimmed()))};
    RestrictToOwnWarehouses(sql, p, "h.ck_sn");
    return SelectSql(sql + "order by h.id desc", p);
}

QSqlQuery StocktakeLines(const QString& docNo) {
    return SelectSql(linesSql("where l.gl_djh=? ", "order by l.id desc"), {docNo});
}

void UpdateStocktakeTotals(const QString& docNo) {
    // Sums the lines of every operator under the number, unlike EntryTotals; a number without
    // lines gets zeros.
    RunSql("update jxc_kcpd set pd_sl=(select coalesce(sum(pd_sl),0) from jxc_kcpdsp l where l.gl_djh=?), "
           "kc_sl=(select coalesce(sum(kc_sl),0) from jxc_kcpdsp l where l.gl_djh=?) where gl_djh=?",
           {docNo, docNo, docNo});
}

QString PendingApprovalRefusal(const QString& docNo, const QString& date) {
    // Searches the goods ledger for a movement after the count's day, in any warehouse, and names
    // the first by id. Entries without a document number are passed over, as there would be
    // nothing to name.
    const QString later =
        GetSqlValue("select g.gl_djh from jxc_goodslist g where coalesce(g.gl_djh,'')<>'' and "
                    "g.gl_kdrq>? and g.g_sn in (select l.g_sn from jxc_kcpdsp l where "
                    "l.gl_djh=?) order by g.id limit 1",
                    {date + kDayEnd, docNo});
    if (later.isEmpty()) return QString();
    return QStringLiteral("在【") + date + QStringLiteral("】日期之后盘点的商品已发生业务，，") + kCrLf2 +
           QStringLiteral("单号为：【") + later + QStringLiteral("】，") + kCrLf2 +
           QStringLiteral("不能盘点，该盘点单 ") + docNo + QStringLiteral(" 已作废！");
}

QString ApproveAllPending(const QList<QPair<qint64, QString>>& headers) {
    QString texts;
    for (const auto& [id, docNo] : headers) {
        // Each document is approved on its own, so a refusal does not stop those after it; the
        // reasons are gathered with a blank line between them.
        const QString refusal = ApproveStocktake(id).text;
        if (!refusal.isEmpty()) texts += (texts.isEmpty() ? QString() : kCrLf2) + refusal;
    }
    return texts;
}

// The line must belong to the number as well as match the id. True means no lines are left under
// the number; otherwise the header totals are brought in line with what remains.
bool DeletePendingCount(const QString& docNo, qint64 lineId) {
    Transaction t;
    RunSql("delete from jxc_kcpdsp where id=? and gl_djh=?", {lineId, docNo});
    bool gone = false;
    if (GetSqlValue("select count(*) from jxc_kcpdsp where gl_djh=?", {docNo}).toInt() == 0) {
        RunSql("delete from jxc_kcpd where gl_djh=? and pd_status=0", {docNo});
        gone = true;
    } else {
        UpdateStocktakeTotals(docNo);
    }
    t.commit();
    return gone;
}

void DeletePendingStocktake(const QString& docNo) {
    DeletePendingNoOfKind(QStringLiteral("PD"), docNo);
}

QString RedatePendingStocktake(const QString& docNo, const QString& newNo, const QString& newDate) {
    Transaction t;
    QString no = newNo;
    // Keeping the number and changing only the date must not redraw it, since the document's own
    // lines would make it look used.
    if (no != docNo && IsDocNoUsed("jxc_kcpdsp", "gl_djh", no))
        no = GetNewDocNoByDate("jxc_kcpdsp", "gl_djh", "PD", newDate);
    // Header and lines are joined by the number alone, so both change in one transaction; a
    // failure between them would leave the lines without their header.
    RunSql("update jxc_kcpd set gl_djh=?, pd_rq=? where gl_djh=? and pd_status=0", {no, newDate, docNo});
    RunSql("update jxc_kcpdsp set gl_djh=? where gl_djh=?", {no, docNo});
    t.commit();
    return no;
}

// ---- query page ----

QSqlQuery ApprovedStocktakes(const QString& from, const QString& to, const QString& key) {
    QString sql =
        QStringLiteral("select h.gl_djh, h.pd_rq, h.pd_sl, h.kc_sl, coalesce(h.pd_sl,0)-coalesce(h.kc_sl,0) "
                       "as cysl, w.ck_name, "
                       "h.a_name, h.pd_checker, h.pd_chkrq, h.pd_note from jxc_kcpd h left join jxc_ckxx w "
                       "on w.ck_sn=h.ck_sn "
                       "where h.pd_status=1 and h.pd_rq>=? and h.pd_rq<=? and h.gl_djh like ? escape '\\' ");
    // The day end makes the last day inclusive for dates stored with a time; an approval query for
    // a single day therefore passes the same day twice.
    QVariantList p{from, to + kDayEnd, LikeContains(ReplaceSpecialChars(key.trimmed()))};
    RestrictToOwnWarehouses(sql, p, "h.ck_sn");
    return SelectSql(sql + "order by h.id desc", p);
}

QSqlQuery ApprovedStocktakeDetail(const QString& from, const QString& to, const QString& key) {
    // The inner join on approved headers keeps pending lines out. Where the goods row is gone, its
    // name and g_jm are null and cannot match, so such a line is found only by its goods code.
    QString sql = QStringLiteral(
        "select h.gl_djh, h.pd_rq, l.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, l.pd_sl, l.kc_sl, "
        "coalesce(l.pd_sl,0)-coalesce(l.kc_sl,0) as cysl, l.pd_dj, l.pd_zje, w.ck_name, h.a_name, "
        "h.pd_checker, "
        "h.pd_chkrq from jxc_kcpdsp l join jxc_kcpd h on h.gl_djh=l.gl_djh and h.pd_status=1 "
        "left join jxc_goods g on g.g_sn=l.g_sn left join jxc_ckxx w on w.ck_sn=h.ck_sn "
        "where h.pd_rq>=? and h.pd_rq<=? and (l.g_sn like ? escape '\\' or g.g_jm like ? escape '\\' or "
        "g.g_name like ? escape '\\') ");
    const QString like = LikeContains(ReplaceSpecialChars(key.trimmed()));
    // The one pattern is bound three times, once for each column searched, before the warehouse
    // restriction adds its own values.
    QVariantList p{from, to + kDayEnd, like, like, like};
    RestrictToOwnWarehouses(sql, p, "h.ck_sn");
    return SelectSql(sql + "order by h.gl_djh desc, l.id", p);
}

} // namespace inventory
