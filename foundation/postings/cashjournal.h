#pragma once
// The one writer of the cash and bank journal jxc_xjyh. Every row goes through AppendCashRow: the
// postings of sales, returns, purchases, collections and payments, their freight and packing
// charges, rebates, member top-ups, the manual cash documents and the opening rows of the accounts.
// An approved row rebalances its account from the row's date; a pending row counts in no balance
// and is left to its approval.
//
// The built-in cash account is recognised by its name, "现金": accounts are named in every record
// that books money (xj_kmmc, fy_kmmc, ls_kmmc, th_kmmc, j_kmmc, sh_kmmc, k_fkfs), the cash account
// can be neither renamed nor deleted, and every place that needs it asks CashAccountName().
#include "decimal.h"
#include <QString>

class RecalcSet;

// The name of the built-in cash account.
const QString& CashAccountName();
bool IsCashAccount(const QString& accountName);

// A text left null is stored as NULL; the writers that store empty texts set them empty.
struct CashRow {
    QString date;   // xj_rq, "yyyy-MM-dd"
    QString docNo;  // gl_djh; empty on opening rows and rows that belong to no document
    QString kind;   // xj_dlx: "商品销售", "现金银行付款", ...
    Decimal amount; // xj_je: money in positive, money out negative
    QString account;
    QString userName, partyName, partySn, warehouseName, note;
    QString operatorName; // a_name; empty: the current operator
    bool approved = true;
    // xj_ljje as written; the rebalancing that follows an approved row rewrites it.
    Decimal balance;
};

// Appends the row. An approved row's account is rebalanced from its date: through rc when one is
// given (the posting runs it once at its end), at once otherwise.
void AppendCashRow(const CashRow& row, RecalcSet* rc = nullptr);

// Gives an account a new name in every record that stores account names, in one transaction, so
// that documents saved under the old name and approved later book to the account as it is named
// now. The account's own row (jxc_yhzh) is the caller's.
void RenameAccountEverywhere(const QString& oldName, const QString& newName);
