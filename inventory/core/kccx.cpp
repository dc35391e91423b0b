/*
 * Builds the queries behind the stock views: current stock, stock at a past date, the goods
 * catalogue and the serials in stock, along with small lookups for their filters. Each source
 * function assembles SQL and its positional values, then hands them with the columns and sort
 * order to a DataSource. CurrentStock fetches from such a source directly, while the functions
 * returning a QSqlQuery for the same views go through runSource. Column names must match the field
 * names of the select. The warehouse restriction is decided in one place and is also offered to
 * other reports as a ready-made condition.
 */
#include "kccx.h"
#include "dataaccess.h"
#include "goodscodes.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "textutil.h"
#include <QMap>

using namespace postings;

namespace inventory {

namespace {
// "(lower(a) like ? or lower(b) like ? ...)" with the key bound once per column; "" for no key.
QString containsAny(const QStringList& columns, const QString& key, QVariantList& p) {
    // The text is trimmed and cleaned before the empty test, so a key of blanks adds no filter.
    // The values are appended to p at once; call this where the returned text is added, after the
    // values of the earlier placeholders.
    const QString k = ReplaceSpecialChars(key.trimmed());
    if (k.isEmpty()) return QString();
    QStringList parts;
    const QString like = LikeContains(k.toLower());
    for (const QString& c : columns) {
        parts << "lower(coalesce(" + c + ",'')) like ? escape '\\'";
        p << like;
    }
    return "and (" + parts.join(QStringLiteral(" or ")) + ") ";
}

bool allWarehouses(const QString& sn) {
    return sn.isEmpty() || sn == kAllCode;
}
} // namespace

bool WarehouseRestricted() {
    // Takes effect only when the setting is exactly "1" after trimming, and the administrator role
    // is exempt.
    return SysParam("cs_cgyh").trimmed() == QLatin1String("1") && session().CurRoleSn != kAdminRoleSn;
}

void RestrictToOwnWarehouses(QString& sql, QVariantList& p, const QString& warehouseColumn) {
    if (!WarehouseRestricted()) return;
    // An alias of its own: the outer query may join jxc_ckxx as w.
    const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn, QStringLiteral("ow"));
    // warehouseColumn is spliced in as SQL and must be a column of the outer query, alias
    // included. For a restricted operator, a row whose warehouse has no entry in jxc_ckxx is left
    // out as well.
    sql += "and exists (select 1 from jxc_ckxx ow where ow.ck_sn=" + warehouseColumn + " and " + a.sql + ") ";
    p << a.param;
}

namespace {
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
const QString kQty = QStringLiteral("0.00;-0.00");
// The book stock is shown where goods are booked in or out apart from their documents.
bool bookStock() {
    return StrIsTrue(SysParam("cs_sprk")) || StrIsTrue(SysParam("cs_spck"));
}
using C = SourceColumn;
constexpr ColumnRight kCost = ColumnRight::Cost;
constexpr ColumnRight kSale = ColumnRight::Sales;
} // namespace

// Quantities and total values have footer sums, unit prices do not, since a sum of prices means
// nothing. The two hidden columns keep g_kc and g_zdkc available in the row without showing them.
QList<SourceColumn> StockColumns() {
    return {C("g_sn", QStringLiteral("商品编号"), 90).footerText(QStringLiteral("合计：")),
            C("g_name", QStringLiteral("商品名称"), 150).count(),
            C("kcsl", QStringLiteral("当前库存"), 70).format(kQty).sum(),
            C("kczsl", QStringLiteral("帐面库存"), 70).format(kQty).sum().when(bookStock),
            C("xssl", QStringLiteral("销售总数"), 70).format(kQty).sum(),
            C("g_scjj", QStringLiteral("上次进价"), 80, kCost).format(kMoney),
            C("cbjj", QStringLiteral("成本均价"), 80, kCost).format(kMoney),
            C("g_sj", QStringLiteral("预设售价"), 80, kSale).format(kMoney),
            C("xszje", QStringLiteral("售价总值"), 90, kSale).format(kMoney).sum(),
            C("kczje", QStringLiteral("库存总值"), 90, kCost).format(kMoney).sum(),
            C("dw_name", QStringLiteral("单位"), 50),
            C("gg_name", QStringLiteral("规格型号"), 80),
            C("color_name", QStringLiteral("颜色"), 60),
            C("g_jy", QStringLiteral("禁用"), 40).format(QStringLiteral("check")),
            C("g_bz", QStringLiteral("备注"), 120),
            C("g_kc", QStringLiteral("g_kc"), 40).hidden(),
            C("g_zdkc", QStringLiteral("g_zdkc"), 40).hidden()};
}

QList<SourceColumn> StockAtDateColumns() {
    return {C("g_sn", QStringLiteral("商品编号"), 90).count(QStringLiteral("记录数：")),
            C("g_name", QStringLiteral("商品名称"), 150),
            C("gc_name", QStringLiteral("商品类别"), 90),
            C("dw_name", QStringLiteral("单位"), 50),
            C("gg_name", QStringLiteral("规格型号"), 80),
            C("color_name", QStringLiteral("颜色"), 60),
            C("gl_pjjj", QStringLiteral("商品均价"), 80, kCost).format(kMoney),
            C("gl_kc", QStringLiteral("库存数量"), 70).format(kQty).sum(),
            C("gl_kczje", QStringLiteral("库存总值"), 90, kCost).format(kMoney).sum()};
}

QList<SourceColumn> CatalogueColumns() {
    return {C("g_sn", QStringLiteral("商品编号"), 90).footerText(QStringLiteral("商品合计：")),
            C("g_name", QStringLiteral("商品名称"), 150).count(),
            C("gc_name", QStringLiteral("所属分类"), 90),
            C("dw_name", QStringLiteral("单位"), 50),
            C("gg_name", QStringLiteral("规格型号"), 80),
            C("color_name", QStringLiteral("颜色"), 60),
            C("g_jj", QStringLiteral("预设进价"), 80, kCost).format(kMoney),
            C("g_sj", QStringLiteral("预设售价"), 80, kSale).format(kMoney),
            C("g_jy", QStringLiteral("禁用"), 40).format(QStringLiteral("check")),
            C("g_bz", QStringLiteral("备注"), 120)};
}

// ck_sn and id are hidden but stay in the row, identifying the warehouse and the serial's own
// record behind the displayed names.
QList<SourceColumn> SerialColumns() {
    return {C("g_sn", QStringLiteral("商品编号"), 90).count(QStringLiteral("记录数：")),
            C("g_name", QStringLiteral("商品名称"), 150).count(),
            C("t_jhrq", QStringLiteral("进货日期"), 90),
            C("t_xlh", QStringLiteral("串号"), 130),
            C("t_sl", QStringLiteral("数量"), 50).format(QStringLiteral("0.##")).count(),
            C("g_kc", QStringLiteral("当前库存"), 60).format(QStringLiteral("0.##")),
            C("dw_name", QStringLiteral("单位"), 50),
            C("gg_name", QStringLiteral("规格型号"), 80),
            C("color_name", QStringLiteral("颜色"), 60),
            C("g_jj", QStringLiteral("预设进价"), 80, kCost).format(kMoney),
            C("g_sj", QStringLiteral("预设售价"), 80, kSale).format(kMoney),
            C("ck_name", QStringLiteral("所在仓库"), 80),
            C("ghs_name", QStringLiteral("供货商名称"), 120),
            C("g_bz", QStringLiteral("备注"), 120),
            C("ck_sn", QStringLiteral("ck_sn"), 40).hidden(),
            C("id", QStringLiteral("id"), 40).hidden()};
}

ComboItems StockWarehouses(bool withAll) {
    return SourceWarehouses(withAll);
}

ComboItems StockHandlers() {
    ComboItems c;
    // Lists users with a nonzero u_kc and a name; a null u_kc fails the comparison and is left out
    // too.
    FillCodeComboWhereAllFirst(c, "jxc_user", "u_name", QStringLiteral("所有经办人"),
                               "where u_kc <> 0 and coalesce(u_name,'') <> ''", "id", "u_sn");
    // Preselects the first entry, and -1 marks an empty list so that no index points at a missing
    // item.
    c.current = c.size() > 0 ? 0 : -1;
    return c;
}

namespace {
QSqlQuery runSource(const DataSource& s) {
    // Filled by statement() with the values that belong to the placeholders in the returned text;
    // both must go to SelectSql together.
    QVariantList values;
    const QString sql = s.statement(SourceParams{}, values);
    return SelectSql(sql, values);
}
} // namespace

// Works in two layers. The inner query sums the warehouses' rows into one line per goods item; the
// outer one derives the values and filters on the summed stock, which does not exist until the
// grouping is done.
DataSource StockSource(const StockFilter& f) {
    QVariantList p;
    const bool one = !allWarehouses(f.warehouseSn);
    // One warehouse: its own cost price. All: weighted by book stock to 3 places, as every average cost
    // is, the goods' own average where the summed book stock is 0. The find dialog leaves the book
    // stock empty.
    const QString cbjj = one ? QStringLiteral("max(coalesce(k.kc_cbj,0))")
                             : QStringLiteral("case when coalesce(sum(k.kc_zsl),0)<>0 then "
                                              "round(sum(k.kc_zsl*k.kc_cbj)*1.0/sum(k.kc_zsl), 3) "
                                              "else max(coalesce(g.g_pjjj,0)) end");
    // Across warehouses, 10 pieces at 5.00 and 20 at 6.00 give 170/30, rounded to 5.667; the
    // factor 1.0 keeps the division from being done in whole numbers. For one warehouse, max()
    // just satisfies the grouping. The find dialog's null is cast so that kczsl remains a numeric
    // field and the outer select needs no second form.
    QString inner = "select g.g_sn, g.g_name, sum(k.kc_sl) as kcsl, " +
                    (f.find ? QStringLiteral("cast(null as numeric)") : QStringLiteral("sum(k.kc_zsl)")) +
                    " as kczsl, sum(k.kc_xssl) as xssl, g.g_scjj, " + cbjj +
                    " as cbjj, g.g_sj, g.dw_name, g.gg_name, g.color_name, g.g_jy, g.g_bz, g.g_kc, g.g_zdkc "
                    "from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn where k.g_sn<>? ";
    // First value, as the select list above has no placeholders; the conditions below bind theirs
    // in the order they are added.
    p << kPseudoGoodsSn;
    if (one) {
        inner += "and k.ck_sn=? ";
        p << f.warehouseSn;
    } else if (WarehouseRestricted()) {
        // The operator's own warehouses make up "all" of his stock.
        const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn, QStringLiteral("w"));
        // The alias w is free here, as the inner query joins only jxc_kcsp and jxc_goods.
        inner += "and exists (select 1 from jxc_ckxx w where w.ck_sn=k.ck_sn and " + a.sql + ") ";
        p << a.param;
    }
    // Matches by prefix, so class "01" also takes in "0103" and whatever else begins with it. The
    // summary's class filter, by contrast, wants the exact code.
    if (!f.classSn.isEmpty()) {
        inner += "and g.gc_sn like ? escape '\\' ";
        p << LikePrefix(f.classSn);
    }
    inner += containsAny({"g.g_sn", "g.g_jm", "g.g_name", "g.gg_name", "g.g_sptm", "g.color_name"}, f.keyword, p);
    // A goods item whose g_jy is null counts as enabled. The find dialog skips this test and so
    // finds disabled goods as well.
    if (!f.showDisabled && !f.find) inner += "and coalesce(g.g_jy,0)=0 ";
    if (f.find && !f.supplierSn.isEmpty()) {
        inner += "and g.ghs_sn like ? escape '\\' ";
        p << LikePrefix(f.supplierSn);
    }
    // Repeats the plain goods columns of the select; a column added there must be added here too,
    // unless it stands inside an aggregate.
    inner += "group by g.g_sn, g.g_name, g.g_scjj, g.g_sj, g.dw_name, g.gg_name, g.color_name, g.g_jy, g.g_bz, "
             "g.g_kc, g.g_zdkc";
    // Both values use the current quantity kcsl, not the book stock that weighted the cost. The
    // cost is already rounded: 30 pieces at 5.667 show 170.01. The "where 1=1" lets the optional
    // filters below all begin with "and".
    QString sql = "select s.g_sn, s.g_name, s.kcsl, s.kczsl, s.xssl, s.g_scjj, s.cbjj, s.g_sj, "
                  "s.g_sj*s.kcsl as xszje, s.cbjj*s.kcsl as kczje, s.dw_name, s.gg_name, s.color_name, s.g_jy, "
                  "s.g_bz, s.g_kc, s.g_zdkc from (" +
                  inner + ") s where 1=1 ";
    // Tests the sum over the warehouses: 5 in one and -5 in another make 0 and hide the item,
    // though neither warehouse is at zero.
    if (f.hideZero) sql += "and coalesce(s.kcsl,0)<>0 ";
    static const QStringList ops{"=", ">=", "<=", "<>"};
    // An operator cannot be bound, so it is added only if it is in the list; with another text, or
    // outside the find dialog, the comparison is dropped.
    if (f.find && ops.contains(f.compare)) {
        // The comparison comes from a fixed list, its number is bound.
        sql += "and coalesce(s.kcsl,0)" + f.compare + "? ";
        // Comes after the inner query's values because its placeholder stands behind the closing
        // bracket of that query.
        p << f.compareWith;
    }
    return DataSource::ofStatement(QStringLiteral("stock"), sql, p, StockColumns(), QStringLiteral("s.g_sn"));
}

StockRows CurrentStock(const StockFilter& f) {
    return StockSource(f).fetch(SourceParams{});
}

// Covers exactly one warehouse: the code is compared as it is, and there is no branch for an empty
// or "all" code as in StockSource.
DataSource StockAtDateSource(const QString& warehouseSn, const QString& date, const QString& classSn,
                             const QString& keyword) {
    const QString bound = date + QStringLiteral(" 23:59:59");
    // The bound appears twice, once for the outer row and once for the subquery that picks the
    // last row, and it includes the whole of the given day.
    QVariantList p{warehouseSn, bound, bound, kPseudoGoodsSn};
    // Keeps the ledger row that was last on the date, by date first and then id: a row with id 9
    // dated the 1st loses to id 7 dated the 3rd. Stock, average and value are read from that row,
    // not recomputed. Disabled goods and goods without a stock row in the warehouse are left out.
    // The class name comes from a subselect with max(), so a class code held twice does not double
    // the goods.
    QString sql = QStringLiteral(
        "select g.g_sn, g.g_name, (select max(c.gc_name) from jxc_goodsclass c where c.gc_sn=g.gc_sn) as gc_name, "
        "g.dw_name, g.gg_name, g.color_name, l.gl_pjjj, l.gl_kc, l.gl_kczje "
        "from jxc_goodslist l join jxc_goods g on g.g_sn=l.g_sn left join jxc_ckxx w on w.ck_sn=l.ck_sn "
        "where l.ck_sn=? and l.gl_kdrq<=? and l.id=(select l2.id from jxc_goodslist l2 where l2.g_sn=l.g_sn "
        "and l2.ck_sn=l.ck_sn and l2.gl_kdrq<=? order by l2.gl_kdrq desc, l2.id desc limit 1) "
        "and exists (select 1 from jxc_kcsp k where k.g_sn=l.g_sn and k.ck_sn=l.ck_sn) "
        "and coalesce(g.g_jy,0)=0 and g.g_sn<>? ");
    if (!classSn.isEmpty()) {
        sql += "and g.gc_sn like ? escape '\\' ";
        p << LikePrefix(classSn);
    }
    // The warehouse name is searched too. Since there is one warehouse, a keyword found in its
    // name brings up its whole stock.
    sql += containsAny({"g.g_sn", "g.g_name", "g.g_jm", "g.gg_name", "g.color_name", "w.ck_name"}, keyword, p);
    return DataSource::ofStatement(QStringLiteral("stockAtDate"), sql, p, StockAtDateColumns(), QStringLiteral("g.g_sn"));
}

QSqlQuery StockAtDate(const QString& warehouseSn, const QString& date, const QString& classSn,
                      const QString& keyword) {
    return runSource(StockAtDateSource(warehouseSn, date, classSn, keyword));
}

QSqlQuery GoodsClasses() {
    return SelectSql("select gc_cid, gc_pid, gc_name, gc_sn, gc_jm from jxc_goodsclass order by id");
}

QString FindClassName(const QString& text) {
    const QString t = text.trimmed();
    // An empty prefix would match the first class in the table, so blank text is answered with an
    // empty name.
    if (t.isEmpty()) return QString();
    const QString like = LikePrefix(t.toLower());
    // Looks in the short code and the name; entries with gc_pid 0 are passed over. When several
    // match, the lowest id wins.
    return GetSqlValue("select gc_name from jxc_goodsclass where gc_pid<>0 and (lower(coalesce(gc_jm,'')) like ? "
                       "escape '\\' or lower(gc_name) like ? escape '\\') order by id limit 1",
                       {like, like});
}

DataSource CatalogueSource(const QString& classPrefix, bool showDisabled, const QString& key, const QString& order,
                           bool descending) {
    QVariantList p;
    QString sql = QStringLiteral(
        "select g.g_sn, g.g_name, (select max(c.gc_name) from jxc_goodsclass c where c.gc_sn=g.gc_sn) as gc_name, "
        "g.dw_name, g.gg_name, g.color_name, g.g_jj, g.g_sj, g.g_jy, g.g_bz, g.g_jm from jxc_goods g where "
        "g.g_sn<>? ");
    p << kPseudoGoodsSn;
    // The flag is coalesced, so goods that never had it set are shown as enabled.
    if (!showDisabled) sql += "and coalesce(g.g_jy,0)=0 ";
    if (!classPrefix.isEmpty()) {
        sql += "and g.gc_sn like ? escape '\\' ";
        p << LikePrefix(classPrefix);
    }
    // The search box's text, upper-cased as typed, is compared without regard to case.
    sql += containsAny({"g.g_jm", "g.g_name", "g.g_sn", "g.gg_name"}, key, p);
    // A sort column is spliced into the SQL and cannot be bound, so only names from this list get
    // through; gc_name is not among them and falls back to the goods code.
    static const QStringList known{"g_sn", "g_name", "dw_name", "gg_name", "color_name", "g_jj", "g_sj", "g_jy", "g_bz"};
    // The goods code breaks ties and keeps rows with equal values in a fixed order: "g_sj"
    // descending gives "g.g_sj desc, g.g_sn". For an unlisted name, descending has no effect.
    const QString by = known.contains(order) ? "g." + order + (descending ? " desc" : "") + ", g.g_sn"
                                             : QStringLiteral("g.g_sn");
    return DataSource::ofStatement(QStringLiteral("catalogue"), sql, p, CatalogueColumns(), by);
}

QSqlQuery GoodsCatalogue(const QString& classPrefix, bool showDisabled, const QString& order, bool descending) {
    return runSource(CatalogueSource(classPrefix, showDisabled, QString(), order, descending));
}

DataSource SerialSource(const QString& keyword, const QString& warehouseSn, bool showGone, const QString& order,
                        bool descending) {
    QVariantList p;
    // A serial whose goods lost its supplier is still in stock: the supplier's name is just empty.
    QString sql = QStringLiteral(
        "select g.g_sn, g.g_name, t.t_jhrq, t.t_xlh, t.t_sl, g.g_kc, g.dw_name, g.gg_name, g.color_name, g.g_jj, "
        "g.g_sj, c.ck_name, s.ghs_name, g.g_bz, t.ck_sn, t.id from jxc_tkc t join jxc_goods g on g.g_sn=t.g_sn "
        "left join jxc_ckxx c on c.ck_sn=t.ck_sn left join jxc_ghsxx s on s.ghs_sn=g.ghs_sn where ");
    // The two views do not overlap: a serial with quantity 0 is gone, one above 0 is in stock, and
    // a null or negative quantity appears in neither.
    sql += showGone ? QStringLiteral("t.t_sl=0 ") : QStringLiteral("t.t_sl>0 ");
    if (!allWarehouses(warehouseSn)) {
        sql += "and t.ck_sn=? ";
        p << warehouseSn;
    } else if (WarehouseRestricted()) {
        // Uses the alias c, because jxc_ckxx is already joined under that name and the condition
        // can be applied to it without a subquery.
        const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn, QStringLiteral("c"));
        sql += "and " + a.sql + " ";
        p << a.param;
    }
    sql += containsAny({"g.g_sn", "g.g_jm", "g.g_name", "t.t_xlh"}, keyword, p);
    // Maps the allowed sort fields to qualified columns. They come from four joined tables, so one
    // common prefix as in CatalogueSource would not do.
    static const QMap<QString, QString> known{{"g_sn", "g.g_sn"},         {"g_name", "g.g_name"},
                                              {"t_jhrq", "t.t_jhrq"},     {"t_xlh", "t.t_xlh"},
                                              {"t_sl", "t.t_sl"},         {"ck_name", "c.ck_name"},
                                              {"ghs_name", "s.ghs_name"}, {"g_jj", "g.g_jj"},
                                              {"g_sj", "g.g_sj"}};
    // The record id settles ties, which are common here since one goods item can have many
    // serials. Descending applies to the chosen column, while the id still runs upwards.
    const QString by = known.contains(order) ? known[order] + (descending ? " desc" : "") + ", t.id"
                                             : QStringLiteral("g.g_sn, t.id");
    return DataSource::ofStatement(QStringLiteral("serials"), sql, p, SerialColumns(), by);
}

QSqlQuery StockSerials(const QString& keyword, const QString& warehouseSn, bool showGone, const QString& order,
                       bool descending) {
    return runSource(SerialSource(keyword, warehouseSn, showGone, order, descending));
}

QSqlQuery FindSuppliers() {
    // Suppliers with a null ghs_forbid are offered like those with 0.
    return SelectSql("select ghs_sn, ghs_name, ghs_jm from jxc_ghsxx where coalesce(ghs_forbid,0)=0 order by id");
}

} // namespace inventory
