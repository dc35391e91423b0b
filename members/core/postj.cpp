/*
 * Builds the counter's goods statistics: sold quantity and amount per goods, the single lines of
 * one goods, and its name. Both sources join the receipt lines to their headers, which supply the
 * sale date for the period and the note that marks held sales. The goods code shown in the totals
 * is what the line list and the name lookup expect.
 */
#include "postj.h"
#include "dataaccess.h"
#include "posreprint.h"

namespace {
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
}

// Negative lines reduce the sums, so sales of 5 and a return line of -2 show as 3. A goods whose
// master row is gone still gets its row, with an empty name, because of the left join.
DataSource PosGoodsTotalsSource() {
    DataSource s;
    s.name = QStringLiteral("postj");
    s.select = QStringLiteral("select l.g_sn, coalesce(g.g_name,'') as g_name, sum(coalesce(l.pos_sl,0)) as sl, "
                              "sum(coalesce(l.pos_zje,0)) as je from jxc_posxssp l join jxc_posxsd d on "
                              "d.gl_djh=l.gl_djh left join jxc_goods g on g.g_sn=l.g_sn where ") +
               PosReceiptNotHeld("d.");
    s.periodColumn = QStringLiteral("d.pos_xsrq");
    // The short code g_jm can be searched although the grid does not show it.
    s.keyColumns = {QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("l.g_sn")};
    // The goods name is selected without an aggregate and therefore has to be grouped as well. It
    // depends on the code, so it does not split a goods that has one master row.
    s.groupBy = QStringLiteral("l.g_sn, g.g_name");
    s.orderBy = QStringLiteral("l.g_sn");
    s.columns = {SourceColumn("g_sn", QStringLiteral("商品编号"), 100).count(QStringLiteral("记录数：")),
                 SourceColumn("g_name", QStringLiteral("商品名称"), 220),
                 SourceColumn("sl", QStringLiteral("数量"), 80).format("0.##").sum("0.##"),
                 SourceColumn("je", QStringLiteral("金额"), 110, ColumnRight::Sales).format(kMoney).sum(kMoney)};
    return s;
}

// The goods code fills the first placeholder and the optional cashier pattern the second, in the
// order in which the text is put together.
DataSource PosGoodsLinesSource(const QString& goodsSn, const QString& cashier) {
    DataSource s;
    s.name = QStringLiteral("postjmx");
    s.select = QStringLiteral("select l.id, d.pos_xsrq, l.gl_djh, l.pos_dj, l.pos_dzl, l.pos_sl, l.pos_zje, l.g_xlh, "
                              "l.a_name from jxc_posxssp l join jxc_posxsd d on d.gl_djh=l.gl_djh where l.g_sn=? and ") +
               PosReceiptNotHeld("d.");
    s.selectValues = {goodsSn};
    // The cashier is matched against the name on the line, not the one on the header, and a null
    // name counts as empty. The value is used untrimmed.
    if (!cashier.isEmpty() && cashier != QLatin1String("-1")) {
        s.select += QStringLiteral(" and coalesce(l.a_name,'') like ? escape '\\'");
        s.selectValues << LikeContains(cashier);
    }
    s.periodColumn = QStringLiteral("d.pos_xsrq");
    s.orderBy = QStringLiteral("d.pos_xsrq desc, l.id desc");
    s.columns = {SourceColumn("id", "id").hidden(),
                 SourceColumn("pos_xsrq", QStringLiteral("开单日期"), 140),
                 SourceColumn("gl_djh", QStringLiteral("单据号"), 120).count(QStringLiteral("单据数：")),
                 SourceColumn("pos_dj", QStringLiteral("单价"), 80, ColumnRight::Sales).format(kMoney),
                 SourceColumn("pos_dzl", QStringLiteral("打折率"), 60, ColumnRight::Sales).format("0.00;0.00"),
                 SourceColumn("pos_sl", QStringLiteral("数量"), 60).format("0.##").sum("0.##"),
                 SourceColumn("pos_zje", QStringLiteral("总金额"), 90, ColumnRight::Sales).format(kMoney).sum(kMoney),
                 SourceColumn("g_xlh", QStringLiteral("串号"), 140),
                 SourceColumn("a_name", QStringLiteral("收银员"), 80)};
    return s;
}

// Gives an empty text when no goods has this code.
QString PosGoodsName(const QString& goodsSn) {
    return GetSqlValue("select g_name from jxc_goods where g_sn=? limit 1", {goodsSn});
}
