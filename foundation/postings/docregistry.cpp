/*
 * Takes approvals back and deletes pending documents for the registered kinds, reading table
 * names, column names, rights and steps from the kind's DocKindDef. CancelApproval collects the
 * approved header into a CancelTarget, passes it through the refusals and questions, and then in
 * one transaction sets the header back to pending, runs the kind's reverse step and writes the log
 * row. Both delete calls end in deletePendingNo. InstallDocSteps attaches the steps and has to run
 * before a kind's entry is looked up for them; CancelApproval calls it first.
 */
#include "docregistry.h"
#include "borrowpost.h"
#include "dataaccess.h"
#include "messages.h"
#include "oplog.h"
#include "purchasepost.h"
#include "returnpost.h"
#include "rights.h"
#include "salespost.h"
#include "serials.h"
#include "session.h"
#include "sqlrow.h"
#include "stockcheck.h"
#include "transaction.h"
#include "unapprove.h"
#include "warehousepost.h"

using namespace postings;

namespace {
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

ApprovalOutcome refused(const QString& text, const QString& docNo) {
    ApprovalOutcome o;
    o.text = text;
    o.docNo = docNo;
    return o;
}

// code must name a registered kind, since the result of FindKind is dereferenced. A kind that
// already has a post step is left as it is, so a second InstallDocSteps registers nothing here
// again.
void attachPost(const QString& code, void (*post)(const QString&)) {
    DocKindDef d = *FindKind(code);
    if (d.post) return;
    d.post = post;
    RegisterDocKind(d);
}

// The approved header of the number (lowest id), or false.
bool readApproved(const DocKindDef& k, const QString& docNo, CancelTarget& t) {
    // A column the kind does not have is selected as an empty constant, so the positions read
    // below stay the same: without a partyCol, position 3 gives an empty t.party.
    auto col = [](const QString& c) { return c.isEmpty() ? QStringLiteral("''") : "coalesce(" + c + ",'')"; };
    QSqlQuery q = SelectSql("select id, " + col(k.dateCol) + ", " + col(k.warehouseCol) + ", " +
                                col(k.partyCol) + ", " + col(k.checkerCol) + ", " + col(k.userCol) +
                                " from " + k.headerTable + " where " + k.numberCol + "=? and " +
                                k.stateIs(1) + k.kindIs() + " order by id limit 1",
                            {docNo});
    if (!q.next()) return false;
    // The target points at the caller's definition, which has to outlive it.
    t.kind = &k;
    t.docNo = docNo;
    t.headerId = q.value(0).toLongLong();
    t.date = Txt(q, 1);
    t.warehouse = Txt(q, 2);
    t.party = Txt(q, 3);
    t.approver = Txt(q, 4);
    t.userSn = Txt(q, 5);
    return true;
}

// A serial the cancellation would move back must still be where the approval left it: a document
// posted after this one that names it (a resale after the return, a return after the sale, a transfer
// on) builds on this posting, and taking this one back would leave the serial on two documents at
// once. Posting order is the ledger's row order, whatever the documents' dates.
QString serialsMovedSince(const CancelTarget& t) {
    const DocKindDef& k = *t.kind;
    // The stocktake refuses any later movement of its goods itself, after its question.
    if (k.ledgerFlag.isEmpty() || k.code == QLatin1String("PD")) return QString();
    struct Held {
        QString goods, serials;
        qint64 row;
    };
    QList<Held> held;
    {
        QSqlQuery q = SelectSql("select g_sn, g_xlh, id from jxc_goodslist where gl_djh=? and gl_flag=? and "
                                "coalesce(g_xlh,'')<>'' order by id",
                                {t.docNo, k.ledgerFlag});
        while (q.next())
            held.append({Txt(q, 0), Txt(q, 1), q.value(2).toLongLong()});
    }
    // The like pattern is a coarse filter: a search for 123 also meets 51234. The split list below
    // settles whether the serial itself is there. A row counts as later when its id is above that
    // of the held row.
    Stmt later("select gl_djh, g_xlh from jxc_goodslist where g_sn=? and id>? and gl_djh<>? and g_xlh like ? "
               "escape '\\' order by id");
    for (const Held& h : held)
        for (const QString& serial : SplitSerialList(h.serials)) {
            QSqlQuery& q = later.run({h.goods, h.row, t.docNo, LikeContains(serial)});
            while (q.next())
                if (SplitSerialList(Txt(q, 1)).contains(serial)) {
                    const QString other = Txt(q, 0);
                    q.finish();
                    return SerialMovedSinceText(t.docNo, serial, other);
                }
            q.finish();
        }
    return QString();
}
} // namespace

QString ClosedYearRefusal(const QString& date, bool cancelling) {
    const QString year = GetSqlValue("select max(nj_year) from jxc_nj");
    // The years are compared as text: with 2023 closed, 2023-12-31 is refused and 2024-01-01
    // passes. With no closing on record there is nothing to refuse.
    if (year.isEmpty() || date.left(4) > year) return QString();
    return QStringLiteral("单据日期在已经年终结转的%1年内，").arg(year) +
           (cancelling ? QStringLiteral("不能取消审核！") : QStringLiteral("不能审核！"));
}

QSqlQuery ListPendingDocs(const QString& kind, const QString& numberContains) {
    const DocKindDef* k = FindKind(kind);
    if (!k) throw DbError("unknown document kind " + kind);
    QString sql = "select * from " + k->headerTable + " where " + k->stateIs(0) + k->kindIs();
    QVariantList p;
    if (!numberContains.isEmpty()) {
        sql += " and " + k->numberCol + " like ? escape '\\'";
        p << LikeContains(numberContains);
    }
    return SelectSql(sql + " order by " + k->numberCol + ", id", p);
}

namespace {
const DocKindDef& kindOrThrow(const QString& kind) {
    const DocKindDef* k = FindKind(kind);
    if (!k) throw DbError("unknown document kind " + kind);
    return *k;
}

Outcome deletePendingNo(const DocKindDef& kind, const QString& docNo) {
    const DocKindDef* k = &kind;
    const QString from = " from " + k->headerTable + " where ";
    if (docNo.isEmpty()) return Outcome::refuse(kDocumentGoneText);
    Transaction tx;
    // An approved copy of the number keeps its lines.
    if (k->hasLines() &&
        GetSqlValue("select 1" + from + k->numberCol + "=? and " + k->stateIs(1) + k->kindIs() + " limit 1",
                    {docNo})
            .isEmpty())
        RunSql("delete from " + k->lineTable + " where " + k->numberCol + "=?", {docNo});
    // The lines above are deleted before it is known whether a pending header is left; when none
    // is, the rollback brings them back.
    if (RunSqlCount("delete" + from + k->numberCol + "=? and " + k->stateIs(0) + k->kindIs(), {docNo}) == 0) {
        // Approved or deleted by another operator since it was read.
        tx.rollback();
        return Outcome::refuse(kDocumentGoneText);
    }
    tx.commit();
    return Outcome::success();
}
} // namespace

Outcome DeletePendingOfKind(const QString& kind, qint64 headerId) {
    const DocKindDef& k = kindOrThrow(kind);
    // A header that is gone or approved by now yields an empty number, which deletePendingNo
    // refuses before it writes.
    return deletePendingNo(k, GetSqlValue("select " + k.numberCol + " from " + k.headerTable +
                                              " where id=? and " + k.stateIs(0) + k.kindIs(),
                                          {headerId}));
}

Outcome DeletePendingNoOfKind(const QString& kind, const QString& docNo) {
    return deletePendingNo(kindOrThrow(kind), docNo);
}

QString SerialMovedSinceText(const QString& docNo, const QString& serial, const QString& laterDocNo) {
    return QStringLiteral("单据%1中的串号“%2”之后已被单据%3变动，不能取消审核！")
        .arg(docNo, serial, laterDocNo);
}

QString CancelNotApprovedText(const QString& docNo) {
    return QStringLiteral("单据：") + docNo + QStringLiteral("，不是已审核的单据，不能取消审核！");
}

QString CancelConfirmText(const QString& docNo) {
    return QStringLiteral("您的操作将取消当前选中的已审核单据：") + docNo + QStringLiteral("，确认吗？");
}

void InstallDocSteps() {
    // The steps below belong to the kinds the purchasing, sales and stock cores install at start; a
    // program that installed none of them approves only the kinds it registered itself.
    if (!FindKind(QStringLiteral("CJ")) || !FindKind(QStringLiteral("XS")) || !FindKind(QStringLiteral("DB")))
        return;
    attachPost("CJ", PostPurchaseDoc);
    attachPost("CT", PostPurchaseReturnDoc);
    attachPost("XS", PostSalesDoc);
    attachPost("XT", PostSalesReturnDoc);
    unapprove::AttachTradeSteps();
    unapprove::AttachStockSteps();
    AttachBorrowingSteps();
    AttachWarehousingSteps();
}

ApprovalOutcome CancelApproval(const QString& kind, const QString& docNo, const DocAsker& askArg) {
    InstallDocSteps();
    const DocAsker ask = askArg ? askArg : DocAsker([](const QString& text, const QString& caption) {
        return AskYesNo(text, caption);
    });
    const DocKindDef* k = FindKind(kind);
    if (!k || !k->cancellable()) return refused(CancelNotApprovedText(docNo), docNo);

    if (k->cancelRight.isSet() && !HasRight(k->cancelRight.column, k->cancelRight.position))
        return refused(k->cancelRefusal, docNo);
    if (k->cancelBlock) {
        const QString blocked = k->cancelBlock(docNo);
        if (!blocked.isEmpty()) return refused(blocked, docNo);
    }
    CancelTarget t;
    if (!readApproved(*k, docNo, t)) return refused(CancelNotApprovedText(docNo), docNo);
    const Session& s = session();
    // Own approvals, the administrator role and kinds without cancelOthersRight pass. Otherwise
    // the right is looked up for the approver, not for the operator who is cancelling: it is the
    // approver who admits others.
    if (k->cancelOthersRight.isSet() && s.CurRoleSn != kAdminRoleSn && t.approver != s.CurOperName &&
        !HasOperatorRight(k->cancelOthersRight.column, k->cancelOthersRight.position, t.approver))
        return refused(QStringLiteral("单据：") + docNo + QStringLiteral("，的审核人：") + t.approver +
                           kCrLf2 + QStringLiteral("不允许其他人取消审核！"),
                       docNo);
    const QString closed = k->closedYearOpen ? QString() : ClosedYearRefusal(t.date, true);
    if (!closed.isEmpty()) return refused(closed, docNo);
    const QString moved = serialsMovedSince(t);
    if (!moved.isEmpty()) return refused(moved, docNo);
    // Both guards answer with the word ok or the text to show, so an empty answer from a
    // cancelGuard would count as a refusal.
    const QString guard = k->cancelGuard ? k->cancelGuard(t) : CheckStocktakeBeforeUnapprove(docNo);
    if (guard != QLatin1String("ok")) return refused(guard, docNo);
    // During a stocktake batch the confirmation question is skipped. Answering No gives a refusal
    // with empty text.
    if (!unapprove::InStocktakeBatch() &&
        !ask(k->cancelConfirm.isEmpty() ? CancelConfirmText(docNo) : k->cancelConfirm, kAskCaption))
        return refused(QString(), docNo);
    // A kind's further question comes after the confirmation and still before the transaction, so
    // stopping here leaves nothing to undo.
    if (k->afterConfirm) {
        const StepVerdict v = k->afterConfirm(t, ask);
        if (!v.go) return refused(v.text, docNo);
    }

    // The delete has to precede the update: once the approved header is set back to pending, the
    // same condition would match it as well.
    Transaction tx;
    // A pending copy of the number would otherwise become a second saved document of it.
    RunSql("delete from " + k->headerTable + " where " + k->numberCol + "=? and " + k->stateIs(0) +
               k->kindIs(),
           {docNo});
    const QString approver =
        k->recordsApprover() ? ", " + k->checkDateCol + "='', " + k->checkerCol + "=''" : QString();
    // stateIs(0) serves here as an assignment and elsewhere as a condition, so its text has to be
    // a plain column=value. The where clause repeats the approved state, so of two operators
    // cancelling at once the second changes no row and stops before the reverse step.
    if (RunSqlCount("update " + k->headerTable + " set " + k->stateIs(0) + approver + " where " +
                        k->numberCol + "=? and " + k->stateIs(1) + k->kindIs(),
                    {docNo}) == 0) {
        // Another operator cancelled it since it was read.
        tx.rollback();
        return refused(kCancelledByOtherText, docNo);
    }
    // If the step or the log row fails with an exception, the commit is not reached and the
    // document stays approved.
    k->reverse(t);
    WriteLog(k->cancelLog ? k->cancelLog(t) : k->logCancel + docNo);
    tx.commit();

    ApprovalOutcome o;
    o.ok = true;
    o.docNo = docNo;
    return o;
}
