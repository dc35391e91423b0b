/*
 * Carries a sale from the first scanned line to its approval. Entry lines are written straight to
 * jxc_lsxssp under a number and the operator's name, and the totals, the repeat checks and the
 * save read them back from there. The save adds the header with ls_status 0; the pending functions
 * then start from the header id and reach the lines through it. The scan, the save, the approval
 * dialog and the header edit ask their questions before they open a transaction. Under settlement
 * 0 a difference between due and received is handed to the balancing before approval.
 */
#include "spxs.h"
#include "balances.h"
#include "balancing.h"
#include "clock.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "defaults.h"
#include "dockinds.h"
#include "docregistry.h"
#include "numbering.h"
#include "oplog.h"
#include "pendingdocs.h"
#include "salesutil.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "sqlcontains.h"
#include "stockcheck.h"
#include "textutil.h"
#include "transaction.h"
#include <QHash>

namespace sales {

using namespace util;

namespace {
bool issuesAtOnce() {
    // Lines leave the warehouse with the sale unless the separate outbound function is on.
    return !StrIsTrue(SysParam("cs_spck"));
}
} // namespace

// Names the kind, the header table, the line table and the number column for the shared document
// helpers; built once, on first use.
const DocEntryTables& SalesTables() {
    static const DocEntryTables t{QStringLiteral("XS"), QStringLiteral("jxc_lsxsd"),
                                  QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh")};
    return t;
}

// The result is spliced into SQL as a column name, so it comes from this fixed list and never from
// the argument: "1003" gives g_sj3, while an unlisted "1006" gives g_sj.
QString LevelPriceColumn(const QString& customerTypeSn) {
    static const QHash<QString, QString> levels{
        {"1001", "g_sj1"}, {"1002", "g_sj2"}, {"1003", "g_sj3"}, {"1004", "g_sj4"}, {"1005", "g_sj5"}};
    return levels.value(customerTypeSn, QStringLiteral("g_sj"));
}

Decimal LevelPrice(const QString& customerSn, const QString& goodsSn) {
    const QString col = LevelPriceColumn(GetCustomerTypeSn(customerSn));
    // A column name cannot be bound like a value, hence the concatenation. Should a goods code
    // occur in several rows, the one with the lowest id supplies the price.
    return D(GetSqlValue("select " + col + " from jxc_goods where g_sn=? order by id limit 1", {goodsSn}));
}

// ---- entry page ----

namespace {
// The left join keeps lines whose goods record is gone, and the coalesce calls keep the name
// readable when one part is null, since null || text is null. sj is worked out on reading: ls_dj
// 100 with ls_dzl 0.9 gives 90.
const QString kLineSelect = QStringLiteral(
    "select s.id, s.g_sn, coalesce(g.g_name,'') || coalesce(s.t_zp,'') as g_name, g.g_jm, g.dw_name, "
    "g.gg_name, g.g_sccs, g.g_kc, s.ls_dj, s.ls_dzl, s.ls_dj * s.ls_dzl as sj, s.ls_sl, s.ls_je, s.ls_tax, "
    "s.ls_taxdj, s.ls_taxje, s.ls_zje, s.ls_lsj, s.ls_cbj, s.ls_zcb, s.color_name, s.g_xlh, s.t_zp "
    "from jxc_lsxssp s left join jxc_goods g on g.g_sn = s.g_sn ");
} // namespace

QSqlQuery EntryLines(const QString& docNo) {
    // The operator's name is part of the condition because two operators can have lines under the
    // same number before either saves.
    return SelectSql(kLineSelect + "where s.gl_djh=? and s.a_name=? order by s.id", {docNo, op()});
}

int EntryLineCount(const QString& docNo) {
    return CountOperatorLines(SalesTables(), docNo);
}

Decimal EntryReceivable(const QString& docNo) {
    // Lines of the pseudo goods do not count: goods lines of 60 and 40 beside a pseudo line of -5
    // give 100.
    return D(GetSqlValue("select sum(ls_zje) from jxc_lsxssp where gl_djh=? and a_name=? and g_sn<>?",
                         {docNo, op(), kPseudoGoods}));
}

// Finds the goods, refuses repeats, sets the price, checks the stock and only then writes. An
// early return leaves lineId at 0 and the number as requested; the box is cleared only after a
// written line or a refused repeat of the goods.
ScanResult ScanBarcode(const ScanRequest& r) {
    ScanResult res;
    res.docNo = r.docNo;
    const QString text = r.text.trimmed();
    // An empty scan would match every goods item without a barcode.
    if (text.isEmpty()) return res;

    const bool negativeAllowed = OnUnlessOff(SysParam("cs_kc"));
    // The inner join demands a stock row in this warehouse, though with negative stock allowed its
    // quantity may be zero. The serial is matched by a left join so that goods found by code or
    // barcode stay in the result without one. If the text fits several goods, the lowest goods
    // code wins. The values follow the order of the placeholders, with the joins before the where.
    QSqlQuery q = SelectSql(
        QStringLiteral(
            "select g.g_sn, g.g_sptm, g.g_lsj from jxc_goods g inner join jxc_kcsp k on k.g_sn=g.g_sn and "
            "k.ck_sn=? left join jxc_tkc t on t.g_sn=g.g_sn and t.ck_sn=k.ck_sn and t.t_sl>0 and t.t_xlh=? "
            "where g.g_sn<>? ") +
            (negativeAllowed ? "" : "and k.kc_sl>0 ") +
            "and (g.g_sn=? or g.g_sptm=? or t.t_xlh is not null) order by g.g_sn limit 1",
        {r.warehouseSn, text, kPseudoGoods, text, text});
    if (!q.next()) {
        res.outcome = Outcome::refuse(QStringLiteral("当前仓库中没有找到与该条码或串号匹配的商品，请检查！"));
        return res;
    }
    const QString goods = ValueText(q.value(0));
    const QString barcode = ValueText(q.value(1));
    const Decimal retail = Decimal::fromVariant(q.value(2));
    q.finish();

    // A row that matches neither by code nor by barcode can only have come through the serial
    // join. Text that equals the goods' own code or barcode is therefore never stored as a serial.
    const bool isSerial = text != barcode && text != goods;
    const QString number = r.docNo;
    // This looks at the goods, not at the scanned text, so with noRepeat a second serial of the
    // same goods is refused as well.
    if (r.noRepeat && !GetSqlValue("select 1 from jxc_lsxssp where gl_djh=? and a_name=? and g_sn=? limit 1",
                                   {number, op(), goods})
                           .isEmpty()) {
        res.clearBox = true;
        res.outcome =
            Outcome::refuse(QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
        return res;
    }
    if (isSerial) {
        QSqlQuery s = SelectSql("select g_xlh from jxc_lsxssp where gl_djh=? and a_name=? and g_sn=?",
                                {number, op(), goods});
        // One line can hold several serials in g_xlh, so the list is split and whole entries are
        // compared: scanning 123 does not clash with a stored 1234.
        while (s.next())
            if (SplitSerialList(ValueText(s.value(0))).contains(text)) {
                res.outcome = Outcome::refuse(QStringLiteral("该串号的手机已经存在，不能重复添加！"));
                return res;
            }
    }

    // The level price is the fallback. With cs_xsdj at 1 the customer's own price replaces it,
    // unless the answer is empty; the text "0" is a price and does replace it.
    Decimal price = LevelPrice(r.customerSn, goods);
    if (SysParam("cs_xsdj").trimmed() == QLatin1String("1")) {
        const QString last = GetCustomerPrice(r.customerSn, goods);
        if (!last.isEmpty()) price = D(last);
    }

    // A scan writes a quantity of one, so one is the threshold: a stock of 0.5 fails, a stock of 1
    // passes.
    if (D(GetStockQty(r.warehouseSn, goods)) < Decimal(1)) {
        if (!negativeAllowed) {
            res.outcome = Outcome::refuse(QStringLiteral("库存数量小于销售数量，不能出库！"));
            return res;
        }
        // After a No nothing is written, and the scanned text stays in the box because clearBox is
        // still false.
        if (!AskYesNo(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"))) return res;
    }

    const Decimal cost = GetCostPrice(goods, r.warehouseSn);
    Transaction t;
    // The number is settled in the same transaction as the insert that uses it. It can differ from
    // the requested one, so the caller has to go on with res.docNo.
    res.docNo = KeepOwnDocNo(SalesTables(), number, r.date);
    // The unit price keeps its digits and only the amounts are rounded. With quantity and ls_dzl
    // at 1 and no tax, ls_je and ls_zje are both this rounded price.
    const Decimal amount = RoundAmount(price);
    // ls_cksl starts at 1 when the goods leave with the sale and at 0 when the separate outbound
    // function is on.
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_zhje, ls_je, ls_taxdj, ls_zje, ls_sl, ls_dzl, "
           "ls_tax, "
           "ls_taxje, ls_lsj, ls_cksl, ls_cbj, ls_zcb, g_xlh, a_name, t_ph, gl_djh2, t_zp) "
           "values (?, ?, ?, ?, ?, ?, ?, 1, 1, 0, 0, ?, ?, ?, ?, ?, ?, '', '', '')",
           {res.docNo, goods, V(price), V(price), V(amount), V(price), V(amount), V(retail),
            issuesAtOnce() ? 1 : 0, V(cost), V(RoundAmount(cost)), isSerial ? text : QString(), op()});
    // The highest id under this operator's name is the line just inserted; lines other operators
    // add meanwhile cannot be mistaken for it.
    res.lineId = GetSqlValue("select max(id) from jxc_lsxssp where a_name=?", {op()}).toLongLong();
    t.commit();
    res.clearBox = true;
    return res;
}

void DeleteEntryLine(qint64 lineId) {
    // With the name in the condition, the id of another operator's line deletes nothing.
    RunSql("delete from jxc_lsxssp where id=? and a_name=?", {lineId, op()});
}

namespace {
// Every line the system writes carries its cost; the pseudo goods costs nothing.
void pseudoLineCost(const QString& docNo) {
    // Only rows without a cost are touched, so a second run changes nothing and a cost already
    // written stays.
    RunSql("update jxc_lsxssp set ls_cbj=0, ls_zcb=0 where gl_djh=? and g_sn=? and ls_cbj is null",
           {docNo, kPseudoGoods});
}

// Under "按实付款结算" the difference is waived, so a surplus would be booked as if it had been
// taken and then rewritten: it is refused instead.
const QString kOverpaidText = QStringLiteral("按实付款结算时，实收金额不能大于应收金额！");
} // namespace

// Whatever can stop the save here comes before the first write, so a refusal or a No leaves no
// header behind and the entry lines can be corrected and saved again.
SaveResult SaveSale(const SaleHeader& h) {
    SaveResult r;
    r.docNo = h.docNo;
    const int lines = EntryLineCount(h.docNo);
    r.outcome = CheckSaveHeader(lines, h.customerText, h.customerSn, QStringLiteral("请选择客户！"), h.userSn,
                                h.warehouseSn);
    if (!r.outcome.ok) return r;
    const Decimal receivable = EntryReceivable(h.docNo);
    const Decimal received = RoundAmount(h.received);
    if (h.settle == 0 && received > receivable) {
        r.outcome = Outcome::refuse(kOverpaidText);
        return r;
    }
    const Outcome stock = ShortageVerdict(CheckNegativeStock(h.docNo, h.warehouseSn, "XS", op()));
    if (!stock.ok) {
        r.outcome = stock;
        return r;
    }
    const bool approveOnSave = OnUnlessOff(SysParam("cs_shdj"));
    const QString confirm =
        approveOnSave ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销"
                                       "售退货查询”功能中取消审核！")
                      : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的"
                                       "销售单，可以在“待审核销\r\n\r\n售单”面板中，进行修改及审核操作！");
    if (!AskYesNo(confirm)) {
        // The empty text tells the caller that there is nothing to show, since the user gave the
        // answer himself.
        r.outcome = Outcome::refuse(QString());
        return r;
    }

    const bool spreads = SysParam("cs_xsjgts").trimmed() == QLatin1String("0");
    // Settlement 0 with cs_xsjgts at 0 makes the header owe just what was paid: 100 receivable and
    // 95 received give 95. In the other cases the header keeps the 100.
    const Decimal due = h.settle == 0 && spreads ? received : receivable;
    {
        Transaction t;
        RunSql(
            "insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
            "gl_djh2, ls_yhje, ls_fpno, ls_fpje, ls_yf, ls_bzf, ls_yffs, ls_status, ls_checker, ls_chkrq, "
            "ls_jsfs, ls_kmmc, ls_th, ls_hkje, ls_dhbz, ls_qk, ht_sn) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, '', '', ?, ?, 0, 0, 0, ?, ?)",
            {h.docNo, h.customerSn, h.warehouseSn, h.date, V(due), V(received), h.userSn,
             ReplaceSpecialChars2(h.note.trimmed()).left(100), op(), h.number2.trimmed().left(16),
             h.invoiceNo.trimmed(), V(h.invoiceAmount), V(h.freight), V(h.packing),
             FreightPayerText(h.freight, h.packing, h.shopPays), h.settle, h.account, h.directOut ? 1 : 0,
             h.contractSn});
        // Lines may have been entered with ls_cksl 0, and their quantity may have changed since; a
        // direct outbound sets the full quantity on each of the operator's lines.
        if (h.directOut)
            RunSql("update jxc_lsxssp set ls_cksl=ls_sl where gl_djh=? and a_name=?", {h.docNo, op()});
        if (!h.contractSn.isEmpty()) LinkContract(h.contractSn, h.customerSn, h.docNo);
        // A surplus was refused above, so received is the smaller amount here: 95 against 100
        // leaves 5 to balance. This shares the header's transaction, so a header is never
        // committed with its lines unbalanced.
        if (h.settle == 0 && received != receivable) {
            BalanceSalesLines(h.docNo, received, receivable);
            pseudoLineCost(h.docNo);
        }
        t.commit();
    }
    // The sale is committed before any approval starts, so an approval that is turned down leaves
    // it saved as pending. The logged count was taken before the balancing and covers the entered
    // lines only.
    FinishDocSave(r, QStringLiteral("XS"), approveOnSave,
                  QStringLiteral("增加未审核销售单") + h.docNo + QStringLiteral("，共") +
                      QString::number(lines) + QStringLiteral("种商品"));
    return r;
}

Outcome ShortageVerdict(const QString& shortage) {
    if (shortage.isEmpty()) return Outcome::success();
    // The setting decides only once there is a shortage: switched off it refuses with the shortage
    // text, switched on it leaves the decision to the user.
    if (!StrIsTrue(SysParam("cs_kc"))) return Outcome::refuse(shortage);
    return AskYesNo(shortage) ? Outcome::success() : Outcome::refuse(QString());
}

ApprovalOutcome CheckDj(const QString& docNo) {
    return ApprovePendingDoc(QStringLiteral("XS"), docNo);
}

// ---- pending page ----

namespace {
QString customerKey(const QString& text) {
    return PendingCustomerKey(text);
}
} // namespace

// Each filter appends its text to sql and its values to p in the same step. The two must grow in
// the same order, because the placeholders are matched by position.
QSqlQuery PendingSales(const QString& customer, const QString& key) {
    // wfje is what remains open, with null counted as 0: 100 due, 60 received and 5 in ls_yhje
    // leave 35.
    QString sql =
        QStringLiteral("select d.id, d.gl_djh, d.ls_xsrq, d.kh_sn, k.kh_name, d.ck_sn, c.ck_name, d.u_sn, "
                       "u.u_name, d.ls_yfje, "
                       "d.ls_sfje, d.ls_yhje, coalesce(d.ls_yfje,0) - coalesce(d.ls_sfje,0) - "
                       "coalesce(d.ls_yhje,0) as wfje, "
                       "d.ls_kmmc, d.ls_yf, d.ls_bzf, d.ls_yffs, d.ht_sn, d.a_name, d.gl_djh2, d.ls_note, "
                       "d.ls_jsfs, d.ls_fpno, "
                       "d.ls_fpje from jxc_lsxsd d left join jxc_khxx k on k.kh_sn=d.kh_sn "
                       "left join jxc_ckxx c on c.ck_sn=d.ck_sn left join jxc_user u on u.u_sn=d.u_sn "
                       "where d.ls_status=0 and coalesce(d.ls_dhbz,0)=0 ");
    QVariantList p;
    const QString ck = customerKey(customer);
    if (!ck.isEmpty()) sql += "and " + ContainsAnyOf({"k.kh_name", "d.kh_sn", "k.kh_jm"}, ck, p) + " ";
    const QString kk = ReplaceSpecialChars(key.trimmed());
    if (!kk.isEmpty())
        sql += "and " + ContainsAnyOf({"d.gl_djh", "c.ck_name", "d.ck_sn", "d.ls_note"}, kk, p) + " ";
    const QString restricted = WarehouseRestriction("d.ck_sn", p);
    if (!restricted.isEmpty()) sql += "and " + restricted + " ";
    return SelectSql(sql + "order by d.id desc", p);
}

QString PendingDocNo(qint64 headerId) {
    return HeaderDocNo(SalesTables(), headerId);
}

namespace {
QString ownLinesCondition(qint64 headerId, QVariantList& p) {
    return PendingOwnLines(SalesTables(), headerId, p);
}
} // namespace

QSqlQuery PendingLines(qint64 headerId) {
    QVariantList p;
    const QString cond = ownLinesCondition(headerId, p);
    QString c = cond;
    // The condition arrives with bare column names and needs the alias s beside the joined goods
    // table, so "gl_djh=?" becomes "s.gl_djh=?". The replacement hits every occurrence of the two
    // names but leaves the number and order of the placeholders alone, so p still fits.
    c.replace("gl_djh", "s.gl_djh").replace("a_name", "s.a_name");
    return SelectSql(
        "select s.id, s.g_sn, coalesce(g.g_name,'') || coalesce(s.t_zp,'') as g_name, g.gg_name, "
        "s.color_name, "
        "g.dw_name, s.ls_cbj, s.ls_lsj, s.ls_dj, s.ls_dzl, s.ls_sl, s.ls_zcb, s.ls_je, s.ls_tax, s.ls_taxdj, "
        "s.ls_taxje, s.ls_zje, s.g_xlh, s.t_zp from jxc_lsxssp s left join jxc_goods g on g.g_sn=s.g_sn "
        "where " +
            c + " order by s.id",
        p);
}

namespace {
const PendingDocCols& pendingCols() {
    // One set of columns serves the amount update, the line deletion and the deletion of the whole
    // sale, so the three work on the same status, settlement and totals.
    static const PendingDocCols c{"ls_status", "ls_yfje", "ls_sfje", "ls_jsfs", "ls_zje", "cs_xsje"};
    return c;
}
} // namespace

void UpdatePendingAmounts(qint64 headerId) {
    UpdatePendingDocAmounts(SalesTables(), pendingCols(), headerId);
}

bool DeletePendingLine(qint64 headerId, qint64 lineId) {
    return DeletePendingDocLine(SalesTables(), pendingCols(), headerId, lineId);
}

Outcome DeletePendingSale(qint64 headerId) {
    return DeletePendingDoc(SalesTables(), pendingCols(), headerId) ? Outcome::success()
                                                                    : Outcome::refuse(kDocumentGoneText);
}

// Takes the dialog's settlement into the pending sale and approves it in one transaction. An early
// return carries the text to show, or none when the user answered No to the shortage question.
ApprovalOutcome ApproveWithSettlement(const CheckInput& in) {
    ApprovalOutcome r;
    QSqlQuery q = SelectSql("select gl_djh, ls_xsrq, ck_sn, ls_status, ls_yfje from jxc_lsxsd where id=?",
                            {in.headerId});
    if (!q.next()) {
        r.text = kDocumentGoneText;
        return r;
    }
    const QString no = ValueText(q.value(0)), date = ValueText(q.value(1)), wh = ValueText(q.value(2));
    const bool approved = ValueText(q.value(3)) == QLatin1String("1");
    const Decimal due = Decimal::fromVariant(q.value(4));
    q.finish();
    r.docNo = no;

    const QString guard = CheckStocktakeBeforeApprove(no, date);
    // Any answer other than "ok" is itself the text for the user. The check comes before the
    // branch for approved sales and so holds for them too.
    if (guard != QLatin1String("ok")) {
        r.text = guard;
        return r;
    }
    if (approved) return ApproveDoc(QStringLiteral("XS"), in.headerId); // only the pending copies go
    const Decimal received = RoundAmount(in.received);
    if (in.settle == 0 && received > due) {
        r.text = kOverpaidText;
        return r;
    }
    const QString shortage = CheckNegativeStock(no, wh, "XS");
    if (!shortage.isEmpty()) {
        if (!StrIsTrue(SysParam("cs_kc"))) {
            r.text = shortage;
            return r;
        }
        if (!AskYesNo(shortage)) return r;
    }

    Transaction t;
    // The status in the condition keeps this statement from rewriting a header that was approved
    // after it was read above.
    RunSql(
        "update jxc_lsxsd set ls_jsfs=?, ls_sfje=?, ls_note=?, ls_kmmc=? where id=? and ls_status=0",
        {in.settle, V(received), ReplaceSpecialChars2(in.note.trimmed()).left(100), in.account, in.headerId});
    if (in.settle == 0 && SysParam("cs_xsjgts").trimmed() == QLatin1String("0"))
        RunSql("update jxc_lsxsd set ls_yfje=? where id=?", {V(received), in.headerId});
    // due still holds the amount read at the start, so the lowered ls_yfje does not disturb the
    // balancing: with 100 due and 95 received, the header may already say 95 while 95 and 100 are
    // passed on.
    if (in.settle == 0 && received != due) {
        BalanceSalesLines(no, received, due);
        pseudoLineCost(no);
    }
    // The questions were answered above, before the transaction began.
    const ApprovalOutcome a =
        ApproveDoc(QStringLiteral("XS"), in.headerId, [](const QString&, const QString&) { return true; });
    if (a.ok)
        t.commit();
    else
        t.rollback();
    return a;
}

QString HeaderEditNumber(const QString& date) {
    // The number is drawn against the line table, because entry lines occupy a number before any
    // header exists for it.
    return GetNewDocNoByDate("jxc_lsxssp", "gl_djh", "XS", date);
}

// Moves a pending sale to a new number, customer, warehouse or date. The edit is passed by
// reference because newNo may be redrawn; the caller reads the number actually written from it.
Outcome SaveHeaderEdit(HeaderEdit& e) {
    const QString oldNo = PendingDocNo(e.headerId);
    if (oldNo.isEmpty()) return Outcome::refuse(kDocumentGoneText);
    QVariantList p;
    // Taken while header and lines still carry the old number; the same condition and values find
    // the lines again when they are renumbered below.
    const QString cond = ownLinesCondition(e.headerId, p);
    // Looks for the first line whose goods have no stock row in the chosen warehouse, where a row
    // with quantity zero is enough. The pseudo goods is exempt, as it is no real stock item.
    QSqlQuery q =
        SelectSql("select l.g_sn from jxc_lsxssp l where " +
                      QString(cond).replace("gl_djh", "l.gl_djh").replace("a_name", "l.a_name") +
                      " and l.g_sn<>? and not exists (select 1 from jxc_kcsp k where k.g_sn=l.g_sn and "
                      "k.ck_sn=?) order by l.id limit 1",
                  p + QVariantList{kPseudoGoods, e.warehouseSn});
    if (q.next())
        return Outcome::refuse(QStringLiteral("当前仓库中不存在商品：“") + ValueText(q.value(0)) +
                               QStringLiteral("”，不能更换仓库！"));
    q.finish();
    // The lines are still stored under the old number, so the new warehouse is checked with that
    // one.
    const QString shortage = CheckNegativeStock(oldNo, e.warehouseSn, "XS");
    if (!shortage.isEmpty()) {
        if (!StrIsTrue(SysParam("cs_kc"))) return Outcome::refuse(shortage);
        if (!AskYesNo(shortage)) return Outcome::refuse(QString());
    }
    // An unchanged number is left out of the test, because the sale's own lines would make it look
    // used.
    if (e.newNo != oldNo && IsDocNoUsed("jxc_lsxssp", "gl_djh", e.newNo)) e.newNo = HeaderEditNumber(e.date);
    Transaction t;
    RunSql(
        "update jxc_lsxsd set gl_djh=?, kh_sn=?, ck_sn=?, u_sn=?, ls_xsrq=?, ls_fpno=?, ls_fpje=?, ls_yf=?, "
        "ls_bzf=?, ls_yffs=? where id=? and ls_status=0",
        {e.newNo, e.customerSn, e.warehouseSn, e.userSn, e.date, e.invoiceNo.trimmed(), V(e.invoiceAmount),
         V(e.freight), V(e.packing), FreightPayerText(e.freight, e.packing, e.shopPays), e.headerId});
    // The new number stands first because the placeholder in set comes before those of the
    // condition.
    QVariantList pm{e.newNo};
    pm += p;
    RunSql("update jxc_lsxssp set gl_djh=? where " + cond, pm);
    const QString contract = GetSqlValue("select ht_sn from jxc_lsxsd where id=?", {e.headerId});
    // Number and customer may both have changed, so the contract is linked again within the same
    // transaction.
    if (!contract.isEmpty()) LinkContract(contract, e.customerSn, e.newNo);
    t.commit();
    return Outcome::success();
}

// Builds the variables from the header on screen and the customer's record, as the sale itself is
// not stored yet.
QList<QPair<QString, QString>> EntryPrintVariables(const SaleHeader& h, const QString& warehouseName,
                                                   const QString& userName, Decimal receivable) {
    const TSystemParams& sp = SysParams();
    QList<QPair<QString, QString>> v;
    v << qMakePair(QStringLiteral("comName"), sp.c_name) << qMakePair(QStringLiteral("comTele"), sp.c_tele)
      << qMakePair(QStringLiteral("comAddress"), sp.c_address)
      << qMakePair(QStringLiteral("khName"), h.customerText.trimmed());
    QSqlQuery q =
        SelectSql("select kh_lxr, kh_tele, kh_address, kh_note from jxc_khxx where kh_sn=? order by id "
                  "limit 1",
                  {h.customerSn});
    const bool found = q.next();
    // Without a customer record the four variables are still added, with empty values, so the list
    // has the same names for every print.
    v << qMakePair(QStringLiteral("khLxr"), found ? ValueText(q.value(0)) : QString())
      << qMakePair(QStringLiteral("khTele"), found ? ValueText(q.value(1)) : QString())
      << qMakePair(QStringLiteral("khAddress"), found ? ValueText(q.value(2)) : QString())
      << qMakePair(QStringLiteral("khNote"), found ? ValueText(q.value(3)) : QString());
    q.finish();
    // Read before the sale is saved, so this sale is not in it yet. That is why ljqkje adds it at
    // the end: a balance of 200, 100 receivable and 60 received give 240.
    const Decimal balance = D(GetAccountBalance(h.customerSn, "kh"));
    const Decimal received = h.received;
    v << qMakePair(QStringLiteral("ckName"), warehouseName)
      << qMakePair(QStringLiteral("khqk"), balance.toString()) << qMakePair(QStringLiteral("jhDate"), h.date)
      << qMakePair(QStringLiteral("Note"), h.note) << qMakePair(QStringLiteral("gldjh2"), h.number2.trimmed())
      << qMakePair(QStringLiteral("uName"), userName)
      << qMakePair(QStringLiteral("yunfei"), h.freight.toString())
      << qMakePair(QStringLiteral("baozfei"), h.packing.toString())
      << qMakePair(QStringLiteral("checker"), QString()) << qMakePair(QStringLiteral("xxyh"), QString())
      << qMakePair(QStringLiteral("xxyf"), receivable.toString())
      << qMakePair(QStringLiteral("xxsf"), received.toString())
      << qMakePair(QStringLiteral("yf"), MoneyToChinese(receivable.toString(2)))
      << qMakePair(QStringLiteral("sf"), MoneyToChinese(received.toString(2)))
      << qMakePair(QStringLiteral("ljqkje"), (balance + receivable - received).toString());
    return v;
}

} // namespace sales
