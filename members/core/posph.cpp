#include "posph.h"
#include "dataaccess.h"
#include "goodscodes.h"
#include "textutil.h"

namespace {
// The measures of a group; the rate as the database rounds it, so the order by rate is the shown one.
const char* const kMeasures =
    "sum(l.gl_sl) as xssl, sum(l.gl_zje) as xsje, sum(l.gl_lr) as xslr, "
    "case when sum(l.gl_zje) = 0 then 0 else round(sum(l.gl_lr) * 100.0 / sum(l.gl_zje), 2) end as lrl";
// The counter's rows of the ledger: its goods, not the pseudo goods that carry the round-offs and
// discounts, which the window's note says its amounts leave out.
QString counterRows() {
    return "l.gl_flag in ('xs', 'xt') and l.gl_fdmc = '99' and l.g_sn <> '" + kPseudoGoodsSn + "'";
}

QList<SourceColumn> measureColumns(bool formatted) {
    const QString qty = formatted ? QStringLiteral(",0.00;-,0.00") : QString();
    const QString money = formatted ? QStringLiteral("￥,0.00;-￥,0.00") : QString();
    const QString rate = formatted ? QStringLiteral("0.00;-0.00") : QString();
    return {
        SourceColumn("xssl", QStringLiteral("销售数量"), 80).format(qty).sum(qty),
        SourceColumn("xsje", QStringLiteral("总销售额"), 100, ColumnRight::Sales).format(money).sum(money),
        SourceColumn("xslr", QStringLiteral("利润"), 90, ColumnRight::Sales).format(money).sum(money),
        SourceColumn("lrl", QStringLiteral("毛利率(%)"), 80, ColumnRight::Sales).format(rate)};
}
} // namespace

bool AnyPosCashier(const QString& cashier) {
    const QString c = cashier.trimmed();
    return c.isEmpty() || c == QLatin1String("-1");
}

DataSource PosRankSource(PosRankBy by, const QString& filter) {
    DataSource s;
    s.periodColumn = "l.gl_kdrq";
    const QString text = filter.trimmed();
    switch (by) {
    case PosRankBy::Goods:
        s.name = "posph_goods";
        s.select = QStringLiteral("select l.g_sn, max(l.g_name) as g_name, %1 from jxc_goodslist l where %2")
                       .arg(kMeasures, counterRows());
        if (!text.isEmpty()) {
            const QString like = LikeContains(ReplaceSpecialChars(text).toLower());
            s.select +=
                " and (lower(coalesce(l.g_sn, '')) like ? escape '\\' or lower(coalesce(l.g_name, '')) "
                "like ? escape '\\' or lower(coalesce(l.g_jm, '')) like ? escape '\\')";
            s.selectValues << like << like << like;
        }
        s.groupBy = "l.g_sn";
        s.orderBy = "l.g_sn";
        s.columns << SourceColumn("g_sn", QStringLiteral("商品编号"), 100).count(QStringLiteral("记录数："))
                  << SourceColumn("g_name", QStringLiteral("商品名称"), 180) << measureColumns(true);
        break;
    case PosRankBy::Cashier:
        s.name = "posph_cashier";
        // One row per operator name, so that two operators of one name do not count its rows twice.
        s.select =
            QStringLiteral("select max(a.a_sn) as a_sn, l.a_name, %1 from jxc_goodslist l join (select "
                           "a_name, max(a_sn) as a_sn from jxc_admin group by a_name) a on a.a_name = "
                           "l.a_name where %2")
                .arg(kMeasures, counterRows());
        if (!AnyPosCashier(text)) {
            s.select += " and l.a_name like ? escape '\\'";
            s.selectValues << LikeContains(text);
        }
        s.groupBy = "l.a_name";
        s.orderBy = "lrl desc, l.a_name";
        s.columns << SourceColumn("a_sn", QStringLiteral("操作员编号"), 90).count(QStringLiteral("记录数："))
                  << SourceColumn("a_name", QStringLiteral("操作员姓名"), 120) << measureColumns(false);
        break;
    case PosRankBy::Class:
        s.name = "posph_class";
        s.select = QStringLiteral("select g.gc_sn, max(c.gc_name) as gc_name, %1 from jxc_goodslist l join "
                                  "jxc_goods g on g.g_sn = l.g_sn join jxc_goodsclass c on c.gc_sn = g.gc_sn "
                                  "where %2")
                       .arg(kMeasures, counterRows());
        // A class takes the classes under it, whose codes begin with its own.
        if (!text.isEmpty()) {
            s.select += " and g.gc_sn like ? escape '\\'";
            s.selectValues << LikePrefix(text);
        }
        s.groupBy = "g.gc_sn";
        s.orderBy = "lrl desc, g.gc_sn";
        s.columns << SourceColumn("gc_sn", QStringLiteral("类别编号"), 90).count(QStringLiteral("记录数："))
                  << SourceColumn("gc_name", QStringLiteral("类别名称"), 140) << measureColumns(true);
        break;
    }
    return s;
}
