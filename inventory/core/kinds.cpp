// The stock kinds: transfers (DB), stocktakes (PD), splits (CF), bundles (KB), losses (BS) and
// overflows (BY).
#include "dockinds.h"
#include "inventorykinds.h"
#include "settingscache.h"
#include <deque>

namespace {
// A row shape of the goods movement report.
DocKindDef::MovementShape shape(int order, const QString& note, bool in, bool fromHeader = false,
                                const QString& warehouse = QStringLiteral("h.ck_sn"),
                                const QString& warehouseNameOf = QString(),
                                const QString& joins = QString()) {
    // The warehouse and note arguments are SQL fragments rather than values. They name columns
    // through the aliases h (document header) and l (document line), so any new fragment has to
    // use those two or an alias brought in by its own joins.
    DocKindDef::MovementShape m;
    m.order = order;
    m.noteSql = note;
    m.in = in;
    m.fromHeader = fromHeader;
    m.warehouse = warehouse;
    m.warehouseNameOf = warehouseNameOf;
    m.noteJoins = joins;
    return m;
}

// Builds the definitions in two passes: first the plain fields of each kind, then year-end counts,
// movement shapes and print queries through kind(). push_back stores a copy, so once db or pd has
// been pushed a change to the local variable no longer reaches the result; later changes must go
// through kind().
std::deque<DocKindDef> builtIn() {
    std::deque<DocKindDef> all;
    DocKindDef db =
        StockDocKind("DB", QStringLiteral("库存调拨单"), "jxc_kcdbd", "jxc_dbsp", "db", "db_dbrq");
    // A transfer has two warehouses. The source stands as the document's warehouse; the target,
    // ck_in, comes in only through the movement shapes below.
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
    // The quantity is summed from the lines, while the value side is YearEndFrom::Zero with an
    // empty column: a transfer has no value column to offer here.
    db.yearEndCounts.append(
        {QStringLiteral("库存调拨单"), YearEndFrom::Lines, "db_sl", YearEndFrom::Zero, QString()});
    db.yearEndOrder = 7;
    {
        // In the goods movement report a transfer's line leaves the source warehouse and enters the
        // target one.
        const QString note = QStringLiteral(
            "'从(' || coalesce(co.ck_name,'') || ')调拨到(' || coalesce(ci.ck_name,'') || ')'");
        // Left joins together with coalesce keep a movement whose warehouse is gone from jxc_ckxx.
        // An inner join would drop the row, and a null name would turn the whole concatenated note
        // into null.
        const QString joins = QStringLiteral(
            " left join jxc_ckxx co on co.ck_sn=h.ck_out left join jxc_ckxx ci on ci.ck_sn=h.ck_in");
        db.movementShapes = {shape(5, note, false, false, "h.ck_out", QString(), joins),
                             shape(6, note, true, false, "h.ck_in", QString(), joins)};
    }
    all.push_back(db);

    DocKindDef pd = StockDocKind("PD", QStringLiteral("库存盘点单"), "jxc_kcpd", "jxc_kcpdsp", "pd", "pd_rq");
    pd.qtyCol = "pd_sl";
    pd.approveRight = pd.cancelRight = {"kcgl", 10};
    pd.cancelRefusal = QStringLiteral("您没有取消审核库存盘点单的权限！");
    pd.cancelConfirm = QStringLiteral("您的操作将取消当前的单据，确认吗？");
    pd.logCancel = QStringLiteral("取消审核库存盘点单：");
    pd.printKind = "kcpd";
    pd.templateWithCost = pd.templateWithoutCost = "kcpdd";
    // Both figures come from the header, and the second one is the held quantity kc_sl, not an
    // amount of money as in the split, bundle, loss and overflow entries below.
    pd.yearEndCounts.append(
        {QStringLiteral("库存盘点单"), YearEndFrom::Header, "pd_sl", YearEndFrom::Header, "kc_sl"});
    pd.yearEndOrder = 12;
    pd.writesExpenses = true;
    all.push_back(pd);

    // Holds just what differs between the four kinds; the loop derives the rest. The texts are
    // narrow literals with Chinese characters, hence fromUtf8 for title and filter.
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
        DocKindDef k = StockDocKind(s.code, QString::fromUtf8(s.title), s.header, s.lines, s.p, s.date);
        // The prefix gives the column name: "cf" becomes cf_sl, "bs" becomes bs_sl. A kind added
        // to the table must follow the same column naming.
        k.qtyCol = QString::fromLatin1(s.p) + "_sl";
        // In a split and a bundle the header itself carries a goods item with its quantity, which
        // is why their counts and shapes below read from the header as well as from the lines.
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
    // Returns a reference into the deque, so assignments change the stored definition. The code
    // must be one pushed above: for an unknown one the last element, BY, comes back.
    const auto kind = [&all](const char* code) -> DocKindDef& {
        for (DocKindDef& k : all)
            if (k.code == QLatin1String(code)) return k;
        return all.back();
    };
    {
        // A split counts the goods split and the goods it was split into; a bundle the other way round.
        DocKindDef& cf = kind("CF");
        // The header stores quantity and unit cost, so its value is multiplied out: 2 pieces split
        // at a cost of 30 count as 60. The lines already store their total in cf_zje.
        cf.yearEndCounts = {
            {QStringLiteral("被拆分商品"), YearEndFrom::Header, "cf_sl", YearEndFrom::Header, "cf_sl*cf_cbj"},
            {QStringLiteral("拆分成的商品"), YearEndFrom::Lines, "cf_sl", YearEndFrom::Lines, "cf_zje"}};
        cf.yearEndOrder = 10;
        DocKindDef& kb = kind("KB");
        kb.yearEndCounts = {
            {QStringLiteral("捆绑成的商品"), YearEndFrom::Header, "kb_sl", YearEndFrom::Header,
             "kb_sl*kb_cbj"},
            {QStringLiteral("被捆绑的商品"), YearEndFrom::Lines, "kb_sl", YearEndFrom::Lines, "kb_zje"}};
        kb.yearEndOrder = 11;
        DocKindDef& bs = kind("BS");
        bs.yearEndCounts = {
            {QStringLiteral("商品报损单"), YearEndFrom::Lines, "bs_sl", YearEndFrom::Lines, "bs_zje"}};
        bs.yearEndOrder = 8;
        DocKindDef& by = kind("BY");
        by.yearEndCounts = {
            {QStringLiteral("商品报溢单"), YearEndFrom::Lines, "by_sl", YearEndFrom::Lines, "by_zje"}};
        by.yearEndOrder = 9;
        // The goods movement report: a loss or an overflow with its note, a split's goods leaving
        // and its parts entering (each part in the warehouse its line names), a bundle the other way
        // round.
        bs.movementShapes = {shape(7, QStringLiteral("'报损:' || coalesce(h.bs_note,'')"), false)};
        by.movementShapes = {shape(8, QStringLiteral("'报溢:' || coalesce(h.by_note,'')"), true)};
        // The header's goods leave as one movement per document (fromHeader), the parts enter as
        // one movement per line.
        cf.movementShapes = {shape(9, QStringLiteral("'拆分减少'"), false, true),
                             shape(10, QStringLiteral("'拆分增加'"), true, false, "h.ck_sn", "l.ck_sn")};
        kb.movementShapes = {shape(11, QStringLiteral("'捆绑增加'"), true, true),
                             shape(12, QStringLiteral("'捆绑减少'"), false, false, "h.ck_sn", "l.ck_sn")};
    }

    // The lines of the printed documents. A transfer's lines are valued at selling prices.
    kind("DB").printLinesSql =
        "select b.*, a.g_name, a.g_jm, a.dw_name, a.gg_name, a.g_sj, b.db_sl * a.g_sj as zje from "
        "jxc_dbsp b "
        "inner join jxc_goods a on b.g_sn=a.g_sn where b.gl_djh=? order by b.id";
    for (const char* c : {"BS", "BY"}) {
        DocKindDef& k = kind(c);
        // The aliases sl, dj, zje and dnote give both kinds the same field names, which their
        // shared templates bsby and bsby2 can rely on. PrintGoodsJoin() follows the table name
        // directly and has to supply the aliases a and b used in the select; it is appended after
        // arg(), so its text takes no part in the substitution.
        k.printLinesSql =
            QStringLiteral("select a.%1_sl as sl, a.%1_dj as dj, a.%1_zje as zje, a.%1_note as dnote, "
                           "a.gl_djh, b.g_name, b.dw_name, b.gg_name, a.color_name, a.g_sn, a.g_xlh "
                           "from %2")
                .arg(k.ledgerFlag, k.lineTable) +
            PrintGoodsJoin() + "where a.gl_djh=? order by a.id";
    }
    for (const char* c : {"CF", "KB"})
        kind(c).printLinesSql = "select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, c.ck_name from " +
                                kind(c).lineTable + PrintGoodsJoin() +
                                "inner join jxc_ckxx c on a.ck_sn=c.ck_sn where a.gl_djh=? order by a.id";
    // The difference is computed for each line as counted minus held: 8 counted against 10 held
    // prints −2. Lines come newest first, unlike the other kinds' queries here.
    kind("PD").printLinesSql = "select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, "
                               "a.pd_sl - a.kc_sl as cysl from jxc_kcpdsp" +
                               PrintGoodsJoin() + "where a.gl_djh=? order by a.id desc";
    return all;
}
} // namespace

void InstallInventoryKinds() {
    // DB stands for the whole set: once it is registered, a further call does nothing, so the
    // kinds are not registered twice.
    if (FindKind(QStringLiteral("DB"))) return;
    for (const DocKindDef& k : builtIn())
        RegisterBuiltInKind(k);
}
