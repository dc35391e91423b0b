/*
 * Takes a customer return from its first line to approval. Lines are staged in jxc_tempspxf and
 * copied to jxc_xsthsp, or derived from an approved sale by PrepareWholeReturn; SaveReturn then
 * adds the head in jxc_xsthd with th_status 0, and ApproveDoc does the approval. Entry lines are
 * found by document number and current operator, op(), before a head exists. Lines hold positive
 * quantities and amounts while the head holds them negated, so code that writes head amounts has
 * to flip the sign. Changing pending lines means bringing the head up to date through
 * UpdatePendingReturnAmounts.
 */
#include "xsth.h"
#include "clock.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "instalments.h"
#include "numbering.h"
#include "oplog.h"
#include "pendingdocs.h"
#include "salesutil.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "spxs.h"
#include "spxs_add.h"
#include "sqlcontains.h"
#include "stockcheck.h"
#include "textutil.h"
#include "transaction.h"

namespace sales {

using namespace util;

// Tells the shared document routines which tables a return lives in. The static is built on the
// first call, so the reference stays valid until the program ends.
const DocEntryTables& ReturnTables() {
    static const DocEntryTables t{QStringLiteral("XT"), QStringLiteral("jxc_xsthd"),
                                  QStringLiteral("jxc_xsthsp"), QStringLiteral("gl_djh")};
    return t;
}

// ---- entry page ----

QSqlQuery ReturnEntryLines(const QString& docNo) {
    // The left join keeps a line visible even when its goods record is missing.
    return SelectSql(
        "select s.id, s.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.g_sccs, g.g_kc, g.g_bz, s.th_dj, "
        "s.th_sl, s.th_je, s.th_tax, s.th_taxdj, s.th_taxje, s.th_zje, s.th_lsj, s.th_cbj, s.color_name, "
        "s.g_xlh from jxc_xsthsp s left join jxc_goods g on g.g_sn=s.g_sn "
        "where s.gl_djh=? and s.a_name=? order by s.id",
        {docNo, op()});
}

// The result is positive and leaves the pseudo goods out: lines of 60 and 40 plus a pseudo line of
// 15 give 100.
Decimal ReturnEntryDue(const QString& docNo) {
    return D(GetSqlValue("select sum(th_zje) from jxc_xsthsp where gl_djh=? and a_name=? and g_sn<>?",
                         {docNo, op(), kPseudoGoods}));
}

// The operator condition makes the id of another operator's line delete nothing, without an error.
void DeleteReturnEntryLine(qint64 lineId) {
    RunSql("delete from jxc_xsthsp where id=? and a_name=?", {lineId, op()});
}

// Checks, asks, writes the head and then approves if the setting says so. The lines must already
// be in jxc_xsthsp under h.docNo, since only the head is inserted here.
ReturnSaveResult SaveReturn(const ReturnHeader& h) {
    ReturnSaveResult r;
    r.docNo = h.docNo;
    const int lines = CountOperatorLines(ReturnTables(), h.docNo);
    r.outcome = CheckSaveHeader(lines, h.customerText, h.customerSn, QStringLiteral("请选择客户！"), h.userSn,
                                h.warehouseSn);
    if (!r.outcome.ok) return r;
    // Read once and used twice, so what happens after saving matches the question the user
    // answered.
    const bool approveOnSave = OnUnlessOff(SysParam("cs_shdj"));
    const QString confirm =
        approveOnSave
            ? QStringLiteral(
                  "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”"
                  "功能中取消审核！")
            : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可"
                             "以在“待审核\r\n\r\n退货单”面板中，进行修改及审核操作！");
    if (!AskYesNo(confirm)) {
        // An empty text marks the user's own "no", as opposed to a refusal with a message. Nothing
        // has been written at this point.
        r.outcome = Outcome::refuse(QString());
        return r;
    }
    // The amount due is summed again from the stored lines rather than taken from the caller.
    const Decimal due = ReturnEntryDue(h.docNo);
    const Decimal refund = RoundAmount(h.refund);
    {
        // The head and the mark on the sale are committed together. Approval runs after the
        // commit, so a refused approval leaves a pending return that can still be edited.
        Transaction t;
        // With 100 due and 80 refunded the head gets th_yfje -100 and th_sfje -80; the invoice
        // amount is negated too. The fixed th_jsfs 1 is what UpdatePendingReturnAmounts later
        // tests.
        RunSql("insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, th_note, "
               "a_name, th_status, th_checker, th_chkrq, th_fpno, th_fpje, th_jsfs, th_hkje, th_kmmc, th_qk) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', '', ?, ?, 1, 0, ?, 0)",
               {h.docNo, h.customerSn, h.warehouseSn, h.date, V(-due), V(-refund), h.userSn,
                ReplaceSpecialChars2(h.note.trimmed()).left(100), op(), h.invoiceNo.trimmed(),
                V(-h.invoiceAmount), h.account});
        // Marks the sale as returned whole, which PrepareWholeReturn checks, and stores the return
        // number in ls_fdmc so that DeletePendingReturn can find the sale and lift the mark.
        if (!h.wholeSource.isEmpty())
            RunSql("update jxc_lsxsd set ls_th=1, ls_fdmc=? where gl_djh=? and ls_status=1",
                   {h.docNo, h.wholeSource});
        t.commit();
    }
    // Set before approval, so a caller can tell "saved but not approved" from "not saved".
    r.saved = true;
    if (approveOnSave) {
        const ApprovalOutcome a = ApproveReturn(h.docNo);
        r.approved = a.ok;
        if (!a.ok) r.outcome = Outcome::refuse(a.text, a.caption);
        // Approval may report another document number, and the caller must go on with that one.
        if (!a.docNo.isEmpty()) r.docNo = a.docNo;
        return r;
    }
    // Reached only when the return stays pending; the approving branch has already returned.
    WriteLog(QStringLiteral("增加未审核销售退货单") + h.docNo + QStringLiteral("，共") +
             QString::number(lines) + QStringLiteral("种商品"));
    return r;
}

// Looks the pending head up by number, because SaveReturn knows the number but not the id. An id
// of 0 means there is no such pending head, and the outcome then still names the document.
ApprovalOutcome ApproveReturn(const QString& docNo) {
    const qint64 id = FindPendingHeaderId("XT", docNo);
    if (id == 0) {
        ApprovalOutcome r;
        r.text = kDocumentGoneText;
        r.docNo = docNo;
        return r;
    }
    return ApproveDoc(QStringLiteral("XT"), id);
}

QList<QPair<QString, QString>> ReturnPrintVariables(const ReturnHeader& h, const QString& warehouseName,
                                                    const QString& userName, Decimal due) {
    const TSystemParams& sp = SysParams();
    QList<QPair<QString, QString>> v{{"comName", sp.c_name},
                                     {"comTele", sp.c_tele},
                                     {"comAddress", sp.c_address},
                                     {"khName", h.customerText.trimmed()}};
    // If several customer records share the number, the one with the lowest id is printed.
    QSqlQuery q = SelectSql(
        "select kh_lxr, kh_tele, kh_address from jxc_khxx where kh_sn=? order by id limit 1", {h.customerSn});
    const bool found = q.next();
    // Without a customer record the three values are empty, but their names stay in the list, so a
    // print form that refers to them still finds them.
    v << qMakePair(QStringLiteral("khLxr"), found ? ValueText(q.value(0)) : QString())
      << qMakePair(QStringLiteral("khTele"), found ? ValueText(q.value(1)) : QString())
      << qMakePair(QStringLiteral("khAddress"), found ? ValueText(q.value(2)) : QString());
    q.finish();
    // Both amounts are turned into Chinese money wording from a text with two decimals. They are
    // the positive figures of the entry page, not the negated ones of the head.
    v << qMakePair(QStringLiteral("ckName"), warehouseName) << qMakePair(QStringLiteral("jhDate"), h.date)
      << qMakePair(QStringLiteral("Note"), h.note) << qMakePair(QStringLiteral("uName"), userName)
      << qMakePair(QStringLiteral("yf"), MoneyToChinese(due.toString(2)))
      << qMakePair(QStringLiteral("sf"), MoneyToChinese(h.refund.toString(2)));
    return v;
}

// ---- pending page ----

QSqlQuery PendingReturns(const QString& customer, const QString& key) {
    // The customer text and the key are separate conditions joined with "and", so filling in both
    // narrows the list. Each appends its values to p right where its text is appended.
    QString sql = QStringLiteral(
        "select d.id, d.gl_djh, d.th_xsrq, d.kh_sn, k.kh_name, d.ck_sn, c.ck_name, d.u_sn, u.u_name, "
        "d.th_yfje, d.th_sfje, coalesce(d.th_yfje,0) - coalesce(d.th_sfje,0) as wfje, d.th_jsfs, d.th_kmmc, "
        "d.a_name, d.th_note from jxc_xsthd d left join jxc_khxx k on k.kh_sn=d.kh_sn "
        "left join jxc_ckxx c on c.ck_sn=d.ck_sn left join jxc_user u on u.u_sn=d.u_sn "
        "where d.th_status=0 ");
    QVariantList p;
    const QString ck = PendingCustomerKey(customer);
    if (!ck.isEmpty()) sql += "and " + ContainsAnyOf({"k.kh_name", "d.kh_sn", "k.kh_jm"}, ck, p) + " ";
    const QString kk = ReplaceSpecialChars(key.trimmed());
    if (!kk.isEmpty())
        sql += "and " + ContainsAnyOf({"d.gl_djh", "c.ck_name", "d.ck_sn", "d.th_note"}, kk, p) + " ";
    const QString restricted = WarehouseRestriction("d.ck_sn", p);
    if (!restricted.isEmpty()) sql += "and " + restricted + " ";
    return SelectSql(sql + "order by d.id desc", p);
}

QString PendingReturnNo(qint64 headerId) {
    return HeaderDocNo(ReturnTables(), headerId);
}

QSqlQuery PendingReturnLines(qint64 headerId) {
    QVariantList p;
    QString c = PendingOwnLines(ReturnTables(), headerId, p);
    // The query joins a second table, so the bare column names get the alias s. The replacement
    // hits every occurrence, so PendingOwnLines must keep returning these names without an alias.
    c.replace("gl_djh", "s.gl_djh").replace("a_name", "s.a_name");
    return SelectSql(
        "select s.id, s.g_sn, g.g_name, g.gg_name, s.color_name, g.dw_name, s.th_cbj, s.th_lsj, "
        "s.th_dj, s.th_sl, s.th_zcb, s.th_je, s.th_tax, s.th_taxdj, s.th_taxje, s.th_zje, s.g_xlh "
        "from jxc_xsthsp s left join jxc_goods g on g.g_sn=s.g_sn where " +
            c + " order by s.id",
        p);
}

// Brings the head in line with its lines after a change. The sum is negated for the head: lines of
// 70 and 30 give -100.
void UpdatePendingReturnAmounts(qint64 headerId) {
    QVariantList p;
    const QString cond = PendingOwnLines(ReturnTables(), headerId, p);
    // The pending page counts every line, the pseudo goods included.
    const Decimal total = -D(GetSqlValue("select sum(th_zje) from jxc_xsthsp where " + cond, p));
    // With th_jsfs 1 and cs_xsje switched on, only the amount due follows the lines and the refund
    // stays as entered. In the other cases the refund is set to the full amount due.
    const QString settle = GetSqlValue("select th_jsfs from jxc_xsthd where id=?", {headerId});
    if (settle == QLatin1String("1") && StrIsTrue(SysParam("cs_xsje")))
        RunSql("update jxc_xsthd set th_yfje=? where id=? and th_status=0", {V(total), headerId});
    else
        RunSql("update jxc_xsthd set th_yfje=?, th_sfje=? where id=? and th_status=0",
               {V(total), V(total), headerId});
}

// Returns true when the last line went and the head was deleted with it, so the caller knows the
// document no longer exists.
bool DeletePendingReturnLine(qint64 headerId, qint64 lineId) {
    Transaction t;
    QVariantList p;
    const QString cond = PendingOwnLines(ReturnTables(), headerId, p);
    // The condition is used twice with the same values. The delete has one more ? in front for the
    // line id, so it gets its own copy of the list.
    QVariantList pd = p;
    pd.prepend(lineId);
    RunSql("delete from jxc_xsthsp where id=? and " + cond, pd);
    // Counted after the delete and inside the same transaction, so the deleted line is no longer
    // included.
    const bool empty = GetSqlValue("select count(*) from jxc_xsthsp where " + cond, p).toInt() == 0;
    if (empty)
        RunSql("delete from jxc_xsthd where id=? and th_status=0", {headerId});
    else
        UpdatePendingReturnAmounts(headerId);
    t.commit();
    return empty;
}

Outcome DeletePendingReturn(qint64 headerId) {
    // A missing head yields no "0" either, so deleted and already approved documents are refused
    // alike.
    if (GetSqlValue("select th_status from jxc_xsthd where id=?", {headerId}) != QLatin1String("0"))
        return Outcome::refuse(kDocumentGoneText);
    Transaction t;
    QVariantList p;
    const QString cond = PendingOwnLines(ReturnTables(), headerId, p);
    // The number must be read before the head is deleted; the update of the sale below needs it
    // and could not look it up afterwards.
    const QString no = PendingReturnNo(headerId);
    RunSql("delete from jxc_xsthsp where " + cond, p);
    RunSql("delete from jxc_xsthd where id=? and th_status=0", {headerId});
    // The sale this return was taking back whole can be returned again, unless another copy of the
    // number still stands.
    if (GetSqlValue("select count(*) from jxc_xsthd where gl_djh=?", {no}).toInt() == 0)
        RunSql("update jxc_lsxsd set ls_th=0, ls_fdmc='' where ls_fdmc=?", {no});
    t.commit();
    return Outcome::success();
}

// Approves from the pending page with the refund, note and account entered there. The stocktake
// check comes before any write.
ApprovalOutcome ApproveReturnWithRefund(const ReturnCheckInput& in) {
    ApprovalOutcome r;
    QSqlQuery q = SelectSql("select gl_djh, th_xsrq, th_status from jxc_xsthd where id=?", {in.headerId});
    if (!q.next()) {
        r.text = kDocumentGoneText;
        return r;
    }
    // The values are copied out before finish() because the query gives up its row there.
    const QString no = ValueText(q.value(0)), date = ValueText(q.value(1));
    const bool approved = ValueText(q.value(2)) == QLatin1String("1");
    q.finish();
    r.docNo = no;
    const QString guard = CheckStocktakeBeforeApprove(no, date);
    // Any answer other than "ok" is the message for the user.
    if (guard != QLatin1String("ok")) {
        r.text = guard;
        return r;
    }
    if (approved) return ApproveDoc(QStringLiteral("XT"), in.headerId); // only the pending copies go
    // The changed head and the approval belong together: if approval fails, the rollback also
    // restores the old refund, note and account.
    Transaction t;
    // The refund is entered as a positive amount and stored negated, so 80 becomes -80.
    RunSql("update jxc_xsthd set th_sfje=?, th_note=?, th_kmmc=? where id=? and th_status=0",
           {V(-RoundAmount(in.refund)), ReplaceSpecialChars2(in.note.trimmed()).left(100), in.account,
            in.headerId});
    const ApprovalOutcome a = ApproveDoc(QStringLiteral("XT"), in.headerId);
    if (a.ok)
        t.commit();
    else
        t.rollback();
    return a;
}

// ---- picker and line editor ----

namespace {
// The part shared by the page and count queries, so that the total matches the rows being paged.
// warehouseStock also tells whether the alias k exists in the text.
struct GoodsSql {
    QString from;
    QVariantList params;
    bool warehouseStock = false;
};
GoodsSql goodsSql(const ReturnGoodsFilter& f) {
    GoodsSql s;
    if (OnUnlessOff(SysParam("cs_xt"))) {
        // Only what this customer bought in this warehouse can come back.
        s.warehouseStock = true;
        // "exists" lists a goods once however many sales it appears in; a join would repeat it.
        // The inner join also demands a stock row for this warehouse.
        s.from = QStringLiteral(
            "from jxc_goods g inner join jxc_kcsp k on k.g_sn=g.g_sn and k.ck_sn=? "
            "where coalesce(g.g_jy,0)=0 and g.g_sn<>? and exists (select 1 from jxc_lsxssp l inner join "
            "jxc_lsxsd d on d.gl_djh=l.gl_djh where l.g_sn=g.g_sn and d.ls_status=1 and d.ck_sn=? and "
            "d.kh_sn=?) ");
        // The warehouse appears twice because the text asks for it twice: in the stock join,
        // before the pseudo goods, and again in the sale test.
        s.params << f.warehouseSn << kPseudoGoods << f.warehouseSn << f.customerSn;
    } else {
        s.from = QStringLiteral("from jxc_goods g where coalesce(g.g_jy,0)=0 and g.g_sn<>? ");
        s.params << kPseudoGoods;
    }
    if (!f.classSn.isEmpty()) {
        s.from += "and g.gc_sn=? ";
        s.params << f.classSn;
    }
    return s;
}
} // namespace

QSqlQuery ReturnGoodsPage(const ReturnGoodsFilter& f, int offset, int limit, const QString& orderField,
                          bool descending) {
    const GoodsSql s = goodsSql(f);
    // The alias k may be used only when goodsSql joined the warehouse stock; otherwise the stock
    // comes from the goods record.
    const QString stock =
        s.warehouseStock ? QStringLiteral("coalesce(k.kc_sl,0)") : QStringLiteral("coalesce(g.g_kc,0)");
    QString order = QStringLiteral("g.g_xspl desc, g.id");
    // The field name goes into the SQL text itself and cannot be bound, so only names from
    // GoodsListFields are accepted and others keep the default order. kc_sl is a computed column,
    // hence the expression. The trailing g.id breaks ties, so rows don't move between pages.
    if (GoodsListFields().contains(orderField))
        order = (orderField == QLatin1String("kc_sl") ? stock : QStringLiteral("g.") + orderField) +
                (descending ? " desc" : " asc") + ", g.id";
    QVariantList p = s.params;
    // Limit and offset stand last in the text. A limit of 20 with offset 40 gives rows 41 to 60.
    p << limit << offset;
    return SelectSql("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sj, " + stock +
                         " as kc_sl, g.g_jm, g.g_sptm " + s.from + "order by " + order + " limit ? offset ?",
                     p);
}

int ReturnGoodsCount(const ReturnGoodsFilter& f) {
    const GoodsSql s = goodsSql(f);
    return GetSqlValue("select count(*) " + s.from, s.params).toInt();
}

int CopyStagedToReturn(const QString& docNo) {
    Transaction t;
    // Counted before the staged rows are cleared, as this is the number returned.
    const int n = GetSqlValue("select count(*) from jxc_tempspxf where a_name=?", {op()}).toInt();
    // The document number is bound first because its ? stands in the select list, ahead of the
    // operator in the where. ts_zje fills both th_zje and th_zhje, and the id order keeps the
    // lines as they were staged.
    RunSql("insert into jxc_xsthsp (gl_djh, g_sn, a_name, g_xlh, color_name, th_dj, th_sl, th_zje, th_zhje, "
           "th_dzl, th_je, th_tax, th_taxdj, th_taxje, th_lsj, th_cbj, th_zcb, id2) "
           "select ?, g_sn, a_name, g_xlh, color_name, ts_dj, ts_sl, ts_zje, ts_zje, ts_dzl, ts_je, ts_tax, "
           "ts_taxdj, ts_taxje, ts_lsj, coalesce(ts_cbj,0), coalesce(ts_zcb,0), 0 from jxc_tempspxf "
           "where a_name=? order by id",
           {docNo, op()});
    // Clearing in the same transaction keeps staged rows from being copied a second time or lost
    // halfway.
    ClearTempLines();
    t.commit();
    return n;
}

// An unknown or empty code falls through to a new staged line.
LineMode ReturnLineModeFromCode(const QString& code) {
    if (code == QLatin1String("xsth_modi")) return LineMode::StageChange;
    if (code == QLatin1String("xsth")) return LineMode::Entry;
    if (code == QLatin1String("xsth_modish")) return LineMode::Pending;
    return LineMode::StageNew;
}

LineValues OpenReturnLine(const LineTarget& t) {
    // A new or staged row opens as in the sale (level price, last price, the scratch row).
    if (t.mode == LineMode::StageNew || t.mode == LineMode::StageChange) {
        LineValues v = OpenLine(t);
        // Returns carry no discount of their own, so whatever OpenLine put there is replaced by 1.
        v.discount = Decimal(1);
        return v;
    }
    LineValues v;
    QSqlQuery q = SelectSql(
        "select th_dj, th_sl, g_xlh, th_tax, th_taxdj, th_lsj, color_name, th_zje from jxc_xsthsp where id=?",
        {t.rowId});
    // If the row is gone, the default values are returned without an error.
    if (q.next()) {
        v.price = Dv(q.value(0));
        v.qty = Dv(q.value(1));
        v.serials = ValueText(q.value(2));
        v.tax = Dv(q.value(3));
        v.taxPrice = Dv(q.value(4));
        v.retail = Dv(q.value(5));
        v.color = ValueText(q.value(6));
        v.total = Dv(q.value(7));
    }
    return v;
}

// Normalises the values and then writes them to the table the mode calls for. v is a copy, so the
// caller doesn't see the corrected quantity or serials.
Outcome WriteReturnLine(const LineTarget& t, LineValues v) {
    // Tested before the serials are looked at, so a serial line also needs a positive quantity
    // although it is replaced below.
    if (v.qty <= Decimal()) return Outcome::refuse(QStringLiteral("数量不能为0或负数！"));
    const QStringList serials = MemoSerials(v.serials);
    if (!serials.isEmpty()) {
        const QString list = serials.join(QStringLiteral("\r\n"));
        // A non-empty answer lists serials the user has to confirm. Saying no refuses with an
        // empty text, as in SaveReturn.
        const QString notOut = CheckSerialsOutOfStock(list, t.goodsSn, t.warehouseSn).trimmed();
        if (!notOut.isEmpty() && !AskYesNo(QStringLiteral("串号：") + notOut +
                                           QStringLiteral("\r\n在仓库中不存在。\r\n确定要通过退货操作，"
                                                          "把他们保存在仓库中吗？")))
            return Outcome::refuse(QString());
        // The serials decide the quantity: 3 serials with a typed 5 are stored as 3.
        v.qty = Decimal(qint64(serials.size()));
        v.serials = list;
    } else {
        v.serials.clear();
    }
    v.discount = Decimal(1);
    // Must follow the quantity and discount changes, since it works on v and the amounts below use
    // its prices.
    Recompute(v);
    // The cost is fetched afresh for the goods and warehouse at each write. With price 100, tax
    // price 113, quantity 2 and cost 80, the amount is 200, the tax 26 and the total cost 160.
    const Decimal cost = GetCostPrice(t.goodsSn, t.warehouseSn);
    const Decimal amount = RoundAmount(v.price * v.qty);
    const Decimal taxAmount = RoundAmount((v.taxPrice - v.price) * v.qty);
    const Decimal totalCost = RoundAmount(cost * v.qty);
    Transaction tr;
    switch (t.mode) {
    case LineMode::StageNew:
        RunSql("insert into jxc_tempspxf (g_sn, a_name, t_zp, ts_dj, ts_sl, ts_zje, ts_dzl, g_xlh, ts_je, "
               "ts_tax, "
               "ts_taxdj, ts_taxje, ts_lsj, ts_cbj, ts_zcb, color_name) "
               "values (?, ?, '', ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {t.goodsSn, op(), V(v.price), V(v.qty), V(v.total), v.serials, V(amount), V(v.tax),
                V(v.taxPrice), V(taxAmount), V(v.retail), V(cost), V(totalCost), v.color});
        break;
    case LineMode::StageChange:
        // The operator condition limits the change to the current operator's staged rows.
        RunSql("update jxc_tempspxf set ts_dj=?, ts_sl=?, ts_zje=?, g_xlh=?, ts_je=?, ts_tax=?, ts_taxdj=?, "
               "ts_taxje=?, ts_lsj=?, ts_cbj=?, ts_zcb=?, color_name=? where id=? and a_name=?",
               {V(v.price), V(v.qty), V(v.total), v.serials, V(amount), V(v.tax), V(v.taxPrice), V(taxAmount),
                V(v.retail), V(cost), V(totalCost), v.color, t.rowId, op()});
        break;
    case LineMode::Entry:
    case LineMode::Pending:
        // Entry and pending lines share a table, hence one statement. Only the line is written;
        // the amounts in the head are left to UpdatePendingReturnAmounts.
        RunSql("update jxc_xsthsp set th_dj=?, th_sl=?, th_zje=?, th_zhje=?, g_xlh=?, th_je=?, th_tax=?, "
               "th_taxdj=?, th_taxje=?, th_lsj=?, th_cbj=?, th_zcb=?, color_name=? where id=?",
               {V(v.price), V(v.qty), V(v.total), V(v.total), v.serials, V(amount), V(v.tax), V(v.taxPrice),
                V(taxAmount), V(v.retail), V(cost), V(totalCost), v.color, t.rowId});
        break;
    }
    tr.commit();
    return Outcome::success();
}

// Lists the first ten quotations by id. g_jj and g_sj are the present prices of the goods, not
// those of the quotation date.
QSqlQuery Quotations(const QString& goodsSn, const QString& customerSn) {
    return SelectSql(
        "select b.kb_bjrq, b.kb_bj, g.g_jj, g.g_sj, u.u_name, b.kb_note from jxc_khbj b left join "
        "jxc_goods g on g.g_sn=b.g_sn left join jxc_user u on u.u_sn=b.u_sn where b.g_sn=? and "
        "b.kh_sn=? order by b.id limit 10",
        {goodsSn, customerSn});
}

// A serial with t_sl 0 is out of the warehouse, the counterpart of the t_sl>0 test in
// PrepareWholeReturn.
QSqlQuery OutSerials(const QString& goodsSn, const QString& warehouseSn) {
    return SelectSql("select id, t_xlh from jxc_tkc where g_sn=? and ck_sn=? and t_sl=0 order by id",
                     {goodsSn, warehouseSn});
}

// ---- whole-document return ----

Outcome PrepareWholeReturn(const QString& saleNo, const QString& returnNo, WholeReturnFill& out) {
    // The refusals that need no line data come first, and nothing is written to the database until
    // the lines have been worked out.
    if (!saleNo.startsWith(QLatin1String("XS")))
        return Outcome::refuse(QStringLiteral("单据") + saleNo +
                               QStringLiteral("不能退货，只有“XS”开头的单据才能退货！"));
    // With separate outbound, a sale still waiting for outbound is shipped or cancelled first.
    const QString unshipped = OpenRestBlocksWholeReturn(InstalmentSide::Outbound, saleNo);
    if (!unshipped.isEmpty()) return Outcome::refuse(unshipped);
    QSqlQuery h = SelectSql(
        "select d.ls_th, d.kh_sn, k.kh_name, c.ck_name, u.u_name, d.ls_yfje, d.ls_sfje, d.ls_note, "
        "d.ls_fpno, "
        "d.ls_fpje from jxc_lsxsd d left join jxc_khxx k on k.kh_sn=d.kh_sn left join jxc_ckxx c on "
        "c.ck_sn=d.ck_sn left join jxc_user u on u.u_sn=d.u_sn where d.gl_djh=? and d.ls_status=1 "
        "order by d.id limit 1",
        {saleNo});
    // No approved sale has this number, so it is refused without a message.
    if (!h.next()) return Outcome::refuse(QString());
    if (ValueText(h.value(0)) == QLatin1String("1"))
        return Outcome::refuse(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    // Reset only after the checks on the head. The later refusal for "nothing left" leaves this
    // partly filled, so callers must go by the outcome.
    out = WholeReturnFill();
    out.saleNo = saleNo;
    out.customerSn = ValueText(h.value(1));
    out.customerName = ValueText(h.value(2));
    out.warehouseName = ValueText(h.value(3));
    out.userName = ValueText(h.value(4));
    // These are the sale's own figures, kept as they are unless some line comes back short.
    out.due = Dv(h.value(5));
    out.refund = Dv(h.value(6));
    out.note = ValueText(h.value(7));
    out.invoiceNo = ValueText(h.value(8));
    out.invoiceAmount = Dv(h.value(9));
    h.finish();

    // Lines are gathered in memory first, because whether anything is left to return is known only
    // after the last one.
    struct Line {
        QString goods, serials, color;
        Decimal qty, price, discount, total, amount, tax, taxPrice, taxAmount, retail, cost;
    };
    QList<Line> lines;
    // A line without an outbound quantity counts as fully shipped, as ls_sl then stands in for
    // ls_cksl.
    QSqlQuery q =
        SelectSql("select g_sn, ls_sl, coalesce(ls_cksl, ls_sl), g_xlh, ls_dj, ls_dzl, ls_zje, ls_je, "
                  "ls_tax, ls_taxdj, ls_taxje, ls_lsj, ls_cbj, color_name from jxc_lsxssp where "
                  "gl_djh=? order by id",
                  {saleNo});
    while (q.next()) {
        Line l;
        l.goods = ValueText(q.value(0));
        // The sold quantity is kept apart because l.qty may shrink and the amounts are scaled by
        // the ratio of the two.
        const Decimal sold = Dv(q.value(1));
        l.qty = sold;
        l.serials = ValueText(q.value(3));
        l.price = Dv(q.value(4));
        l.discount = Dv(q.value(5));
        l.total = Dv(q.value(6));
        l.amount = Dv(q.value(7));
        l.tax = Dv(q.value(8));
        l.taxPrice = Dv(q.value(9));
        l.taxAmount = Dv(q.value(10));
        l.retail = Dv(q.value(11));
        l.cost = Dv(q.value(12));
        l.color = ValueText(q.value(13));
        if (l.goods != kPseudoGoods) {
            // Only what left the warehouse comes back, and of serial goods only the serials still out.
            const Decimal left = Dv(q.value(2));
            // With 10 sold and 6 shipped, 6 can come back.
            if (left < l.qty) l.qty = left;
            const QStringList all = SplitSerialList(l.serials);
            if (!all.isEmpty()) {
                QStringList still;
                // A stock row with t_sl above 0 means the serial is already back in the warehouse,
                // so it is skipped; an empty answer means it is still out.
                for (const QString& s : all)
                    if (GetSqlValue("select 1 from jxc_tkc where g_sn=? and t_xlh=? and t_sl>0 limit 1",
                                    {l.goods, s})
                            .isEmpty())
                        still << s;
                // If more serials are out than pieces were shipped, the surplus is cut from the
                // end: 5 serials with 4 shipped keep the first 4.
                while (!still.isEmpty() && Decimal(qint64(still.size())) > l.qty)
                    still.removeLast();
                // The stored serial text is rewritten only when some serial dropped out. The
                // quantity is then the number of serials left, even if that is 0.
                if (still.size() != all.size()) l.serials = JoinSerialLines(still);
                l.qty = Decimal(qint64(still.size()));
            }
        }
        if (l.qty != sold) {
            out.reduced = true;
            // What comes back is priced as on the sale: the line's amounts by quantity.
            const auto part = [&](Decimal v) {
                // 3 of 5 pieces on a line of 500 come back as 300. Multiplying before dividing
                // avoids an early rounding loss, and a sold quantity of 0 gives 0. Prices and cost
                // per piece need no scaling.
                return sold.isZero() ? Decimal() : RoundAmount(v * l.qty / sold);
            };
            l.total = part(l.total);
            l.amount = part(l.amount);
            l.taxAmount = part(l.taxAmount);
        }
        // Goods lines with nothing left are dropped, while a pseudo goods line stays whatever its
        // quantity.
        if (l.qty > Decimal() || l.goods == kPseudoGoods) lines << l;
    }
    q.finish();
    // Pseudo lines alone don't make a return, so at least one real goods line with a quantity is
    // required.
    bool anyGoods = false;
    for (const Line& l : lines)
        anyGoods = anyGoods || (l.goods != kPseudoGoods && l.qty > Decimal());
    if (!anyGoods) return Outcome::refuse(QStringLiteral("该单据的商品已全部退回，不能整单退货！"));

    Transaction t;
    // Lines are stored under the current operator, where the entry page looks for them. The cost
    // per piece is the one recorded on the sale; its total is recalculated from the reduced
    // quantity.
    for (const Line& l : lines) {
        RunSql("insert into jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, th_zje, th_zhje, a_name, th_je, "
               "th_tax, "
               "th_taxdj, th_taxje, g_xlh, th_lsj, th_cbj, th_zcb, color_name, id2) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
               {returnNo, l.goods, V(l.price), V(l.qty), V(l.discount), V(l.total), V(l.total), op(),
                V(l.amount), V(l.tax), V(l.taxPrice), V(l.taxAmount), l.serials, V(l.retail), V(l.cost),
                V(RoundAmount(l.cost * l.qty)), l.color});
        ++out.copied;
    }
    t.commit();
    if (out.reduced) {
        // The amounts follow what actually comes back; the refund never exceeds what was paid.
        Decimal due;
        // The pseudo goods are left out, as in ReturnEntryDue. If 300 is due, a paid 500 is cut to
        // 300, while a paid 200 stays 200.
        for (const Line& l : lines)
            if (l.goods != kPseudoGoods) due += l.total;
        out.due = due;
        if (out.refund > due) out.refund = due;
    }
    return Outcome::success();
}

} // namespace sales
