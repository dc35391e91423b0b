/*
 * Turns a period, an operator and filter choices into SQL text, bound values and column lists,
 * returned as DataSource objects. The document, goods and line lists read the stock ledger through
 * kLedger and ledgerWhere, which know the salesman by name. The performance lists start from the
 * user or customer table and attach pre-summed joins built by sums. Placeholders are positional,
 * so values must be collected in the order their conditions take in the finished text.
 */
#include "ywyxstj.h"
#include "dataaccess.h"
#include "statcommon.h"

using namespace stat;

namespace ywyxstj {

namespace {
SourceColumn money(const char* field, const char* caption, ColumnRight right = ColumnRight::None) {
    return SourceColumn(field, caption, 90, right).format(kMoney).sum();
}
// Carries no sum(), because adding up unit prices of different lines gives a figure without
// meaning.
SourceColumn amount(const char* field, const char* caption, ColumnRight right) {
    return SourceColumn(field, caption, 80, right).format(kMoney);
}

// The ledger rows of sales and customer returns of existing goods and warehouses.
const QString kLedger =
    QStringLiteral("from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn "
                   "join jxc_ckxx c on c.ck_sn = l.ck_sn where l.gl_flag in ('xs', 'xt')");

// The conditions are appended straight after a where clause that is already open, such as the one
// ending kLedger, and they need the ledger aliased l. The salesman is matched by name, not code.
Where ledgerWhere(const SourceParams& p, const QString& salesman) {
    Where w;
    Period(w, QStringLiteral("l.gl_kdrq"), p.from, p.to);
    w.equalIfSet(QStringLiteral("l.u_name"), salesman);
    RestrictWarehouses(w, QStringLiteral("l.ck_sn"), p);
    return w;
}

// The line columns shared by the ledger-row lists.
QList<SourceColumn> lineFigures() {
    // Without the Tax right a row shows gl_zje but not its split into amount, rate, taxed price
    // and tax. Those columns need the Sales right as well.
    return {
        SourceColumn("dw_name", "单位", 50),
        amount("gl_cbj", "成本价", ColumnRight::Cost),
        amount("gl_dj", "单价", ColumnRight::Sales),
        SourceColumn("gl_sl", "数量", 70).format(kQty).sum(),
        money("gl_zcb", "总成本", ColumnRight::Cost),
        money("gl_je", "金额", ColumnRight::Sales).when([] { return ColumnRightGranted(ColumnRight::Tax); }),
        SourceColumn("gl_tax", "税率", 70, ColumnRight::Sales).format(kRate).when([] {
            return ColumnRightGranted(ColumnRight::Tax);
        }),
        amount("gl_taxdj", "含税单价", ColumnRight::Sales).when([] {
            return ColumnRightGranted(ColumnRight::Tax);
        }),
        money("gl_taxje", "税额", ColumnRight::Sales).when([] {
            return ColumnRightGranted(ColumnRight::Tax);
        }),
        money("gl_zje", "总金额", ColumnRight::Sales)};
}
// Has to supply every field that lineFigures names, so the two are changed together.
const QString kLineFields =
    QStringLiteral("l.dw_name, l.gl_cbj, l.gl_dj, l.gl_sl, l.gl_zcb, l.gl_je, l.gl_tax, "
                   "l.gl_taxdj, l.gl_taxje, l.gl_zje");
} // namespace

// Sales and returns keep their headers in different tables, so the loop writes one grouped select
// for each. Parts and values grow in step, which keeps the placeholders of the second half behind
// those of the first.
DataSource Docs(const SourceParams& p, const Filter& f) {
    QStringList parts;
    QVariantList values;
    for (const bool sales : {true, false}) {
        Where w = ledgerWhere(p, f.salesman);
        w.add(sales ? QStringLiteral("l.gl_flag = 'xs'") : QStringLiteral("l.gl_flag = 'xt'"));
        w.equalIfSet(QStringLiteral("l.ghs_sn"), f.customerSn);
        if (f.warehouseSn != QLatin1String("-1")) w.equalIfSet(QStringLiteral("l.ck_sn"), f.warehouseSn);
        // The kinds by the number's prefix; payments carry none of these numbers.
        const QString prefix = f.kind == QStringLiteral("销售单")   ? QStringLiteral("XS")
                               : f.kind == QStringLiteral("退货单") ? QStringLiteral("XT")
                               : f.kind == QStringLiteral("付款单") ? QStringLiteral("KF")
                                                                    : QString();
        // The prefix goes into both halves, so XS leaves the half of returns numbered XT empty. A
        // kind outside the three names gives no prefix and keeps both halves.
        if (!prefix.isEmpty()) w.add(QStringLiteral("l.gl_djh like ? escape '\\'"), {LikePrefix(prefix)});
        const QString h = sales ? "jxc_lsxsd" : "jxc_xsthd", c = sales ? "ls" : "th";
        // The join repeats the header beside each ledger line, so header amounts are read with
        // max(): a document of 100 with three lines stays 100, where sum() would give 300. Profit
        // belongs to the lines and is summed. section() cuts kLedger before its where so that the
        // header join fits in; the flag condition is then written again and must follow any change
        // in kLedger.
        parts << QStringLiteral("select l.gl_djh as djh, max(l.gl_kdrq) as kdrq, max(l.ghs_name) as kh_name, "
                                "max(h.%1_yfje) as yfje, max(h.%1_sfje) as sfje, sum(l.gl_lr) as lr, "
                                "%2 as mll, '%3' as djsm, max(l.u_name) as u_name, max(h.%1_note) as note, "
                                "max(l.a_name) as a_name, max(c.ck_name) as ck_name ")
                         .arg(c, MarginSql("sum(l.gl_lr)", "max(h." + c + "_yfje)"),
                              sales ? QStringLiteral("销售付款") : QStringLiteral("退货支出")) +
                     kLedger.section(QStringLiteral(" where "), 0, 0) + " join " + h +
                     " h on h.gl_djh = l.gl_djh where l.gl_flag in ('xs', 'xt')" + w.sql +
                     " group by l.gl_djh";
        values << w.values;
    }
    const QString sql = "select * from (" + parts.join(QStringLiteral(" union all ")) + ") d where 1=1";
    return Source(QStringLiteral("ywyxstj.docs"), sql, values,
                  {SourceColumn("djh", "单据号", 110).count("记录数："), SourceColumn("kdrq", "开单日期", 90),
                   SourceColumn("kh_name", "客户名称", 120), money("yfje", "应付金额", ColumnRight::Sales),
                   money("sfje", "实付金额", ColumnRight::Sales), money("lr", "利润", ColumnRight::Profit),
                   SourceColumn("mll", "毛利率(%)", 70, ColumnRight::Profit).format(kMoney),
                   SourceColumn("djsm", "单据说明", 70), SourceColumn("u_name", "业务员", 70),
                   SourceColumn("note", "备注", 120), SourceColumn("a_name", "操作员", 70),
                   SourceColumn("ck_name", "仓库名称", 80)},
                  QStringLiteral("kdrq desc, djh"));
}

// Ignores the period, so the lines appear whatever dates the list was built with. The operator's
// warehouse restriction and the flags in kLedger still apply.
DataSource DocLines(const SourceParams& p, const QString& docNo) {
    Where w;
    w.add(QStringLiteral("l.gl_djh = ?"), {docNo});
    RestrictWarehouses(w, QStringLiteral("l.ck_sn"), p);
    QList<SourceColumn> cols{SourceColumn("id", "id").hidden(),
                             SourceColumn("g_sn", "商品编号", 80).count("记录数："),
                             SourceColumn("g_name", "商品名称", 140)};
    cols << lineFigures() << SourceColumn("gg_name", "规格型号", 90)
         << SourceColumn("color_name", "颜色", 60);
    return Source(QStringLiteral("ywyxstj.doclines"),
                  "select l.id, l.g_sn, l.g_name, " + kLineFields + ", l.gg_name, l.color_name " + kLedger +
                      w.sql,
                  w.values, cols, QStringLiteral("l.id"));
}

// One row per goods code, even if the ledger holds several names or colours for it, as max() picks
// one. g_kc comes from the goods record and repeats on each ledger row, so max() reads it once; it
// does not follow the period, salesman or warehouse conditions.
DataSource Goods(const SourceParams& p, const QString& salesman) {
    const Where w = ledgerWhere(p, salesman);
    const QString sql =
        "select l.g_sn, max(l.g_name) as g_name, max(l.dw_name) as dw_name, sum(l.gl_sl) as sl, "
        "sum(l.gl_je) as je, sum(l.gl_taxje) as taxje, sum(l.gl_zje) as zje, sum(l.gl_lr) as lr, "
        "max(g.g_kc) as g_kc, max(l.gg_name) as gg_name, max(l.color_name) as color_name, "
        "max(g.g_bz) as g_bz " +
        kLedger + w.sql + " group by l.g_sn";
    return Source(
        QStringLiteral("ywyxstj.goods"), sql, w.values,
        {SourceColumn("g_sn", "商品编号", 80).count("记录数："), SourceColumn("g_name", "商品名称", 140),
         SourceColumn("dw_name", "单位", 50), SourceColumn("sl", "销售数量", 70).format(kQty).sum(),
         money("je", "金额", ColumnRight::Sales).when([] { return ColumnRightGranted(ColumnRight::Tax); }),
         money("taxje", "税额", ColumnRight::Sales).when([] { return ColumnRightGranted(ColumnRight::Tax); }),
         money("zje", "销售总金额", ColumnRight::Sales), money("lr", "利润", ColumnRight::Profit),
         SourceColumn("g_kc", "库存数量", 70).format(kQty), SourceColumn("gg_name", "规格型号", 90),
         SourceColumn("color_name", "颜色", 60), SourceColumn("g_bz", "备注", 120)},
        QStringLiteral("l.g_sn"));
}

// Adds the goods code to the conditions of Goods, so for equal arguments the quantities, amounts
// and profits here add up to that goods row.
DataSource GoodsLines(const SourceParams& p, const QString& salesman, const QString& goodsSn) {
    Where w = ledgerWhere(p, salesman);
    w.add(QStringLiteral("l.g_sn = ?"), {goodsSn});
    QList<SourceColumn> cols{SourceColumn("id", "id").hidden(),
                             SourceColumn("gl_djh", "单据号", 110).count("记录数："),
                             SourceColumn("gl_kdrq", "开单日期", 90)};
    cols << lineFigures() << money("gl_lr", "利润", ColumnRight::Profit)
         << SourceColumn("gg_name", "规格型号", 90) << SourceColumn("color_name", "颜色", 60)
         << SourceColumn("ghs_name", "客户名称", 120);
    return Source(QStringLiteral("ywyxstj.goodslines"),
                  "select l.id, l.gl_djh, l.gl_kdrq, " + kLineFields +
                      ", l.gl_lr, l.gg_name, l.color_name, l.ghs_name " + kLedger + w.sql,
                  w.values, cols, QStringLiteral("l.gl_djh, l.id"));
}

// Tells the kinds apart by the ledger flag, not by number prefix as Docs does. Any other kind,
// "付款单" included, adds no condition and lists sales and returns together.
DataSource Lines(const SourceParams& p, const Filter& f) {
    Where w = ledgerWhere(p, f.salesman);
    w.equalIfSet(QStringLiteral("l.ghs_sn"), f.customerSn);
    if (f.warehouseSn != QLatin1String("-1")) w.equalIfSet(QStringLiteral("l.ck_sn"), f.warehouseSn);
    if (f.kind == QStringLiteral("销售单")) w.add(QStringLiteral("l.gl_flag = 'xs'"));
    if (f.kind == QStringLiteral("退货单")) w.add(QStringLiteral("l.gl_flag = 'xt'"));
    Contains(w, {"l.g_sn", "l.g_jm", "l.g_name"}, f.goodsText);
    QList<SourceColumn> cols{SourceColumn("id", "id").hidden(),
                             SourceColumn("gl_djh", "单据号", 110).count("记录数："),
                             SourceColumn("gl_kdrq", "销售日期", 90), SourceColumn("g_sn", "商品编号", 80),
                             SourceColumn("g_name", "商品名称", 140)};
    cols << lineFigures() << money("gl_lr", "利润", ColumnRight::Profit)
         << SourceColumn("mll", "毛利率(%)", 70, ColumnRight::Profit).format(kMoney)
         << SourceColumn("gg_name", "规格型号", 90) << SourceColumn("ghs_name", "客户名称", 120);
    return Source(QStringLiteral("ywyxstj.lines"),
                  "select l.id, l.gl_djh, l.gl_kdrq, l.g_sn, l.g_name, " + kLineFields + ", l.gl_lr, " +
                      MarginSql("l.gl_lr", "l.gl_je") + " as mll, l.gg_name, l.ghs_name " + kLedger + w.sql,
                  w.values, cols, QStringLiteral("l.gl_kdrq desc, l.gl_djh, l.id"));
}

namespace {
// The figures of the performance, grouped by a key of each table (the salesman's code, or for one
// salesman the customer's): S, P, U of approved sales; R, Q of approved customer returns; K, Y of
// the current accounts; and (per salesman only) the commission parts of the ledger and the gifts.
struct Parts {
    // Left joins to append after a source aliased x that offers sn; the salesman form also needs
    // x.u_name.
    QString sql;
    QVariantList values;
};

// Each source is summed to one row per key before joining. Raw joins would multiply: three sales
// and two returns of one salesman would make six rows and count each sale twice. Keys without
// movements get nulls from the left joins, so the figures need coalesce where they are used.
Parts sums(const SourceParams& p, bool perCustomer, const QString& salesmanSn) {
    Parts out;
    const auto headerWhere = [&](const QString& alias, const QString& status, const QString& date) {
        Where w;
        w.add(alias + "." + status + " = 1");
        Period(w, alias + "." + date, p.from, p.to);
        if (perCustomer) w.add(alias + ".u_sn = ?", {salesmanSn});
        RestrictWarehouses(w, alias + ".ck_sn", p);
        return w;
    };
    const QString key = perCustomer ? QStringLiteral("kh_sn") : QStringLiteral("u_sn");
    Where sw = headerWhere("h", "ls_status", "ls_xsrq");
    // u is what remains unpaid: due 1000, paid 600, ls_yhje 50 and ls_hkje 100 leave 250. Each
    // term has its own coalesce, since one null would make the difference null and sum() would
    // skip that document.
    out.sql +=
        " left join (select h." + key +
        " as k, sum(h.ls_yfje) as s, sum(h.ls_sfje) as p, "
        "sum(coalesce(h.ls_yfje, 0) - coalesce(h.ls_sfje, 0) - coalesce(h.ls_yhje, 0) - "
        "coalesce(h.ls_hkje, 0)) as u from jxc_lsxsd h join jxc_ckxx c on c.ck_sn = h.ck_sn where 1=1" +
        sw.sql + " group by h." + key + ") xs on xs.k = x.sn";
    out.values << sw.values;
    Where rw = headerWhere("h", "th_status", "th_xsrq");
    // r reverses the sign of th_yfje, so a stored -30 becomes a return of 30 to subtract from
    // sales; q keeps the sign of th_sfje and is added to the money collected.
    out.sql += " left join (select h." + key +
               " as k, -sum(h.th_yfje) as r, sum(h.th_sfje) as q from jxc_xsthd h "
               "join jxc_ckxx c on c.ck_sn = h.ck_sn where 1=1" +
               rw.sql + " group by h." + key + ") xt on xt.k = x.sn";
    out.values << rw.values;
    // The current accounts take no warehouse condition.
    Where kw;
    Period(kw, QStringLiteral("a.k_rq"), p.from, p.to);
    if (perCustomer) kw.add(QStringLiteral("a.u_sn = ?"), {salesmanSn});
    const QString akey = perCustomer ? QStringLiteral("a.k_ghskh") : QStringLiteral("a.u_sn");
    out.sql += " left join (select " + akey +
               " as k, sum(case when a.k_djlx = 'SK' then a.k_sfje else 0 end) as kk, "
               "sum(case when a.k_djlx = 'YS' then a.k_yfje else 0 end) as y from jxc_ysyfk a "
               "where a.k_djlx in ('SK', 'YS')" +
               kw.sql + " group by " + akey + ") ys on ys.k = x.sn";
    out.values << kw.values;
    // Customers shows no commission, and its x has no u_name for the ledger join below.
    if (perCustomer) return out;
    Where lw = ledgerWhere(p, QString());
    // a is the turnover of goods with a commission class, c the commission on it. Class 1 pays
    // g_tc per unit, class 2 a percentage of the total, class 3 a percentage of the profit: 10
    // units at 2 give 20, a total of 500 at 3 gives 15, a profit of 200 at 5 gives 10.
    out.sql += " left join (select l.u_name as k, "
               "sum(case when g.g_tclb in (1, 2, 3) then l.gl_zje else 0 end) as a, "
               "sum(case g.g_tclb when 1 then l.gl_sl * coalesce(g.g_tc, 0) "
               "when 2 then l.gl_zje * coalesce(g.g_tc, 0) * 0.01 "
               "when 3 then l.gl_lr * coalesce(g.g_tc, 0) * 0.01 else 0 end) as c " +
               kLedger + lw.sql + " group by l.u_name) tc on tc.k = x.u_name";
    out.values << lw.values;
    // Gift lines lower the commission only where their sale was approved, like every other figure.
    Where gw = headerWhere("h", "ls_status", "ls_xsrq");
    // Two class 1 gift units at g_tc 3 make gg 6, which Performance subtracts. Class 3 works on
    // the line amount less cost, so gg takes the sign of that difference; class 2 contributes 0.
    out.sql += " left join (select h.u_sn as k, "
               "sum(case g.g_tclb when 1 then d.ls_sl * coalesce(g.g_tc, 0) "
               "when 3 then (coalesce(d.ls_je, 0) - coalesce(d.ls_zcb, 0)) * coalesce(g.g_tc, 0) * 0.01 "
               "else 0 end) as gg from jxc_lsxssp d join jxc_lsxsd h on h.gl_djh = d.gl_djh "
               "join jxc_goods g on g.g_sn = d.g_sn join jxc_ckxx c on c.ck_sn = h.ck_sn "
               "where d.t_zp = '(赠品)'" +
               gw.sql + " group by h.u_sn) zp on zp.k = x.sn";
    out.values << gw.values;
    return out;
}

// Needs the joins from sums in the same statement. With p 500, q -50, kk 200 and y 100 it gives
// 550.
const QString kCollected =
    QStringLiteral("(coalesce(xs.p, 0) + coalesce(xt.q, 0) + coalesce(ys.kk, 0) - coalesce(ys.y, 0))");
// y and kk have the opposite signs to kCollected, so both figures together equal p + q + u. With u
// 300 and the numbers above this gives 200.
const QString kOutstanding = QStringLiteral("(coalesce(ys.y, 0) + coalesce(xs.u, 0) - coalesce(ys.kk, 0))");
} // namespace

DataSource Performance(const SourceParams& p, const QString& salesman) {
    const Parts parts = sums(p, false, QString());
    QVariantList values = parts.values;
    QString where = QStringLiteral(" where coalesce(x.u_name, '') <> ''");
    // This condition follows the joins in the text, so its value goes in after theirs.
    if (!salesman.isEmpty()) {
        where += QStringLiteral(" and x.u_name = ?");
        values << salesman;
    }
    // Commission is the collected money less a, at the user's rate, plus c, less gg: 550 less 150
    // at 5 percent gives 20, and with c 12 and gg 2 the result is 30. Taking a out first keeps
    // classed goods from earning at both rates. The inner select renames u_sn to sn because the
    // joins expect it.
    const QString sql =
        "select x.sn as u_sn, x.u_name, coalesce(xs.s, 0) as xsje, coalesce(xt.r, 0) as thje, "
        "coalesce(xs.s, 0) - coalesce(xt.r, 0) as hjje, " +
        kCollected + " as yhsje, " + kOutstanding + " as whsje, coalesce(x.u_tc, 0) as tcbl, (" + kCollected +
        " - coalesce(tc.a, 0)) * coalesce(x.u_tc, 0) * 0.01 + coalesce(tc.c, 0) - coalesce(zp.gg, 0) as tcje "
        "from (select u_sn as sn, u_name, u_tc from jxc_user) x" +
        parts.sql + where;
    return Source(QStringLiteral("ywyxstj.performance"), sql, values,
                  {SourceColumn("u_sn", "业务员编号").hidden(),
                   SourceColumn("u_name", "业务员名称", 90).count("业务员数量:"), money("xsje", "销售金额"),
                   money("thje", "退货金额"), money("hjje", "合计金额"), money("yhsje", "已回收金额"),
                   money("whsje", "未回收金额"), SourceColumn("tcbl", "提成比例", 70).format(kMoney),
                   money("tcje", "提成金额")},
                  QStringLiteral("x.sn"));
}

// Lists every customer in jxc_khxx, with zeros where this salesman has no figures.
DataSource Customers(const SourceParams& p, const QString& salesmanSn) {
    const Parts parts = sums(p, true, salesmanSn);
    const QString sql = "select x.sn as kh_sn, x.kh_name, coalesce(xs.s, 0) - coalesce(xt.r, 0) as hjje, " +
                        kCollected + " as yhsje, " + kOutstanding +
                        " as whsje from (select kh_sn as sn, kh_name from jxc_khxx) x" + parts.sql +
                        " where 1=1";
    return Source(QStringLiteral("ywyxstj.customers"), sql, parts.values,
                  {SourceColumn("kh_sn", "客户编号").hidden(),
                   SourceColumn("kh_name", "客户名称", 140).count("客户合计："),
                   money("hjje", "销售合计金额"), money("yhsje", "已回收金额"), money("whsje", "未回收金额")},
                  QStringLiteral("x.sn"));
}

} // namespace ywyxstj
