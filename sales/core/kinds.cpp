// The sales kinds: sales (XS), customer returns (XT), goods issued (CK), lending to customers (JH) and
// the goods they bring back (HH).
#include "dockinds.h"
#include "saleskinds.h"
#include "settingscache.h"
#include <deque>

namespace {
// Builds the table of document kinds that lets shared code handle each of these documents through
// data instead of kind-specific branches. Each entry starts from TradeDocKind or StockDocKind,
// which fill in the common fields, and the assignments that follow add to or replace those values,
// so they must stay after the helper call. InstallSalesKinds registers the finished entries in the
// order built here. JH, HH and XS work together: a borrowing is approved as JH, settled by HH,
// and, when the customer keeps the goods, sold through XS.
std::deque<DocKindDef> builtIn() {
    std::deque<DocKindDef> all;
    DocKindDef xs = TradeDocKind("XS", QStringLiteral("商品销售单"), "jxc_lsxsd", "jxc_lsxssp", "gl_djh",
                                 "ls", "ls_xsrq");
    xs.discountCol = "ls_yhje";
    xs.filterCaption = QStringLiteral("出货出库单(&S)");
    xs.filterOrder = 3;
    xs.partyCol = "kh_sn";
    xs.partyTable = "jxc_khxx";
    xs.partyKind = "kh";
    xs.paidBackKind = "SK";
    xs.qtyCol = "ls_sl";
    xs.movedQtyCol = "ls_cksl";
    xs.takesGoodsOut = true;
    xs.shortageAction = QStringLiteral("销售");
    xs.serials = SerialFlow::Out;
    xs.ledgerFlag = "xs";
    xs.sharedNumberTables = QStringList{"jxc_posxssp", "jxc_lsxssptemp"};
    xs.approveRight = {"xsgl", 7};
    xs.cancelRight = {"xsgl", 7};
    xs.cancelOthersRight = {"xsgl", 11};
    xs.cancelRefusal = QStringLiteral("您没有取消审核商品销售单的权限！");
    xs.logCancel = QStringLiteral("取消审核商品销售单");
    xs.printKind = "spxs";
    xs.templateWithCost = xs.templateWithoutCost = "spxs";
    // Holds the address of the settings member, not its value, so the template is not fixed when
    // the kind is registered.
    xs.chosenTemplate = &TSystemParams::SalesTemplate;
    xs.partyPageText = QStringLiteral("销售单");
    xs.staffPageText = QStringLiteral("商品销售");
    xs.yearEndCounts.append(
        {QStringLiteral("商品销售单"), YearEndFrom::Lines, "ls_sl", YearEndFrom::Header, "ls_yfje"});
    xs.yearEndOrder = 3;
    xs.cashMovements = QStringList{QStringLiteral("商品销售"), QStringLiteral("费用付款")};
    xs.writesExpenses = true;
    xs.userCountCol = "u_xspl";
    xs.movementNote = QStringLiteral("销售出库");
    xs.movementOrder = 3;
    // The goods name and t_zp are each wrapped in coalesce because joining text with a null gives
    // null, which would blank the whole name. sj is the unit price times ls_dzl: 100 at 0.8 prints
    // as 80. Lines whose ls_dzl is zero, negative or null are not printed. The single placeholder
    // takes the document number.
    xs.printLinesSql =
        "select a.*, coalesce(b.g_name, '') || coalesce(a.t_zp, '') as g_name, b.dw_name, b.gg_name, "
        "a.ls_taxdj * a.ls_dzl as sj, b.g_sptm, b.g_bz from jxc_lsxssp" +
        PrintGoodsJoin() + "where a.ls_dzl > 0 and a.gl_djh=? order by a.id";
    all.push_back(xs);

    DocKindDef xt = TradeDocKind("XT", QStringLiteral("顾客退货单"), "jxc_xsthd", "jxc_xsthsp", "gl_djh",
                                 "th", "th_xsrq");
    xt.filterCaption = QStringLiteral("退货入库单(&T)");
    xt.filterOrder = 4;
    xt.partyCol = "kh_sn";
    xt.partyTable = "jxc_khxx";
    xt.partyKind = "kh";
    xt.paidBackKind = "SK";
    xt.qtyCol = "th_sl";
    xt.shortageAction = QStringLiteral("出库");
    xt.serials = SerialFlow::Back;
    xt.ledgerFlag = "xt";
    xt.sharedNumberTables = QStringList{"jxc_posthsp"};
    xt.approveRight = {"xsgl", 8};
    xt.cancelRight = {"xsgl", 8};
    xt.cancelOthersRight = {"xsgl", 11};
    xt.cancelRefusal = QStringLiteral("您没有取消审核顾客退货单的权限！");
    xt.logCancel = QStringLiteral("取消审核商品退货单");
    xt.printKind = "xsth";
    xt.templateWithCost = xt.templateWithoutCost = "xsth";
    xt.chosenTemplate = &TSystemParams::SalesReturnTemplate;
    xt.partyPageText = QStringLiteral("退货单");
    xt.staffPageText = QStringLiteral("销售退货");
    // The minus sign makes a return count against sales: a th_yfje of 80 enters the year-end
    // amount as -80, while XS enters its ls_yfje unchanged.
    xt.yearEndCounts.append(
        {QStringLiteral("顾客退货单"), YearEndFrom::Lines, "th_sl", YearEndFrom::Header, "-th_yfje"});
    xt.yearEndOrder = 4;
    xt.cashMovements = QStringList{QStringLiteral("顾客退货")};
    xt.userCountCol = "u_xspl";
    xt.movementNote = QStringLiteral("退货入库");
    xt.movementOrder = 4;
    xt.movementIn = true;
    xt.printLinesSql = PrintLinesWithGoods("jxc_xsthsp", "a.gl_djh=?");
    all.push_back(xt);

    DocKindDef ck = StockDocKind("CK", QStringLiteral("商品出库单"), "jxc_ckd", "jxc_cksp", "ck", "ck_rq");
    // Empties the flag after StockDocKind has run; JH and HH do the same, while XS and XT each
    // name one.
    ck.ledgerFlag.clear();
    ck.movable = false;
    ck.qtyCol = "ck_sl";
    ck.partyCol = "kh_sn";
    ck.partyTable = "jxc_khxx";
    ck.partyKind = "kh";
    ck.approveRight = ck.cancelRight = {"xsgl", 9};
    ck.printKind = "spck";
    ck.templateWithCost = ck.templateWithoutCost = "spck";
    ck.yearEndCounts.append(
        {QStringLiteral("商品出库单"), YearEndFrom::Lines, "ck_sl", YearEndFrom::Zero, QString()});
    ck.yearEndOrder = 6;
    ck.printLinesSql = PrintLinesWithGoods("jxc_cksp", "a.g_sn <> '' and a.gl_djh=?");
    all.push_back(ck);

    DocKindDef jh = StockDocKind("JH", QStringLiteral("客户借货单"), "jxc_khjh", "jxc_khjhsp", "jh", "jh_rq");
    jh.ledgerFlag.clear();
    // Borrowing lines are referred to by the HH lines that settle them through gl_djh2, so JH and
    // HH must agree on this setting; otherwise a settlement could outlive its borrowing.
    jh.yearEndDeletes = false;
    jh.qtyCol = "jh_sl";
    // Lending already takes the goods out, so a conversion to a sale first brings them back
    // through HH and then lets XS take them out again. For 5 lent pieces that is -5, +5, -5: out
    // once in the end, not twice.
    jh.takesGoodsOut = true;
    jh.shortageAction = QStringLiteral("出库");
    jh.partyCol = "kh_sn";
    jh.partyTable = "jxc_khxx";
    jh.partyKind = "kh";
    // Lent goods stay in the book stock: what may still leave is what is on the shelf.
    jh.shortageStockCol = "kc_sl";
    jh.serials = SerialFlow::Out;
    jh.approveRight = jh.cancelRight = {"rcgl", 4};
    jh.cancelOthersRight = {"xsgl", 11};
    jh.cancelRefusal = QStringLiteral("您没有取消审核客户借货单的权限！");
    jh.logCancel = QStringLiteral("取消审核客户借货单");
    all.push_back(jh);

    // Returns of borrowed goods and their conversion into a sale: written approved, in the borrowing
    // tables, each line naming the borrowing it settles in gl_djh2.
    DocKindDef hh = StockDocKind("HH", QStringLiteral("客户还货单"), "jxc_khjh", "jxc_khjhsp", "jh", "jh_rq");
    // HH uses the same header and line tables as JH, so a query on them meets both kinds and has
    // to tell them apart by number.
    hh.ledgerFlag.clear();
    hh.movable = false;
    hh.deletable = false;
    hh.yearEndDeletes = false;
    hh.partyCol = "kh_sn";
    hh.partyTable = "jxc_khxx";
    hh.partyKind = "kh";
    // The same right as for JH, so whoever may approve a borrowing may also approve or cancel its
    // settlement.
    hh.approveRight = hh.cancelRight = {"rcgl", 4};
    hh.cancelOthersRight = {"xsgl", 11};
    hh.cancelRefusal = QStringLiteral("您没有取消审核客户还货单的权限！");
    hh.logCancel = QStringLiteral("取消审核客户还货单");
    all.push_back(hh);

    return all;
}
} // namespace

void InstallSalesKinds() {
    // XS stands for the whole set: once it is registered, a repeated call does nothing. A kind
    // added to builtIn is therefore registered only on the first call.
    if (FindKind(QStringLiteral("XS"))) return;
    for (const DocKindDef& k : builtIn())
        RegisterBuiltInKind(k);
}
