// The purchasing kinds: purchases (CJ), purchase returns (CT) and goods received (RK).
#include "dockinds.h"
#include "purchasingkinds.h"
#include "settingscache.h"
#include <deque>

namespace {
// TradeDocKind and StockDocKind fill in the common part from the table and column names, and the
// assignments after them add or replace what is particular to the kind. A setting not assigned
// here keeps the factory's value.
std::deque<DocKindDef> builtIn() {
    std::deque<DocKindDef> all;
    DocKindDef cj =
        TradeDocKind("CJ", QStringLiteral("采购进货单"), "jxc_jhd", "jxc_jhsp", "j_sn", "j", "j_jhrq");
    cj.discountCol = "j_yhje";
    cj.filterCaption = QStringLiteral("进货入库单(&Q)");
    cj.filterOrder = 1;
    cj.partyCol = "ghs_sn";
    cj.partyTable = "jxc_ghsxx";
    cj.partyKind = "ghs";
    cj.paidBackKind = "FK";
    cj.qtyCol = "jh_sl";
    // The column of what has arrived. PreparePurchaseWholeReturn reads the same one to find what
    // can go back.
    cj.movedQtyCol = "jh_rksl";
    cj.shortageAction = QStringLiteral("出库");
    cj.serials = SerialFlow::In;
    // Must match the gl_flag codes 'cj' and 'ct' that the purchase query's ledger conditions name.
    cj.ledgerFlag = "cj";
    // Approving and cancelling share one right; cancelling another operator's approval asks for a
    // separate one, which CT shares.
    cj.approveRight = {"cggl", 6};
    cj.cancelRight = {"cggl", 6};
    cj.cancelOthersRight = {"cggl", 10};
    cj.cancelRefusal = QStringLiteral("您没有取消审核采购进货单的权限！");
    cj.logCancel = QStringLiteral("取消审核采购进货单");
    cj.printKind = "cgjh";
    cj.templateWithCost = "cgjh";
    cj.templateWithoutCost = "cgjh2";
    cj.partyPageText = QStringLiteral("进货单");
    cj.staffPageText = QStringLiteral("采购进货");
    // Quantity is taken from the lines and the amount from the header.
    cj.yearEndCounts.append(
        {QStringLiteral("采购进货单"), YearEndFrom::Lines, "jh_sl", YearEndFrom::Header, "j_yfje"});
    cj.yearEndOrder = 1;
    cj.cashMovements = QStringList{QStringLiteral("采购进货"), QStringLiteral("费用付款")};
    cj.writesExpenses = true;
    cj.userCountCol = "u_cgpl";
    cj.movementNote = QStringLiteral("进货入库");
    cj.movementOrder = 1;
    cj.movementIn = true;
    // The single placeholder takes the document number, and lines without a goods code are not
    // printed.
    cj.printLinesSql = PrintLinesWithGoods("jxc_jhsp", "a.g_sn <> '' and a.j_sn=?");
    all.push_back(cj);

    DocKindDef ct =
        TradeDocKind("CT", QStringLiteral("采购退货单"), "jxc_thd", "jxc_thsp", "gl_djh", "th", "th_thrq");
    ct.filterCaption = QStringLiteral("退货出库单(&R)");
    ct.filterOrder = 2;
    ct.partyCol = "ghs_sn";
    ct.partyTable = "jxc_ghsxx";
    ct.partyKind = "ghs";
    ct.paidBackKind = "FK";
    ct.qtyCol = "th_sl";
    ct.takesGoodsOut = true;
    ct.shortageAction = QStringLiteral("退货");
    ct.serials = SerialFlow::Out;
    ct.ledgerFlag = "ct";
    ct.approveRight = {"cggl", 7};
    ct.cancelRight = {"cggl", 7};
    ct.cancelOthersRight = {"cggl", 10};
    ct.cancelRefusal = QStringLiteral("您没有取消审核采购退货单的权限！");
    ct.logCancel = QStringLiteral("取消审核采购退货单");
    ct.printKind = "cgth";
    ct.templateWithCost = "cgth";
    ct.templateWithoutCost = "cgth2";
    ct.partyPageText = QStringLiteral("退货单");
    ct.staffPageText = QStringLiteral("采购退货");
    // The amount is negated, so returns count against purchases, whereas the quantity is taken as
    // stored.
    ct.yearEndCounts.append(
        {QStringLiteral("采购退货单"), YearEndFrom::Lines, "th_sl", YearEndFrom::Header, "-th_yfje"});
    ct.yearEndOrder = 2;
    ct.cashMovements = QStringList{QStringLiteral("采购退货")};
    ct.userCountCol = "u_cgpl";
    ct.movementNote = QStringLiteral("退货出库");
    ct.movementOrder = 2;
    ct.printLinesSql = PrintLinesWithGoods("jxc_thsp", "a.gl_djh=?");
    all.push_back(ct);

    DocKindDef rk = StockDocKind("RK", QStringLiteral("商品入库单"), "jxc_rkd", "jxc_rksp", "rk", "rk_rq");
    // Removes the flag after the factory call: this kind has no ledger code of its own.
    rk.ledgerFlag.clear();
    rk.movable = false;
    rk.qtyCol = "rk_sl";
    rk.partyCol = "ghs_sn";
    rk.partyTable = "jxc_ghsxx";
    rk.partyKind = "ghs";
    rk.approveRight = rk.cancelRight = {"cggl", 9};
    rk.printKind = "cgrk";
    rk.templateWithCost = rk.templateWithoutCost = "cgrk";
    // Goods received count by quantity only; the amount is a fixed zero and needs no column.
    rk.yearEndCounts.append(
        {QStringLiteral("商品入库单"), YearEndFrom::Lines, "rk_sl", YearEndFrom::Zero, QString()});
    rk.yearEndOrder = 5;
    rk.printLinesSql = PrintLinesWithGoods("jxc_rksp", "a.g_sn <> '' and a.gl_djh=?");
    all.push_back(rk);

    return all;
}
} // namespace

void InstallPurchasingKinds() {
    // CJ stands for all three kinds, so a second call registers nothing twice.
    if (FindKind(QStringLiteral("CJ"))) return;
    for (const DocKindDef& k : builtIn())
        RegisterBuiltInKind(k);
}
