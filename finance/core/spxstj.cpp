/*
 * Builds the sales statistics of one window: lines, goods and classes on the first page, then
 * sales by supplier and by customer with their details, and the choices for the filters. Most
 * builders start from pageOne or partyRows, which write the select with its fixed conditions and
 * name the columns the params apply to; the builder adds grouping, order and captions. The
 * supplier summary combines two separate sums and so writes its whole statement itself.
 * Throughout, values are bound by position: a condition with a question mark and its value must be
 * added in the same order.
 */
#include "spxstj.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "statcommon.h"

using namespace stat;

namespace spxstj {

namespace {
// The money and margin patterns of this window's lists.
const QString kYuan = QStringLiteral("￥,0.00;-￥,0.00");
const QString kMargin = QStringLiteral("0.00;-0.00");
// Other conditions are appended to this with "and", so it has to remain a single term; a bare "or"
// in it would change what they restrict.
const QString kSalesRows = QStringLiteral("l.gl_flag in ('xs', 'xt')");

// Given to when() as a function, so the tax columns carry the test and not its result.
bool salesRight() {
    return ColumnRightGranted(ColumnRight::Sales);
}

// Tax columns need the tax switch and the sales-price right.
SourceColumn taxColumn(const QString& field, const QString& caption, int width, const QString& pattern) {
    return SourceColumn(field, caption, width, ColumnRight::Tax).format(pattern).when(salesRight);
}
// For tax amounts, which add up; rates and unit prices with tax use taxColumn, which has no footer
// sum.
SourceColumn taxSum(const QString& field, const QString& caption, int width) {
    return taxColumn(field, caption, width, kYuan).sum();
}
// For unit prices, whose total would mean nothing; amounts use moneySum.
SourceColumn money(const QString& field, const QString& caption, int width, ColumnRight right) {
    return SourceColumn(field, caption, width, right).format(kYuan);
}
SourceColumn moneySum(const QString& field, const QString& caption, int width, ColumnRight right) {
    return money(field, caption, width, right).sum();
}
SourceColumn qtySum(const QString& field, const QString& caption, int width = 70) {
    return SourceColumn(field, caption, width).format(kQty).sum();
}
// Has no footer sum, since the margins of several rows cannot be added.
SourceColumn margin(const QString& field = QStringLiteral("mll")) {
    return SourceColumn(field, QStringLiteral("毛利率(%)"), 70, ColumnRight::Profit).format(kMargin);
}

// The filter dialog's kind and salesman as conditions of the select.
QString filterConditions(const SalesFilter& f, QVariantList& values) {
    QString sql;
    // Any other kind, including an empty one, adds no condition and leaves sales and returns
    // together.
    if (f.kind == QLatin1String("xs") || f.kind == QLatin1String("xt")) {
        sql += " and l.gl_flag = ?";
        values << f.kind;
    }
    if (!f.salesman.isEmpty()) {
        // The salesman is compared by name, not by code, which is why SalesmanChoices uses the
        // name as its key.
        sql += " and l.u_name = ?";
        values << f.salesman;
    }
    return sql;
}

// The sums of a group of sales rows, with the group's margin on the amount before tax.
QString groupSums() {
    // The margin is that of the group as a whole: lines with a profit of 10 on 100 and 20 on 50
    // give 30 on 150, or 20%, not the 25% that averaging 10% and 40% would give.
    return "sum(l.gl_sl) as xssl, sum(l.gl_je) as je, sum(l.gl_taxje) as taxje, sum(l.gl_zje) as zje, "
           "sum(l.gl_lr) as lr, " +
           MarginSql("sum(l.gl_lr)", "sum(l.gl_je)") + " as mll";
}

// Reads the aliases of groupSums, so the two change together. The customer lists use the same
// fields but write out their own columns, with other captions.
QList<SourceColumn> groupColumns() {
    return {qtySum("xssl", QStringLiteral("销售数量")),
            taxSum("je", QStringLiteral("金额"), 90),
            taxSum("taxje", QStringLiteral("税额"), 80),
            moneySum("zje", QStringLiteral("总销售额"), 100, ColumnRight::Sales),
            moneySum("lr", QStringLiteral("利润"), 90, ColumnRight::Profit),
            margin()};
}

// The columns of a line of the ledger, as the supplier's and the customer's detail show them.
QList<SourceColumn> partyLineColumns() {
    // Leaves out id, which both callers put in front as a hidden column.
    return {SourceColumn("gl_djh", QStringLiteral("单据号"), 120).count(QStringLiteral("记录数：")),
            SourceColumn("gl_kdrq", QStringLiteral("销售日期"), 90),
            SourceColumn("g_sn", QStringLiteral("商品编号"), 90),
            SourceColumn("g_name", QStringLiteral("商品名称"), 140),
            money("gl_cbj", QStringLiteral("成本价"), 80, ColumnRight::Cost),
            money("gl_dj", QStringLiteral("单价"), 80, ColumnRight::Sales),
            qtySum("gl_sl", QStringLiteral("数量"), 60),
            moneySum("gl_zcb", QStringLiteral("总成本"), 90, ColumnRight::Cost),
            taxSum("gl_je", QStringLiteral("金额"), 90),
            taxColumn("gl_tax", QStringLiteral("税率"), 60, kRate),
            taxColumn("gl_taxdj", QStringLiteral("含税单价"), 80, kYuan),
            taxSum("gl_taxje", QStringLiteral("税额"), 80),
            moneySum("gl_zje", QStringLiteral("总金额"), 90, ColumnRight::Sales),
            moneySum("gl_lr", QStringLiteral("利润"), 90, ColumnRight::Profit),
            margin(),
            SourceColumn("dw_name", QStringLiteral("单位"), 50),
            SourceColumn("gg_name", QStringLiteral("规格型号"), 90),
            SourceColumn("color_name", QStringLiteral("颜色"), 60),
            SourceColumn("ck_name", QStringLiteral("仓库"), 80),
            SourceColumn("u_name", QStringLiteral("经办人"), 70),
            SourceColumn("ghs_name", QStringLiteral("客户名称"), 120)};
}

QString lineFields() {
    // Every field comes from the ledger row itself, so names and prices are those stored with the
    // document, not the current catalogue's. ghs_sn and ck_sn are delivered without a column in
    // the lists here.
    return "l.id, l.gl_djh, l.gl_kdrq, l.ghs_sn, l.ghs_name, l.g_sn, l.g_name, l.dw_name, l.gl_cbj, l.gl_dj, "
           "l.gl_sl, l.gl_zcb, l.gl_je, l.gl_tax, l.gl_taxdj, l.gl_taxje, l.gl_zje, l.gl_lr, " +
           MarginSql("l.gl_lr", "l.gl_je") + " as mll, l.u_name, l.ck_sn, l.ck_name, l.gg_name, l.color_name";
}

// Newest day first; the id keeps the lines of one document in a fixed order.
const QString kLineOrder = QStringLiteral("l.gl_kdrq desc, l.gl_djh, l.id");

// Page one's rows: sales and returns of goods in the catalogue, with the page's conditions.
DataSource pageOne(const QString& fields, const SalesFilter& f, const QString& joins = QString()) {
    DataSource s;
    // A join text must not contain a question mark: the list of values starts with those of the
    // filter, which comes later in the statement.
    s.select = "select " + fields + " from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn " + joins +
               " where " + kSalesRows;
    s.select += filterConditions(f, s.selectValues);
    s.periodColumn = "l.gl_kdrq";
    s.warehouseColumn = "l.ck_sn";
    // In sales rows ghs_sn is the customer's code, so the party chosen on this page is a customer.
    s.partyColumn = "l.ghs_sn";
    s.classColumn = "g.gc_sn";
    s.keyColumns = {"l.g_sn", "l.g_jm", "l.g_name", "l.gg_name"};
    return s;
}

// Rows of the ledger that the party pages read: of existing warehouses, with the period, the class
// and the restriction; the chosen warehouse of page one does not reach them.
DataSource partyRows(const QString& fields, const QString& rows, const QString& joins) {
    DataSource s;
    // Alias k supplies no field; it is joined to drop the rows of warehouses not on file. The text
    // in rows may contain question marks, but no value is added here: the caller must append one
    // for each to selectValues.
    s.select = "select " + fields +
               " from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn "
               "join jxc_ckxx k on k.ck_sn = l.ck_sn " +
               joins + " where " + rows;
    // partyColumn stays unset. The detail lists bind their party in rows, and CustomerSales sets
    // the column itself.
    s.periodColumn = "l.gl_kdrq";
    s.warehouseColumn = "l.ck_sn";
    s.classColumn = "g.gc_sn";
    return s;
}
} // namespace

DataSource SalesLines(const SalesFilter& f) {
    // Not grouped: one row per ledger line, with the filter's conditions already in place.
    DataSource s = pageOne(lineFields(), f);
    s.name = "spxstj.lines";
    s.orderBy = kLineOrder;
    s.columns = {SourceColumn("id", "id").hidden(),
                 SourceColumn("gl_djh", QStringLiteral("单据号"), 120).count(QStringLiteral("合计：")),
                 SourceColumn("gl_kdrq", QStringLiteral("销售日期"), 90),
                 SourceColumn("ghs_name", QStringLiteral("客户名称"), 120),
                 SourceColumn("g_sn", QStringLiteral("商品编号"), 90),
                 SourceColumn("g_name", QStringLiteral("商品名称"), 140),
                 SourceColumn("dw_name", QStringLiteral("单位"), 50),
                 money("gl_cbj", QStringLiteral("成本价"), 80, ColumnRight::Cost),
                 money("gl_dj", QStringLiteral("销售单价"), 80, ColumnRight::Sales),
                 qtySum("gl_sl", QStringLiteral("销售数量")),
                 moneySum("gl_zcb", QStringLiteral("总成本"), 90, ColumnRight::Cost),
                 taxSum("gl_je", QStringLiteral("金额"), 90),
                 taxColumn("gl_tax", QStringLiteral("税率"), 60, kRate),
                 taxColumn("gl_taxdj", QStringLiteral("含税单价"), 80, kYuan),
                 taxSum("gl_taxje", QStringLiteral("税额"), 80),
                 moneySum("gl_zje", QStringLiteral("总金额"), 90, ColumnRight::Sales),
                 moneySum("gl_lr", QStringLiteral("利润"), 90, ColumnRight::Profit),
                 margin(),
                 SourceColumn("u_name", QStringLiteral("经办人"), 70),
                 SourceColumn("ck_name", QStringLiteral("仓库名称"), 80),
                 SourceColumn("gg_name", QStringLiteral("规格型号"), 90),
                 SourceColumn("color_name", QStringLiteral("颜色"), 60)};
    return s;
}

DataSource SalesGoods(const SalesFilter& f) {
    // The supplier is the one in the goods' catalogue entry, as the ledger's ghs_sn is the
    // customer here. The left join keeps goods whose supplier is not on file, with an empty name.
    DataSource s = pageOne("l.g_sn, max(l.g_name) as g_name, max(sp.ghs_name) as ghs_name, " + groupSums(), f,
                           QStringLiteral("left join jxc_ghsxx sp on sp.ghs_sn = g.ghs_sn"));
    s.name = "spxstj.goods";
    s.groupBy = "l.g_sn";
    s.orderBy = "l.g_sn";
    s.columns = {SourceColumn("g_sn", QStringLiteral("商品编号"), 90).count(QStringLiteral("品种合计：")),
                 SourceColumn("g_name", QStringLiteral("商品名称"), 140),
                 SourceColumn("ghs_name", QStringLiteral("最近供货商名称"), 140)};
    s.columns << groupColumns();
    return s;
}

DataSource SalesClasses(const SalesFilter& f) {
    // An inner join: sales of goods whose class is not on file are missing here but present in
    // SalesGoods, so the totals of the two can differ.
    DataSource s = pageOne("g.gc_sn, max(c.gc_name) as gc_name, " + groupSums(), f,
                           QStringLiteral("join jxc_goodsclass c on c.gc_sn = g.gc_sn"));
    s.name = "spxstj.classes";
    // Grouped by the exact class code, so a sub-class has a row of its own beside its parent.
    s.groupBy = "g.gc_sn";
    s.orderBy = "g.gc_sn";
    s.columns = {
        SourceColumn("gc_sn", "gc_sn").hidden(),
        SourceColumn("gc_name", QStringLiteral("类别名称"), 140).count(QStringLiteral("品种合计："))};
    s.columns << groupColumns();
    return s;
}

// Must match the aliases of SupplierSalesStatement. The completion rate and the margin carry no
// footer sum, being ratios.
QList<SourceColumn> SupplierSalesColumns() {
    return {SourceColumn("ghs_sn", "ghs_sn").hidden(),
            SourceColumn("ghs_name", QStringLiteral("供货商名称"), 160).count(QStringLiteral("供货商数：")),
            qtySum("jhsl", QStringLiteral("进货数量")),
            moneySum("jhje", QStringLiteral("进货金额"), 100, ColumnRight::Cost),
            qtySum("xssl", QStringLiteral("销售数量")),
            moneySum("xsje", QStringLiteral("销售金额"), 100, ColumnRight::Sales),
            moneySum("xslr", QStringLiteral("销售利润"), 100, ColumnRight::Profit),
            SourceColumn("wcl", QStringLiteral("销售完成率(%)"), 90).format(kMargin),
            margin()};
}

QString SupplierSalesStatement(const SourceParams& p, const PartyFilter& f, QVariantList& values) {
    // The suppliers outer-joined to two grouped reads of the ledger: every supplier is listed once,
    // with zeros where nothing matches, in one statement however many there are.
    // The period, the class and the restriction; no warehouse is chosen on this page.
    Where w;
    // Built once and used in both inner selects, which therefore have to keep the aliases l and g.
    Period(w, QStringLiteral("l.gl_kdrq"), p.from, p.to);
    if (!p.classSn.isEmpty()) w.add(QStringLiteral("g.gc_sn like ? escape '\\'"), {LikePrefix(p.classSn)});
    RestrictWarehouses(w, QStringLiteral("l.ck_sn"), p);
    // The completion rate sets quantity sold against quantity bought: 60 sold of 80 bought is 75%.
    // The sums are grouped before they are joined; joining the ledger twice row by row would
    // multiply them, with 3 purchases and 4 sales giving 12 rows. Purchases belong to the supplier
    // on the ledger row, sales to the supplier in the goods' catalogue entry.
    QString sql =
        "select s.ghs_sn, s.ghs_name, coalesce(pu.jhsl, 0) as jhsl, coalesce(pu.jhje, 0) as jhje, "
        "coalesce(sa.xssl, 0) as xssl, coalesce(sa.xsje, 0) as xsje, coalesce(sa.xslr, 0) as xslr, " +
        MarginSql("coalesce(sa.xssl, 0)", "coalesce(pu.jhsl, 0)") + " as wcl, " +
        MarginSql("coalesce(sa.xslr, 0)", "coalesce(sa.xsje, 0)") +
        " as mll from jxc_ghsxx s "
        "left join (select l.ghs_sn, sum(l.gl_sl) as jhsl, sum(l.gl_zje) as jhje from jxc_goodslist l "
        "join jxc_goods g on g.g_sn = l.g_sn join jxc_ckxx k on k.ck_sn = l.ck_sn "
        "where l.gl_flag in ('cj', 'ct') and exists (select 1 from jxc_ghsxx gs where gs.ghs_sn = g.ghs_sn)";
    sql += w.sql;
    // The same values are appended twice, once for each copy of the conditions. They must be added
    // at this point, ahead of the party, region and type, as binding follows the order of the
    // text.
    values << w.values;
    sql += " group by l.ghs_sn) pu on pu.ghs_sn = s.ghs_sn "
           "left join (select g.ghs_sn, sum(l.gl_sl) as xssl, sum(l.gl_zje) as xsje, sum(l.gl_lr) as xslr "
           "from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn join jxc_ckxx k on k.ck_sn = l.ck_sn "
           "where " +
           kSalesRows;
    sql += w.sql;
    values << w.values;
    // The neutral 1=1 lets each optional condition below start with "and", whichever of them are
    // present.
    sql += " group by g.ghs_sn) sa on sa.ghs_sn = s.ghs_sn where 1=1";
    // Party, region and type choose among suppliers and so act on s outside the sums, leaving the
    // figures of the remaining suppliers unchanged.
    if (!p.partySn.isEmpty()) {
        sql += " and s.ghs_sn = ?";
        values << p.partySn;
    }
    if (!f.region.isEmpty()) {
        sql += " and s.z_name = ?";
        values << f.region;
    }
    if (!f.type.isEmpty()) {
        sql += " and s.gt_name = ?";
        values << f.type;
    }
    // The id gives a fixed order should two suppliers share a code.
    return sql + " order by s.ghs_sn, s.id";
}

SourceRows SupplierSales(const SourceParams& p, const PartyFilter& f) {
    QVariantList values;
    // Fills values too, so it must come before the fetch.
    const QString sql = SupplierSalesStatement(p, f, values);
    return FetchStatement(sql, values);
}

DataSource SupplierLines(const QString& supplierSn) {
    // Picks lines by the supplier in the goods' catalogue entry, and takes both purchases and
    // sales of those goods. A purchase is listed under that supplier even if the ledger row names
    // another.
    DataSource s = partyRows(
        lineFields(), QStringLiteral("l.gl_flag in ('xs', 'xt', 'cj', 'ct') and g.ghs_sn = ?"), QString());
    // Belongs to the one question mark in the rows text above.
    s.selectValues << supplierSn;
    s.name = "spxstj.supplierlines";
    s.orderBy = kLineOrder;
    s.columns = {SourceColumn("id", "id").hidden()};
    s.columns << partyLineColumns();
    return s;
}

DataSource CustomerSales(const PartyFilter& f) {
    // The name comes from the customer file, and the inner join leaves out customers no longer on
    // file.
    DataSource s = partyRows("l.ghs_sn as kh_sn, max(c.kh_name) as kh_name, " + groupSums(), kSalesRows,
                             QStringLiteral("join jxc_khxx c on c.kh_sn = l.ghs_sn"));
    // The select ends inside its where clause, so conditions can still be appended as long as
    // grouping is left to groupBy. Each one goes in together with its value.
    if (!f.region.isEmpty()) {
        s.select += " and c.z_name = ?";
        s.selectValues << f.region;
    }
    if (!f.type.isEmpty()) {
        s.select += " and c.kt_name = ?";
        s.selectValues << f.type;
    }
    s.name = "spxstj.customers";
    // Lets the party in the params narrow the list to one customer.
    s.partyColumn = "l.ghs_sn";
    s.groupBy = "l.ghs_sn";
    s.orderBy = "l.ghs_sn";
    s.columns = {SourceColumn("kh_sn", "kh_sn").hidden(),
                 SourceColumn("kh_name", QStringLiteral("客户名称"), 160).count(QStringLiteral("客户数：")),
                 qtySum("xssl", QStringLiteral("销售数量")),
                 taxSum("je", QStringLiteral("金额"), 90),
                 taxSum("taxje", QStringLiteral("税额"), 80),
                 moneySum("zje", QStringLiteral("销售总额"), 100, ColumnRight::Sales),
                 moneySum("lr", QStringLiteral("销售利润"), 90, ColumnRight::Profit),
                 margin()};
    return s;
}

DataSource CustomerLines(const QString& customerSn) {
    // Fixes the customer in the select itself, so the list does not depend on a party in the
    // params.
    DataSource s = partyRows(lineFields(), kSalesRows + QStringLiteral(" and l.ghs_sn = ?"), QString());
    s.selectValues << customerSn;
    s.name = "spxstj.customerlines";
    s.orderBy = kLineOrder;
    s.columns = {SourceColumn("id", "id").hidden()};
    s.columns << partyLineColumns();
    return s;
}

DataSource CustomerGoods(const QString& customerSn) {
    // The inner join drops goods whose catalogue supplier is not on file, whereas SalesGoods keeps
    // them. The rows may therefore add up to less than the customer's line in CustomerSales.
    DataSource s = partyRows("l.g_sn, max(l.g_name) as g_name, max(sp.ghs_name) as ghs_name, " + groupSums(),
                             kSalesRows + QStringLiteral(" and l.ghs_sn = ?"),
                             QStringLiteral("join jxc_ghsxx sp on sp.ghs_sn = g.ghs_sn"));
    s.selectValues << customerSn;
    s.name = "spxstj.customergoods";
    s.groupBy = "l.g_sn";
    s.orderBy = "l.g_sn";
    s.columns = {SourceColumn("g_sn", QStringLiteral("商品编号"), 90).count(QStringLiteral("品种合计：")),
                 SourceColumn("g_name", QStringLiteral("商品名称"), 140),
                 SourceColumn("ghs_name", QStringLiteral("供货商名称"), 140),
                 qtySum("xssl", QStringLiteral("销售数量")),
                 taxSum("je", QStringLiteral("金额"), 90),
                 taxSum("taxje", QStringLiteral("税额"), 80),
                 moneySum("zje", QStringLiteral("销售总额"), 100, ColumnRight::Sales),
                 moneySum("lr", QStringLiteral("销售利润"), 90, ColumnRight::Profit),
                 margin()};
    return s;
}

bool DocumentViewable(const QString& docNo) {
    // Judges by the first two characters in either case: "xs001" passes, "CJ001" does not, and
    // neither does an empty number. Whether the document exists is not checked.
    const QString prefix = docNo.left(2).toUpper();
    return prefix == QLatin1String("XS") || prefix == QLatin1String("XT");
}

SourceRows PartyPickerRows(bool suppliers) {
    // A reference to the slot the opening routine returns, not a copy; the rows are copied out
    // before it is closed below.
    QuerySlot& slot = suppliers ? OpenSupplierListForOperator() : OpenCustomerListForOperator();
    // The two lists differ in the prefix of their fields: ghs_name and kh_name both end up as
    // "name", so the picker can treat suppliers and customers alike.
    const QString pre = suppliers ? QStringLiteral("ghs_") : QStringLiteral("kh_");
    SourceRows out;
    // The same names in the same order as in the loop below; values are matched to fields by
    // position, so change both together.
    out.fields = QStringList{"sn", "name", "jm", "lxr", "tele", "address"};
    while (slot.next()) {
        QVariantList row;
        for (const char* f : {"sn", "name", "jm", "lxr", "tele", "address"})
            row << slot.value(pre + QLatin1String(f));
        out.rows << row;
    }
    slot.close();
    return out;
}

ComboItems SalesmanChoices() {
    ComboItems c;
    // Comes first and is given no name as key, unlike the employees that follow.
    c.add(QStringLiteral("所有员工"));
    // Users with a null or empty name are left out, since an empty name would act as no filter.
    ForEachRow(
        QStringLiteral("select u_name from jxc_user where coalesce(u_name, '') <> '' order by u_sn, id"), {},
        [&c](const QVariantList& row) { c.add(row.value(0).toString(), row.value(0).toString()); });
    // Preselects the entry for all employees, which was added first.
    c.current = 0;
    return c;
}

ComboItems RegionChoices() {
    ComboItems c;
    // The region conditions compare z_name, so a choice has to yield the name, not the id.
    FillCodeCombo(c, "jxc_zone", "z_name", QStringLiteral("所有地区"), "id", "z_name");
    c.current = 0;
    return c;
}

ComboItems PartyTypeChoices(bool suppliers) {
    ComboItems c;
    // Suppliers and customers have separate type tables. As with regions, the conditions compare
    // the type's name: gt_name for suppliers, kt_name for customers.
    if (suppliers)
        FillCodeCombo(c, "jxc_ghstype", "gt_name", QStringLiteral("所有类型"), "id", "gt_name");
    else
        FillCodeCombo(c, "jxc_khtype", "kt_name", QStringLiteral("所有类型"), "id", "kt_name");
    c.current = 0;
    return c;
}

} // namespace spxstj
