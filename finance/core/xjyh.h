#pragma once
// The manual cash documents of the cash and bank journal: payments out (XC, one row "现金银行付款"),
// receipts in (XJ, one row "现金银行收款") and transfers (XZ, two rows "现金银行转账" under one number,
// the from-account's first). They are kinds of the document registry with a text state (xj_chk "0"
// pending, "1" approved) and no line table: the journal rows are their headers, and every row of a
// number is approved, cancelled and deleted with the others. Numbers are drawn for the document's
// date and written in the same transaction. Rows that other documents' approvals write are
// rebalanced here (RecalcCashAccounts) but never approved, changed or deleted.
#include "decimal.h"
#include "messages.h"
#include "picklists.h"
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

enum class CashDocKind { Payment, Receipt, Transfer };

inline const QString kAllAccounts = QStringLiteral("全部账户");
// The approval right of the cash documents (rcgl 16 "现金银行审核").
inline const QString kCashRightColumn = QStringLiteral("rcgl");
inline constexpr int kCashApprovePosition = 16;

// The journal lists of the cash-and-bank window: the period's dates "yyyy-MM-dd" both inclusive, an
// account or kAllAccounts, and a keyword (trimmed and normalised by the caller like every search
// key) contained in the number, the kind, the counterparty or the note. Every value is bound; '%'
// and '_' in the keyword match themselves.
struct CashJournalFilter {
    QString from, to, account, keyword;
};
// Pending rows, newest first.
QString PendingCashRowsSql(const CashJournalFilter& f, QVariantList& params);
// Approved rows, by account, date and id.
QString ApprovedCashRowsSql(const CashJournalFilter& f, QVariantList& params);
// Per account with approved rows in the period (after the same filters): xj_kmmc, the sum xj_je of
// the period, and xj_ljje, the running balance of its last approved row up to the period's end; by
// account name.
QString CashSummarySql(const CashJournalFilter& f, QVariantList& params);

// The three lists opened with their bound filters.
QSqlQuery PendingCashRows(const CashJournalFilter& f);
QSqlQuery ApprovedCashRows(const CashJournalFilter& f);
QSqlQuery CashSummaryRows(const CashJournalFilter& f);

// Pick lists: every account name in id order with its code, after allText (code "-1") when given;
// the handlers (of cash documents, asset movements), every employee with a name in id order with u_sn.
void FillCashAccountItems(ComboItems& items, const QString& allText = QString());
void FillHandlerItems(ComboItems& items);

// Registers XC, XJ and XZ with the document registry (idempotent); every routine here calls it.
void InstallCashDocKinds();
// True for the numbers of payments out and receipts in: the only documents that can be rewritten.
bool IsModifiableCashNo(const QString& docNo);
// "XC", "XJ", "XZ" and the kind texts of their rows.
QString CashDocPrefix(CashDocKind kind);
QString CashDocKindText(CashDocKind kind);

struct CashDocInput {
    QString date; // "yyyy-MM-dd"
    QString account;
    QString toAccount; // transfers: the account the money goes to
    QString handler;   // the employee's name
    Decimal amount;    // as entered: a payment's is stored negated
    QString note;
};

struct CashDocResult {
    Outcome outcome;
    QString docNo;         // the number drawn; empty when refused
    bool approved = false; // approved on saving (cs_shdj)
};

// Saves a new document pending, after the entry dialogs' checks ("金额必须填写！", "请选择经办人！";
// transfers "出款、入款不能为同一个账户！", "金额必须大于0！", "转出的金额不能大于出款账户中的金额！"
// against the from-account's latest balance). With cs_shdj on it is approved at once, whatever the
// operator's rights.
CashDocResult CreateCashDoc(CashDocKind kind, const CashDocInput& in);
// Rewrites a pending XC or XJ row: date, account, handler, amount, note; number, kind and operator
// stay.
Outcome ModifyCashDoc(qint64 rowId, const CashDocInput& in);
// checkDj: every pending row of the number approved and the accounts rebalanced from the rows'
// dates. Without ignoreRight the operator needs rcgl 16.
Outcome ApproveCashDoc(const QString& docNo, bool ignoreRight = false);
// Back to pending, both rows of a transfer, after the right and the question
// "您确定要取消审核当前信息吗！" (ask; the message seam when none); other numbers are refused with
// "只能取消审核出款、入款和转账信息！".
Outcome UnapproveCashDoc(const QString& docNo,
                         const std::function<bool(const QString&, const QString&)>& ask = {});
// Deletes every row of a pending manual document.
Outcome DeleteCashDoc(const QString& docNo);
// "重新计算": the account's running balances from the date on, or every account's in id order for
// kAllAccounts (or an empty name).
void RecalcCashAccounts(const QString& account, const QString& fromDate);
