/*
 * Takes a pending document to the approved state and posts it in one transaction. ApproveDoc first
 * runs the checks that can refuse early or need an answer from the operator. Inside the
 * transaction it reads the header again, claims the row by changing its state, checks once more
 * and posts; a problem found after the claim rolls everything back. Callers that know a document
 * number instead of an id come in through ApprovePendingDoc, as FinishDocSave does after a save.
 */
#include "approval.h"
#include "clock.h"
#include "dataaccess.h"
#include "docclash.h"
#include "docregistry.h"
#include "goodscodes.h"
#include "oplog.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "stockcheck.h"
#include "transaction.h"

using namespace postings;

namespace {
// A kind that lacks one of the optional columns leaves an empty text or 0 here.
struct HeaderRow {
    bool found = false;
    QString number, date, owner, warehouse, user, party;
    int state = 0;
    QString settle;
    Decimal due, paid;
};

// The header row of the id, when it is one of the kind's (a shared header table holds other kinds' rows).
HeaderRow readHeader(const DocKindDef& k, qint64 id) {
    HeaderRow h;
    // A missing column is replaced by a literal, so that the positions 0 to 9 read below stay the
    // same for every kind.
    auto col = [](const QString& c) { return c.isEmpty() ? QStringLiteral("''") : c; };
    auto num = [](const QString& c) { return c.isEmpty() ? QStringLiteral("0") : c; };
    QSqlQuery q = SelectSql("select " + k.numberCol + ", " + k.dateCol + ", " + k.stateCol +
                                ", coalesce(a_name,''), " + col(k.warehouseCol) + ", " + col(k.userCol) +
                                ", " + col(k.partyCol) + ", " + col(k.settleCol) + ", " + num(k.dueCol) +
                                ", " + num(k.paidCol) + " from " + k.headerTable + " where id=?" + k.kindIs(),
                            {id});
    if (!q.next()) return h;
    h.found = true;
    h.number = Txt(q, 0);
    h.date = Txt(q, 1);
    h.state = q.value(2).toInt();
    h.owner = Txt(q, 3);
    h.warehouse = Txt(q, 4);
    h.user = Txt(q, 5);
    h.party = Txt(q, 6);
    h.settle = Txt(q, 7);
    h.due = Dec(q, 8);
    h.paid = Dec(q, 9);
    return h;
}

ApprovalOutcome refuse(const QString& text, const QString& docNo) {
    ApprovalOutcome r;
    r.text = text;
    r.docNo = docNo;
    return r;
}

// The records the posting reads through its joins; a missing one would silently drop the posting
// or a line of it.
QString missingRecords(const DocKindDef& k, const HeaderRow& h) {
    if (k.partyTable.isEmpty() || !k.hasLines()) return QString();
    // Chooses the wording of the message only; the checks are the same for both sides.
    const bool purchaseSide = k.partyTable == QLatin1String("jxc_ghsxx");
    if (GetSqlValue("select 1 from jxc_user where u_sn=? limit 1", {h.user}).isEmpty() ||
        GetSqlValue("select 1 from " + k.partyTable + " where " + k.partyCol + "=? limit 1", {h.party})
            .isEmpty() ||
        GetSqlValue("select 1 from jxc_ckxx where ck_sn=? limit 1", {h.warehouse}).isEmpty())
        return purchaseSide ? QStringLiteral("该单据的经办人、供货商或仓库资料已不存在，不能审核！")
                            : QStringLiteral("该单据的经办人、客户或仓库资料已不存在，不能审核！");
    QSqlQuery q = SelectSql("select l.g_sn from " + k.lineTable + " l where l." + k.numberCol +
                                "=? and not exists (select 1 from jxc_goods g where g.g_sn=l.g_sn) "
                                "order by l.g_sn limit 1",
                            {h.number});
    if (q.next()) return QStringLiteral("该单据中的商品“%1”已不存在，不能审核！").arg(Txt(q, 0));
    return QString();
}

QString serialProblems(const DocKindDef& k, const HeaderRow& h) {
    if (k.serials == SerialFlow::None || !k.hasLines()) return QString();
    SerialMove move = SerialMove::Out;
    if (k.serials == SerialFlow::In)
        move = SerialMove::In;
    else if (k.serials == SerialFlow::Back)
        move = SerialMove::Back;
    // The quantity that moves stock counts where the kind has a column of its own for it. Only its
    // sign is passed on: true for more than 0.
    const QString moved = k.movedQtyCol.isEmpty() ? k.qtyCol : k.movedQtyCol;
    QList<SerialLine> lines;
    QSqlQuery q = SelectSql("select g_sn, g_xlh, " + moved + " from " + k.lineTable + " where " +
                                k.numberCol + "=? and g_sn<>? order by id",
                            {h.number, kPseudoGoodsSn});
    while (q.next())
        lines.append({Txt(q, 0), Txt(q, 1), Dec(q, 2) > Decimal()});
    // All rows are copied into lines by now, so the statement is released before the check.
    q.finish();
    return CheckDocumentSerials(lines, h.warehouse, move);
}
} // namespace

ApprovalOutcome ApproveDoc(const QString& kind, qint64 headerId, const DocAsker& ask) {
    InstallDocSteps();
    const DocKindDef* k = FindKind(kind);
    if (!k || !k->approvable()) return refuse(kDocumentGoneText, QString());

    HeaderRow h = readHeader(*k, headerId);
    if (!h.found) return refuse(kDocumentGoneText, QString());
    if (h.state != 0) {
        // Nothing to approve; the pending copies of the number still go, as they always have.
        Transaction t;
        if (k->clashResolved) ResolveDocNoClash(h.number, kind);
        t.commit();
        return refuse(kAlreadyApprovedText, h.number);
    }

    const QString closed = k->closedYearOpen ? QString() : ClosedYearRefusal(h.date, false);
    if (!closed.isEmpty()) return refuse(closed, h.number);
    const QString guard = CheckStocktakeBeforeApprove(h.number, h.date);
    if (guard != QLatin1String("ok")) return refuse(guard, h.number);

    const bool refuseShortage = !StrIsTrue(SysParam("cs_kc"));
    // With several copies of the number pending, only this operator's lines are this document.
    const bool clash =
        GetSqlValue("select count(*) from " + k->headerTable + " where " + k->numberCol + "=?" + k->kindIs(),
                    {h.number})
            .toInt() > 1;
    if (k->takesGoodsOut) {
        // When the number is shared, the owner's name limits this early check to the lines of this
        // copy; otherwise an empty name is passed.
        const QString shortage = CheckNegativeStock(h.number, h.warehouse, kind, clash ? h.owner : QString());
        if (!shortage.isEmpty()) {
            if (refuseShortage) return refuse(shortage, h.number);
            const bool yes = ask ? ask(shortage, kAskCaption) : AskYesNo(shortage, kAskCaption);
            // A refusal without text tells the caller that the operator said no, as opposed to a
            // check that failed.
            if (!yes) return refuse(QString(), h.number);
        }
    }

    // Opened after the question, so that this guard does not stay open while an answer is awaited.
    Transaction t;
    if (k->clashResolved) ResolveDocNoClash(h.number, kind, headerId);
    // Resolving the clash can change the header, and another operator may have acted during the
    // question, so everything below works on this fresh copy.
    h = readHeader(*k, headerId);
    if (!h.found || h.state != 0) {
        // Commits rather than rolls back, which keeps what resolving the clash has done.
        t.commit();
        return refuse(h.found ? kAlreadyApprovedText : kDocumentGoneText, h.number);
    }

    // The '?' added to set and the values added to params must stay in the same order, with the id
    // last for the where clause.
    QString set = k->stateIs(1);
    QVariantList params;
    if (k->recordsApprover()) {
        set += ", " + k->checkerCol + "=?, " + k->checkDateCol + "=?";
        params << session().CurOperName << Today();
    }
    // With due 100 and paid 95, a document settled as "0" records a discount of 5.
    if (!k->discountCol.isEmpty() && h.settle == QLatin1String("0")) {
        set += ", " + k->discountCol + "=?";
        params << Val(h.due - h.paid);
    }
    params << headerId;
    // The condition on state 0 makes this the claim: of two operators approving at once, one
    // changes the row and the other gets a count of 0.
    if (RunSqlCount("update " + k->headerTable + " set " + set + " where id=? and " + k->stateIs(0),
                    params) != 1) {
        // Another operator approved it since it was read.
        t.rollback();
        return refuse(kAlreadyApprovedText, h.number);
    }

    QString problem = k->checksRecords ? missingRecords(*k, h) : QString();
    if (problem.isEmpty()) problem = serialProblems(*k, h);
    // Repeated because stock may have moved since the first check, now for the whole number
    // without an owner. It is left out where shortages are allowed, as the operator has already
    // agreed.
    if (problem.isEmpty() && k->takesGoodsOut && refuseShortage)
        problem = CheckNegativeStock(h.number, h.warehouse, kind);
    if (problem.isEmpty() && k->approveChecks) problem = k->approveChecks(h.number, headerId);
    if (!problem.isEmpty()) {
        // Also takes back the state change and the resolved clash, so the document is pending
        // again.
        t.rollback();
        return refuse(problem, h.number);
    }

    // Removes the other pending headers of the number. It has to follow the update: the approved
    // row no longer has state 0 and is spared.
    RunSql("delete from " + k->headerTable + " where " + k->numberCol + "=? and " + k->stateIs(0) +
               k->kindIs(),
           {h.number});
    // Runs before the commit, so a posting that throws leaves neither the new state nor the
    // deletions behind.
    k->post(h.number);
    t.commit();

    ApprovalOutcome r;
    r.ok = true;
    r.docNo = h.number;
    return r;
}

ApprovalOutcome ApprovePurchaseDoc(qint64 headerId) {
    return ApproveDoc("CJ", headerId);
}

ApprovalOutcome ApproveSalesDoc(qint64 headerId) {
    return ApproveDoc("XS", headerId);
}

// The current operator's own pending copy comes first, the lowest id if there are several.
// Somebody else's is taken only when it is the only one; 0 means no such kind, no copy, or no
// clear choice.
qint64 FindPendingHeaderId(const QString& kind, const QString& docNo) {
    const DocKindDef* k = FindKind(kind);
    if (!k) return 0;
    const QString base = "select id from " + k->headerTable + " where " + k->numberCol + "=? and " +
                         k->stateIs(0) + k->kindIs();
    const QString mine =
        GetSqlValue(base + " and a_name=? order by id limit 1", {docNo, session().CurOperName});
    if (!mine.isEmpty()) return mine.toLongLong();
    // Two rows are enough to tell a single copy from several.
    QSqlQuery q = SelectSql(base + " order by id limit 2", {docNo});
    qint64 only = 0;
    int n = 0;
    while (q.next()) {
        only = q.value(0).toLongLong();
        ++n;
    }
    return n == 1 ? only : 0;
}

ApprovalOutcome ApprovePendingDoc(const QString& kind, const QString& docNo) {
    const qint64 id = FindPendingHeaderId(kind, docNo);
    if (id == 0) return refuse(kDocumentGoneText, docNo);
    return ApproveDoc(kind, id);
}

// The save stands even when the approval is refused: saved stays true, approved is false and
// outcome carries the reason. The pending log line is written only when no approval is attempted.
void FinishDocSave(DocSaveResult& r, const QString& kind, bool approveOnSave, const QString& pendingLogLine) {
    r.saved = true;
    if (!approveOnSave) {
        WriteLog(pendingLogLine);
        return;
    }
    const ApprovalOutcome a = ApprovePendingDoc(kind, r.docNo);
    r.approved = a.ok;
    if (!a.ok) r.outcome = Outcome::refuse(a.text, a.caption);
    // Approval may have given the document another number while resolving a clash, so the caller
    // gets the one it ended with.
    if (!a.docNo.isEmpty()) r.docNo = a.docNo;
}
