#pragma once
// Cancelling the approval of the stock documents, which post only stock: ledger rows, warehouse and
// goods stock, cost prices, month balances and serials, plus a cost-difference expense for splits,
// bundles, losses, overflows and stocktakes. Transfer (DB, jxc_kcdbd), stocktake (PD, jxc_kcpd),
// split (CF, jxc_cfd), bundle (KB, jxc_kbd), loss (BS, jxc_bsd) and overflow (BY, jxc_byd).
//
// The same rules as for the purchase and sales documents (unapprove.h): rights, later stocktakes and
// stock are checked and the question asked before anything is written; the cancellation is one unit
// of work that removes the document's own rows and recomputes each pair once; UnapproveResult "ok"
// on completion; no question with ContextCode "kcpd". Anyone with the right may cancel anyone's
// approval of a stock document.
#include <QString>

bool UnapproveTransferDoc(const QString& docNo);
bool UnapproveStocktakeDoc(const QString& docNo);
bool UnapproveSplitDoc(const QString& docNo);
bool UnapproveBundleDoc(const QString& docNo);
bool UnapproveLossDoc(const QString& docNo);
bool UnapproveOverflowDoc(const QString& docNo);

// The cancellation routine of the number's kind, read from its first two letters (CJ, CT, XS, XT,
// DB, PD, CF, KB, BS, BY). False for any other kind.
bool UnapproveDocByNumber(const QString& docNo);

// The latest approved stocktake (latest pd_rq, then highest id); empty number when there is none.
struct StocktakeRef {
    QString number;
    QString date;
};
StocktakeRef LastApprovedStocktake();

// The numbers of the documents that moved stock after that stocktake, newest posting first: every ledger
// row other than stocktake and opening-stock rows dated after the stocktake's day, or posted after
// the stocktake's own rows (a movement later on the same day).
QStringList DocsAfterStocktake(const StocktakeRef& stocktake);

// The stocktake window's "取消盘点之后的全部单据": asks once, then cancels each document after the last
// approved stocktake with ContextCode "kcpd" (no questions of their own, every refusal still shown)
// and reports how many were listed and how many cancelled. The stocktake itself stays approved.
struct StocktakeBatchOutcome {
    bool ran = false; // false: no approved stocktake, or the operator answered No
    int listed = 0;
    int cancelled = 0;
};
StocktakeBatchOutcome UnapproveDocsAfterLastStocktake();
