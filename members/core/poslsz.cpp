/*
 * Builds the choice lists and the two grid queries of the counter's sales journal. Each source
 * function returns a DataSource that carries SQL text, bound values, period column, sort order and
 * grid columns; nothing is queried here except by the combo fillers. The choices' codes are meant
 * to come back as the filter arguments of PosJournalSource, where an empty code or "-1" adds no
 * condition. Both sources take their held-sale condition from PosReceiptNotHeld, so header and
 * goods lists cover the same receipts.
 */
#include "poslsz.h"
#include "posreprint.h"
#include "dataaccess.h"

namespace {
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

// The code is compared as it stands, without trimming, so " -1" would be taken as a text to search
// for.
bool any(const QString& code) {
    return code.isEmpty() || code == QLatin1String("-1");
}
} // namespace

ComboItems PosCashierChoices() {
    ComboItems c;
    FillCodeComboWhereAllLast(c, "jxc_admin", "a_name", QStringLiteral("所有收银员"),
                              "where coalesce(r_sn,'')<>'' and coalesce(a_name,'')<>''", "id", "a_name");
    // The fill puts the "all" entry last, so the last index preselects it: with three cashiers the
    // list has four items and current is 3. Sorting or appending afterwards would move the
    // preselection to another entry.
    c.current = c.size() - 1;
    return c;
}

ComboItems PosSalesmanChoices() {
    ComboItems c;
    FillCodeComboWhereAllLast(c, "jxc_user", "u_name", QStringLiteral("所有经办人"),
                              "where coalesce(u_xs,0)<>0 and coalesce(u_name,'')<>''", "id", "u_sn");
    c.current = c.size() - 1;
    return c;
}

// The text and the bound values grow together: each filter appends one "?" and one value, salesman
// before cashier. Swapping one of the pairs without the other would bind a value to the wrong
// column.
DataSource PosJournalSource(const QString& salesmanSn, const QString& cashier) {
    DataSource s;
    s.name = QStringLiteral("poslsz");
    // The left join keeps a receipt whose u_sn matches no jxc_user row, and coalesce shows its
    // salesman as empty. The where clause already ends in a condition, so the filters below can
    // begin with " and ".
    s.select = QStringLiteral("select d.id, d.pos_xsrq, d.gl_djh, d.pos_sfje, d.pos_xj, d.pos_czk, d.pos_yhk, "
                              "d.pos_djq, d.pos_mlje, d.pos_wxje, d.pos_yhzkje, d.a_name, "
                              "coalesce(u.u_name,'') as u_name from jxc_posxsd d left join jxc_user u on "
                              "u.u_sn=d.u_sn where ") +
               PosReceiptNotHeld("d.");
    if (!any(salesmanSn)) {
        s.select += QStringLiteral(" and coalesce(d.u_sn,'') like ? escape '\\'");
        s.selectValues << LikeContains(salesmanSn);
    }
    if (!any(cashier)) {
        s.select += QStringLiteral(" and coalesce(d.a_name,'') like ? escape '\\'");
        s.selectValues << LikeContains(cashier);
    }
    s.periodColumn = QStringLiteral("d.pos_xsrq");
    // The id settles the order of receipts written in the same second, so the list does not
    // shuffle between two readings.
    s.orderBy = QStringLiteral("d.pos_xsrq desc, d.id desc");
    s.columns = {SourceColumn("id", "id").hidden(),
                 SourceColumn("pos_xsrq", QStringLiteral("销售日期"), 140).count(QStringLiteral("记录数：")),
                 SourceColumn("gl_djh", QStringLiteral("单据号"), 120)};
    const struct {
        const char* field;
        const char* caption;
    } money[] = {{"pos_sfje", "总金额"}, {"pos_xj", "现金"},       {"pos_czk", "储值卡"},
                 {"pos_yhk", "银行卡"},  {"pos_djq", "兑金券"},    {"pos_mlje", "抹零金额"},
                 {"pos_wxje", "微信支付宝"}, {"pos_yhzkje", "优惠金额"}};
    // The amounts share width, format and footer sum, so a further payment column needs one entry
    // in the table above and its field in the select. The captions are narrow literals and are
    // read as UTF-8.
    for (const auto& m : money)
        s.columns << SourceColumn(QLatin1String(m.field), QString::fromUtf8(m.caption), 85).format(kMoney).sum(kMoney);
    s.columns << SourceColumn("a_name", QStringLiteral("收银员"), 80)
              << SourceColumn("u_name", QStringLiteral("经办人"), 80);
    return s;
}

// Goods and members are left joined, so a line stays listed when its goods row is gone, with empty
// name, unit and specification. The join to the header is an inner one, because date and held
// state come from there.
DataSource PosJournalLinesSource() {
    DataSource s;
    s.name = QStringLiteral("posmxb");
    // A member deleted since keeps his receipts listed, with empty member columns.
    s.select = QStringLiteral("select l.id, d.pos_xsrq, l.gl_djh, coalesce(h.hy_bh,'') as hy_bh, "
                              "coalesce(h.hy_name,'') as hy_name, l.g_sn, coalesce(g.g_name,'') as g_name, l.pos_dj, "
                              "l.pos_dzl, l.pos_sl, l.pos_zje, coalesce(g.dw_name,'') as dw_name, "
                              "coalesce(g.gg_name,'') as gg_name from jxc_posxssp l join jxc_posxsd d on "
                              "d.gl_djh=l.gl_djh left join jxc_goods g on g.g_sn=l.g_sn left join jxc_hyxx h on "
                              "h.hy_sn=d.hy_sn where ") +
               PosReceiptNotHeld("d.");
    s.periodColumn = QStringLiteral("d.pos_xsrq");
    // The keys name table columns with their aliases, not the select's output names: gl_djh alone
    // would be ambiguous between l and d.
    s.keyColumns = {QStringLiteral("l.gl_djh"), QStringLiteral("h.hy_bh"), QStringLiteral("h.hy_name")};
    s.orderBy = QStringLiteral("d.pos_xsrq desc, l.id desc");
    s.columns = {SourceColumn("id", "id").hidden(),
                 SourceColumn("pos_xsrq", QStringLiteral("销售时间"), 140).count(QStringLiteral("记录数：")),
                 SourceColumn("gl_djh", QStringLiteral("单据号"), 120),
                 SourceColumn("hy_bh", QStringLiteral("会员编号"), 90),
                 SourceColumn("hy_name", QStringLiteral("会员名称"), 80),
                 SourceColumn("g_sn", QStringLiteral("商品编号"), 90),
                 SourceColumn("g_name", QStringLiteral("商品名称"), 140),
                 SourceColumn("pos_dj", QStringLiteral("单价"), 80, ColumnRight::Sales).format(kMoney),
                 SourceColumn("pos_dzl", QStringLiteral("打折率"), 60, ColumnRight::Sales).format("0.00;0.00"),
                 SourceColumn("pos_sl", QStringLiteral("数量"), 60).format("0.##").sum("0.##"),
                 SourceColumn("pos_zje", QStringLiteral("总金额"), 90, ColumnRight::Sales).format(kMoney).sum(kMoney),
                 SourceColumn("dw_name", QStringLiteral("单位"), 50),
                 SourceColumn("gg_name", QStringLiteral("规格型号"), 90)};
    return s;
}
