/*
 * Builds the data sources for goods-list lines summed per party, goods and day or month, and for
 * the single lines behind such a sum. Daily and Monthly differ in their period condition and
 * bucket expression, then share summaryWhere for the filters and summary for the statement. Moves
 * applies the same line kinds, joins and warehouse restriction, so it draws on the same set of
 * lines. Conditions travel as a Where whose SQL text and bound values must stay in the same order.
 * Column visibility is decided by rights and settings, apart from the SQL, which selects the
 * figures either way.
 */
#include "rkrbyb.h"
#include "dataaccess.h"
#include "settingscache.h"
#include "statcommon.h"

using namespace stat;

namespace rkrbyb {

namespace {
// The list is pasted into the SQL as literals, so it takes no bound value and does not shift the
// order of the others.
QString flags(Side side) {
    return side == Side::In ? QStringLiteral("('cj', 'ct')") : QStringLiteral("('xs', 'xt')");
}
// These are inner joins: a line whose goods or warehouse code has no match drops out of summaries
// and moves alike. The aliases l, g and c are used by the conditions and select lists below.
const QString kFrom = QStringLiteral(
    "from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn join jxc_ckxx c on c.ck_sn = l.ck_sn ");

bool taxShown() {
    return ColumnRightGranted(ColumnRight::Tax);
}
bool discountShown() {
    return StrIsTrue(SysParam(QStringLiteral("cs_jhzk")));
}

// Filters shared by both summaries. A blank party text means no party filter, even if a code is
// still set. A text without a code names no known party, so the condition 1 = 0 yields an empty
// result instead of showing all parties.
Where summaryWhere(Side side, const SourceParams& p, const Filter& f) {
    Where w;
    Contains(w, {"g.g_sn", "g.g_jm", "g.g_name"}, f.goodsText);
    if (!f.partyText.trimmed().isEmpty()) {
        if (f.partySn.isEmpty())
            w.add(QStringLiteral("1 = 0"));
        else
            w.add(QStringLiteral("l.ghs_sn = ?"), {f.partySn});
    }
    RestrictWarehouses(w, QStringLiteral("l.ck_sn"), p);
    (void)side;
    return w;
}

// The amount columns of a summary: purchases need the cost right, sales also the sales right.
QList<SourceColumn> summaryFigures(Side side, bool daily) {
    const bool out = side == Side::Out;
    // Captures the side by value, because the column conditions holding this lambda outlive the
    // call.
    const auto amountRight = [out] {
        return ColumnRightGranted(ColumnRight::Cost) && (!out || ColumnRightGranted(ColumnRight::Sales));
    };
    // The net and tax amounts also need the tax right, while the total needs only the amount
    // right. A user without the tax right therefore still sees the total, but not how it splits.
    QList<SourceColumn> c{
        SourceColumn("sl", "数量", 70).format(kQty).sum(),
        SourceColumn("je", "金额", 90).format(kMoney).sum().when([amountRight] {
            return amountRight() && taxShown();
        }),
        SourceColumn("taxje", "税额", 90).format(kMoney).sum().when([amountRight] {
            return amountRight() && taxShown();
        }),
        SourceColumn("zje", daily ? "合计金额" : "总金额", 90).format(kMoney).sum().when(amountRight)};
    // Added for the Out side only, matching the select list in summary, which has zcb and lr only
    // there.
    if (out)
        c << SourceColumn("zcb", "销售成本", 90).format(kMoney).sum()
          << SourceColumn("lr", "利润", 90).format(kMoney).sum();
    return c;
}

// Groups by party name, party code, goods and bucket, so lines of one code under two party names
// give two rows. The goods attributes are wrapped in max() because they are not grouping keys. The
// bucket is pasted in twice, in the select list and the grouping, so it must be a fixed SQL
// expression and never typed text.
DataSource summary(Side side, const Where& w, const QString& bucket, bool daily) {
    const bool out = side == Side::Out;
    // The alias of the bucket, rq or tjrq, must match the column and the sort order given below.
    // The conditions follow the flag test directly, so their text has to bring its own leading
    // "and".
    const QString sql =
        "select max(l.ghs_name) as ghs_name, l.ghs_sn, l.g_sn, " + bucket + " as " + (daily ? "rq" : "tjrq") +
        ", max(g.g_name) as g_name, max(g.dw_name) as dw_name, max(g.gg_name) as gg_name, "
        "max(g.color_name) as color_name, max(g.g_sptm) as g_sptm, max(g.g_sccs) as g_sccs, "
        "max(g.g_bz) as g_bz, sum(l.gl_sl) as sl, sum(l.gl_je) as je, sum(l.gl_taxje) as taxje, "
        "sum(l.gl_zje) as zje" +
        (out ? ", sum(l.gl_zcb) as zcb, sum(l.gl_lr) as lr " : " ") + kFrom + "where l.gl_flag in " +
        flags(side) + w.sql + " group by l.ghs_name, l.ghs_sn, l.g_sn, " + bucket;
    QList<SourceColumn> cols{SourceColumn("ghs_name", out ? "客户名称" : "供货商名称", 120).count("记录数："),
                             SourceColumn("ghs_sn", "编号").hidden(),
                             daily ? SourceColumn("rq", "日期", 90) : SourceColumn("tjrq", "月份", 70),
                             SourceColumn("g_sn", "商品编号", 80),
                             SourceColumn("g_name", "商品名称", 140),
                             SourceColumn("dw_name", "单位", 50),
                             SourceColumn("gg_name", "规格型号", 90),
                             SourceColumn("color_name", "颜色", 60)};
    cols << summaryFigures(side, daily);
    if (daily) cols << SourceColumn("g_bz", "备注", 120);
    // Newest bucket first; the remaining keys are the other grouping columns, which gives the rows
    // a fixed order.
    return Source(daily ? QStringLiteral("rkrbyb.daily") : QStringLiteral("rkrbyb.monthly"), sql, w.values,
                  cols,
                  daily ? QStringLiteral("rq desc, l.g_sn, ghs_name, l.ghs_sn")
                        : QStringLiteral("tjrq desc, l.g_sn, ghs_name, l.ghs_sn"));
}
} // namespace

// A line's date is cut to its first ten characters, so lines with different times on one day fall
// into one row.
DataSource Daily(Side side, const SourceParams& p, const Filter& f) {
    Where w;
    Period(w, QStringLiteral("l.gl_kdrq"), p.from, p.to);
    const Where rest = summaryWhere(side, p, f);
    // Text and values are appended in step: the placeholders are positional, so the period's
    // values must stay ahead of the filters' values.
    w.sql += rest.sql;
    w.values << rest.values;
    return summary(side, w, QStringLiteral("substr(l.gl_kdrq, 1, 10)"), true);
}

DataSource Monthly(Side side, const SourceParams& p, const Filter& f, const QString& fromMonth,
                   const QString& toMonth) {
    Where w;
    // Months compare as "yyyy-MM" text with both ends included: with "2024-03" as the last month,
    // a line dated "2024-03-31" is cut to "2024-03" and still counts.
    w.add(QStringLiteral("substr(l.gl_kdrq, 1, 7) >= ?"), {fromMonth});
    w.add(QStringLiteral("substr(l.gl_kdrq, 1, 7) <= ?"), {toMonth});
    const Where rest = summaryWhere(side, p, f);
    w.sql += rest.sql;
    w.values << rest.values;
    return summary(side, w, QStringLiteral("substr(l.gl_kdrq, 1, 7)"), false);
}

// Lists the lines behind one summary row, identified by its bucket, party code and goods code.
DataSource Moves(Side side, const SourceParams& p, const QString& dayOrMonth, const QString& partySn,
                 const QString& goodsSn, bool daily) {
    const bool out = side == Side::Out;
    Where w;
    // The prefix length must fit the bucket passed in: ten characters for a day such as
    // "2024-03-05", seven for a month such as "2024-03".
    w.add(QStringLiteral("substr(l.gl_kdrq, 1, %1) = ?").arg(daily ? 10 : 7), {dayOrMonth});
    // A line without a party code may hold NULL, which plain equality never matches; coalesce lets
    // it be found by an empty code.
    w.add(QStringLiteral("coalesce(l.ghs_sn, '') = ?"), {partySn});
    w.add(QStringLiteral("l.g_sn = ?"), {goodsSn});
    // The same restriction as in the summaries; without it the lines could add up to more than the
    // row they explain.
    RestrictWarehouses(w, QStringLiteral("l.ck_sn"), p);
    const auto cost = [] { return ColumnRightGranted(ColumnRight::Cost); };
    // Net amount, tax amount and taxed price together would reveal the cost figures, so they need
    // the cost right besides the tax right.
    const auto costAndTax = [] { return ColumnRightGranted(ColumnRight::Cost) && taxShown(); };
    QList<SourceColumn> cols{
        SourceColumn("id", "id").hidden(),
        SourceColumn("gl_djh", "单据号", 110).count("记录数："),
        SourceColumn("gl_kdrq", "开单日期", 90),
        SourceColumn("g_sn", "商品编号", 80),
        SourceColumn("g_name", "商品名称", 140),
        SourceColumn("gg_name", "规格型号", 90),
        SourceColumn("dw_name", "单位", 50),
        SourceColumn("gl_dj", "单价", 80).format(kMoney).when(cost),
        SourceColumn("gl_dzl", "折扣", 60).format(kMoney).when(discountShown),
        SourceColumn("gl_sl", "数量", 70).format(kQty).sum(),
        SourceColumn("gl_je", "金额", 90).format(kMoney).sum().when(costAndTax),
        SourceColumn("gl_tax", "税率", 70).format(kRate).when(taxShown),
        SourceColumn("gl_taxdj", "含税单价", 80).format(kMoney).when(costAndTax),
        SourceColumn("gl_taxje", daily ? "税金" : "税额", 90).format(kMoney).sum().when(costAndTax),
        SourceColumn("gl_zje", "总金额", 90).format(kMoney).sum().when(cost),
        SourceColumn("ck_name", "仓库名称", 80)};
    if (out)
        cols << SourceColumn("gl_cbj", "成本价", 80).format(kMoney)
             << SourceColumn("gl_zcb", "总成本", 90).format(kMoney).sum()
             << SourceColumn("gl_lr", "利润", 90).format(kMoney).sum();
    // The statement is the same for both sides; the cost and profit fields are selected regardless
    // and get columns only for Out.
    const QString sql = "select l.id, l.gl_djh, l.gl_kdrq, l.g_sn, l.g_name, l.gg_name, l.dw_name, l.gl_dj, "
                        "l.gl_dzl, l.gl_sl, l.gl_je, l.gl_tax, l.gl_taxdj, l.gl_taxje, l.gl_zje, c.ck_name, "
                        "l.gl_cbj, l.gl_zcb, l.gl_lr, l.ghs_name " +
                        kFrom + "where l.gl_flag in " + flags(side) + w.sql;
    // The id comes last as a tie-breaker, so lines of one document with the same goods keep a
    // stable order.
    return Source(QStringLiteral("rkrbyb.moves"), sql, w.values, cols,
                  QStringLiteral("l.gl_kdrq desc, l.g_sn, l.ghs_name, l.gl_djh, l.id"));
}

} // namespace rkrbyb
