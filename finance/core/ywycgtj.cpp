/*
 * Builds the data sources of the purchase statistics by salesman: the documents of a period, their
 * goods movements, the movements added up per article, and the lines of one document. Each
 * function puts together the SQL, the values in the order of its placeholders, and the columns
 * with their formats, totals and rights. The first three take the same Filter and pass through
 * common, so salesman, supplier and warehouse narrow them alike. DocLines stands apart and works
 * from a document number alone.
 */
#include "ywycgtj.h"
#include "dataaccess.h"
#include "statcommon.h"

using namespace stat;

namespace ywycgtj {

namespace {
// An amount column with a total. The right defaults to None, so a column that depends on one has
// to name it, as gl_zje in Moves does with Cost.
SourceColumn money(const char* field, const char* caption, ColumnRight right = ColumnRight::None) {
    return SourceColumn(field, caption, 90, right).format(kMoney).sum();
}
// Tax figures of purchases: the tax switch with the cost right.
SourceColumn taxed(const char* field, const char* caption, const QString& format, bool summed) {
    // The constructor takes a single right, so the second one is added as a condition; the column
    // needs both to show.
    SourceColumn c = SourceColumn(field, caption, 80, ColumnRight::Tax).format(format).when([] {
        return ColumnRightGranted(ColumnRight::Cost);
    });
    // Tax rates and unit prices are passed with summed false, since adding them up over several
    // lines gives no meaningful figure.
    if (summed) c.sum();
    return c;
}

// Callers pass their own column names, because the salesman's name comes from the joined user
// table in Docs but from the movement row itself in movesWhere.
void common(Where& w, const QString& salesmanCol, const QString& supplierCol, const QString& warehouseCol,
            const SourceParams& p, const Filter& f) {
    // Both salesman filters apply to the same column and add up: if they hold two different names,
    // no row is left.
    w.equalIfSet(salesmanCol, f.salesman);
    w.equalIfSet(salesmanCol, f.findSalesman);
    w.equalIfSet(supplierCol, f.supplierSn);
    // The code "-1" belongs to the pick lists' entry for all. It is not empty, so equalIfSet would
    // otherwise look for a warehouse with that code.
    if (f.warehouseSn != QLatin1String("-1")) w.equalIfSet(warehouseCol, f.warehouseSn);
    // Runs whether or not a warehouse was picked, so the restriction drawn from p also holds for
    // the choice of all.
    RestrictWarehouses(w, warehouseCol, p);
}
} // namespace

DataSource Docs(const SourceParams& p, const Filter& f) {
    // One half per header table, each with its own conditions so the database uses them early.
    const auto half = [&](bool receipts, Where& w) {
        // The alias, j for receipts and t for returns. The two header tables name their columns
        // differently, and each half maps them to the same names in the same order, as union all
        // matches columns by position.
        const QString h = receipts ? "j" : "t";
        const QString number = receipts ? "j.j_sn" : "t.gl_djh";
        const QString date = receipts ? "j.j_jhrq" : "t.th_thrq";
        w.add(h + (receipts ? ".j_status = 1" : ".th_status = 1"));
        Period(w, date, p.from, p.to);
        common(w, "u.u_name", h + ".ghs_sn", h + ".ck_sn", p, f);
        // The inner join drops a document whose warehouse code is unknown, while the left joins
        // keep one without a salesman or supplier. The closing 1=1 gives the conditions of w.sql
        // something to be appended to.
        return QStringLiteral("select %1 as kdrq, u.u_name, '%2' as ywlx, %3 as djh, %4 as yfje, %5 as sfje, "
                              "c.ck_name, s.ghs_name, %6.a_name, %7 as note from %8 %6 "
                              "join jxc_ckxx c on c.ck_sn = %6.ck_sn "
                              "left join jxc_user u on u.u_sn = %6.u_sn "
                              "left join jxc_ghsxx s on s.ghs_sn = %6.ghs_sn where 1=1")
                   .arg(date, receipts ? QStringLiteral("采购进货") : QStringLiteral("采购退货"), number,
                        h + (receipts ? ".j_yfje" : ".th_yfje"), h + (receipts ? ".j_sfje" : ".th_sfje"), h,
                        h + (receipts ? ".j_note" : ".th_note"),
                        receipts ? QStringLiteral("jxc_jhd") : QStringLiteral("jxc_thd")) +
               w.sql;
    };
    QStringList parts;
    QVariantList values;
    const bool onlyReturns = f.kind == QStringLiteral("退货单");
    const bool onlyReceipts = f.kind == QStringLiteral("进货单");
    // Texts and values are appended in the same pass, which keeps the placeholders of the union
    // matched to their values. At most one half is skipped, so parts is not empty; a kind other
    // than the two names yields both halves.
    for (const bool receipts : {true, false}) {
        if ((receipts && onlyReturns) || (!receipts && onlyReceipts)) continue;
        Where w;
        parts << half(receipts, w);
        values << w.values;
    }
    // Wrapped as d so that the sort by kdrq and djh refers to the common result names instead of
    // the columns of either half.
    const QString sql = "select * from (" + parts.join(QStringLiteral(" union all ")) + ") d where 1=1";
    return Source(QStringLiteral("ywycgtj.docs"), sql, values,
                  {SourceColumn("kdrq", "开单日期", 90).footerText("记录数："),
                   SourceColumn("u_name", "业务员", 70).count(), SourceColumn("ywlx", "业务类型", 70),
                   SourceColumn("djh", "单据号", 110), money("yfje", "应付金额"), money("sfje", "实付金额"),
                   SourceColumn("ck_name", "仓库名称", 80), SourceColumn("ghs_name", "供货商", 120),
                   SourceColumn("a_name", "操作员", 70), SourceColumn("note", "备注", 120)},
                  QStringLiteral("kdrq desc, djh"));
}

namespace {
// Shared by Moves and Goods, so the totals per article cover exactly the movements listed for the
// same filter.
Where movesWhere(const SourceParams& p, const Filter& f) {
    Where w;
    w.add(QStringLiteral("coalesce(l.gl_djh, '') <> ''"));
    Period(w, QStringLiteral("l.gl_kdrq"), p.from, p.to);
    // Receipts carry the flag cj and returns ct. Any other kind adds no condition here and leaves
    // both, which kMovesFrom admits.
    if (f.kind == QStringLiteral("进货单")) w.add(QStringLiteral("l.gl_flag = 'cj'"));
    if (f.kind == QStringLiteral("退货单")) w.add(QStringLiteral("l.gl_flag = 'ct'"));
    common(w, QStringLiteral("l.u_name"), QStringLiteral("l.ghs_sn"), QStringLiteral("l.ck_sn"), p, f);
    return w;
}
// Ends inside a where clause, so conditions can be appended directly. Both joins are inner: a
// movement whose article or warehouse has no master record appears neither in the list nor in the
// totals.
const QString kMovesFrom =
    QStringLiteral("from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn "
                   "join jxc_ckxx c on c.ck_sn = l.ck_sn where l.gl_flag in ('cj', 'ct')");
} // namespace

// Article, unit, supplier and salesman are shown as the movement row recorded them; only the
// warehouse name is looked up.
DataSource Moves(const SourceParams& p, const Filter& f) {
    const Where w = movesWhere(p, f);
    const QString sql =
        "select l.id, l.gl_djh, l.gl_kdrq, l.ghs_name, l.g_sn, l.g_name, c.ck_name, l.dw_name, "
        "l.gl_dj, l.gl_sl, l.gl_je, l.gl_tax, l.gl_taxdj, l.gl_taxje, l.gl_zje, l.gg_name, "
        "l.color_name, l.u_name " +
        kMovesFrom + w.sql;
    return Source(QStringLiteral("ywycgtj.moves"), sql, w.values,
                  {SourceColumn("id", "id").hidden(), SourceColumn("gl_djh", "单号", 110).count("记录数:"),
                   SourceColumn("gl_kdrq", "开单日期", 90), SourceColumn("ghs_name", "供货商名称", 120),
                   SourceColumn("g_sn", "商品编号", 80), SourceColumn("g_name", "商品名称", 140),
                   SourceColumn("ck_name", "仓库名称", 80), SourceColumn("dw_name", "单位", 50),
                   SourceColumn("gl_dj", "单价", 80, ColumnRight::Cost).format(kMoney),
                   SourceColumn("gl_sl", "数量", 70).format(kQty).sum(), taxed("gl_je", "金额", kMoney, true),
                   taxed("gl_tax", "税率", kRate, false), taxed("gl_taxdj", "含税单价", kMoney, false),
                   taxed("gl_taxje", "税额", kMoney, true), money("gl_zje", "总金额", ColumnRight::Cost),
                   SourceColumn("gg_name", "规格型号", 90), SourceColumn("color_name", "颜色", 60),
                   SourceColumn("u_name", "经办人", 70)},
                  QStringLiteral("l.gl_kdrq, l.gl_djh, l.id"));
}

// One row per article code. Where the movements of a code carry different texts, max picks the one
// that sorts last, so an article bought from two suppliers shows one of them beside the sums of
// both.
DataSource Goods(const SourceParams& p, const Filter& f) {
    const Where w = movesWhere(p, f);
    const QString sql =
        "select l.g_sn, max(l.g_name) as g_name, max(l.dw_name) as dw_name, max(l.gg_name) as "
        "gg_name, max(l.color_name) as color_name, sum(l.gl_sl) as sl, sum(l.gl_je) as je, "
        "sum(l.gl_taxje) as taxje, sum(l.gl_zje) as zje, max(l.ghs_name) as ghs_name " +
        kMovesFrom + w.sql + " group by l.g_sn";
    return Source(QStringLiteral("ywycgtj.goods"), sql, w.values,
                  {SourceColumn("g_sn", "商品编号", 80).footerText("品种合计："),
                   SourceColumn("g_name", "商品名称", 140).count(), SourceColumn("dw_name", "单位", 50),
                   SourceColumn("gg_name", "规格型号", 90), SourceColumn("color_name", "颜色", 60).hidden(),
                   SourceColumn("sl", "数量", 70).format(kQty).sum(), taxed("je", "金额", kMoney, true),
                   taxed("taxje", "税额", kMoney, true), money("zje", "总金额", ColumnRight::Cost),
                   SourceColumn("ghs_name", "供货商名称", 120)},
                  QStringLiteral("l.g_sn"));
}

DataSource DocLines(const QString& docNo) {
    // Upper case serves the choice of the table only; the number itself is bound as it was passed.
    const QString prefix = docNo.left(2).toUpper();
    const bool receipt = prefix == QLatin1String("CJ");
    const QString t = receipt ? "jh" : "th";
    QString sql;
    QVariantList values;
    if (receipt || prefix == QLatin1String("CT")) {
        // The marker %1 completes the column names: for CJ it is jh, so d.%1_dj becomes d.jh_dj of
        // jxc_jhsp, found by j_sn; for CT it becomes d.th_dj of jxc_thsp, found by gl_djh.
        sql = QStringLiteral(
                  "select d.id, d.g_sn, g.g_name, g.dw_name, d.%1_dj as dj, d.%1_sl as sl, d.%1_je as je, "
                  "d.%1_tax as tax, d.%1_taxdj as taxdj, d.%1_taxje as taxje, d.%1_zje as zje, "
                  "g.gg_name, g.color_name, d.g_xlh from %2 d join jxc_goods g on g.g_sn = d.g_sn "
                  "where d.%3 = ?")
                  .arg(t, receipt ? QStringLiteral("jxc_jhsp") : QStringLiteral("jxc_thsp"),
                       receipt ? QStringLiteral("j_sn") : QStringLiteral("gl_djh"));
        values << docNo;
    } else {
        // Any other prefix, an empty number included, gets a query with the same column names and
        // no rows, so the column list below fits in each case. It has no placeholder, and values
        // stays empty.
        sql = QStringLiteral("select d.id, d.g_sn, d.g_name, d.dw_name, 0 as dj, 0 as sl, 0 as je, 0 as tax, "
                             "0 as taxdj, 0 as taxje, 0 as zje, d.gg_name, d.color_name, '' as g_xlh "
                             "from jxc_goods d where 1=0");
    }
    return Source(QStringLiteral("ywycgtj.lines"), sql, values,
                  {SourceColumn("id", "id").hidden(), SourceColumn("g_sn", "商品编号", 80).count("记录数："),
                   SourceColumn("g_name", "商品名称", 140), SourceColumn("dw_name", "单位", 50),
                   SourceColumn("dj", "单价", 80, ColumnRight::Cost).format(kMoney),
                   SourceColumn("sl", "数量", 70).format(kQty).sum(), taxed("je", "金额", kMoney, true),
                   taxed("tax", "税率", kRate, false), taxed("taxdj", "含税单价", kMoney, false),
                   taxed("taxje", "税额", kMoney, true), money("zje", "总金额", ColumnRight::Cost),
                   SourceColumn("gg_name", "规格型号", 90), SourceColumn("color_name", "颜色", 60),
                   SourceColumn("g_xlh", "串号").hidden()},
                  QStringLiteral("d.id"));
}

} // namespace ywycgtj
