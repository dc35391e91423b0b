/*
 * Saves, lists, redates, deletes and approves purchase returns, with headers in jxc_thd and lines
 * in jxc_thsp that share the number gl_djh. The lines stand under the number before the save,
 * which runs its checks and questions first and then writes a pending header; from then on the
 * return is mostly reached by header id. Callers pass the amounts unnegated and the header stores
 * them with the sign turned. A return of a whole receipt leaves its number in that receipt's
 * j_dhdid, and redating or deleting the return has to keep that link right.
 */
#include "cgth.h"
#include "cgjh.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "docdate.h"
#include "docregistry.h"
#include "purchasewarehouses.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "sqlcontains.h"
#include "stockcheck.h"
#include "textutil.h"
#include "transaction.h"
#include <QSet>

namespace purchasing {

namespace {
QString op() {
    return session().CurOperName;
}
// Shared by the functions that recompute or delete a pending return, so that they work on the same
// columns.
const PendingDocCols& pendingCols() {
    static const PendingDocCols c{"th_status", "th_yfje", "th_sfje", "th_jsfs",
                                  "th_zje",    "cs_cgje", true,      false};
    return c;
}
// The first goods of the operator's lines without a stock row in the warehouse: its name, or "".
QString goodsWithoutStockRow(const QString& docNo, const QString& warehouseSn) {
    // Looks only for a missing stock row; goods whose row shows 0 pass here and are left to the
    // shortage check of the save. Goods without a master row are reported by their code.
    QSqlQuery q = SelectSql(
        "select coalesce(g.g_name, s.g_sn) from jxc_thsp s left join jxc_goods g on g.g_sn=s.g_sn "
        "where s.gl_djh=? and s.a_name=? and not exists (select 1 from jxc_kcsp k where k.ck_sn=? and "
        "k.g_sn=s.g_sn) order by s.id limit 1",
        {docNo, op(), warehouseSn});
    return q.next() ? ValueText(q.value(0)) : QString();
}
// A serial standing twice for one goods among the operator's lines of the number: one IMEI is one
// item and leaves the warehouse once. The first such serial, or "".
QString serialTwice(const QString& docNo) {
    QSqlQuery q =
        SelectSql("select g_sn, g_xlh from jxc_thsp where gl_djh=? and a_name=? order by id", {docNo, op()});
    QSet<QString> seen;
    while (q.next()) {
        const QString goods = ValueText(q.value(0));
        for (const QString& s : SplitSerialList(ValueText(q.value(1)))) {
            // The goods code is part of the key, so the same serial may stand under two different
            // goods. The null character keeps code A1 with serial 23 apart from code A12 with
            // serial 3.
            const QString key = goods + QChar(0) + s;
            if (seen.contains(key)) return s;
            seen.insert(key);
        }
    }
    return QString();
}
} // namespace

const DocEntryTables& PurchaseReturnTables() {
    // The number column is given by name because returns keep their number in gl_djh, while
    // receipts use j_sn.
    static const DocEntryTables t{QStringLiteral("CT"), QStringLiteral("jxc_thd"), QStringLiteral("jxc_thsp"),
                                  QStringLiteral("gl_djh")};
    return t;
}

// ---- entry page ----

QSqlQuery ReturnEntryLines(const QString& docNo) {
    return SelectSql(
        "select s.id, s.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.g_sccs, g.g_kc, g.g_bz, "
        "s.color_name, "
        "s.th_dj, s.th_sl, s.th_je, s.th_tax, s.th_taxdj, s.th_taxje, s.th_zje, s.g_xlh from jxc_thsp s "
        "left join jxc_goods g on g.g_sn=s.g_sn where s.gl_djh=? and s.a_name=? order by s.id",
        {docNo, op()});
}

Decimal ReturnEntryDue(const QString& docNo) {
    // The sum keeps the sign of the lines; the save negates it for the header.
    return Decimal::fromString(GetSqlValue("select sum(th_zje) from jxc_thsp where gl_djh=?", {docNo}));
}

void DeleteReturnEntryLine(qint64 lineId) {
    // The operator condition leaves the line alone when the id belongs to somebody else.
    RunSql("delete from jxc_thsp where id=? and a_name=?", {lineId, op()});
}

// Goes from the cheap checks to the questions and writes nothing until the last question is
// answered. A refusal with an empty text means that the operator answered no, so there is nothing
// further to tell.
DocSaveResult SavePurchaseReturn(const PurchaseReturnHeader& h) {
    DocSaveResult r;
    r.docNo = h.docNo;
    const int lines = CountOperatorLines(PurchaseReturnTables(), h.docNo);
    r.outcome = CheckSaveHeader(lines, h.supplierText, h.supplierSn, QStringLiteral("请选择供货商！"), h.userSn,
                                h.warehouseSn);
    if (!r.outcome.ok) return r;
    const QString twice = serialTwice(h.docNo);
    if (!twice.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("串号：") + twice +
                                    QStringLiteral("\r\n\r\n在本单中重复出现，不能保存！"));
        return r;
    }
    const bool negativeAllowed = OnUnlessOff(SysParam("cs_kc"));
    // Goods that the warehouse has no row for are settled before the shortages: refused, or asked
    // about when negative stock is allowed. The text names only the first of them, and others may
    // be missing as well.
    const QString absent = goodsWithoutStockRow(h.docNo, h.warehouseSn);
    if (!absent.isEmpty()) {
        if (!negativeAllowed) {
            r.outcome = Outcome::refuse(QStringLiteral("当前仓库中商品‘") + absent +
                                        QStringLiteral("’库存不足，\r\n\r\n不能退货。"));
            return r;
        }
        if (!AskYesNo(QStringLiteral("当前仓库中商品‘") + absent +
                      QStringLiteral("’不存在，\r\n\r\n退货将会出现负库存，是否继续？"))) {
            r.outcome = Outcome::refuse(QString());
            return r;
        }
    }
    // An empty text means no shortage. Otherwise the same text serves either as the refusal or as
    // the question.
    const QString shortage = CheckNegativeStock(h.docNo, h.warehouseSn, QStringLiteral("CT"), op());
    if (!shortage.isEmpty()) {
        if (!StrIsTrue(SysParam("cs_kc"))) {
            r.outcome = Outcome::refuse(shortage);
            return r;
        }
        if (!AskYesNo(shortage)) {
            r.outcome = Outcome::refuse(QString());
            return r;
        }
    }
    // Read once and used for both the question and the final step, so what the operator confirms
    // is what is carried out.
    const bool approveOnSave = OnUnlessOff(SysParam("cs_shdj"));
    const QString confirm =
        approveOnSave ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进"
                                       "退货查询”功能中取消审核！")
                      : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的"
                                       "退货单，可以在“待审核\r\n\r\n退货单”面板中，进行修改及审核操作！");
    if (!AskYesNo(confirm)) {
        r.outcome = Outcome::refuse(QString());
        return r;
    }
    const Decimal due = ReturnEntryDue(h.docNo);
    const Decimal received = RoundDocAmount(h.received);
    {
        // This unit ends before FinishDocSave is called, so the approval works on a header that is
        // already committed.
        Transaction t;
        // The header starts with th_status 0 and negated amounts: 500 due and 200 received are
        // stored as -500 and -200. The note is cut to 100 characters and the invoice number to 32.
        RunSql(
            "insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note, a_name, "
            "th_status, th_checker, th_chkrq, th_fpno, th_fpje, th_jsfs, th_hkje, th_kmmc, th_qk) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', '', ?, ?, 1, 0, ?, 0)",
            {h.docNo, h.supplierSn, h.warehouseSn, h.date, (-due).toVariant(), (-received).toVariant(),
             h.userSn, ReplaceSpecialChars2(h.note.trimmed()).left(100), op(), h.invoiceNo.trimmed().left(32),
             (-h.invoiceAmount).toVariant(), h.account});
        // Marks the approved receipt that is taken back whole, in the same unit as the header.
        // j_dhdid holds the number of this return, by which the receipt is found again on redating
        // or deletion.
        if (!h.wholeSource.isEmpty())
            RunSql("update jxc_jhd set j_th=1, j_dhdid=? where j_sn=? and j_status=1",
                   {h.docNo, h.wholeSource});
        t.commit();
    }
    FinishDocSave(r, QStringLiteral("CT"), approveOnSave,
                  QStringLiteral("增加未审核采购退货单") + h.docNo + QStringLiteral("，共") +
                      QString::number(lines) + QStringLiteral("种商品"));
    return r;
}

QList<QPair<QString, QString>> ReturnPrintVariables(const PurchaseReturnHeader& h,
                                                    const QString& warehouseName, const QString& userName,
                                                    Decimal due) {
    // Borrows the receipt's print variables, with the money received standing in as the amount
    // paid. Only the fields set here are carried over; the others print from their defaults.
    PurchaseHeader p;
    p.supplierSn = h.supplierSn;
    p.supplierText = h.supplierText;
    p.date = h.date;
    p.note = h.note;
    p.paid = h.received;
    return EntryPrintVariables(p, warehouseName, userName, due);
}

ApprovalOutcome CheckReturnDj(const QString& docNo) {
    return ApprovePendingDoc(QStringLiteral("CT"), docNo);
}

// ---- pending page ----

QSqlQuery PendingReturns(const QString& supplier, const QString& key) {
    QString sql = QStringLiteral(
        "select d.id, d.gl_djh, d.th_thrq, d.ghs_sn, g.ghs_name, d.ck_sn, c.ck_name, d.u_sn, u.u_name, "
        "d.th_yfje, d.th_sfje, d.th_kmmc, d.a_name, d.th_note, d.th_jsfs from jxc_thd d "
        "left join jxc_ghsxx g on g.ghs_sn=d.ghs_sn left join jxc_ckxx c on c.ck_sn=d.ck_sn "
        "left join jxc_user u on u.u_sn=d.u_sn where d.th_status=0 ");
    // The parameters have to be collected in the order in which their conditions join the text, so
    // a condition must not be moved without its parameters.
    QVariantList p;
    QString sk = ReplaceSpecialChars(supplier.trimmed());
    // The entry for all suppliers counts as no filter.
    if (sk == QStringLiteral("全部供货商")) sk.clear();
    if (!sk.isEmpty()) sql += "and " + ContainsAnyOf({"g.ghs_name", "g.ghs_jm", "d.ghs_sn"}, sk, p) + " ";
    const QString kk = ReplaceSpecialChars(key.trimmed());
    if (!kk.isEmpty())
        sql += "and " + ContainsAnyOf({"d.gl_djh", "c.ck_name", "d.ck_sn", "d.th_note"}, kk, p) + " ";
    const QString restricted = PurchaseWarehouseRestriction("d.ck_sn", p);
    // An empty restriction adds no condition, so the list then covers every warehouse.
    if (!restricted.isEmpty()) sql += "and " + restricted + " ";
    return SelectSql(sql + "order by d.id desc", p);
}

QString PendingReturnNo(qint64 headerId) {
    return HeaderDocNo(PurchaseReturnTables(), headerId);
}

QSqlQuery PendingReturnLines(qint64 headerId) {
    QVariantList p;
    QString c = PendingOwnLines(PurchaseReturnTables(), headerId, p);
    // The condition comes back with bare column names and is given the alias of the lines for the
    // joined query. Names that already had an alias would be spoiled by this replacement.
    c.replace("gl_djh", "s.gl_djh").replace("a_name", "s.a_name");
    return SelectSql(
        "select s.id, s.gl_djh, s.g_sn, g.g_name, g.gg_name, g.dw_name, s.color_name, s.th_dj, s.th_sl, "
        "s.th_je, s.th_tax, s.th_taxdj, s.th_taxje, s.th_zje, s.g_xlh from jxc_thsp s "
        "left join jxc_goods g on g.g_sn=s.g_sn where " +
            c + " order by s.id",
        p);
}

void UpdatePendingReturnAmounts(qint64 headerId) {
    UpdatePendingDocAmounts(PurchaseReturnTables(), pendingCols(), headerId);
}

QString RedatePendingReturn(const QString& oldNo, const QString& newNo, const QDate& date) {
    Transaction t;
    // The number that comes back is the one to use from here on, not newNo.
    const QString no = MoveDocToDate(oldNo, newNo, date);
    // The link in the receipt has to follow the new number. Otherwise deleting the return later
    // would search for that number, find no receipt and leave it marked as returned.
    if (no != oldNo) RunSql("update jxc_jhd set j_dhdid=? where j_dhdid=?", {no, oldNo});
    t.commit();
    return no;
}

namespace {
// The receipt a deleted return was taking back whole can be returned again, unless another copy of
// the number still stands.
void releaseWholeSource(const QString& no) {
    // Has to run after the header is deleted, since the header itself would otherwise be counted
    // and the receipt would stay marked.
    if (GetSqlValue("select count(*) from jxc_thd where gl_djh=?", {no}).toInt() == 0)
        RunSql("update jxc_jhd set j_th=0, j_dhdid='' where j_dhdid=?", {no});
}
} // namespace

bool DeletePendingReturnLine(qint64 headerId, qint64 lineId) {
    // Read before the delete, because the header may go with its last line and the number could
    // then no longer be looked up.
    const QString no = PendingReturnNo(headerId);
    Transaction t;
    const bool gone = DeletePendingDocLine(PurchaseReturnTables(), pendingCols(), headerId, lineId);
    // The receipt is released only when the whole return went; while other lines remain, the link
    // stays.
    if (gone) releaseWholeSource(no);
    t.commit();
    return gone;
}

Outcome DeletePendingReturn(qint64 headerId) {
    const QString no = PendingReturnNo(headerId);
    Transaction t;
    if (!DeletePendingDoc(PurchaseReturnTables(), pendingCols(), headerId))
        return Outcome::refuse(kDocumentGoneText);
    // Part of the same unit as the delete, so the return cannot vanish while its receipt stays
    // marked.
    releaseWholeSource(no);
    t.commit();
    return Outcome::success();
}

ApprovalOutcome ApproveReturnWithReceipt(const ReturnCheckInput& in) {
    if (HeaderDocNo(PurchaseReturnTables(), in.headerId).isEmpty()) {
        ApprovalOutcome r;
        r.text = kDocumentGoneText;
        return r;
    }
    Transaction t;
    // Written before the approval so that it works with the amount, note and account from the
    // dialog. The amount is negated as in the save, and the status condition keeps the update away
    // from an approved header.
    RunSql("update jxc_thd set th_sfje=?, th_note=?, th_kmmc=? where id=? and th_status=0",
           {(-RoundDocAmount(in.received)).toVariant(), ReplaceSpecialChars2(in.note.trimmed()).left(100),
            in.account, in.headerId});
    // The serials, the stocktake guard, the stock and the clash are checked by the approval inside
    // the unit: a refusal rolls the dialog's changes back with it.
    const ApprovalOutcome a = ApproveDoc(QStringLiteral("CT"), in.headerId);
    if (a.ok)
        t.commit();
    else
        t.rollback();
    return a;
}

} // namespace purchasing
