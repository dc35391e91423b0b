/*
 * Builds the statement, bound values and column list for three views of purchase rows: single
 * lines, sums per goods and sums per goods class. A builder first collects its conditions in a
 * Where, then strings together the shared joins, the cj/ct restriction and the text of that Where,
 * and passes the result to Source with its captions and order. Lines and Goods take the full set
 * of find conditions, while Classes stops at the common ones. The pieces of SQL refer to fixed
 * aliases (l ledger, g goods, c warehouse, s supplier), so a condition can be used only where its
 * table is joined.
 */
#include "spcgtj.h"
#include "dataaccess.h"
#include "statcommon.h"

using namespace stat;

namespace spcgtj {

namespace {
// The rows every list reads, with the conditions of the period, the class and the restriction.
Where common(const SourceParams& p) {
    // Conditions and their values are added together, so the question marks in w.sql and the
    // entries of w.values stay in step. The class condition reads g, so the statement must join
    // jxc_goods.
    Where w;
    Period(w, QStringLiteral("l.gl_kdrq"), p.from, p.to);
    // A prefix match takes in sub-classes: class 01 also finds goods filed under 0102.
    if (!p.classSn.isEmpty()) w.add(QStringLiteral("g.gc_sn like ? escape '\\'"), {LikePrefix(p.classSn)});
    RestrictWarehouses(w, QStringLiteral("l.ck_sn"), p);
    return w;
}

// Adds the find dialog's conditions to the common ones. The supplier text is searched in alias s,
// so a statement using this has to include kWithSupplier.
Where findConditions(const SourceParams& p, const Find& f) {
    Where w = common(p);
    Contains(w, {"l.g_sn", "l.g_jm", "l.g_name", "l.gg_name"}, p.key);
    // A picked supplier is matched by code and the typed text is then ignored; the text counts
    // only while no code is set.
    if (!f.supplierSn.isEmpty())
        w.add(QStringLiteral("l.ghs_sn = ?"), {f.supplierSn});
    else
        Contains(w, {"s.ghs_sn", "s.ghs_jm", "s.ghs_name"}, f.supplierText);
    w.equalIfSet(QStringLiteral("l.u_name"), f.purchaser);
    // Another kind, or an empty one, adds neither condition, which leaves receipts and returns
    // together.
    if (f.kind == QStringLiteral("进货单")) w.add(QStringLiteral("l.gl_flag = 'cj'"));
    if (f.kind == QStringLiteral("退货单")) w.add(QStringLiteral("l.gl_flag = 'ct'"));
    // Both an empty code and "-1" stand for no choice, so "-1" must not reach the comparison,
    // where it would be matched as a warehouse code.
    if (!f.warehouseSn.isEmpty() && f.warehouseSn != QLatin1String("-1"))
        w.equalIfSet("l.ck_sn", f.warehouseSn);
    return w;
}

// Ends in a blank so that a further join or the where clause can follow directly.
const QString kFrom = QStringLiteral(
    "from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn join jxc_ckxx c on c.ck_sn = l.ck_sn ");
// Kept apart from kFrom because Classes does without it: a purchase from a supplier no longer on
// file still counts per class but is missing from Lines and Goods, so their totals can differ.
const QString kWithSupplier = QStringLiteral("join jxc_ghsxx s on s.ghs_sn = l.ghs_sn ");
// Opens the where clause, so the text of a Where has to continue it and joins must come before it.
const QString kFlags = QStringLiteral("where l.gl_flag in ('cj', 'ct')");

SourceColumn money(const char* field, const char* caption, ColumnRight right = ColumnRight::None) {
    return SourceColumn(field, caption, 90, right).format(kMoney).sum();
}
} // namespace

DataSource Lines(const SourceParams& p, const Find& f) {
    const Where w = findConditions(p, f);
    // The supplier name shown is the one stored in the ledger row, whereas the find text is
    // compared with the supplier file.
    const QString sql =
        "select l.id, l.gl_djh, l.gl_kdrq, l.ghs_name, l.g_sn, l.g_name, c.ck_name, l.dw_name, l.gl_dj, "
        "l.gl_sl, "
        "l.gl_je, l.gl_tax, l.gl_taxdj, l.gl_taxje, l.gl_zje, l.gg_name, l.color_name, l.u_name " +
        kFrom + kWithSupplier + kFlags + w.sql;
    // The amount before tax and the tax columns ask for two rights: Tax on the column itself and
    // Cost through when(), because purchase amounts reveal cost.
    return Source(
        QStringLiteral("spcgtj.lines"), sql, w.values,
        {SourceColumn("id", "id").hidden(), SourceColumn("gl_djh", "单号", 110).count("合计数："),
         SourceColumn("gl_kdrq", "日期", 90), SourceColumn("ghs_name", "供货商", 120),
         SourceColumn("g_sn", "商品编号", 80), SourceColumn("g_name", "商品名称", 140),
         SourceColumn("ck_name", "仓库", 80), SourceColumn("dw_name", "单位", 50),
         SourceColumn("gl_dj", "单价", 80, ColumnRight::Cost).format(kMoney),
         SourceColumn("gl_sl", "数量", 70).format(kQty).sum(),
         money("gl_je", "金额", ColumnRight::Tax).when([] { return ColumnRightGranted(ColumnRight::Cost); }),
         SourceColumn("gl_tax", "税率", 70, ColumnRight::Tax).format(kRate).when([] {
             return ColumnRightGranted(ColumnRight::Cost);
         }),
         SourceColumn("gl_taxdj", "含税单价", 80, ColumnRight::Tax).format(kMoney).when([] {
             return ColumnRightGranted(ColumnRight::Cost);
         }),
         money("gl_taxje", "税额", ColumnRight::Tax).when([] {
             return ColumnRightGranted(ColumnRight::Cost);
         }),
         money("gl_zje", "总金额", ColumnRight::Cost), SourceColumn("gg_name", "规格型号", 90),
         SourceColumn("color_name", "颜色", 60), SourceColumn("u_name", "经办人", 70)},
        QStringLiteral("l.gl_kdrq desc, l.gl_djh, l.id"));
}

DataSource Goods(const SourceParams& p, const Find& f) {
    const Where w = findConditions(p, f);
    // Grouping is by code alone, so the other texts go through max(). With several suppliers for
    // one goods the name shown is the greatest in sort order, not the latest. Returns are stored
    // negated: a receipt of 10 and a return of 3 give 7.
    const QString sql =
        "select l.g_sn, max(l.g_name) as g_name, max(l.dw_name) as dw_name, max(l.gg_name) as gg_name, "
        "sum(l.gl_sl) as sl, sum(l.gl_je) as je, sum(l.gl_taxje) as taxje, sum(l.gl_zje) as zje, "
        "max(s.ghs_name) as ghs_name " +
        kFrom + kWithSupplier + kFlags + w.sql + " group by l.g_sn";
    return Source(
        QStringLiteral("spcgtj.goods"), sql, w.values,
        {SourceColumn("g_sn", "商品编号", 80).footerText("品种合计："),
         SourceColumn("g_name", "商品名称", 140).count(), SourceColumn("dw_name", "单位", 50),
         SourceColumn("gg_name", "规格型号", 90), SourceColumn("sl", "数量", 70).format(kQty).sum(),
         money("je", "金额", ColumnRight::Tax).when([] { return ColumnRightGranted(ColumnRight::Cost); }),
         money("taxje", "税额", ColumnRight::Tax).when([] { return ColumnRightGranted(ColumnRight::Cost); }),
         money("zje", "总金额", ColumnRight::Cost), SourceColumn("ghs_name", "供货商名称", 120)},
        QStringLiteral("l.g_sn"));
}

DataSource Classes(const SourceParams& p) {
    // Takes the common conditions only; the goods key in the params has no effect here.
    const Where w = common(p);
    // The class join sits between kFrom and kFlags because joins must precede the where. As an
    // inner join it drops goods whose class is not on file. Rows are grouped by the exact class
    // code, so choosing 01 lists 01 and 0102 separately.
    const QString sql = "select g.gc_sn, max(gc.gc_name) as gc_name, sum(l.gl_sl) as sl, sum(l.gl_je) as je, "
                        "sum(l.gl_taxje) as taxje, sum(l.gl_zje) as zje " +
                        kFrom + "join jxc_goodsclass gc on gc.gc_sn = g.gc_sn " + kFlags + w.sql +
                        " group by g.gc_sn";
    return Source(
        QStringLiteral("spcgtj.classes"), sql, w.values,
        {SourceColumn("gc_sn", "类别编号").hidden(), SourceColumn("gc_name", "类别名称", 140).count("合计："),
         SourceColumn("sl", "采购数量", 80).format(kQty).sum(),
         money("je", "金额", ColumnRight::Tax).when([] { return ColumnRightGranted(ColumnRight::Cost); }),
         money("taxje", "税额", ColumnRight::Tax).when([] { return ColumnRightGranted(ColumnRight::Cost); }),
         money("zje", "总采购额", ColumnRight::Cost)},
        QStringLiteral("g.gc_sn"));
}

QString ChartTitle(const QString& from, const QString& to) {
    // The dates are inserted as given: 2024-01-01 and 2024-01-31 yield
    // 分类采购额(2024-01-01至2024-01-31).
    return QStringLiteral("分类采购额(") + from + QStringLiteral("至") + to + QStringLiteral(")");
}

} // namespace spcgtj
