/*
 * Keeps the income and expense entries of jxc_yyfy and supplies the lists, choice items and
 * voucher data around them. An entry starts as pending (fy_chk '0') and can be changed or deleted
 * only in that state; approval books it into the cash journal jxc_xjyh, and cancelling takes the
 * journal rows out again by number. Both kinds are registered as document kinds whose hooks do the
 * checking, booking and reversing, so InstallEntryKinds has to run before a number is judged or an
 * approval starts. The amount of an expense is stored with its sign turned, and that sign carries
 * through to the journal, the lists and the statements.
 */
#include "fyjsr.h"
#include "balances.h"
#include "cashjournal.h"
#include "clock.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "numbering.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "sqlcontains.h"
#include "sqlrow.h"
#include "textutil.h"
#include "transaction.h"

using namespace postings;

namespace {
const QString kTable = QStringLiteral("jxc_yyfy");
const QString kNumberCol = QStringLiteral("gl_djh");
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
const QString kNotPending = QStringLiteral("该信息已经审核，不能修改或删除！");

QString accountGoneText(const QString& account) {
    return QStringLiteral("账户“%1”已不存在，不能审核！").arg(account);
}

// Used both for the kind of the journal row and for the kind's cashMovements, which therefore stay
// equal. Any flag other than "1" reads as income.
QString kindText(const QString& flag) {
    return flag == QLatin1String("1") ? QStringLiteral("费用付款") : QStringLiteral("收入收款");
}

// readWhere picks these columns by position, 0 to 14, so a column added or moved here has to be
// followed there. The left joins keep an entry whose handler or department has no row, with an
// empty name.
const char* kEntrySelect =
    "select y.id, y.gl_djh, y.fy_rq, y.fy_lx, y.fy_flag, y.u_sn, coalesce(u.u_name,''), y.de_sn, "
    "coalesce(d.de_name,''), y.fy_kmmc, y.fy_chk, y.fy_note, y.a_name, y.fy_sc, y.fy_je "
    "from jxc_yyfy y left join jxc_user u on u.u_sn=y.u_sn left join jxc_dept d on d.de_sn=y.de_sn ";

// The condition is spliced into the SQL and must be fixed text with exactly one mark; data belongs
// in the value. When several rows match, the one with the lowest id is read, and when none does,
// found is not set.
StoredEntry readWhere(const QString& condition, const QVariant& value) {
    StoredEntry e;
    QSqlQuery q = SelectSql(
        QString::fromLatin1(kEntrySelect) + "where " + condition + " order by y.id limit 1", {value});
    if (!q.next()) return e;
    e.found = true;
    e.id = q.value(0).toLongLong();
    e.docNo = Txt(q, 1);
    e.date = Txt(q, 2);
    e.type = Txt(q, 3);
    e.flag = Txt(q, 4);
    e.userSn = Txt(q, 5);
    e.userName = Txt(q, 6);
    e.deptSn = Txt(q, 7);
    e.deptName = Txt(q, 8);
    e.account = Txt(q, 9);
    e.state = Txt(q, 10);
    e.note = Txt(q, 11);
    e.operatorName = Txt(q, 12);
    e.word = Txt(q, 13);
    e.amount = Dec(q, 14);
    return e;
}

// Selecting the constant 1 makes a hit non-empty whatever the row holds, so an empty result means
// that there is no such account.
bool accountExists(const QString& account) {
    return !GetSqlValue("select 1 from jxc_yhzh where yh_name=? limit 1", {account}).isEmpty();
}

// The approval's booking: one journal row under the entry's number onto its account, which is
// rebalanced from the entry's date.
void postEntry(const QString& docNo) {
    const StoredEntry e = readWhere(QStringLiteral("y.gl_djh=?"), docNo);
    // An entry without an account moves no money, so its approval leaves no journal row.
    if (!e.found || e.account == kNoAccount) return;
    CashRow r;
    r.date = e.date;
    r.docNo = e.docNo;
    r.kind = kindText(e.flag);
    // The stored sign is kept: an expense of 80 goes into the journal as -80 and lowers the
    // account's balance.
    r.amount = e.amount;
    r.account = e.account;
    r.userName = e.userName;
    // An entry has no trading party, so the journal's party name carries the department.
    r.partyName = e.deptName;
    r.partySn = r.warehouseName = QStringLiteral("");
    r.note = e.note;
    r.approved = true;
    AppendCashRow(r);
}

void reverseEntry(const CancelTarget& t) {
    // Whatever the approval booked under the number goes, onto whichever account it went.
    QSqlQuery q = SelectSql(
        "select coalesce(xj_kmmc,''), min(xj_rq) from jxc_xjyh where gl_djh=? group by coalesce(xj_kmmc,'') "
        "order by 1",
        {t.docNo});
    // Accounts and dates are collected before the delete, since afterwards the journal no longer
    // shows them. For each account the earliest date is enough, because recalculating from there
    // covers every later running balance that included a removed row.
    QList<QPair<QString, QString>> booked;
    while (q.next())
        booked.append({Txt(q, 0), Txt(q, 1)});
    // Ends the read on the journal before the same table is changed.
    q.finish();
    RunSql("delete from jxc_xjyh where gl_djh=?", {t.docNo});
    for (const auto& [account, date] : booked)
        RecalcCashBalances(account, date);
}

// One description serves both kinds; they differ only in prefix, title, log text and cash movement
// text.
DocKindDef entryKind(EntryKind kind) {
    DocKindDef k;
    k.code = k.prefix = EntryPrefix(kind);
    k.title = kind == EntryKind::Expense ? QStringLiteral("费用单") : QStringLiteral("收入单");
    k.headerTable = kTable;
    k.numberCol = kNumberCol;
    k.stateCol = QStringLiteral("fy_chk");
    // The table has no kind column, and trade documents write their freight and packing rows there.
    k.rowsByPrefix = true;
    k.textState = true;
    k.dateCol = QStringLiteral("fy_rq");
    k.warehouseCol.clear();
    // Approving and cancelling need the same right, the one ApproveEntry also tests for itself.
    k.approveRight = k.cancelRight = {kEntryRightColumn, kEntryApprovePosition};
    k.cancelRefusal = RightRefusalText(kEntryRightColumn, kEntryApprovePosition, false);
    k.cancelConfirm = QStringLiteral("您确定要取消审核当前信息吗！");
    k.logCancel = QStringLiteral("取消审核") + k.title + QStringLiteral("：");
    // Returns the reason for a refusal, or an empty text to let the approval go on. The account is
    // looked up at this point because it may have been removed since the entry was written.
    // Entries without an account are exempt, as nothing will be booked for them.
    k.approveChecks = [](const QString& docNo, qint64) {
        const QString account = GetSqlValue("select fy_kmmc from jxc_yyfy where gl_djh=? limit 1", {docNo});
        if (account != kNoAccount && !accountExists(account)) return accountGoneText(account);
        return QString();
    };
    k.post = postEntry;
    k.reverse = reverseEntry;
    k.cashMovements = QStringList{kindText(kind == EntryKind::Expense ? "1" : "2")};
    // Money moves no goods: a stocktake holds no entry back from being cancelled.
    k.cancelGuard = [](const CancelTarget&) { return QStringLiteral("ok"); };
    return k;
}

// Adding and changing both go through here, so a note is stored in the same form either way.
QString storedNote(const QString& typed) {
    return ReplaceSpecialChars(typed.trimmed());
}

// The sign carries the direction: 80 typed as an expense is stored as -80, and as income it stays
// 80, so a plain sum over fy_je nets the two. Whoever shows an expense as a positive amount has to
// turn the sign back, as StoredEntryVoucher does.
Decimal storedAmount(const EntryInput& in) {
    return in.kind == EntryKind::Expense ? -in.amount : in.amount;
}

// The rows both pages read, with the filters every one of them shares.
QString filterSql(const EntryFilter& f, QVariantList& params) {
    // Each condition is added together with its value. Binding follows the order of the marks, so
    // the caller must place this text after the conditions whose values are already in the list.
    // An empty filter and the "all" choices add nothing.
    QString sql;
    if (!f.type.isEmpty() && f.type != kAllTypes) {
        sql += " and y.fy_lx=?";
        params << f.type;
    }
    if (!f.deptSn.isEmpty() && f.deptSn != kAllCode) {
        sql += " and y.de_sn=?";
        params << f.deptSn;
    }
    return sql;
}

// The blanks at both ends matter, as the text is joined directly between a column list and a where
// clause or a further join.
const char* kListFrom = " from jxc_yyfy y left join jxc_user u on u.u_sn=y.u_sn left join jxc_dept d on "
                        "d.de_sn=y.de_sn ";
} // namespace

// The prefix is also the code under which the kind is registered, so the first two characters of
// an entry number are enough to name its kind in ApproveEntry and UnapproveEntry.
QString EntryPrefix(EntryKind kind) {
    return kind == EntryKind::Expense ? QStringLiteral("FY") : QStringLiteral("SR");
}

// Goes by the kind registered for the number, so a true result does not say that a row exists; the
// callers still look for one.
bool IsOwnEntryNo(const QString& docNo) {
    InstallEntryKinds();
    const DocKindDef* k = KindOfDocNo(docNo);
    return k && k->headerTable == kTable;
}

// Can be called repeatedly, as it returns once the expense kind is found. Both kinds are
// registered here together, so that one stands for both.
void InstallEntryKinds() {
    if (FindKind(QStringLiteral("FY"))) return;
    RegisterDocKind(entryKind(EntryKind::Expense));
    RegisterDocKind(entryKind(EntryKind::Income));
}

// Reports the first field that fails. The amount is tested only for zero, so a negative one
// passes. The code kAllCode is refused because the last item of EntryDeptItems carries it and
// stands for no department.
Outcome CheckEntryInput(const EntryInput& in) {
    if (in.amount.isZero()) return Outcome::refuse(QStringLiteral("金额必须填写！"));
    if (in.type.trimmed().isEmpty())
        return Outcome::refuse(in.kind == EntryKind::Expense ? QStringLiteral("请选择费用类型！")
                                                             : QStringLiteral("请选择收入类型！"));
    if (in.userSn.isEmpty()) return Outcome::refuse(QStringLiteral("请选择经办人！"));
    if (in.deptSn.isEmpty() || in.deptSn == kAllCode) return Outcome::refuse(QStringLiteral("请选择部门！"));
    if (in.account.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("请选择账户！"));
    return Outcome::success();
}

EntryResult AddEntry(const EntryInput& in) {
    InstallEntryKinds();
    EntryResult r;
    r.outcome = CheckEntryInput(in);
    if (!r.outcome) return r;
    const bool expense = in.kind == EntryKind::Expense;
    {
        // Drawn and written under one write lock: two operators never get the same number.
        Transaction t;
        r.docNo = GetNewDocNoByDate(kTable, kNumberCol, EntryPrefix(in.kind), in.date);
        // The direction is stored twice, as a word in fy_sc and as a digit in fy_flag. The
        // statements in cwbb.cpp sum by the word, while the detail and summary lists here filter
        // by the digit, so the two must agree.
        RunSql("insert into jxc_yyfy (gl_djh, fy_rq, fy_lx, u_sn, de_sn, fy_kmmc, fy_chk, fy_je, fy_note, "
               "a_name, "
               "fy_sc, fy_flag) values (?, ?, ?, ?, ?, ?, '0', ?, ?, ?, ?, ?)",
               {r.docNo, in.date, in.type, in.userSn, in.deptSn, in.account, Val(storedAmount(in)),
                storedNote(in.note), session().CurOperName,
                expense ? QStringLiteral("费用") : QStringLiteral("收入"), expense ? "1" : "2"});
        t.commit();
    }
    // Approval follows the commit as a step of its own. When it is refused, the entry remains
    // stored as pending: docNo is filled, approved is false and the outcome carries the refusal.
    // Passing true skips the test of the operator's right.
    if (StrIsTrue(SysParam("cs_shdj"))) {
        const Outcome a = ApproveEntry(r.docNo, true);
        r.approved = a.ok;
        if (!a) r.outcome = a;
    }
    return r;
}

Outcome ModifyEntry(qint64 id, const EntryInput& in) {
    InstallEntryKinds();
    const StoredEntry e = readWhere(QStringLiteral("y.id=?"), id);
    if (!e.found || !IsOwnEntryNo(e.docNo)) return Outcome::refuse(kDocumentGoneText);
    if (e.state != QLatin1String("0")) return Outcome::refuse(kNotPending);
    // The kind comes from the stored entry, whatever the input says. Number, fy_sc and fy_flag are
    // not updated, so another kind here would store the amount with a sign that contradicts them.
    EntryInput checked = in;
    checked.kind = e.kind();
    const Outcome check = CheckEntryInput(checked);
    if (!check) return check;
    // The state is tested again in the update because another operator may have approved the entry
    // since it was read. In that case no row changes and the count leads to the refusal.
    if (RunSqlCount("update jxc_yyfy set fy_rq=?, fy_lx=?, u_sn=?, de_sn=?, fy_kmmc=?, fy_je=?, fy_note=? "
                    "where id=? and fy_chk='0'",
                    {in.date, in.type, in.userSn, in.deptSn, in.account, Val(storedAmount(checked)),
                     storedNote(in.note), id}) != 1)
        return Outcome::refuse(kNotPending);
    return Outcome::success();
}

Outcome DeleteEntry(const QString& docNo) {
    InstallEntryKinds();
    if (!IsOwnEntryNo(docNo)) return Outcome::refuse(QString());
    Transaction t;
    // This must come before the delete: if any row under the number is no longer pending, none of
    // them is removed.
    if (!GetSqlValue("select 1 from jxc_yyfy where gl_djh=? and fy_chk<>'0' limit 1", {docNo}).isEmpty()) {
        t.rollback();
        return Outcome::refuse(kNotPending);
    }
    // A count of zero means that no pending row was left under the number, for instance because it
    // had already been deleted.
    if (RunSqlCount("delete from jxc_yyfy where gl_djh=? and fy_chk='0'", {docNo}) == 0) {
        t.rollback();
        return Outcome::refuse(kDocumentGoneText);
    }
    t.commit();
    return Outcome::success();
}

Outcome ApproveEntry(const QString& docNo, bool ignoreRight) {
    InstallEntryKinds();
    if (!IsOwnEntryNo(docNo)) return Outcome::refuse(kDocumentGoneText);
    if (!ignoreRight && !HasRight(kEntryRightColumn, kEntryApprovePosition))
        return Outcome::refuse(RightRefusalText(kEntryRightColumn, kEntryApprovePosition, false));
    // ApproveDoc is given a row id, so the number is first resolved to its pending row with the
    // lowest id.
    const QString id =
        GetSqlValue("select id from jxc_yyfy where gl_djh=? and fy_chk='0' order by id limit 1", {docNo});
    // Without a pending row, a second look tells an entry that was approved already from one that
    // is gone, so the operator gets the fitting message.
    if (id.isEmpty()) {
        const bool approved =
            !GetSqlValue("select 1 from jxc_yyfy where gl_djh=? and fy_chk='1' limit 1", {docNo}).isEmpty();
        return Outcome::refuse(approved ? kAlreadyApprovedText : kDocumentGoneText);
    }
    // The callback agrees to every question, so the approval runs through without asking the
    // operator; UnapproveEntry hands on its caller's callback instead.
    const ApprovalOutcome a =
        ApproveDoc(docNo.left(2), id.toLongLong(), [](const QString&, const QString&) { return true; });
    if (!a) return Outcome::refuse(a.text, a.caption);
    return Outcome::success();
}

Outcome UnapproveEntry(const QString& docNo, const std::function<bool(const QString&, const QString&)>& ask) {
    InstallEntryKinds();
    // Rows that other documents wrote stay under those documents' control.
    if (!IsOwnEntryNo(docNo)) return Outcome::refuse(QString());
    const QString flag =
        GetSqlValue("select fy_flag from jxc_yyfy where gl_djh=? order by id limit 1", {docNo});
    // A missing row gives an empty flag and is turned away by the same test as a row with any
    // other flag.
    if (flag != QLatin1String("1") && flag != QLatin1String("2")) return Outcome::refuse(QString());
    const ApprovalOutcome a = CancelApproval(docNo.left(2), docNo, ask);
    if (!a) return Outcome::refuse(a.text, a.caption);
    return Outcome::success();
}

StoredEntry ReadEntry(qint64 id) {
    return readWhere(QStringLiteral("y.id=?"), id);
}

QSqlQuery PendingEntries(const EntryFilter& f) {
    InstallEntryKinds();
    // The values have to follow the marks in the text: the two dates first, then those that
    // filterSql adds for type and department, and last those of the search key.
    QVariantList p{f.from, f.to + QStringLiteral(" 23:59:59")};
    QString sql =
        QStringLiteral("select y.id, y.gl_djh, y.fy_rq, y.fy_je, coalesce(d.de_name,'') as de_name, "
                       "y.fy_kmmc, y.fy_lx, coalesce(u.u_name,'') as u_name, y.a_name, y.fy_note, "
                       "y.fy_flag, y.fy_sc") +
        kListFrom + "where y.fy_chk='0' and " + RowsOfTableKinds(kTable, QStringLiteral("y")) +
        " and y.fy_rq>=? and y.fy_rq<=?" + filterSql(f, p);
    if (!f.key.isEmpty())
        sql += " and " +
               ContainsAnyOf({"y.gl_djh", "y.fy_lx", "y.fy_note", "u.u_name"}, ReplaceSpecialChars(f.key), p);
    return SelectSql(sql + " order by y.id", p);
}

// The field names must match those selected by PendingEntries; fy_flag is selected there but has
// no column here.
QList<ColumnSpec> PendingEntryColumns() {
    return {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
            {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"fy_rq", QStringLiteral("日期"), 80},
            {"fy_je", QStringLiteral("金额"), 90, kMoney, FooterKind::Sum},
            {"de_name", QStringLiteral("部门"), 80},
            {"fy_kmmc", QStringLiteral("账户名称"), 90},
            {"fy_lx", QStringLiteral("费用类型"), 80},
            {"u_name", QStringLiteral("经办人"), 70},
            {"a_name", QStringLiteral("操作员"), 70},
            {"fy_note", QStringLiteral("备注"), 150},
            {"fy_sc", QStringLiteral("摘要"), 50, "", FooterKind::None, {}, {}, {}, true}};
}

DataSource EntryDetailSource(const EntryFilter& f) {
    DataSource s;
    s.name = QStringLiteral("fyjsr_detail");
    // Rows are chosen by state and flag, not by number as in the pending list. The dates and the
    // search key of the filter are not used here; the period is left to whoever runs the source,
    // through periodColumn.
    s.select = QStringLiteral("select y.id, y.gl_djh, y.fy_rq, y.fy_je, coalesce(d.de_name,'') as de_name, "
                              "y.fy_kmmc, y.fy_lx, y.a_name, coalesce(u.u_name,'') as u_name, y.fy_note, "
                              "y.fy_sc, y.fy_flag") +
               kListFrom + "where y.fy_chk='1' and y.fy_flag in ('1','2')" + filterSql(f, s.selectValues);
    s.periodColumn = QStringLiteral("y.fy_rq");
    s.orderBy = QStringLiteral("y.id desc");
    s.columns = {SourceColumn("id", "id", 40).hidden(),
                 SourceColumn("gl_djh", QStringLiteral("单据号"), 120).count(QStringLiteral("记录数：")),
                 SourceColumn("fy_rq", QStringLiteral("日期"), 80),
                 SourceColumn("fy_je", QStringLiteral("金额"), 90).format(kMoney).sum(),
                 SourceColumn("de_name", QStringLiteral("部门名称"), 80),
                 SourceColumn("fy_kmmc", QStringLiteral("账户名称"), 90),
                 SourceColumn("fy_lx", QStringLiteral("费用类型"), 80),
                 SourceColumn("a_name", QStringLiteral("操作员"), 70),
                 SourceColumn("u_name", QStringLiteral("经办人"), 70),
                 SourceColumn("fy_note", QStringLiteral("备注"), 150),
                 SourceColumn("fy_sc", QStringLiteral("摘要"), 50).hidden(),
                 SourceColumn("fy_flag", "fy_flag", 40).hidden()};
    return s;
}

DataSource EntrySummarySource(const EntryFilter& f) {
    // Every approved row counts under its type and department as stored, whether or not the type or
    // department is still kept: the sums add up to the detail list's.
    DataSource s;
    s.name = QStringLiteral("fyjsr_summary");
    // The type row is joined by name, so a name must occur only once in jxc_fylx, or each entry
    // would be summed once per match. Its note and id are wrapped in max and min because they are
    // not grouped by. A type no longer kept gets lxid 0 and so sorts ahead of the others.
    s.select =
        QStringLiteral("select coalesce(d.de_name,'') as de_name, y.fy_lx, sum(y.fy_je) as zje, "
                       "coalesce(max(t.fy_note),'') as fy_note, coalesce(min(t.id),0) as lxid, y.de_sn") +
        kListFrom + "left join jxc_fylx t on t.fy_lx=y.fy_lx where y.fy_chk='1' and y.fy_flag in ('1','2')" +
        filterSql(f, s.selectValues);
    s.periodColumn = QStringLiteral("y.fy_rq");
    // Grouping by code as well as name keeps two departments of the same name apart.
    s.groupBy = QStringLiteral("y.fy_lx, y.de_sn, d.de_name");
    s.orderBy = QStringLiteral("lxid, y.fy_lx, y.de_sn");
    s.columns = {SourceColumn("de_name", QStringLiteral("部门名称"), 90).count(QStringLiteral("记录数：")),
                 SourceColumn("fy_lx", QStringLiteral("项目名称"), 100),
                 SourceColumn("zje", QStringLiteral("总金额"), 100).format(kMoney).sum(),
                 SourceColumn("fy_note", QStringLiteral("附加说明"), 160),
                 SourceColumn("lxid", "lxid", 40).hidden(),
                 SourceColumn("de_sn", "de_sn", 40).hidden()};
    return s;
}

// kAllTypes is also the text that filterSql takes as no restriction, so the initial choice shows
// every type.
ComboItems EntryTypeFilterItems() {
    ComboItems c;
    FillComboFromTable(c, "jxc_fylx", "fy_lx", kAllTypes, "0", "id");
    c.current = 0;
    return c;
}

ComboItems EntryDeptFilterItems() {
    ComboItems c;
    FillCodeCombo(c, "jxc_dept", "de_name", kAllDepts, "id", "de_sn");
    c.current = 0;
    return c;
}

// fy_fx is 1 for income types and 0 for expense types, so each kind is offered only its own. With
// no types at all, nothing is selected.
ComboItems EntryTypeItems(EntryKind kind) {
    ComboItems c;
    FillCodeComboWhereAllFirst(c, "jxc_fylx", "fy_lx", QString(), "where fy_fx=?", "id", "id",
                               {kind == EntryKind::Income ? 1 : 0});
    c.current = c.size() > 0 ? 0 : -1;
    return c;
}

ComboItems EntryHandlerItems() {
    ComboItems c;
    FillCodeComboWhereAllFirst(c, "jxc_user", "u_name", QString(), "where coalesce(u_name,'')<>''", "id",
                               "u_sn");
    c.current = c.size() > 0 ? 0 : -1;
    return c;
}

// kNoAccount is offered along with the accounts, for an entry that postEntry then leaves out of
// the journal.
ComboItems EntryAccountItems() {
    ComboItems c;
    FillComboFromTable(c, "jxc_yhzh", "yh_name", kNoAccount, "0", "id");
    c.current = 0;
    return c;
}

ComboItems EntryDeptItems() {
    ComboItems c;
    FillCodeComboWhereAllLast(c, "jxc_dept", "de_name", QString(), QString(), "id", "de_sn");
    // This item carries kAllCode, which CheckEntryInput refuses, so it cannot be stored as a
    // department. It also keeps the list from being empty, which makes index 0 valid below.
    c.add(kNewDept, kAllCode);
    c.current = 0;
    return c;
}

// Turns the stored sign back, so an expense kept as -80 appears as 80 on the voucher. The
// direction is read from the stored word, and the issue date is today, not the entry's own date.
VoucherInput StoredEntryVoucher(qint64 id) {
    const StoredEntry e = ReadEntry(id);
    VoucherInput v;
    v.receipt = e.word == QStringLiteral("收入");
    v.feeName = e.type;
    v.amount = v.receipt ? e.amount : -e.amount;
    v.note = e.note;
    v.handler = e.userName;
    v.operatorName = e.operatorName;
    v.issueDate = Today();
    return v;
}

// Works from the input alone, so the entry need not be stored yet. The amount is still as typed
// and needs no change of sign, and the handler's name is passed in because the input holds only
// the code. Here the issue date is the entry's date.
VoucherInput EntryDialogVoucher(const EntryInput& in, const QString& handlerName) {
    VoucherInput v;
    v.receipt = in.kind == EntryKind::Income;
    v.feeName = in.type;
    v.payAccount = in.account;
    v.amount = in.amount;
    v.note = in.note;
    v.handler = handlerName;
    v.operatorName = session().CurOperName;
    v.issueDate = in.date;
    return v;
}
