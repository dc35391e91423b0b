// The current-account entries: registered receivables (YS) and payables (YF), collections (SK) and
// payments (FK).
#include "accountkinds.h"
#include "dockinds.h"
#include "rebatekinds.h"
#include "receivablepost.h"
#include <deque>

namespace {
std::deque<DocKindDef> builtIn() {
    std::deque<DocKindDef> all;
    // The current-account entries: registered receivables and payables, collections and payments, one
    // row each in jxc_ysyfk_dj (no line table), told apart by k_djlx. Their numbers are drawn from
    // that table; their windows approve them through the entry routines and cancel them through the
    // registry.
    struct Entry {
        const char *code, *title, *party, *partyTable, *log, *cash;
        int right, money;
        const char *logApprove, *logCancel, *askCancel;
    };
    // Collections and payments move money too: one cash-journal row of their title each, money in for
    // a collection and out for a payment. Registrations raise the party's balance by their amount due.
    const Entry entries[] = {
        {"YS", "应收款", "kh", "jxc_khxx", "", "", 7, 0, "审核应收款，客户：", "取消审核应收款，客户：",
         "您确定要取消审核该应收款信息吗！"},
        {"YF", "应付款", "ghs", "jxc_ghsxx", "", "", 9, 0, "审核应付款，供货商：", "取消审核应付款，供货商：",
         "您确定要取消审核该应付款信息吗！"},
        {"SK", "收款单", "kh", "jxc_khxx", "取消审核收款单", "收款单", 8, 1, "审核收款，客户：",
         "取消审核收款，单据号：%1，客户：", "您确定要取消审核该收款信息吗！"},
        {"FK", "付款单", "ghs", "jxc_ghsxx", "取消审核付款单", "付款单", 10, -1, "审核付款，供货商：",
         "取消审核付款，供货商：", "您确定要取消审核该付款信息吗！"},
    };
    for (const Entry& e : entries) {
        DocKindDef k;
        k.code = k.prefix = QString::fromLatin1(e.code);
        k.title = QString::fromUtf8(e.title);
        k.headerTable = "jxc_ysyfk_dj";
        k.numberCol = "gl_djh";
        k.kindCol = "k_djlx";
        k.stateCol = "k_check";
        k.dateCol = "k_rq";
        k.checkerCol = "k_checker";
        k.checkDateCol = "k_chkrq";
        k.warehouseCol.clear();
        k.partyCol = "k_ghskh";
        k.partyKind = QString::fromLatin1(e.party);
        k.partyTable = QString::fromLatin1(e.partyTable);
        k.dueCol = "k_yfje";
        k.paidCol = "k_sfje";
        if (*e.cash) k.cashMovements = QStringList{QString::fromUtf8(e.cash)};
        k.approveRight = {"wlzk", e.right};
        k.logCancel = QString::fromUtf8(e.log);
        k.yearEndDeletes = true;
        k.moneySign = e.money;
        k.logApprove = QString::fromUtf8(e.logApprove);
        k.logCancelParty = QString::fromUtf8(e.logCancel);
        // The cancellation as the entries have always had it: their own question, no year-end or
        // stocktake refusal (money moves no goods), the party's line in the log.
        k.cancelConfirm = QString::fromUtf8(e.askCancel);
        k.closedYearOpen = true;
        k.cancelGuard = [](const CancelTarget&) { return QStringLiteral("ok"); };
        k.reverse = ReverseAccountEntry;
        k.cancelLog = AccountEntryCancelLog;
        all.push_back(k);
    }
    return all;
}
} // namespace

void InstallAccountKinds() {
    InstallRebateKinds();
    if (FindKind(QStringLiteral("YS"))) return;
    for (const DocKindDef& k : builtIn())
        RegisterBuiltInKind(k);
}
