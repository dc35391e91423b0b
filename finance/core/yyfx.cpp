/*
 * Computes the key figures of a period and warehouse, turns them into display texts, and describes
 * a daily and a monthly table of purchases and sales. Compute runs its statements at once and
 * fills one Overview, which Texts then only formats. Document counts and quantities come from
 * approved headers and their lines, while cost, profit and both tables come from the ledger. Daily
 * and Monthly share the select items of ledgerSums and return DataSource objects.
 */
#include "yyfx.h"
#include "statcommon.h"

using namespace stat;

namespace yyfx {

namespace {
bool allWarehouses(const QString& sn) {
    return sn.isEmpty() || sn == QLatin1String("-1");
}

// The period, the chosen warehouse and the operator's restriction on a header or ledger row.
Where scoped(const SourceParams& p, const QString& dateColumn, const QString& warehouseColumn) {
    // The chosen warehouse narrows the operator's restriction and does not replace it; both
    // conditions apply together.
    Where w;
    Period(w, dateColumn, p.from, p.to);
    if (!allWarehouses(p.warehouseSn)) w.add(warehouseColumn + QStringLiteral(" = ?"), {p.warehouseSn});
    RestrictWarehouses(w, warehouseColumn, p);
    return w;
}

// One document kind: its approved headers of the period and the sums of their lines, as one row
// (the kind's tag, the count, the quantity, the amount).
struct DocKind {
    // These strings are table and column names pasted into the SQL text, not bound values, so they
    // have to be fixed names from the code.
    QString tag, header, lines, key, lineKey, status, date, warehouse, qty, amount;
};

// Appends its values to the caller's list, so the statements must be joined in the order of the
// calls.
QString kindStatement(const DocKind& k, const SourceParams& p, QVariantList& values) {
    const Where w = scoped(p, "h." + k.date, "h." + k.warehouse);
    values << w.values;
    // The left join lets a document without lines still count, and distinct counts one with three
    // lines once. Quantity and amount come from the lines alone, so the repeated header does not
    // inflate them. With no group by there is one row even when nothing matches, holding zeros.
    return "select '" + k.tag + "' as tag, count(distinct h." + k.key + ") as ds, coalesce(sum(d." + k.qty +
           "), 0) as sl, coalesce(sum(d." + k.amount + "), 0) as je from " + k.header + " h left join " +
           k.lines + " d on d." + k.lineKey + " = h." + k.key + " where h." + k.status + " = 1" + w.sql;
}

struct KindSums {
    // Zero by default, which is also what Compute gets from value() for a tag that is not in the
    // map.
    int count = 0;
    Decimal qty, amount;
};

// The kinds of one section read in one statement.
QMap<QString, KindSums> readKinds(const QList<DocKind>& kinds, const SourceParams& p) {
    // Expects at least one kind, since an empty list would leave no statement to run. Results are
    // found by tag, not by row order, so tags within one call must differ or the later row
    // replaces the earlier.
    QVariantList values;
    QStringList parts;
    for (const DocKind& k : kinds) parts << kindStatement(k, p, values);
    QMap<QString, KindSums> out;
    const SourceRows rows = FetchStatement(parts.join(QStringLiteral(" union all ")), values);
    for (int i = 0; i < rows.rows.size(); ++i) {
        KindSums s;
        s.count = rows.value(i, "ds").toInt();
        s.qty = Decimal::fromVariant(rows.value(i, "sl"));
        s.amount = Decimal::fromVariant(rows.value(i, "je"));
        out.insert(rows.value(i, "tag").toString(), s);
    }
    return out;
}

// The arguments follow the field order of DocKind. All ten are plain strings, so two swapped names
// still compile and show up only in the SQL.
DocKind kind(const char* tag, const char* header, const char* lines, const char* key, const char* lineKey,
             const char* status, const char* date, const char* warehouse, const char* qty, const char* amount) {
    return {tag, header, lines, key, lineKey, status, date, warehouse, qty, amount};
}

// The payments and receipts of the period, suppliers and customers not disabled; no warehouse.
void readPayments(const SourceParams& p, Overview& o) {
    Where w;
    Period(w, QStringLiteral("k.k_rq"), p.from, p.to);
    QVariantList values = w.values;
    // The same conditions stand in both halves of the union, so their values are bound twice.
    values << w.values;
    // The count takes in only FK or SK rows, because the case gives null for other types and
    // count() skips nulls. The two sums cover every row of the party type in the period, whatever
    // its k_djlx.
    const QString sql =
        "select 'ghs' as tag, count(case when k.k_djlx = 'FK' then 1 end) as ds, coalesce(sum(k.k_yfje), 0) "
        "as yf, coalesce(sum(k.k_sfje), 0) as sf from jxc_ysyfk k join jxc_ghsxx s on s.ghs_sn = k.k_ghskh "
        "where k.k_type = 'ghs' and s.ghs_forbid = 0" +
        w.sql +
        " union all select 'kh' as tag, count(case when k.k_djlx = 'SK' then 1 end) as ds, "
        "coalesce(sum(k.k_yfje), 0) as yf, coalesce(sum(k.k_sfje), 0) as sf from jxc_ysyfk k "
        "join jxc_khxx c on c.kh_sn = k.k_ghskh where k.k_type = 'kh' and c.kh_forbid = 0" +
        w.sql;
    const SourceRows rows = FetchStatement(sql, values);
    for (int i = 0; i < rows.rows.size(); ++i) {
        const bool supplier = rows.value(i, "tag").toString() == QLatin1String("ghs");
        (supplier ? o.ghsds : o.khds) = rows.value(i, "ds").toInt();
        (supplier ? o.yfghs : o.yskh) = Decimal::fromVariant(rows.value(i, "yf"));
        (supplier ? o.sfghs : o.sskh) = Decimal::fromVariant(rows.value(i, "sf"));
    }
}

// The stock now of the goods on sale, the pseudo-goods aside.
void readStock(const SourceParams& p, Overview& o) {
    Where w;
    if (!allWarehouses(p.warehouseSn)) w.add(QStringLiteral("k.ck_sn = ?"), {p.warehouseSn});
    RestrictWarehouses(w, QStringLiteral("k.ck_sn"), p);
    // No period applies, as these are current quantities. The value is quantity times cost per
    // stock row: 10 at 2.5 and 4 at 3 give 37. A null g_jy counts as 0.
    const SourceRows rows = FetchStatement(
        "select coalesce(sum(k.kc_sl), 0) as sl, coalesce(sum(k.kc_sl * k.kc_cbj), 0) as zj from jxc_kcsp k "
        "join jxc_goods g on g.g_sn = k.g_sn where coalesce(g.g_jy, 0) = 0 and k.g_sn <> '00000000'" +
            w.sql,
        w.values);
    if (rows.rows.isEmpty()) return;
    o.kczl = Decimal::fromVariant(rows.value(0, "sl"));
    // Rounded once after summing, so that rounding differences of single rows do not add up.
    o.kczj = Decimal::fromVariant(rows.value(0, "zj")).rounded(2);
}

// The cost and profit of the sales and customer returns in the ledger.
void readProfit(const SourceParams& p, Overview& o) {
    const Where w = scoped(p, QStringLiteral("l.gl_kdrq"), QStringLiteral("l.ck_sn"));
    const SourceRows rows = FetchStatement(
        "select coalesce(sum(l.gl_zcb), 0) as cb, coalesce(sum(l.gl_lr), 0) as lr, coalesce(sum(l.gl_zje), 0) "
        "as je from jxc_goodslist l where l.gl_flag in ('xs', 'xt')" +
            w.sql,
        w.values);
    if (rows.rows.isEmpty()) return;
    o.xscb = Decimal::fromVariant(rows.value(0, "cb"));
    o.xslr = Decimal::fromVariant(rows.value(0, "lr"));
    const Decimal amount = Decimal::fromVariant(rows.value(0, "je"));
    // A zero amount gives a margin of zero instead of a division by zero. Multiplying by 100 first
    // keeps the two decimals for the percentage: profit 1 on 3 gives 33.33, not 0.33 times 100.
    o.xsmll = amount.isZero() ? Decimal() : (o.xslr * Decimal(100)).divided(amount, 2);
}

QString plain(Decimal d) {
    return d.toString();
}
QString yuan(Decimal d) {
    return d.toString() + QStringLiteral("元");
}
QString yuan2(Decimal d) {
    return d.toString(2) + QStringLiteral("元");
}

const QString kLedgerFrom = QStringLiteral("from jxc_goodslist l where l.gl_flag in ('cj', 'ct', 'xs', 'xt')");

// The purchase and sales sums of ledger rows, as select items.
QString ledgerSums(const QString& je, const QString& taxje, const QString& zje) {
    // The parameters are name patterns whose %1 becomes cg or xs. Daily passes "%1je" for gl_je,
    // but Monthly passes "%1je3" for it and "%1je" for gl_zje, so cgje and xsje mean different
    // amounts in the two tables.
    const auto pur = [](const QString& f) {
        return "sum(case when l.gl_flag in ('cj', 'ct') then l." + f + " else 0 end)";
    };
    const auto sal = [](const QString& f) {
        return "sum(case when l.gl_flag in ('xs', 'xt') then l." + f + " else 0 end)";
    };
    // xscb is derived as amount less profit, 120 less 30 giving 90, and not read from gl_zcb as
    // readProfit does. The case expressions let one grouping serve purchases and sales.
    return pur("gl_sl") + " as cgsl, " + pur("gl_je") + " as " + je.arg("cg") + ", " + pur("gl_taxje") + " as " +
           taxje.arg("cg") + ", " + pur("gl_zje") + " as " + zje.arg("cg") + ", " + sal("gl_sl") + " as xssl, " +
           sal("gl_je") + " as " + je.arg("xs") + ", " + sal("gl_taxje") + " as " + taxje.arg("xs") + ", " +
           sal("gl_zje") + " as " + zje.arg("xs") + ", " + sal("gl_je") + " - " + sal("gl_lr") + " as xscb, " +
           sal("gl_lr") + " as xslr";
}

SourceColumn money(const char* field, const char* caption, ColumnRight right = ColumnRight::None) {
    return SourceColumn(field, caption, 90, right).format(kMoney).sum();
}
// A tax column: shown with the tax switch to those who may see the amount it belongs to.
SourceColumn taxMoney(const char* field, const char* caption, ColumnRight amountRight) {
    // amountRight is captured by value because the check is kept in the returned column and
    // outlives this call.
    return money(field, caption, ColumnRight::Tax).when([amountRight] { return ColumnRightGranted(amountRight); });
}
SourceColumn qty(const char* field, const char* caption) {
    return SourceColumn(field, caption, 80).format(kQty).sum();
}
} // namespace

// Each step fills its own fields of o and none reads another's, so their order does not matter.
Overview Compute(const SourceParams& p) {
    Overview o;
    const auto purchases = readKinds(
        {kind("cj", "jxc_jhd", "jxc_jhsp", "j_sn", "j_sn", "j_status", "j_jhrq", "ck_sn", "jh_sl", "jh_zje"),
         kind("ct", "jxc_thd", "jxc_thsp", "gl_djh", "gl_djh", "th_status", "th_thrq", "ck_sn", "th_sl", "th_zje")},
        p);
    o.cgds = purchases.value("cj").count;
    o.cgsl = purchases.value("cj").qty;
    o.cgje = purchases.value("cj").amount;
    o.cgthds = purchases.value("ct").count;
    o.cgthsl = purchases.value("ct").qty;
    o.cgthje = purchases.value("ct").amount;

    const auto sales = readKinds(
        {kind("xs", "jxc_lsxsd", "jxc_lsxssp", "gl_djh", "gl_djh", "ls_status", "ls_xsrq", "ck_sn", "ls_sl",
              "ls_zje"),
         kind("xt", "jxc_xsthd", "jxc_xsthsp", "gl_djh", "gl_djh", "th_status", "th_xsrq", "ck_sn", "th_sl",
              "th_zje")},
        p);
    o.xsds = sales.value("xs").count;
    o.xssl = sales.value("xs").qty;
    o.xsje = sales.value("xs").amount;
    o.xsthds = sales.value("xt").count;
    o.xsthsl = sales.value("xt").qty;
    o.xsthje = sales.value("xt").amount;

    // Filters by ck_out, so with a warehouse chosen the transfers that leave it are counted, not
    // those arriving.
    const auto transfers = readKinds(
        {kind("db", "jxc_kcdbd", "jxc_dbsp", "gl_djh", "gl_djh", "db_status", "db_dbrq", "ck_out", "db_sl", "db_zje")},
        p);
    o.djzs = transfers.value("db").count;
    o.dczl = transfers.value("db").qty;

    const auto adjust = readKinds(
        {kind("bs", "jxc_bsd", "jxc_bssp", "gl_djh", "gl_djh", "bs_status", "bs_bsrq", "ck_sn", "bs_sl", "bs_zje"),
         kind("by", "jxc_byd", "jxc_bysp", "gl_djh", "gl_djh", "by_status", "by_byrq", "ck_sn", "by_sl", "by_zje")},
        p);
    o.bsds = adjust.value("bs").count;
    o.bssl = adjust.value("bs").qty;
    o.bsje = adjust.value("bs").amount;
    o.byds = adjust.value("by").count;
    o.bysl = adjust.value("by").qty;
    o.byje = adjust.value("by").amount;

    readStock(p, o);
    readPayments(p, o);
    readProfit(p, o);
    return o;
}

QMap<QString, QString> Texts(const Overview& o) {
    QMap<QString, QString> t;
    t["cgds"] = QString::number(o.cgds);
    t["cgthds"] = QString::number(o.cgthds);
    t["cgsl"] = plain(o.cgsl);
    t["cgje"] = yuan(o.cgje);
    t["cgthsl"] = plain(o.cgthsl);
    t["cgthje"] = yuan(o.cgthje);
    t["cgzsl"] = plain(o.cgsl - o.cgthsl);
    // Net of returns, 1000 less 150 giving 850.00, and without the unit that the gross amounts
    // carry.
    t["cgzje"] = (o.cgje - o.cgthje).toString(2);
    t["xsds"] = QString::number(o.xsds);
    t["xsthds"] = QString::number(o.xsthds);
    t["xssl"] = plain(o.xssl);
    t["xsje"] = yuan(o.xsje);
    t["xsthsl"] = plain(o.xsthsl);
    t["xsthje"] = yuan(o.xsthje);
    t["xszsl"] = plain(o.xssl - o.xsthsl);
    t["xszje"] = (o.xsje - o.xsthje).toString(2);
    t["djzs"] = QString::number(o.djzs);
    t["dczl"] = plain(o.dczl);
    // Shows the same figure as dczl, since Compute reads a single quantity for transfers.
    t["drzl"] = plain(o.dczl);
    t["bsds"] = QString::number(o.bsds);
    t["bssl"] = plain(o.bssl);
    t["bsje"] = yuan(o.bsje);
    t["byds"] = QString::number(o.byds);
    t["bysl"] = plain(o.bysl);
    t["byje"] = yuan(o.byje);
    t["kczl"] = plain(o.kczl);
    t["kczj"] = yuan(o.kczj);
    t["ghsds"] = QString::number(o.ghsds);
    t["yfghs"] = yuan2(o.yfghs);
    t["sfghs"] = yuan2(o.sfghs);
    t["khds"] = QString::number(o.khds);
    t["yskh"] = yuan2(o.yskh);
    t["sskh"] = yuan2(o.sskh);
    t["xscb"] = yuan(o.xscb);
    t["xslr"] = yuan(o.xslr);
    t["xsmll"] = o.xsmll.toString(2) + QStringLiteral("%");
    return t;
}

DataSource Daily(const SourceParams& p) {
    // Cuts the time off the date text, so "2024-03-05 14:20" groups under "2024-03-05".
    const QString day = QStringLiteral("substr(l.gl_kdrq, 1, 10)");
    const Where w = scoped(p, QStringLiteral("l.gl_kdrq"), QStringLiteral("l.ck_sn"));
    // Days without ledger rows do not appear. The margin is taken on gl_je, whereas the one in
    // readProfit is taken on gl_zje.
    const QString sql =
        "select t.* from (select " + day + " as gl_kdrq, " +
        ledgerSums(QStringLiteral("%1je"), QStringLiteral("%1taxje"), QStringLiteral("%1zje")) + ", " +
        MarginSql(QStringLiteral("sum(case when l.gl_flag in ('xs', 'xt') then l.gl_lr else 0 end)"),
                  QStringLiteral("sum(case when l.gl_flag in ('xs', 'xt') then l.gl_je else 0 end)")) +
        " as lrl " + kLedgerFrom + w.sql + " group by " + day + ") t where 1 = 1";
    // Sales cost needs the Profit right, not Cost: next to the sales amount it would reveal the
    // profit.
    return Source(QStringLiteral("yyfx.daily"), sql, w.values,
                  {SourceColumn("gl_kdrq", "日期", 90).count("记录数："), qty("cgsl", "采购数量"),
                   taxMoney("cgje", "采购金额", ColumnRight::Cost), taxMoney("cgtaxje", "采购税额", ColumnRight::Cost),
                   money("cgzje", "采购总金额", ColumnRight::Cost), qty("xssl", "销售数量"),
                   taxMoney("xsje", "销售金额", ColumnRight::Sales), taxMoney("xstaxje", "销售税额", ColumnRight::Sales),
                   money("xszje", "销售总金额", ColumnRight::Sales), money("xscb", "销售成本", ColumnRight::Profit),
                   money("xslr", "销售利润", ColumnRight::Profit),
                   SourceColumn("lrl", "毛利率(%)", 80, ColumnRight::Profit).format(kMoney)},
                  QStringLiteral("t.gl_kdrq"));
}

// The months come from the arguments, not from the period in p. They are compared as text, so they
// need the zero-padded form "2024-02"; "2024-2" would sort after "2024-10".
DataSource Monthly(const SourceParams& p, const QString& fromMonth, const QString& toMonth) {
    Where stock;
    stock.add(QStringLiteral("k.js_rq >= ?"), {fromMonth}).add(QStringLiteral("k.js_rq <= ?"), {toMonth});
    RestrictWarehouses(stock, QStringLiteral("k.ck_sn"), p);
    const QString month = QStringLiteral("substr(l.gl_kdrq, 1, 7)");
    Where moves;
    moves.add(month + " >= ?", {fromMonth}).add(month + " <= ?", {toMonth});
    RestrictWarehouses(moves, QStringLiteral("l.ck_sn"), p);
    // The stock sub-select stands first in the text, so its values go first.
    QVariantList values = stock.values;
    values << moves.values;
    // The rows are the months found in jxc_kcjs: one without purchases or sales stays with empty
    // figures, and one with movements but no stock record is not listed. Both sides are summed per
    // month before the join, so neither multiplies the other.
    const QString sql =
        "select t.* from (select j.js_rq, j.sl, j.zje, m.cgsl, m.cgje3, m.cgtaxje3, m.cgje, m.xssl, m.xsje3, "
        "m.xstaxje3, m.xsje, m.xscb, m.xslr, " +
        MarginSql(QStringLiteral("m.xslr"), QStringLiteral("m.xsje3")) +
        " as lrl from (select k.js_rq, sum(k.js_sl) as sl, round(sum(k.js_zje), 2) as zje from jxc_kcjs k "
        "where 1 = 1" +
        stock.sql + " group by k.js_rq) j left join (select " + month + " as ym, " +
        ledgerSums(QStringLiteral("%1je3"), QStringLiteral("%1taxje3"), QStringLiteral("%1je")) + " " + kLedgerFrom +
        moves.sql + " group by " + month + ") m on m.ym = j.js_rq) t where 1 = 1";
    return Source(QStringLiteral("yyfx.monthly"), sql, values,
                  {SourceColumn("js_rq", "统计月份", 80).count("记录数："), qty("sl", "库存数量"),
                   money("zje", "库存总金额", ColumnRight::Cost), qty("cgsl", "采购数量"),
                   taxMoney("cgje3", "采购金额", ColumnRight::Cost), taxMoney("cgtaxje3", "采购税额", ColumnRight::Cost),
                   money("cgje", "采购总金额", ColumnRight::Cost), qty("xssl", "销售数量"),
                   taxMoney("xsje3", "销售金额", ColumnRight::Sales), taxMoney("xstaxje3", "销售税额", ColumnRight::Sales),
                   money("xsje", "销售总金额", ColumnRight::Sales), money("xscb", "销售成本", ColumnRight::Profit),
                   money("xslr", "销售利润", ColumnRight::Profit),
                   SourceColumn("lrl", "毛利率(%)", 80, ColumnRight::Profit).format(kMoney)},
                  QStringLiteral("t.js_rq desc"));
}

} // namespace yyfx
