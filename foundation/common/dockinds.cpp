#include "dockinds.h"
#include "dataaccess.h"
#include "settingscache.h"
#include <deque>

namespace {
DocKindDef trade(const QString& code, const QString& title, const QString& header, const QString& lines,
                 const QString& number, const QString& p, const QString& dateCol) {
    DocKindDef k;
    k.code = k.prefix = code;
    k.title = title;
    k.headerTable = header;
    k.lineTable = lines;
    k.numberCol = number;
    k.stateCol = p + "_status";
    k.dateCol = dateCol;
    k.checkerCol = p + "_checker";
    k.checkDateCol = p + "_chkrq";
    k.settleCol = p + "_jsfs";
    k.dueCol = p + "_yfje";
    k.paidCol = p + "_sfje";
    k.paidBackCol = p + "_hkje";
    k.checksRecords = true;
    k.clashResolved = true;
    k.movable = true;
    k.yearEndDeletes = true;
    // Their templates start from an empty variable list.
    k.printClearsVariables = true;
    return k;
}

DocKindDef stock(const QString& code, const QString& title, const QString& header, const QString& lines,
                 const QString& p, const QString& dateCol) {
    DocKindDef k;
    k.code = k.prefix = code;
    k.title = title;
    k.headerTable = header;
    k.lineTable = lines;
    k.numberCol = QStringLiteral("gl_djh");
    k.stateCol = p + "_status";
    k.dateCol = dateCol;
    k.checkerCol = p + "_checker";
    k.checkDateCol = p + "_chkrq";
    k.ledgerFlag = p;
    k.movable = true;
    k.yearEndDeletes = true;
    return k;
}

std::deque<DocKindDef> builtIn() {
    std::deque<DocKindDef> all;

    DocKindDef cj = trade("CJ", QStringLiteral("采购进货单"), "jxc_jhd", "jxc_jhsp", "j_sn", "j", "j_jhrq");
    cj.discountCol = "j_yhje";
    cj.filterCaption = QStringLiteral("进货入库单(&Q)");
    cj.filterOrder = 1;
    cj.partyCol = "ghs_sn";
    cj.partyTable = "jxc_ghsxx";
    cj.partyKind = "ghs";
    cj.qtyCol = "jh_sl";
    cj.movedQtyCol = "jh_rksl";
    cj.shortageAction = QStringLiteral("出库");
    cj.serials = SerialFlow::In;
    cj.ledgerFlag = "cj";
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
    cj.yearEndCounts.append(
        {QStringLiteral("采购进货单"), YearEndFrom::Lines, "jh_sl", YearEndFrom::Header, "j_yfje"});
    cj.yearEndOrder = 1;
    cj.cashMovements = QStringList{QStringLiteral("采购进货"), QStringLiteral("费用付款")};
    cj.writesExpenses = true;
    cj.userCountCol = "u_cgpl";
    cj.movementNote = QStringLiteral("进货入库");
    cj.movementOrder = 1;
    cj.movementIn = true;
    all.push_back(cj);

    DocKindDef ct =
        trade("CT", QStringLiteral("采购退货单"), "jxc_thd", "jxc_thsp", "gl_djh", "th", "th_thrq");
    ct.filterCaption = QStringLiteral("退货出库单(&R)");
    ct.filterOrder = 2;
    ct.partyCol = "ghs_sn";
    ct.partyTable = "jxc_ghsxx";
    ct.partyKind = "ghs";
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
    ct.yearEndCounts.append(
        {QStringLiteral("采购退货单"), YearEndFrom::Lines, "th_sl", YearEndFrom::Header, "-th_yfje"});
    ct.yearEndOrder = 2;
    ct.cashMovements = QStringList{QStringLiteral("采购退货")};
    ct.userCountCol = "u_cgpl";
    ct.movementNote = QStringLiteral("退货出库");
    ct.movementOrder = 2;
    all.push_back(ct);

    DocKindDef xs =
        trade("XS", QStringLiteral("商品销售单"), "jxc_lsxsd", "jxc_lsxssp", "gl_djh", "ls", "ls_xsrq");
    xs.discountCol = "ls_yhje";
    xs.filterCaption = QStringLiteral("出货出库单(&S)");
    xs.filterOrder = 3;
    xs.partyCol = "kh_sn";
    xs.partyTable = "jxc_khxx";
    xs.partyKind = "kh";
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
    all.push_back(xs);

    DocKindDef xt =
        trade("XT", QStringLiteral("顾客退货单"), "jxc_xsthd", "jxc_xsthsp", "gl_djh", "th", "th_xsrq");
    xt.filterCaption = QStringLiteral("退货入库单(&T)");
    xt.filterOrder = 4;
    xt.partyCol = "kh_sn";
    xt.partyTable = "jxc_khxx";
    xt.partyKind = "kh";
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
    xt.yearEndCounts.append(
        {QStringLiteral("顾客退货单"), YearEndFrom::Lines, "th_sl", YearEndFrom::Header, "-th_yfje"});
    xt.yearEndOrder = 4;
    xt.cashMovements = QStringList{QStringLiteral("顾客退货")};
    xt.userCountCol = "u_xspl";
    xt.movementNote = QStringLiteral("退货入库");
    xt.movementOrder = 4;
    xt.movementIn = true;
    all.push_back(xt);

    DocKindDef db = stock("DB", QStringLiteral("库存调拨单"), "jxc_kcdbd", "jxc_dbsp", "db", "db_dbrq");
    db.warehouseCol = "ck_out";
    db.filterCaption = QStringLiteral("库存调拨单(&U)");
    db.filterOrder = 5;
    db.qtyCol = "db_sl";
    db.takesGoodsOut = true;
    db.shortageAction = QStringLiteral("出库");
    db.approveRight = db.cancelRight = {"kcgl", 9};
    db.cancelRefusal = QStringLiteral("您没有取消审核库存调拨单的权限！");
    db.logCancel = QStringLiteral("取消审核库存调拨单");
    db.printKind = "kcdb";
    db.templateWithCost = db.templateWithoutCost = "kcdbd";
    db.chosenTemplate = &TSystemParams::TransferTemplate;
    db.yearEndCounts.append(
        {QStringLiteral("库存调拨单"), YearEndFrom::Lines, "db_sl", YearEndFrom::Zero, QString()});
    db.yearEndOrder = 7;
    all.push_back(db);

    DocKindDef pd = stock("PD", QStringLiteral("库存盘点单"), "jxc_kcpd", "jxc_kcpdsp", "pd", "pd_rq");
    pd.qtyCol = "pd_sl";
    pd.approveRight = pd.cancelRight = {"kcgl", 10};
    pd.cancelRefusal = QStringLiteral("您没有取消审核库存盘点单的权限！");
    pd.cancelConfirm = QStringLiteral("您的操作将取消当前的单据，确认吗？");
    pd.logCancel = QStringLiteral("取消审核库存盘点单：");
    pd.printKind = "kcpd";
    pd.templateWithCost = pd.templateWithoutCost = "kcpdd";
    pd.yearEndCounts.append(
        {QStringLiteral("库存盘点单"), YearEndFrom::Header, "pd_sl", YearEndFrom::Header, "kc_sl"});
    pd.yearEndOrder = 12;
    pd.writesExpenses = true;
    all.push_back(pd);

    struct Stock {
        const char *code, *title, *header, *lines, *p, *date;
        int right;
        const char *print, *withCost, *withoutCost, *filter;
        int filterOrder;
    };
    const Stock more[] = {
        {"CF", "商品拆分单", "jxc_cfd", "jxc_cfsp", "cf", "cf_cfrq", 12, "spcf", "cfd", "cfd2",
         "商品拆分单(&X)", 8},
        {"KB", "商品捆绑单", "jxc_kbd", "jxc_kbsp", "kb", "kb_kbrq", 12, "spkb", "kbd", "kbd2",
         "商品捆绑单(&Y)", 9},
        {"BS", "商品报损单", "jxc_bsd", "jxc_bssp", "bs", "bs_bsrq", 11, "spbs", "bsby", "bsby2",
         "商品报损单(&V)", 6},
        {"BY", "商品报溢单", "jxc_byd", "jxc_bysp", "by", "by_byrq", 11, "spby", "bsby", "bsby2",
         "商品报溢单(&W)", 7},
    };
    for (const Stock& s : more) {
        DocKindDef k = stock(s.code, QString::fromUtf8(s.title), s.header, s.lines, s.p, s.date);
        k.qtyCol = QString::fromLatin1(s.p) + "_sl";
        k.headerNamesGoods = k.code == QLatin1String("CF") || k.code == QLatin1String("KB");
        k.approveRight = k.cancelRight = {"kcgl", s.right};
        k.cancelRefusal = QStringLiteral("您没有取消审核") + k.title + QStringLiteral("的权限！");
        k.logCancel = QStringLiteral("取消审核") + k.title;
        k.printKind = s.print;
        k.templateWithCost = s.withCost;
        k.templateWithoutCost = s.withoutCost;
        k.filterCaption = QString::fromUtf8(s.filter);
        k.filterOrder = s.filterOrder;
        // Their approval books the cost difference as an expense.
        k.writesExpenses = true;
        all.push_back(k);
    }
    const auto builtInKind = [&all](const char* code) -> DocKindDef& {
        for (DocKindDef& k : all)
            if (k.code == QLatin1String(code)) return k;
        return all.back();
    };
    {
        // A split counts the goods split and the goods it was split into; a bundle the other way round.
        DocKindDef& cf = builtInKind("CF");
        cf.yearEndCounts = {
            {QStringLiteral("被拆分商品"), YearEndFrom::Header, "cf_sl", YearEndFrom::Header, "cf_sl*cf_cbj"},
            {QStringLiteral("拆分成的商品"), YearEndFrom::Lines, "cf_sl", YearEndFrom::Lines, "cf_zje"}};
        cf.yearEndOrder = 10;
        DocKindDef& kb = builtInKind("KB");
        kb.yearEndCounts = {
            {QStringLiteral("捆绑成的商品"), YearEndFrom::Header, "kb_sl", YearEndFrom::Header,
             "kb_sl*kb_cbj"},
            {QStringLiteral("被捆绑的商品"), YearEndFrom::Lines, "kb_sl", YearEndFrom::Lines, "kb_zje"}};
        kb.yearEndOrder = 11;
        DocKindDef& bs = builtInKind("BS");
        bs.yearEndCounts = {
            {QStringLiteral("商品报损单"), YearEndFrom::Lines, "bs_sl", YearEndFrom::Lines, "bs_zje"}};
        bs.yearEndOrder = 8;
        DocKindDef& by = builtInKind("BY");
        by.yearEndCounts = {
            {QStringLiteral("商品报溢单"), YearEndFrom::Lines, "by_sl", YearEndFrom::Lines, "by_zje"}};
        by.yearEndOrder = 9;
    }

    // Kinds whose windows and postings come later; their tables are known already.
    DocKindDef rk = stock("RK", QStringLiteral("商品入库单"), "jxc_rkd", "jxc_rksp", "rk", "rk_rq");
    rk.ledgerFlag.clear();
    rk.movable = false;
    rk.qtyCol = "rk_sl";
    rk.partyCol = "ghs_sn";
    rk.partyTable = "jxc_ghsxx";
    rk.partyKind = "ghs";
    rk.approveRight = rk.cancelRight = {"cggl", 9};
    rk.printKind = "cgrk";
    rk.templateWithCost = rk.templateWithoutCost = "cgrk";
    rk.yearEndCounts.append(
        {QStringLiteral("商品入库单"), YearEndFrom::Lines, "rk_sl", YearEndFrom::Zero, QString()});
    rk.yearEndOrder = 5;
    all.push_back(rk);

    DocKindDef ck = stock("CK", QStringLiteral("商品出库单"), "jxc_ckd", "jxc_cksp", "ck", "ck_rq");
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
    all.push_back(ck);

    DocKindDef jh = stock("JH", QStringLiteral("客户借货单"), "jxc_khjh", "jxc_khjhsp", "jh", "jh_rq");
    jh.ledgerFlag.clear();
    jh.yearEndDeletes = false;
    jh.qtyCol = "jh_sl";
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
    DocKindDef hh = stock("HH", QStringLiteral("客户还货单"), "jxc_khjh", "jxc_khjhsp", "jh", "jh_rq");
    hh.ledgerFlag.clear();
    hh.movable = false;
    hh.yearEndDeletes = false;
    hh.partyCol = "kh_sn";
    hh.partyTable = "jxc_khxx";
    hh.partyKind = "kh";
    hh.approveRight = hh.cancelRight = {"rcgl", 4};
    hh.cancelOthersRight = {"xsgl", 11};
    hh.cancelRefusal = QStringLiteral("您没有取消审核客户还货单的权限！");
    hh.logCancel = QStringLiteral("取消审核客户还货单");
    all.push_back(hh);

    // The lines of the printed documents.
    {
        const QString goods = QStringLiteral(" a inner join jxc_goods b on a.g_sn=b.g_sn ");
        const auto withGoods = [&goods](const QString& table, const QString& where) {
            return "select a.*, b.g_name, b.dw_name, b.gg_name, b.g_sptm, b.g_bz from " + table + goods +
                   "where " + where + " order by a.id";
        };
        builtInKind("XS").printLinesSql =
            "select a.*, coalesce(b.g_name, '') || coalesce(a.t_zp, '') as g_name, b.dw_name, b.gg_name, "
            "a.ls_taxdj * a.ls_dzl as sj, b.g_sptm, b.g_bz from jxc_lsxssp" +
            goods + "where a.ls_dzl > 0 and a.gl_djh=? order by a.id";
        builtInKind("XT").printLinesSql = withGoods("jxc_xsthsp", "a.gl_djh=?");
        builtInKind("RK").printLinesSql = withGoods("jxc_rksp", "a.g_sn <> '' and a.gl_djh=?");
        builtInKind("CK").printLinesSql = withGoods("jxc_cksp", "a.g_sn <> '' and a.gl_djh=?");
        builtInKind("CJ").printLinesSql = withGoods("jxc_jhsp", "a.g_sn <> '' and a.j_sn=?");
        builtInKind("CT").printLinesSql = withGoods("jxc_thsp", "a.gl_djh=?");
        // A transfer's lines are valued at selling prices.
        builtInKind("DB").printLinesSql =
            "select b.*, a.g_name, a.g_jm, a.dw_name, a.gg_name, a.g_sj, b.db_sl * a.g_sj as zje from "
            "jxc_dbsp b "
            "inner join jxc_goods a on b.g_sn=a.g_sn where b.gl_djh=? order by b.id";
        for (const char* c : {"BS", "BY"}) {
            DocKindDef& k = builtInKind(c);
            k.printLinesSql =
                QStringLiteral("select a.%1_sl as sl, a.%1_dj as dj, a.%1_zje as zje, a.%1_note as dnote, "
                               "a.gl_djh, b.g_name, b.dw_name, b.gg_name, a.color_name, a.g_sn, a.g_xlh "
                               "from %2")
                    .arg(k.ledgerFlag, k.lineTable) +
                goods + "where a.gl_djh=? order by a.id";
        }
        for (const char* c : {"CF", "KB"})
            builtInKind(c).printLinesSql =
                "select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, c.ck_name from " +
                builtInKind(c).lineTable + goods +
                "inner join jxc_ckxx c on a.ck_sn=c.ck_sn where a.gl_djh=? order by a.id";
        builtInKind("PD").printLinesSql = "select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, "
                                          "a.pd_sl - a.kc_sl as cysl from jxc_kcpdsp" +
                                          goods + "where a.gl_djh=? order by a.id desc";
    }

    // The current-account entries: registered receivables and payables, collections and payments, one
    // row each in jxc_ysyfk_dj (no line table), told apart by k_djlx. Their numbers are drawn from
    // that table; their windows approve them through the entry routines.
    struct Entry {
        const char *code, *title, *party, *partyTable, *log;
        int right;
    };
    const Entry entries[] = {
        {"YS", "应收款", "kh", "jxc_khxx", "", 7},
        {"YF", "应付款", "ghs", "jxc_ghsxx", "", 9},
        {"SK", "收款单", "kh", "jxc_khxx", "取消审核收款单", 8},
        {"FK", "付款单", "ghs", "jxc_ghsxx", "取消审核付款单", 10},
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
        k.approveRight = {"wlzk", e.right};
        k.logCancel = QString::fromUtf8(e.log);
        k.yearEndDeletes = true;
        all.push_back(k);
    }
    return all;
}

std::deque<DocKindDef>& registry() {
    static std::deque<DocKindDef> kinds = builtIn();
    return kinds;
}
} // namespace

void RegisterDocKind(const DocKindDef& kind) {
    for (DocKindDef& k : registry())
        if (k.code == kind.code) {
            k = kind;
            return;
        }
    registry().push_back(kind);
}

void UnregisterDocKind(const QString& code) {
    auto& r = registry();
    for (auto it = r.begin(); it != r.end(); ++it)
        if (it->code == code) {
            r.erase(it);
            break;
        }
    for (const DocKindDef& k : builtIn())
        if (k.code == code) r.push_back(k);
}

const DocKindDef* FindKind(const QString& code) {
    for (const DocKindDef& k : registry())
        if (k.code == code) return &k;
    return nullptr;
}

QList<const DocKindDef*> AllKinds() {
    QList<const DocKindDef*> out;
    for (const DocKindDef& k : registry())
        out << &k;
    return out;
}

QList<const DocKindDef*> KindsWithPrefix(const QString& prefix) {
    QList<const DocKindDef*> out;
    for (const DocKindDef& k : registry())
        if (k.prefix.compare(prefix, Qt::CaseInsensitive) == 0) out << &k;
    return out;
}

QString DocKindDef::stateIs(int state) const {
    const QString n = QString::number(state);
    return stateCol + (textState ? "='" + n + "'" : "=" + n);
}

QString DocKindDef::ownRows(const QString& alias) const {
    if (kindCol.isEmpty()) return QString();
    return (alias.isEmpty() ? QString() : alias + '.') + kindCol + "='" + code + "'";
}

QString DocKindDef::kindIs(const QString& alias) const {
    return kindCol.isEmpty() ? QString() : " and " + ownRows(alias);
}

QStringList MissingKindHooks(const DocKindDef& k) {
    QStringList out;
    auto need = [&](bool ok, const char* what) {
        if (!ok) out << QString::fromLatin1(what);
    };
    need(!k.code.isEmpty() && !k.prefix.isEmpty(), "no code or prefix");
    need(!k.headerTable.isEmpty() && !k.numberCol.isEmpty(), "no header table or number column");
    if (k.approvable() || k.cancellable()) {
        need(!k.stateCol.isEmpty(), "approvable without a state column");
        need(!k.dateCol.isEmpty(), "approvable without a date column");
        need(k.recordsApprover() == !k.checkDateCol.isEmpty(), "approver without approval date or back");
    }
    if (k.approvable()) need(k.cancellable(), "approvable without reverse");
    if (k.cancellable()) {
        need(!k.logCancel.isEmpty(), "cancellable without a log text");
        need(!k.cancelRight.isSet() || !k.cancelRefusal.isEmpty(), "cancel right without its refusal");
    }
    if (k.printable())
        need(!k.templateWithCost.isEmpty() && !k.templateWithoutCost.isEmpty(),
             "printable without templates");
    if (!k.printLinesSql.isEmpty())
        need(k.printLinesSql.count('?') == 1, "print lines without the number's one bound value");
    if (k.movable) {
        need(!k.dateCol.isEmpty(), "movable without a date column");
        need(!k.stateCol.isEmpty(), "movable without a state column");
    }
    if (k.yearEndDeletes) need(!k.dateCol.isEmpty(), "deleted at year end without a date column");
    if (!k.paidBackCol.isEmpty()) need(!k.partyKind.isEmpty(), "paid back without a party");
    const bool readsLines = k.takesGoodsOut || k.serials != SerialFlow::None || !k.ledgerFlag.isEmpty();
    if (readsLines && !k.headerNamesGoods) need(k.hasLines(), "moves goods without a line table");
    if (k.takesGoodsOut)
        need(!k.qtyCol.isEmpty() && !k.shortageAction.isEmpty(), "takes goods out without quantity or verb");
    if (!k.partyCol.isEmpty())
        need(!k.partyTable.isEmpty() && !k.partyKind.isEmpty(), "party without its table");
    need(k.filterCaption.isEmpty() || k.filterOrder > 0, "filter caption without its place");
    if (!k.movementNote.isEmpty())
        need(k.movementOrder > 0 && k.hasLines() && !k.qtyCol.isEmpty() && !k.stateCol.isEmpty(),
             "movement note without its place, lines, quantity or state");
    if (!k.yearEndCounts.isEmpty()) {
        need(k.yearEndOrder > 0, "year-end counts without their place");
        need(!k.stateCol.isEmpty() && !k.dateCol.isEmpty(), "year-end counts without state or date column");
        bool linesOk = true;
        for (const YearEndCount& c : k.yearEndCounts)
            if (c.qtyFrom == YearEndFrom::Lines || c.amountFrom == YearEndFrom::Lines)
                linesOk = linesOk && k.hasLines();
        need(linesOk, "year-end counts of lines without a line table");
    }
    // Rows of kinds sharing a header table are told apart by the kind column; their lines could not be.
    if (!k.kindCol.isEmpty()) need(!k.hasLines(), "kind column with a line table");
    return out;
}

QStringList SharedHeaderClashes() {
    QStringList out;
    const QList<const DocKindDef*> all = AllKinds();
    for (const DocKindDef* a : all)
        for (const DocKindDef* b : all)
            if (a != b && a->headerTable == b->headerTable && !a->hasLines() && a->kindCol.isEmpty() &&
                !out.contains(a->code))
                out << a->code;
    return out;
}

namespace {
// Prefixes that numbers outside the registry use as well: the till's cash in and out (jxc_crk) is
// numbered RK/CK like the warehousing documents. A number of such a prefix belongs to a kind only
// when the kind's header table holds it.
bool prefixUsedOutsideKinds(const QString& prefix) {
    for (const char* p : {"RK", "CK"})
        if (prefix.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) return true;
    return false;
}
} // namespace

const DocKindDef* KindOfDocNo(const QString& docNo) {
    const QList<const DocKindDef*> kinds = KindsWithPrefix(docNo.left(2));
    if (kinds.isEmpty()) return nullptr;
    if (kinds.size() == 1 && !prefixUsedOutsideKinds(docNo.left(2))) return kinds.first();
    for (const DocKindDef* k : kinds)
        if (!GetSqlValue("select 1 from " + k->headerTable + " where " + k->numberCol + "=? limit 1", {docNo})
                 .isEmpty())
            return k;
    return nullptr;
}
