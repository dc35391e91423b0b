#pragma once
// Running balances of the three ledgers that carry one on every row:
//  - current accounts jxc_ysyfk, per party (kind "kh" customer, "ghs" supplier): k_ljje = previous
//    + k_qcje + k_yfje - k_sfje, rows ordered by k_rq then id; the last balance is also kept on the
//    party record (kh_lwje / ghs_lwje);
//  - the invoice register jxc_fpdjb, per party, approved rows only: fp_ljje = previous + fp_qcje +
//    fp_yfje - fp_kpje;
//  - the cash and bank journal jxc_xjyh, per account, rows with xj_chk "1": xj_ljje = previous +
//    xj_je.
// Every routine that writes rows of these ledgers recomputes the party or account from the earliest
// date it touched. Arguments and results are text, as the windows hold them.
#include <QList>
#include <QPair>
#include <QString>

// The party's balance as of the date: k_ljje of its last row dated on or before the date; with a
// row id other than "0" (empty counts as "0") only rows with a smaller id qualify. "0" when none.
QString GetAccountBalanceAt(const QString& partySn, const QString& kind, const QString& rowId,
                            const QString& date);
// The party's balance after its last row, rounded to 2 decimals; "0" when it has none.
QString GetAccountBalance(const QString& partySn, const QString& kind);
// Rewrites k_ljje of every row of the party dated on or after fromDate and the party balance.
void RecalcAccountBalances(const QString& partySn, const QString& kind, const QString& fromDate);

QString GetInvoiceBalanceAt(const QString& partySn, const QString& kind, const QString& rowId,
                            const QString& date);
void RecalcInvoiceBalances(const QString& partySn, const QString& kind, const QString& fromDate);

QString GetCashBalance(const QString& account);
void RecalcCashBalances(const QString& account, const QString& fromDate);

// Paid price protection and rebates of one party, shown by the price-protection and rebate windows.
struct RebateTotals {
    QString ProtectionPaidTotal;
    QString RebatePaidTotal;
    QString ProtectionRebateTotal;
};
RebateTotals& SharedRebateTotals();
void LoadSupplierRebateTotals(const QString& supplierSn);
void LoadCustomerRebateTotals(const QString& customerSn);

// Items of the settlement combo of purchase ("cg") and sales ("xs") documents: text and code. The
// index of the chosen item is what documents store in j_jsfs / ls_jsfs.
QList<QPair<QString, QString>> SettleComboItems(const QString& kind);
