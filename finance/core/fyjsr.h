#pragma once
// Expense and income entries (jxc_yyfy): expenses numbered FY (fy_flag "1", kind word "费用", the
// amount stored negated) and income numbered SR (fy_flag "2", "收入", stored as entered). They are
// kinds of the document registry with a text state (fy_chk "0" pending, "1" approved) and no line
// table. Approval books one journal row ("费用付款" / "收入收款") onto the entry's account, unless the
// money went through no account ("不记入账户"); cancelling removes exactly that row again.
//
// The same table receives rows that other documents' approvals write already approved (freight and
// packing of purchases and sales, cost differences of stock documents, the cost of gift exchanges).
// They are listed with the approved entries but never modified, deleted or cancelled here: every
// routine below works on FY and SR numbers only.
#include "datasource.h"
#include "decimal.h"
#include "messages.h"
#include "picklists.h"
#include "voucher.h"
#include <QSqlQuery>
#include <QString>
#include <functional>

enum class EntryKind { Expense, Income };

inline const QString kNoAccount = QStringLiteral("不记入账户");
inline const QString kAllTypes = QStringLiteral("全部项目");
inline const QString kAllDepts = QStringLiteral("所有部门");
inline const QString kNewDept = QStringLiteral("添加新部门...");
// The approval right of the entries (rcgl 15 "费用及收入审核").
inline const QString kEntryRightColumn = QStringLiteral("rcgl");
inline constexpr int kEntryApprovePosition = 15;

// Registers FY and SR with the document registry (idempotent); every routine here calls it.
void InstallEntryKinds();
QString EntryPrefix(EntryKind kind);
// True for the numbers this window made (FY..., SR...): the only ones it changes.
bool IsOwnEntryNo(const QString& docNo);

struct EntryInput {
    EntryKind kind = EntryKind::Expense;
    QString date;    // "yyyy-MM-dd"
    QString type;    // fy_lx, stored as text
    QString userSn;  // the handler's code
    QString deptSn;  // the department's code
    QString account; // an account name or kNoAccount
    Decimal amount;  // as entered: an expense's is stored negated
    QString note;
};

struct EntryResult {
    Outcome outcome;
    QString docNo;
    bool approved = false;
};

// The entry dialogs' checks in their order: "金额必须填写！", "请选择费用类型！" / "请选择收入类型！",
// "请选择经办人！", "请选择部门！".
Outcome CheckEntryInput(const EntryInput& in);
// Saves a new entry pending, its number drawn for its date in the same transaction. With cs_shdj on
// it is approved at once, whatever the operator's rights.
EntryResult AddEntry(const EntryInput& in);
// Rewrites a pending FY/SR entry: date, type, handler, department, account, amount, note; number,
// flag, kind word and operator stay.
Outcome ModifyEntry(qint64 id, const EntryInput& in);
// Deletes every row of a pending FY/SR entry's number.
Outcome DeleteEntry(const QString& docNo);
// checkDj: the entry approved and its journal row written. Without ignoreRight the operator needs
// rcgl 15. An entry whose account no longer exists is refused rather than booked outside every
// balance.
Outcome ApproveEntry(const QString& docNo, bool ignoreRight = false);
// Back to pending with its journal row gone, after the right and the question
// "您确定要取消审核当前信息吗！" (ask; the message seam when none). Rows that are not FY/SR entries
// come back refused without a text and untouched.
Outcome UnapproveEntry(const QString& docNo,
                       const std::function<bool(const QString&, const QString&)>& ask = {});

// An entry as stored, with its handler's and department's names.
struct StoredEntry {
    bool found = false;
    qint64 id = 0;
    QString docNo, date, type, flag, userSn, userName, deptSn, deptName, account, state, note, operatorName,
        word;
    Decimal amount; // signed as stored
    EntryKind kind() const { return flag == QLatin1String("2") ? EntryKind::Income : EntryKind::Expense; }
    // The amount as the dialogs show it: an expense's negated.
    Decimal entered() const { return kind() == EntryKind::Income ? amount : -amount; }
};
StoredEntry ReadEntry(qint64 id);

// The filters of both pages: the period's days, a type or kAllTypes, a department code or empty /
// "-1" for every department, and for the pending page a key found in the number, type, note or
// handler (bound, '%' and '_' match themselves).
struct EntryFilter {
    QString from, to, type, deptSn, key;
};
// Pending entries in id order.
QSqlQuery PendingEntries(const EntryFilter& f);
QList<ColumnSpec> PendingEntryColumns();
// The statistics page: approved entries of both kinds newest first, and their sums per type and
// department. Both read the same rows, so their totals agree per type and department.
DataSource EntryDetailSource(const EntryFilter& f);
DataSource EntrySummarySource(const EntryFilter& f);

// Pick lists of the window and the dialogs.
ComboItems EntryTypeFilterItems();         // kAllTypes, then every type by id
ComboItems EntryDeptFilterItems();         // kAllDepts ("-1"), then every department by id
ComboItems EntryTypeItems(EntryKind kind); // the kind's types by id, each with its id
ComboItems EntryHandlerItems();            // employees with a name, by id, each with u_sn
ComboItems EntryAccountItems();            // kNoAccount, then every account by id
ComboItems EntryDeptItems();               // every department by id with de_sn, then kNewDept

// setPrinPara: the voucher of a stored entry, as "查看单据" shows it: the payment account left empty,
// the operator who entered it, the print date.
VoucherInput StoredEntryVoucher(qint64 id);
// The voucher of the entry dialog's values, saved or not: the chosen account and date.
VoucherInput EntryDialogVoucher(const EntryInput& in, const QString& handlerName);
