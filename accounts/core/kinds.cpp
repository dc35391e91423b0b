// The current-account entries: registered receivables (YS) and payables (YF), collections (SK) and
// payments (FK).
#include "accountkinds.h"
#include "dockinds.h"
#include "rebatekinds.h"
#include <deque>

namespace {
std::deque<DocKindDef> builtIn() {
    std::deque<DocKindDef> all;
    // The current-account entries: registered receivables and payables, collections and payments, one
    // row each in jxc_ysyfk_dj (no line table), told apart by k_djlx. Their numbers are drawn from
    // that table; their windows approve them through the entry routines.
    struct Entry {
        const char *code, *title, *party, *partyTable, *log, *cash;
        int right;
    };
    // Collections and payments move money too: one cash-journal row of their title each.
    const Entry entries[] = {
        {"YS", "应收款", "kh", "jxc_khxx", "", "", 7},
        {"YF", "应付款", "ghs", "jxc_ghsxx", "", "", 9},
        {"SK", "收款单", "kh", "jxc_khxx", "取消审核收款单", "收款单", 8},
        {"FK", "付款单", "ghs", "jxc_ghsxx", "取消审核付款单", "付款单", 10},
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
