/*
 * Describes the sales rankings as DataSource records and turns them into sorted statements. A
 * builder fills in the select with its fixed conditions, names the columns that the period,
 * warehouse, class and key apply to, and sets grouping, order and captions. Rank then has
 * RankStatement wrap the grouped select and sort it from outside, and fetches the rows. Slow
 * movers go through a statement of their own that also filters on the grouped row counts, and the
 * goods picker reads the catalogue without the ledger. Field names tie it together: the aliases in
 * the select, the column list and the order must agree.
 */
#include "spxsph.h"
#include "dataaccess.h"
#include "statcommon.h"

using namespace stat;

namespace spxsph {

namespace {
// The money and turnover patterns of the ranking.
const QString kYuan = QStringLiteral("￥,0.00;-￥,0.00");
const QString kMargin = QStringLiteral("0.00;-0.00");
// Needs the ledger under alias l. The slow movers write their own flag list because they read
// purchases as well.
const QString kSalesRows = QStringLiteral("l.gl_flag in ('xs', 'xt')");
// A null g_jy counts as 0, so goods on which the flag was never set stay in. Needs jxc_goods under
// alias g.
const QString kEligible = QStringLiteral("coalesce(g.g_jy, 0) = 0 and g.g_sn <> '00000000'");

// Handed to when() as a function, so the column receives the test itself and not an answer worked
// out while the list is built.
bool salesRight() {
    return ColumnRightGranted(ColumnRight::Sales);
}
// Shown under two rights: Tax on the column and Sales through when().
SourceColumn taxSum(const QString& field, const QString& caption) {
    return SourceColumn(field, caption, 90, ColumnRight::Tax).format(kYuan).sum().when(salesRight);
}
SourceColumn moneySum(const QString& field, const QString& caption, ColumnRight right) {
    return SourceColumn(field, caption, 100, right).format(kYuan).sum();
}
SourceColumn qtySum(const QString& field, const QString& caption) {
    return SourceColumn(field, caption, 80).format(kQty).sum();
}
// Has no footer sum because percentages do not add up: rows of 10% and 30% do not make 40%.
SourceColumn margin() {
    return SourceColumn("mll", QStringLiteral("毛利率(%)"), 70, ColumnRight::Profit).format(kMargin);
}

// The aliases given here are the field names used by the column lists and by orderBy. Without
// profit neither lr nor mll is selected, so a list built that way must not show them.
QString sums(bool withProfit) {
    QString s = "sum(l.gl_sl) as xssl, sum(l.gl_je) as je, sum(l.gl_taxje) as taxje, sum(l.gl_zje) as zje";
    // The margin is taken from the sums, not averaged over lines: profits of 10 on 100 and 10 on
    // 20 count as 20 on 120, not as the mean of 10% and 50%.
    if (withProfit) s += ", sum(l.gl_lr) as lr, " + MarginSql("sum(l.gl_lr)", "sum(l.gl_je)") + " as mll";
    return s;
}

// Goods of the catalogue that rank: sold in the period, of the chosen warehouse, the key found in the
// catalogue's code, short code, name or size and model.
DataSource eligibleGoods(const QString& fields, const QString& joins) {
    DataSource s;
    // The select already ends inside a where clause, so joins have to be passed in and cannot be
    // appended afterwards.
    s.select = "select " + fields + " from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn " + joins +
               " where " + kSalesRows + " and " + kEligible;
    // These members only name the columns; the period, warehouse and key themselves arrive later
    // with the SourceParams.
    s.periodColumn = "l.gl_kdrq";
    s.warehouseColumn = "l.ck_sn";
    s.keyColumns = {"g.g_sn", "g.g_jm", "g.g_name", "g.gg_name"};
    // One row per catalogue code, so other fields the caller selects must be wrapped in an
    // aggregate such as max().
    s.groupBy = "g.g_sn";
    // Uses result names without a table alias, as RankStatement requires. The code settles the
    // order of goods with equal quantities.
    s.orderBy = "xssl desc, g_sn";
    return s;
}
} // namespace

QString RankStatement(const DataSource& source, const SourceParams& p, QVariantList& values) {
    // Sorted outside the grouped statement, by the names the rows carry, on both engines alike.
    QString order;
    // "xssl desc, g_sn" becomes "t.xssl desc, t.g_sn". Parts are cut at commas, so orderBy must
    // hold plain result names: an expression containing a comma would be torn apart, and "g.g_sn"
    // would turn into "t.g.g_sn". An empty orderBy gives an empty order.
    for (const QString& part : source.orderBy.split(',', Qt::SkipEmptyParts))
        order += (order.isEmpty() ? "t." : ", t.") + part.trimmed();
    // The empty argument is the place of the outer condition, which the slow movers use and the
    // rankings do without.
    return AroundStatement(source, p, QString(), order, values);
}

SourceRows Rank(const DataSource& source, const SourceParams& p) {
    QVariantList values;
    // Fills values as well, so it has to run before the fetch that binds them.
    const QString sql = RankStatement(source, p, values);
    return FetchStatement(sql, values);
}

DataSource RankGoods() {
    // The stock is a catalogue figure repeated on each joined ledger row, hence max(): a stock of
    // 50 with three sales lines stays 50, where a sum would show 150.
    DataSource s =
        eligibleGoods("g.g_sn, max(g.g_name) as g_name, max(g.g_kc) as g_kc, " + sums(true), QString());
    s.name = "spxsph.goods";
    s.columns = {SourceColumn("g_sn", QStringLiteral("商品编号"), 90).count(QStringLiteral("品种合计：")),
                 SourceColumn("g_name", QStringLiteral("商品名称"), 160),
                 qtySum("g_kc", QStringLiteral("当前库存量")),
                 qtySum("xssl", QStringLiteral("销售数量")),
                 taxSum("je", QStringLiteral("金额")),
                 taxSum("taxje", QStringLiteral("税额")),
                 moneySum("zje", QStringLiteral("总销售额"), ColumnRight::Sales),
                 moneySum("lr", QStringLiteral("利润"), ColumnRight::Profit),
                 margin()};
    return s;
}

DataSource RankClassGoods() {
    // The inner join to the class table provides the class name and drops goods whose class is not
    // on file; RankGoods keeps those.
    DataSource s = eligibleGoods(
        "g.g_sn, max(g.g_name) as g_name, max(c.gc_name) as gc_name, max(g.g_kc) as g_kc, " + sums(true),
        QStringLiteral("join jxc_goodsclass c on c.gc_sn = g.gc_sn"));
    s.name = "spxsph.classgoods";
    // Lets the class in the params take effect; RankGoods leaves this member unset.
    s.classColumn = "g.gc_sn";
    s.columns = {
        SourceColumn("g_sn", QStringLiteral("商品编号"), 90).footerText(QStringLiteral("品种合计：")),
        SourceColumn("g_name", QStringLiteral("商品名称"), 160).count(),
        SourceColumn("gc_name", QStringLiteral("商品分类"), 100),
        qtySum("xssl", QStringLiteral("销售数量")),
        taxSum("je", QStringLiteral("金额")),
        taxSum("taxje", QStringLiteral("税额")),
        moneySum("zje", QStringLiteral("总销售额"), ColumnRight::Sales),
        qtySum("g_kc", QStringLiteral("当前库存量")),
        moneySum("lr", QStringLiteral("利润"), ColumnRight::Profit),
        margin()};
    return s;
}

DataSource RankBuyers(Buyers by, const QString& goodsText) {
    DataSource s;
    // group serves as the selected grp and as the group by expression, so the two cannot drift
    // apart.
    QString group, caption, joins;
    switch (by) {
    // Type and region come from the customer file by an inner join, so sales to customers no
    // longer on file are absent from these two groupings.
    case Buyers::ByCustomerType:
        group = "c.kt_name";
        caption = QStringLiteral("客户类型");
        joins = "join jxc_khxx c on c.kh_sn = l.ghs_sn";
        break;
    case Buyers::ByRegion:
        group = "c.z_name";
        caption = QStringLiteral("地区名称");
        joins = "join jxc_khxx c on c.kh_sn = l.ghs_sn";
        break;
    // Groups by the name stored in the ledger and needs no join: customers missing from the file
    // still count, and two customers of the same name share one row. Totals may therefore differ
    // from the other groupings.
    case Buyers::ByCustomer:
        group = "l.ghs_name";
        caption = QStringLiteral("客户名称");
        break;
    }
    // Decides both the fields in sums() and the columns added at the end; the two must agree, or a
    // column would have no field to read.
    const bool profit = by == Buyers::ByCustomer;
    s.name = "spxsph.buyers";
    s.select = "select " + group + " as grp, " + sums(profit) + " from jxc_goodslist l " + joins + " where " +
               kSalesRows;
    const QString text = goodsText.trimmed();
    if (text.isEmpty()) {
        // Keeps the statement valid with its full set of fields while matching nothing.
        s.select += " and 1=0";
    } else {
        s.select += " and (l.g_sn = ? or l.g_name = ? or lower(coalesce(l.gg_name, '')) like ? escape '\\')";
        // One value per question mark, in their order: code and name must equal the text, while
        // size and model need only contain it, compared in lower case. With the text A10, a size
        // of "xa100" is found but a code of A100 is not.
        s.selectValues << text << text << LikeContains(text.toLower());
    }
    s.periodColumn = "l.gl_kdrq";
    // No warehouse is chosen here: the column carries the restriction alone.
    s.warehouseColumn = "l.ck_sn";
    s.groupBy = group;
    s.orderBy = "xssl desc, grp";
    s.columns = {SourceColumn("grp", caption, 140).count(QStringLiteral("合计：")),
                 qtySum("xssl", QStringLiteral("销售数量")), taxSum("je", QStringLiteral("金额")),
                 taxSum("taxje", QStringLiteral("税额")),
                 moneySum("zje", QStringLiteral("销售金额"), ColumnRight::Sales)};
    // Appended last, behind the columns that the three groupings share.
    if (profit) s.columns << moneySum("lr", QStringLiteral("利润"), ColumnRight::Profit) << margin();
    return s;
}

DataSource RankGoodsCustomers() {
    DataSource s;
    s.name = "spxsph.goodscustomers";
    // Reads the ledger alone, without the catalogue, so goods that are disabled or no longer on
    // file are listed here, unlike in RankGoods. In sales rows ghs_sn holds the customer's code.
    s.select = "select l.g_sn, l.ghs_sn, max(l.g_name) as g_name, max(l.ghs_name) as ghs_name, " +
               sums(true) + " from jxc_goodslist l where " + kSalesRows;
    s.periodColumn = "l.gl_kdrq";
    s.warehouseColumn = "l.ck_sn";
    s.keyColumns = {"l.g_sn", "l.g_jm", "l.g_name", "l.gg_name"};
    // Grouping by the codes keeps customers of the same name apart; the names are merely picked
    // with max().
    s.groupBy = "l.g_sn, l.ghs_sn";
    // The pair of codes is unique per row, so equal quantities still come out in a fixed order.
    s.orderBy = "xssl desc, g_sn, ghs_sn";
    s.columns = {
        SourceColumn("g_sn", QStringLiteral("商品编号"), 90).footerText(QStringLiteral("品种合计：")),
        SourceColumn("g_name", QStringLiteral("商品名称"), 160).count(),
        SourceColumn("ghs_sn", "ghs_sn").hidden(),
        SourceColumn("ghs_name", QStringLiteral("客户名称"), 140),
        qtySum("xssl", QStringLiteral("销售数量")),
        taxSum("je", QStringLiteral("金额")),
        taxSum("taxje", QStringLiteral("税额")),
        moneySum("zje", QStringLiteral("销售金额"), ColumnRight::Sales),
        moneySum("lr", QStringLiteral("销售利润"), ColumnRight::Profit),
        margin()};
    return s;
}

// Must match the aliases in SlowMoversGrouped. The counts ncg and nxs are selected there for
// filtering and have no column; the turnover ratio has no footer sum, as ratios do not add up.
QList<SourceColumn> SlowMoverColumns() {
    return {SourceColumn("g_sn", QStringLiteral("商品编号"), 90).count(QStringLiteral("品种合计：")),
            SourceColumn("g_name", QStringLiteral("商品名称"), 160),
            qtySum("cgsl", QStringLiteral("采购数量")),
            qtySum("xssl", QStringLiteral("销售数量")),
            qtySum("g_kc", QStringLiteral("当前库存量")),
            SourceColumn("zzbl", QStringLiteral("周转比率"), 80).format(kMargin)};
}

DataSource SlowMoversGrouped() {
    // Splitting by flag inside the sums gets purchases and sales from one pass over the ledger, so
    // a goods has both figures in one row.
    const QString bought = "sum(case when l.gl_flag in ('cj', 'ct') then l.gl_sl else 0 end)";
    const QString sold = "sum(case when l.gl_flag in ('xs', 'xt') then l.gl_sl else 0 end)";
    DataSource s;
    s.name = "spxsph.slowmovers";
    // Turnover sets the quantity sold against the quantity bought plus the current stock: 20 sold,
    // 60 bought and 40 in stock is 20 against 100. The stock is today's figure, whatever the
    // period. ncg and nxs count rows, not quantities, so a purchase returned in full sums to 0 but
    // still counts as two purchase rows.
    s.select = "select g.g_sn, max(g.g_name) as g_name, " + bought + " as cgsl, " + sold +
               " as xssl, max(coalesce(g.g_kc, 0)) as g_kc, " +
               MarginSql(sold, bought + " + max(coalesce(g.g_kc, 0))") +
               " as zzbl, sum(case when l.gl_flag in ('cj', 'ct') then 1 else 0 end) as ncg, "
               "sum(case when l.gl_flag in ('xs', 'xt') then 1 else 0 end) as nxs "
               "from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn "
               "where l.gl_flag in ('cj', 'ct', 'xs', 'xt') and " +
               kEligible;
    s.periodColumn = "l.gl_kdrq";
    s.warehouseColumn = "l.ck_sn";
    s.keyColumns = {"l.g_sn", "l.g_jm", "l.g_name", "l.gg_name"};
    s.groupBy = "g.g_sn";
    // No orderBy is set, since SlowMoversStatement supplies the order itself.
    s.columns = SlowMoverColumns();
    return s;
}

QString SlowMoversStatement(const SourceParams& p, QVariantList& values) {
    // The two counts are aggregates, so they are tested around the grouped select, where they are
    // plain fields of t. Goods lacking either purchases or sales drop out; the code orders goods
    // of equal ratio.
    return AroundStatement(SlowMoversGrouped(), p, QStringLiteral("t.ncg > 0 and t.nxs > 0"),
                           QStringLiteral("t.zzbl, t.g_sn"), values);
}

SourceRows SlowMovers(const SourceParams& p) {
    QVariantList values;
    // As in Rank, building the statement fills the values that the fetch binds.
    const QString sql = SlowMoversStatement(p, values);
    return FetchStatement(sql, values);
}

DataSource PickableGoods() {
    DataSource s;
    s.name = "spxsph.pick";
    s.select = "select g.g_sn, g.g_name, c.gc_name, g.dw_name, g.gg_name, g.color_name, g.g_bz, g.g_jm "
               "from jxc_goods g join jxc_goodsclass c on c.gc_sn = g.gc_sn where " +
               kEligible;
    // Names the table column, as this select is not grouped; the rankings use result names because
    // RankStatement puts "t." in front of them.
    s.orderBy = "g.g_sn";
    s.columns = {SourceColumn("g_sn", QStringLiteral("商品编号"), 90),
                 SourceColumn("g_name", QStringLiteral("商品名称"), 160),
                 SourceColumn("gc_name", QStringLiteral("商品类别"), 90),
                 SourceColumn("dw_name", QStringLiteral("单位"), 50),
                 SourceColumn("gg_name", QStringLiteral("规格型号"), 90),
                 SourceColumn("color_name", QStringLiteral("颜色"), 60),
                 SourceColumn("g_bz", QStringLiteral("备注"), 120),
                 SourceColumn("g_jm", "g_jm").hidden()};
    return s;
}

} // namespace spxsph
