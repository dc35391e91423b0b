/*
 * Keeps the hand-entered cash documents, which live as rows of jxc_xjyh, and builds the queries of
 * the journal lists over the same table. Saving writes rows with xj_chk '0'; approval goes through
 * the document registry, whose hooks, set up in cashKind, switch the rows to '1' and rebuild the
 * balances of the accounts they name. The kinds must be registered before a number is judged,
 * because its registry entry is what tells a manual document from a row booked by another one. A
 * pending document can be deleted and, if it is a payment or receipt, rewritten; an approved one
 * has to be unapproved first.
 */
#include "xjyh.h"
#include "balances.h"
#include "cashjournal.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "docregistry.h"
#include "numbering.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "sqlcontains.h"
#include "sqlrow.h"
#include "textutil.h"
#include "transaction.h"
#include <QSqlQuery>

using namespace postings;

namespace {
const QString kTable = QStringLiteral("jxc_xjyh");
const QString kNumberCol = QStringLiteral("gl_djh");
const QString kModifyOnly = QStringLiteral("只能修改出款和入款信息！");
const QString kUnapproveOnly = QStringLiteral("只能取消审核出款、入款和转账信息！");
const QString kModifyApproved = QStringLiteral("该单据已经审核，不能修改！");
const QString kDeleteOnly = QStringLiteral("只能删除未审核的出款、入款和转账信息！");

// The numbers of the manual documents, as opposed to rows other documents wrote into the journal.
bool isManualPrefix(const QString& docNo) {
    // Numbers of other registered kinds find an entry too, so the header table decides. XC, XJ and
    // XZ are known only after InstallCashDocKinds, which the callers therefore run first.
    const DocKindDef* k = KindOfDocNo(docNo);
    return k && k->headerTable == kTable;
}

// Rebuilds the running balance of every account the number's rows name, from the earliest date each
// of them has there.
void rebalanceRowsOf(const QString& docNo) {
    // Grouping gives one entry per account: a transfer from A to B dated 2024-03-05 yields (A,
    // 2024-03-05) and (B, 2024-03-05).
    QSqlQuery q = SelectSql(
        "select coalesce(xj_kmmc,''), min(xj_rq) from jxc_xjyh where gl_djh=? group by coalesce(xj_kmmc,'') "
        "order by 1",
        {docNo});
    // The list is read out and the query finished before the first recalculation, so no cursor on
    // the journal is open while RecalcCashBalances runs.
    QList<QPair<QString, QString>> accounts;
    while (q.next())
        accounts.append({Txt(q, 0), Txt(q, 1)});
    q.finish();
    for (const auto& [account, date] : accounts)
        RecalcCashBalances(account, date);
}

// Describes one kind to the registry. The three kinds differ in prefix and title alone; state
// column, right and hooks are shared, so a change here reaches payments, receipts and transfers
// alike.
DocKindDef cashKind(CashDocKind kind, const QString& title) {
    DocKindDef k;
    k.code = k.prefix = CashDocPrefix(kind);
    k.title = title;
    k.headerTable = kTable;
    k.numberCol = kNumberCol;
    k.stateCol = QStringLiteral("xj_chk");
    k.rowsByPrefix = true; // the journal has no kind column, and other documents write rows there
    k.textState = true;
    k.dateCol = QStringLiteral("xj_rq");
    k.warehouseCol.clear();
    k.userCol.clear(); // u_name holds the handler's name, not a code
    // One right covers both directions: whoever may approve may also cancel.
    k.approveRight = k.cancelRight = {kCashRightColumn, kCashApprovePosition};
    k.cancelRefusal = RightRefusalText(kCashRightColumn, kCashApprovePosition, false);
    k.cancelConfirm = QStringLiteral("您确定要取消审核当前信息吗！");
    k.logCancel = QStringLiteral("取消审核") + title + QStringLiteral("：");
    // The row approved is one of the document's; the others of its number (a transfer's second row)
    // go with it, before the engine would take them for pending copies of the number.
    k.approveChecks = [](const QString& docNo, qint64) {
        RunSql("update jxc_xjyh set xj_chk='1' where gl_djh=? and xj_chk='0'", {docNo});
        return QString();
    };
    // Posting and reversing run the same routine. No amount is added or taken off by hand; the
    // balances are computed anew from each account's earliest date in the document.
    k.post = [](const QString& docNo) { rebalanceRowsOf(docNo); };
    k.reverse = [](const CancelTarget& t) { rebalanceRowsOf(t.docNo); };
    // Money moves no goods: a stocktake neither holds nor is held by these documents.
    k.cancelGuard = [](const CancelTarget&) { return QStringLiteral("ok"); };
    return k;
}

// Returns the first refusal met, so the order of the tests decides which message the operator
// sees.
Outcome checkEntry(CashDocKind kind, const CashDocInput& in) {
    if (kind == CashDocKind::Transfer) {
        if (in.account == in.toAccount)
            return Outcome::refuse(QStringLiteral("出款、入款不能为同一个账户！"));
        if (in.amount <= Decimal()) return Outcome::refuse(QStringLiteral("金额必须大于0！"));
    } else if (in.amount.isZero()) {
        // Only zero is refused here, while a transfer must be above zero. A payment entered as -50
        // passes and is stored as +50 after the change of sign in CreateCashDoc.
        return Outcome::refuse(QStringLiteral("金额必须填写！"));
    }
    // A name made of blanks counts as missing, for the handler as for the accounts.
    if (in.handler.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("请选择经办人！"));
    if (in.account.trimmed().isEmpty() || (kind == CashDocKind::Transfer && in.toAccount.trimmed().isEmpty()))
        return Outcome::refuse(QStringLiteral("请选择账户！"));
    return Outcome::success();
}

// Shared by the two balance tests in CreateCashDoc, before and inside the transaction.
QString transferLimitText() {
    return QStringLiteral("转出的金额不能大于出款账户中的金额！");
}

// The balance arrives as text and is parsed for an exact decimal comparison. Using it up is
// allowed: with 500.00 in the account a transfer of 500.00 passes and 500.01 does not.
bool overBalance(const CashDocInput& in) {
    return in.amount > Decimal::fromString(GetCashBalance(in.account));
}
} // namespace

// The two letters begin the number and are the registry code at once. ApproveCashDoc and
// UnapproveCashDoc get the code back with docNo.left(2), so a prefix of another length would break
// both.
QString CashDocPrefix(CashDocKind kind) {
    switch (kind) {
    case CashDocKind::Payment:
        return QStringLiteral("XC");
    case CashDocKind::Receipt:
        return QStringLiteral("XJ");
    case CashDocKind::Transfer:
        break;
    }
    return QStringLiteral("XZ");
}

// This text is stored with each row and searched by the journal's keyword filter. Changing it here
// leaves the rows already written with the former text.
QString CashDocKindText(CashDocKind kind) {
    switch (kind) {
    case CashDocKind::Payment:
        return QStringLiteral("现金银行付款");
    case CashDocKind::Receipt:
        return QStringLiteral("现金银行收款");
    case CashDocKind::Transfer:
        break;
    }
    return QStringLiteral("现金银行转账");
}

// Transfers are turned away because ModifyCashDoc rewrites a single row, and the two rows of a
// transfer have to keep opposite amounts and the same date.
bool IsModifiableCashNo(const QString& docNo) {
    InstallCashDocKinds();
    const DocKindDef* k = KindOfDocNo(docNo);
    return k &&
           (k->code == CashDocPrefix(CashDocKind::Payment) || k->code == CashDocPrefix(CashDocKind::Receipt));
}

void InstallCashDocKinds() {
    // XC stands for all three: they are registered together, so finding it means an earlier call
    // has done the work.
    if (FindKind(QStringLiteral("XC"))) return;
    RegisterDocKind(cashKind(CashDocKind::Payment, QStringLiteral("出款单")));
    RegisterDocKind(cashKind(CashDocKind::Receipt, QStringLiteral("进款单")));
    RegisterDocKind(cashKind(CashDocKind::Transfer, QStringLiteral("转账单")));
}

CashDocResult CreateCashDoc(CashDocKind kind, const CashDocInput& in) {
    InstallCashDocKinds();
    CashDocResult r;
    r.outcome = checkEntry(kind, in);
    if (!r.outcome) return r;
    // A first look that spares opening a transaction; the same test under the write lock below is
    // the one that counts.
    if (kind == CashDocKind::Transfer && overBalance(in)) {
        r.outcome = Outcome::refuse(transferLimitText());
        return r;
    }

    CashRow row;
    row.partyName = row.partySn = row.warehouseName = QStringLiteral("");
    row.date = in.date;
    row.kind = CashDocKindText(kind);
    row.userName = in.handler;
    row.note = ReplaceSpecialChars2(in.note.trimmed());
    // Pending even when approval on saving is switched on: the change to '1' is left to the
    // registry hooks, which also rebuild the balances.
    row.approved = false;
    {
        // Drawn and written under one write lock: two operators never get the same number.
        Transaction t;
        // Asked again because another operator's document may have lowered the balance since the
        // first look.
        if (kind == CashDocKind::Transfer && overBalance(in)) {
            t.rollback();
            r.outcome = Outcome::refuse(transferLimitText());
            return r;
        }
        // Drawn once, before the first row, so that both rows of a transfer share it.
        row.docNo = GetNewDocNoByDate(kTable, kNumberCol, CashDocPrefix(kind), in.date);
        row.account = in.account;
        // Money leaving an account is negative. A transfer of 300 from A to B writes -300 for A
        // here and +300 for B below; a receipt of 300 writes +300.
        row.amount = kind == CashDocKind::Receipt ? in.amount : -in.amount;
        AppendCashRow(row);
        if (kind == CashDocKind::Transfer) {
            // The row object is used again with only account and amount changed, which keeps
            // number, date, handler and note equal in both rows.
            row.account = in.toAccount;
            row.amount = in.amount;
            AppendCashRow(row);
        }
        t.commit();
    }
    r.docNo = row.docNo;
    r.outcome = Outcome::success();
    // Approval is a separate step after the commit. If it is refused, the document stays stored,
    // and the result carries the refusal together with the number drawn.
    if (StrIsTrue(SysParam("cs_shdj"))) {
        const Outcome a = ApproveCashDoc(r.docNo, true);
        r.approved = a.ok;
        if (!a) r.outcome = a;
    }
    return r;
}

// Starts from a row id, reads number and state, and tests kind, state and entry before writing. No
// balance is rebuilt here; that comes with approval, through the post hook.
Outcome ModifyCashDoc(qint64 rowId, const CashDocInput& in) {
    InstallCashDocKinds();
    QSqlQuery q = SelectSql("select gl_djh, xj_chk from jxc_xjyh where id=?", {rowId});
    if (!q.next()) return Outcome::refuse(kDocumentGoneText);
    const QString docNo = Txt(q, 0), state = Txt(q, 1);
    q.finish();
    if (!IsModifiableCashNo(docNo)) return Outcome::refuse(kModifyOnly);
    if (state != QLatin1String("0")) return Outcome::refuse(kModifyApproved);
    // Only XC and XJ numbers get this far, so what is not a payment is a receipt. The kind is
    // needed for the sign of the amount.
    const CashDocKind kind =
        docNo.startsWith(CashDocPrefix(CashDocKind::Payment)) ? CashDocKind::Payment : CashDocKind::Receipt;
    const Outcome check = checkEntry(kind, in);
    if (!check) return check;
    // The input holds the amount as entered, so the sign is applied on each save: a payment
    // changed to 80 is stored as -80.
    const Decimal amount = kind == CashDocKind::Receipt ? in.amount : -in.amount;
    // The condition on xj_chk covers the time since the read above: if the row was approved
    // meanwhile, no row is changed and the count differs from 1.
    if (RunSqlCount("update jxc_xjyh set xj_rq=?, u_name=?, xj_je=?, xj_kmmc=?, xj_note=? where id=? and "
                    "xj_chk='0'",
                    {in.date, in.handler, Val(amount), in.account, ReplaceSpecialChars2(in.note.trimmed()),
                     rowId}) != 1)
        return Outcome::refuse(kModifyApproved);
    return Outcome::success();
}

// Turns a document number into the row id that ApproveDoc works with. The approveChecks hook then
// takes along the other rows of the number.
Outcome ApproveCashDoc(const QString& docNo, bool ignoreRight) {
    InstallCashDocKinds();
    if (!isManualPrefix(docNo)) return Outcome::refuse(kDocumentGoneText);
    if (!ignoreRight && !HasRight(kCashRightColumn, kCashApprovePosition))
        return Outcome::refuse(RightRefusalText(kCashRightColumn, kCashApprovePosition, false));
    // The lowest pending id stands for the document; in a transfer that is the from-account's row,
    // which CreateCashDoc appends first.
    const QString id =
        GetSqlValue("select id from jxc_xjyh where gl_djh=? and xj_chk='0' order by id limit 1", {docNo});
    // Without a pending row the document is either approved already or gone, and the second query
    // tells which.
    if (id.isEmpty()) {
        const bool approved =
            !GetSqlValue("select 1 from jxc_xjyh where gl_djh=? and xj_chk='1' limit 1", {docNo}).isEmpty();
        return Outcome::refuse(approved ? kAlreadyApprovedText : kDocumentGoneText);
    }
    // The callback answers yes to whatever it is asked, so no question put through it can stop the
    // approval.
    const ApprovalOutcome a =
        ApproveDoc(docNo.left(2), id.toLongLong(), [](const QString&, const QString&) { return true; });
    if (!a) return Outcome::refuse(a.text, a.caption);
    return Outcome::success();
}

// The right, its refusal text and the question are set in cashKind and not repeated here; ask is
// handed on as received.
Outcome UnapproveCashDoc(const QString& docNo,
                         const std::function<bool(const QString&, const QString&)>& ask) {
    InstallCashDocKinds();
    if (!isManualPrefix(docNo)) return Outcome::refuse(kUnapproveOnly);
    const ApprovalOutcome a = CancelApproval(docNo.left(2), docNo, ask);
    if (!a) return Outcome::refuse(a.text, a.caption);
    return Outcome::success();
}

Outcome DeleteCashDoc(const QString& docNo) {
    InstallCashDocKinds();
    if (!isManualPrefix(docNo)) return Outcome::refuse(kDeleteOnly);
    Transaction t;
    // One row that is not pending holds the whole number. The delete below takes pending rows
    // only, so without this test a transfer with one approved row would lose just its other half.
    if (!GetSqlValue("select 1 from jxc_xjyh where gl_djh=? and xj_chk<>'0' limit 1", {docNo}).isEmpty()) {
        t.rollback();
        return Outcome::refuse(kDeleteOnly);
    }
    if (RunSqlCount("delete from jxc_xjyh where gl_djh=? and xj_chk='0'", {docNo}) == 0) {
        t.rollback();
        return Outcome::refuse(kDocumentGoneText);
    }
    t.commit();
    return Outcome::success();
}

namespace {
// The journal rows of a state and period after the account and keyword filters.
QString journalWhere(const QString& state, const QString& toBound, const CashJournalFilter& f,
                     QVariantList& params) {
    // Binding goes by position, so each condition must append its values to params in the order
    // its question marks stand in the text.
    QString sql = QStringLiteral(" where xj_chk=? and xj_rq>=? and xj_rq<=?");
    params << state << f.from << toBound;
    // An empty account and the entry for all accounts both mean no restriction; that entry is a
    // label and must not reach the SQL as a name.
    if (!f.account.isEmpty() && f.account != kAllAccounts) {
        sql += " and xj_kmmc=?";
        params << f.account;
    }
    if (!f.keyword.isEmpty())
        sql += " and " + ContainsAnyOf({"gl_djh", "xj_dlx", "ghs_name", "xj_note"}, f.keyword, params);
    return sql;
}

// The text in more follows the filter conditions, so it has to begin with " and ", and a
// placeholder in it would need its value after theirs.
QString journalSql(const QString& state, const QString& toBound, const CashJournalFilter& f,
                   QVariantList& params, const QString& order, const QString& more = QString()) {
    return "select id, xj_rq, gl_djh, xj_dlx, xj_je, xj_ljje, xj_kmmc, ghs_name, u_name, a_name, xj_note "
           "from jxc_xjyh" +
           journalWhere(state, toBound, f, params) + more + " order by " + order;
}

} // namespace

QString PendingCashRowsSql(const CashJournalFilter& f, QVariantList& params) {
    // Only the manual documents wait for approval here, whatever else a journal row may carry.
    InstallCashDocKinds();
    // RowsOfTableKinds asks for the kinds kept in the journal table, which is why they are
    // registered first.
    return journalSql(QStringLiteral("0"), f.to, f, params, QStringLiteral("id desc"),
                      " and " + RowsOfTableKinds(kTable));
}

// Within an account the rows follow date and id, the same order by which CashSummarySql picks the
// last balance, so xj_ljje reads as a running figure down the list.
QString ApprovedCashRowsSql(const CashJournalFilter& f, QVariantList& params) {
    // Dates stored with a time of day belong to their day.
    return journalSql(QStringLiteral("1"), f.to + QStringLiteral(" 23:59:59"), f, params,
                      QStringLiteral("xj_kmmc, xj_rq, id"));
}

// The inner select sums the period per account under all filters; the subquery knows only account,
// state and upper bound. If an account has +100 and -30 in the period and the keyword matches the
// first row alone, xj_je is 100 while xj_ljje is the balance after both.
QString CashSummarySql(const CashJournalFilter& f, QVariantList& params) {
    const QString toBound = f.to + QStringLiteral(" 23:59:59");
    // The balance is the account's last approved row up to the period's end, whatever the keyword.
    QString sql = "select m.xj_kmmc, m.xj_je, (select b.xj_ljje from jxc_xjyh b where b.xj_chk='1' and "
                  "b.xj_kmmc=m.xj_kmmc and b.xj_rq<=? order by b.xj_rq desc, b.id desc limit 1) as xj_ljje "
                  "from (select xj_kmmc, sum(xj_je) as xj_je from jxc_xjyh";
    // Kept apart because the subquery's question mark stands in the text before those of the inner
    // select, so toBound has to be bound ahead of these values.
    QVariantList inner;
    sql += journalWhere(QStringLiteral("1"), toBound, f, inner);
    sql += " and xj_kmmc is not null group by xj_kmmc) m order by m.xj_kmmc";
    params << toBound;
    params += inner;
    return sql;
}

QSqlQuery PendingCashRows(const CashJournalFilter& f) {
    QVariantList params;
    // The text is built in a statement of its own because this call also fills params. Nested in
    // the SelectSql call, it might run after params had been read, as C++ leaves the order of
    // arguments open.
    const QString sql = PendingCashRowsSql(f, params);
    return SelectSql(sql, params);
}

QSqlQuery ApprovedCashRows(const CashJournalFilter& f) {
    QVariantList params;
    const QString sql = ApprovedCashRowsSql(f, params);
    return SelectSql(sql, params);
}

QSqlQuery CashSummaryRows(const CashJournalFilter& f) {
    QVariantList params;
    const QString sql = CashSummarySql(f, params);
    return SelectSql(sql, params);
}

void FillCashAccountItems(ComboItems& items, const QString& allText) {
    FillCodeCombo(items, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), allText, QStringLiteral("id"),
                  QStringLiteral("yh_sn"));
}

// Employees without a name are left out: a cash document stores the handler's name, and checkEntry
// refuses an empty one.
void FillHandlerItems(ComboItems& items) {
    FillCodeComboWhereAllFirst(items, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QString(),
                               QStringLiteral("where coalesce(u_name,'')<>''"), QStringLiteral("id"),
                               QStringLiteral("u_sn"));
}

// Both branches share one transaction and one commit, so a run over all accounts is stored as a
// whole.
void RecalcCashAccounts(const QString& account, const QString& fromDate) {
    Transaction t;
    if (account.isEmpty() || account == kAllAccounts) {
        // The full run takes its names from the account table, not from the journal, and reads
        // them all before the first recalculation.
        QSqlQuery q = SelectSql("select yh_name from jxc_yhzh order by id");
        QStringList names;
        while (q.next())
            names << Txt(q, 0);
        q.finish();
        for (const QString& n : names)
            RecalcCashBalances(n, fromDate);
    } else {
        RecalcCashBalances(account, fromDate);
    }
    t.commit();
}
