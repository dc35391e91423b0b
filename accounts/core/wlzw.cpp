/*
 * Builds the report queries as text with positional placeholders, collects the bound values beside
 * it, then runs the finished select and hands back its rows. A Stmt grows from the first clause to
 * the order by, so a helper must be called where its text belongs; a value added out of turn would
 * bind to another placeholder. The warehouse, keyword and period helpers add conditions to a where
 * clause that is already open. In jxc_goodslist the column ghs_sn is joined to customers for xs
 * and xt rows and to suppliers for cj and ct rows, which decides the join a report needs.
 */
#include "wlzw.h"
#include "dataaccess.h"
#include "decimal.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"

namespace {
// Statement text and its bound values, grown together. The n-th question mark in sql takes the
// n-th entry of params, so both must be appended in the same order.
struct Stmt {
    QString sql;
    QVariantList params;
    Stmt& add(const QString& text, const QVariantList& p = {}) {
        sql += text;
        params += p;
        return *this;
    }
};

// Dates are compared as text with a time part. With to = 2024-05-31 the bound becomes "2024-05-31
// 23:59:59", which keeps a row of 14:20 that day; the bare date would sort before it and lose it.
QString dayEnd(const QString& to) {
    return to + QStringLiteral(" 23:59:59");
}

QString clean(const QString& text) {
    return ReplaceSpecialChars(text.trimmed());
}

// Operators bound to warehouses (cs_cgyh 1, any role but the administrator's) see only the rows of
// warehouses whose access list holds their code.
void warehouseLimit(Stmt& st, const QString& ckSnExpr) {
    // The added text starts with " and ", so the caller must already have written a first
    // condition. For a bound operator a row with a null warehouse code drops out, because null is
    // never in the list.
    if (SysParam("cs_cgyh").trimmed() != QLatin1String("1") || session().CurRoleSn == kAdminRoleSn) return;
    // Inside the subquery the alias w hides an outer w such as the warehouse join of
    // PartyDocuments, so ckSnExpr must be qualified with another alias.
    const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn, QStringLiteral("w"));
    st.add(" and " + ckSnExpr + " in (select w.ck_sn from jxc_ckxx w where " + a.sql + ")", {a.param});
}

// " and (lower(a) like ? or lower(b) like ? ...)" with the text folded; nothing for an empty text.
void containsAny(Stmt& st, const QStringList& columns, const QString& text) {
    if (text.isEmpty()) return;
    QStringList parts;
    // Each column gets its own placeholder and its own copy of the pattern: three columns give
    // three question marks and three values. They are pushed before the text is appended, which
    // keeps the order right because no other fragment is added in between.
    for (const QString& c : columns) {
        parts << "lower(coalesce(" + c + ",'')) like ? escape '\\'";
        st.params << LikeContains(text.toLower());
    }
    // The brackets hold the alternatives together; without them the first "or" would bypass the
    // date and warehouse conditions before it.
    st.sql += " and (" + parts.join(QStringLiteral(" or ")) + ")";
}

// The two picker entries that mean no restriction become an empty text, for which containsAny adds
// no condition. The comparison follows the cleaning, so surrounding blanks do not matter.
QString customerText(const QString& name) {
    const QString n = clean(name);
    return n == QStringLiteral("全部客户") || n == QStringLiteral("当前客户") ? QString() : n;
}

// A single null operand would turn a whole difference such as wfje into null, hence the zero.
QString n0(const QString& col) {
    return "coalesce(" + col + ",0)";
}

QString margin(const QString& lr, const QString& je) {
    return "case when " + n0(je) + "=0 then 0 else round(" + lr + "*100.0/" + je + ",2) end";
}

struct DocSource {
    QString table, no, date, prefix, status, yf, bzf, yffs, note, checker, chkrq, due, paid, later, discount;
    QString kindCol, kindText;
};
} // namespace

// Joins two selects, sales or receipts first and returns second, with union all and wraps them as
// t. Period, party and filter then apply once to the common column names, whichever header table a
// row came from.
SourceRows PartyDocuments(const PartyDocQuery& q) {
    const bool customer = q.side == PartySide::Customer;
    const PartyTable& p = PartyOf(q.side);
    const QString kindCol = customer ? "fktype" : "zflx";
    const QString fee = customer ? "ls_" : "j_";
    const QString number = clean(q.number);
    Stmt st;
    st.add("select * from (");
    // Appends one half of the union. Both halves must deliver the same columns in the same order,
    // so the branches only choose table and column names and the text below is shared.
    auto part = [&](bool sale) {
        QString h, no, date, status, note, checker, chkrq, due, paid, later, disc, kind;
        if (customer && sale) {
            h = "jxc_lsxsd";
            no = "d.gl_djh";
            date = "d.ls_xsrq";
            status = "d.ls_status";
            note = "d.ls_note";
            checker = "d.ls_checker";
            chkrq = "d.ls_chkrq";
            due = "d.ls_yfje";
            paid = "d.ls_sfje";
            later = "d.ls_hkje";
            disc = "d.ls_yhje";
            kind = QStringLiteral("商品销售付款");
        } else if (customer) {
            h = "jxc_xsthd";
            no = "d.gl_djh";
            date = "d.th_xsrq";
            status = "d.th_status";
            note = "d.th_note";
            checker = "d.th_checker";
            chkrq = "d.th_chkrq";
            due = "d.th_yfje";
            paid = "d.th_sfje";
            later = "d.th_hkje";
            kind = QStringLiteral("销售退货支出");
        } else if (sale) {
            h = "jxc_jhd";
            no = "d.j_sn";
            date = "d.j_jhrq";
            status = "d.j_status";
            note = "d.j_note";
            checker = "d.j_checker";
            chkrq = "d.j_chkrq";
            due = "d.j_yfje";
            paid = "d.j_sfje";
            later = "d.j_hkje";
            disc = "d.j_yhje";
            kind = QStringLiteral("进货支付");
        } else {
            h = "jxc_thd";
            no = "d.gl_djh";
            date = "d.th_thrq";
            status = "d.th_status";
            note = "d.th_note";
            checker = "d.th_checker";
            chkrq = "d.th_chkrq";
            due = "d.th_yfje";
            paid = "d.th_sfje";
            later = "d.th_hkje";
            kind = QStringLiteral("退货还款");
        }
        // Returns leave disc empty, so their discount is the constant 0 and the Discount filter
        // cannot select them.
        const QString discExpr = disc.isEmpty() ? "0" : n0(disc);
        // Still owed is due minus paid at once, discount and later settlement: 100 - 60 - 5 - 20 =
        // 15. Rounding to 6 places removes floating-point residue, which would otherwise pass the
        // Arrears test for non-zero.
        st.add("select " + no + " as djh, " + date + " as rq, cast(? as varchar(32)) as " + kindCol + ", " +
                   n0(due) + " as yfje, " + n0(paid) + " as sfje, round(" + n0(due) + "-" + n0(paid) + "-" +
                   discExpr + "-" + n0(later) + ",6) as wfje, " + n0(later) + " as hkje, " + discExpr +
                   " as yhje, ",
               {kind});
        // The return half selects constants for the fees, as the union needs matching columns.
        if (sale)
            st.add(n0("d." + fee + "yf") + " as " + fee + "yf, " + n0("d." + fee + "bzf") + " as " + fee +
                   "bzf, coalesce(d." + fee + "yffs,'') as " + fee + "yffs, ");
        else
            st.add("0 as " + fee + "yf, 0 as " + fee + "bzf, cast('' as varchar(16)) as " + fee + "yffs, ");
        // The left joins keep a document whose party, user or warehouse record is gone; its names
        // are then null. The bound "1" or "2" becomes dsort, which puts a sale before a return
        // carrying the same date value.
        st.add(checker + " as checker, " + chkrq + " as chkrq, " + note +
                   " as dnote, cast(? as varchar(1)) as dsort, "
                   "d." +
                   p.snCol + " as " + p.snCol + ", p." + p.nameCol + " as " + p.nameCol + ", p." + p.jmCol +
                   " as " + p.jmCol +
                   ", d.ck_sn as ck_sn, w.ck_name as ck_name, d.u_sn as u_sn, "
                   "u.u_name as u_name, d.a_name as a_name from " +
                   h + " d left join " + p.table + " p on p." + p.snCol + "=d." + p.snCol +
                   " left join jxc_user u on u.u_sn=d.u_sn left join jxc_ckxx w "
                   "on w.ck_sn=d.ck_sn where " +
                   status + "=1",
               {sale ? "1" : "2"});
        // Applied inside each half, where d is still visible; outside only the columns of t can be
        // named.
        warehouseLimit(st, "d.ck_sn");
        // Both halves get this condition, so the value is bound twice, each time after that half's
        // label, sort value and warehouse value.
        if (!number.isEmpty()) st.add(" and " + no + " like ? escape '\\'", {LikeContains(number)});
    };
    part(true);
    st.add(" union all ");
    part(false);
    // These values follow those of both halves, matching their place in the text.
    st.add(") t where t.rq>=? and t.rq<=?", {q.from, dayEnd(q.to)});
    if (!q.party.isEmpty()) st.add(" and t." + p.snCol + "=?", {q.party});
    // The Sales and Returns filters look for these letters anywhere in the document number; they
    // do not use dsort.
    const QString salePrefix = customer ? "XS" : "CJ", returnPrefix = customer ? "XT" : "CT";
    switch (q.filter) {
    case DocFilter::All:
        break;
    case DocFilter::Sales:
        st.add(" and t.djh like ?", {"%" + salePrefix + "%"});
        break;
    case DocFilter::Returns:
        st.add(" and t.djh like ?", {"%" + returnPrefix + "%"});
        break;
    case DocFilter::Arrears:
        // Tests for non-zero rather than positive, so an overpaid document with a negative wfje is
        // listed too.
        st.add(" and t.wfje<>0");
        break;
    case DocFilter::Discount:
        st.add(" and t.yhje<>0");
        break;
    }
    st.add(" order by t.rq desc, t.dsort, t.djh desc");
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

// Groups approved documents that carry a fee by party and payment way. Of the query it uses side,
// period, party and number, the last as a keyword for the party; filter has no effect here.
SourceRows PartyFeeSummary(const PartyDocQuery& q) {
    const bool customer = q.side == PartySide::Customer;
    const PartyTable& p = PartyOf(q.side);
    Stmt st;
    if (customer) {
        // Quantities come from a subquery per document instead of a join to the lines. Joined, a
        // document with three lines and a freight of 10 would add 30 to yf. The inner join leaves
        // out documents whose customer record does not exist.
        st.add(
            "select d.kh_sn as kh_sn, max(p.kh_name) as kh_name, coalesce(d.ls_yffs,'') as yffs, "
            "sum(coalesce(d.ls_yfje,0)) as yfje, sum(coalesce(d.ls_sfje,0)) as sfje, "
            "sum(coalesce(d.ls_yhje,0)) as yhje, sum(coalesce(d.ls_yf,0)) as yf, sum(coalesce(d.ls_bzf,0)) "
            "as bzf, sum(coalesce((select sum(coalesce(l.ls_sl,0)) from jxc_lsxssp l where "
            "l.gl_djh=d.gl_djh),0)) as sl from jxc_lsxsd d inner join jxc_khxx p on p.kh_sn=d.kh_sn "
            "where d.ls_status=1 and d.ls_xsrq>=? and d.ls_xsrq<=? and (coalesce(d.ls_yf,0)>0 or "
            "coalesce(d.ls_bzf,0)>0)",
            {q.from, dayEnd(q.to)});
    } else {
        // Same shape as the customer select with the same result names, apart from the party's
        // code and name, so the conditions appended below serve both sides.
        st.add("select d.ghs_sn as ghs_sn, max(p.ghs_name) as ghs_name, coalesce(d.j_yffs,'') as yffs, "
               "sum(coalesce(d.j_yfje,0)) as yfje, sum(coalesce(d.j_sfje,0)) as sfje, "
               "sum(coalesce(d.j_yhje,0)) as yhje, sum(coalesce(d.j_yf,0)) as yf, sum(coalesce(d.j_bzf,0)) "
               "as bzf, sum(coalesce((select sum(coalesce(l.jh_sl,0)) from jxc_jhsp l where "
               "l.j_sn=d.j_sn),0)) as sl from jxc_jhd d inner join jxc_ghsxx p on p.ghs_sn=d.ghs_sn "
               "where d.j_status=1 and d.j_jhrq>=? and d.j_jhrq<=? and (coalesce(d.j_yf,0)>0 or "
               "coalesce(d.j_bzf,0)>0)",
               {q.from, dayEnd(q.to)});
    }
    // The rows carry no warehouse: an operator bound to warehouses sees the documents of his own.
    warehouseLimit(st, "d.ck_sn");
    if (!q.party.isEmpty()) st.add(" and d." + p.snCol + "=?", {q.party});
    containsAny(st, {"p." + p.snCol, "p." + p.jmCol, "p." + p.nameCol}, clean(q.number));
    // Grouping by the coalesced payment way puts null and empty into one row. The expression must
    // stay the same as in the select list.
    st.add(" group by d." + p.snCol + ", coalesce(d." + (customer ? "ls" : "j") + "_yffs,'') order by d." +
           p.snCol);
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

SourceRows PartyDocumentLines(PartySide side, const QString& docNo) {
    const bool customer = side == PartySide::Customer;
    // Customer returns, flag xt, are negated for display: a stored -3 is shown as 3. The supplier
    // side passes the stored sign through.
    const QString sl =
        customer ? "case when g.gl_flag='xt' then -" + n0("g.gl_sl") + " else " + n0("g.gl_sl") + " end"
                 : n0("g.gl_sl");
    const QString zje =
        customer ? "case when g.gl_flag='xt' then -" + n0("g.gl_zje") + " else " + n0("g.gl_zje") + " end"
                 : n0("g.gl_zje");
    // Existence is tested with a subquery instead of a join, so a line can never appear twice.
    // Lines whose goods record is gone are left out.
    return RowsOfQuery(SelectSql(
        "select g.id, g.g_sn, g.g_name, g.dw_name, g.gl_cbj, g.gl_lsj, g.gl_dj, g.gl_dzl, " + sl +
            " as sl, g.gl_zcb, g.gl_je, g.gl_tax, g.gl_taxdj, g.gl_taxje, " + zje +
            " as zje, g.gg_name, g.color_name, g.g_xlh from jxc_goodslist g where g.gl_djh=? and "
            "exists (select 1 from jxc_goods s where s.g_sn=g.g_sn) order by g.id",
        {docNo}));
}

QString DocumentLabel(PartySide side, const QString& docNo, const QString& partyName,
                      const QString& warehouseName) {
    // The prefix must open the number, unlike in the document filter. Any other number, an empty
    // one included, takes the second wording.
    const bool outgoing =
        docNo.startsWith(side == PartySide::Customer ? QLatin1String("XS") : QLatin1String("CJ"));
    return docNo + ' ' + partyName +
           (outgoing ? QStringLiteral("  出货仓库：") : QStringLiteral("  入货仓库：")) + warehouseName;
}

// Picks the latest ledger row of each party up to the end of the day and sums k_ljje over those
// rows. One party with rows of 1 May (id 7, 100), 3 May (id 8, 120) and 3 May (id 9, 80)
// contributes 80 only.
QString ClosingBalance(PartySide side, const QString& party, const QString& to) {
    const PartyTable& p = PartyOf(side);
    Stmt st;
    // k_type keeps the customer and supplier ledgers apart, here and in the comparison with z
    // below.
    st.add("select coalesce(sum(y.k_ljje),0) from jxc_ysyfk y where y.k_type=? and y.k_rq<=?",
           {p.kind, dayEnd(to)});
    if (!party.isEmpty()) st.add(" and y.k_ghskh=?", {party});
    // A row counts only if no later one of the same type and party exists; on equal dates the
    // higher id wins. The date limit has to be repeated for z: otherwise a row after the closing
    // day would rule out all earlier rows and the party would vanish from the sum.
    st.add(" and not exists (select 1 from jxc_ysyfk z where z.k_type=y.k_type and z.k_ghskh=y.k_ghskh and "
           "z.k_rq<=? and (z.k_rq>y.k_rq or (z.k_rq=y.k_rq and z.id>y.id)))",
           {dayEnd(to)});
    return Decimal::fromString(GetSqlValue(st.sql, st.params)).toString();
}

QString StatementTitle(PartySide side, const QString& pickedPartyName) {
    return (pickedPartyName.trimmed().isEmpty() ? QStringLiteral("所有") : pickedPartyName.trimmed()) +
           (side == PartySide::Customer ? QStringLiteral("客户对账单") : QStringLiteral("供货商对账单"));
}

// ---- customers' consumption ----

namespace {
// Every column is qualified with g, so a select using this list must give jxc_goodslist that
// alias.
const QString kLedgerCols = QStringLiteral(
    "g.id, g.gl_djh, g.gl_kdrq, g.g_sn, g.g_name, g.dw_name, g.gl_cbj, g.gl_lsj, g.gl_dj, g.gl_sl, g.gl_zcb, "
    "g.gl_je, g.gl_tax, g.gl_taxdj, g.gl_taxje, g.gl_zje, g.gl_lr, g.gg_name, g.color_name, g.ck_name, "
    "g.gl_checker, g.gl_chkrq, g.u_name, g.ghs_sn, g.ghs_name, g.gl_note");

// Writes its first condition without a leading "and", so the text before it must end in "where" or
// "and". It also includes the warehouse limit; callers must not add that again.
void salesRows(Stmt& st, const QString& from, const QString& to, bool withReturns = true) {
    st.add(withReturns ? " g.gl_flag in ('xs','xt')" : " g.gl_flag='xs'");
    st.add(" and g.gl_kdrq>=? and g.gl_kdrq<=?", {from, dayEnd(to)});
    warehouseLimit(st, "g.ck_sn");
}

// goodsAlias decides what is searched: g takes the code and names kept in the ledger row, s those
// of the goods record.
void goodsKeyword(Stmt& st, const QString& keyword, const QString& goodsAlias) {
    containsAny(st, {goodsAlias + ".g_sn", goodsAlias + ".g_name", goodsAlias + ".g_jm"}, clean(keyword));
}
} // namespace

// Sums the ledger per goods first and joins the goods record afterwards, so stock and other master
// data stay outside the aggregation. Goods without a record do not appear.
SourceRows GoodsConsumption(const ConsumptionQuery& q) {
    Stmt st;
    st.add(
        "select s.g_sn, s.g_name, s.dw_name, x.sl, x.zje, x.je, x.taxje, s.g_kc, s.gg_name, s.g_sccs, s.g_bz "
        "from (select g.g_sn, sum(" +
        n0("g.gl_sl") + ") as sl, sum(" + n0("g.gl_zje") + ") as zje, sum(" + n0("g.gl_je") +
        ") as je, sum(" + n0("g.gl_taxje") +
        ") as taxje from jxc_goodslist g left join "
        "jxc_khxx k on k.kh_sn=g.ghs_sn where");
    // The left join above keeps sales whose customer record is missing, as long as no customer
    // text is given; with a text they cannot match and drop out.
    salesRows(st, q.from, q.to);
    containsAny(st, {"k.kh_sn", "k.kh_name", "k.kh_jm"}, customerText(q.customer));
    goodsKeyword(st, q.goods, "g");
    st.add(" group by g.g_sn) x inner join jxc_goods s on s.g_sn=x.g_sn order by s.id");
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

SourceRows GoodsConsumptionRows(const ConsumptionQuery& q, const QString& goodsSn) {
    Stmt st;
    // The goods code is bound here because its placeholder stands before those of the period.
    st.add("select " + kLedgerCols +
               " from jxc_goodslist g left join jxc_khxx k on k.kh_sn=g.ghs_sn where g.g_sn=? and",
           {goodsSn});
    salesRows(st, q.from, q.to);
    // Here the text may also match the document number, but not the customer code.
    containsAny(st, {"g.gl_djh", "g.ghs_name", "k.kh_jm"}, customerText(q.customer));
    goodsKeyword(st, q.goods, "g");
    st.add(" order by g.id");
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

SourceRows ConsumptionFlow(const ConsumptionQuery& q) {
    Stmt st;
    st.add("select " + kLedgerCols + ", " + n0("g.gl_lr") + " as lr, " + margin("g.gl_lr", "g.gl_je") +
           " as lrl from jxc_goodslist g left join jxc_khxx k on k.kh_sn=g.ghs_sn where");
    salesRows(st, q.from, q.to);
    containsAny(st, {"k.kh_sn", "k.kh_jm", "k.kh_name"}, customerText(q.customer));
    goodsKeyword(st, q.goods, "g");
    st.add(" order by g.id");
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

SourceRows MonthlyConsumption(const ConsumptionQuery& q) {
    Stmt st;
    // The first seven characters of 2024-05-31 are 2024-05. Year and month in this form sort
    // correctly as text, which the descending order relies on.
    st.add("select substr(g.gl_kdrq,1,7) as kdrq, sum(" + n0("g.gl_sl") + ") as xssl, sum(" + n0("g.gl_zje") +
           ") as xsje, sum(" + n0("g.gl_lr") +
           ") as xslr from jxc_goodslist g left join jxc_khxx k on "
           "k.kh_sn=g.ghs_sn where");
    salesRows(st, q.from, q.to, false);
    containsAny(st, {"g.ghs_name", "k.kh_jm"}, customerText(q.customer));
    goodsKeyword(st, q.goods, "g");
    st.add(" group by substr(g.gl_kdrq,1,7) order by substr(g.gl_kdrq,1,7) desc");
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

namespace {
// Totals shared by the group, customer and supplier reports; they require the alias g and yield
// one row per group of the surrounding select.
const QString kSums = QStringLiteral(
    "sum(coalesce(g.gl_sl,0)) as xssl, sum(coalesce(g.gl_je,0)) as je, sum(coalesce(g.gl_taxje,0)) as taxje, "
    "sum(coalesce(g.gl_zje,0)) as xsje, sum(coalesce(g.gl_lr,0)) as xslr");

// Null and empty names fall into one group. The same expression serves the select, filter and
// grouping of ConsumptionByGroup and the filter of GroupCustomers, so that a label leads back to
// the rows it counted.
QString groupColumn(CustomerGroup g) {
    return g == CustomerGroup::Type ? "coalesce(k.kt_name,'')" : "coalesce(k.z_name,'')";
}
} // namespace

SourceRows ConsumptionByGroup(CustomerGroup g, const QString& from, const QString& to,
                             const QString& contains) {
    const QString col = groupColumn(g);
    const QString none = g == CustomerGroup::Type ? QStringLiteral("无类型") : QStringLiteral("无地区");
    Stmt st;
    // The label's placeholder is in the select list, so it is bound before the period values.
    st.add("select case when " + col + "='' then cast(? as varchar(32)) else " + col + " end as khtype, " +
               kSums + " from jxc_khxx k inner join jxc_goodslist g on g.ghs_sn=k.kh_sn where",
           {none});
    salesRows(st, from, to);
    // Compares the stored name, not the substituted label; searching for part of "无类型" does not
    // find the group without a name.
    if (!contains.isEmpty()) st.add(" and " + col + " like ? escape '\\'", {LikeContains(contains)});
    st.add(" group by " + col + " order by " + col);
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

SourceRows GroupCustomers(CustomerGroup g, const QString& label, const QString& from, const QString& to) {
    const QString none = g == CustomerGroup::Type ? QStringLiteral("无类型") : QStringLiteral("无地区");
    Stmt st;
    st.add("select k.kh_name as kh_name, " + kSums +
           " from jxc_khxx k inner join jxc_goodslist g on g.ghs_sn=k.kh_sn where");
    salesRows(st, from, to);
    // Reverses the substitution made by ConsumptionByGroup: the label for nameless customers is
    // turned back into the empty name. The two label texts must stay equal in both functions.
    st.add(" and " + groupColumn(g) + "=?", {label == none ? QStringLiteral("") : label});
    // Grouping by code as well keeps two customers of the same name in separate rows.
    st.add(" group by k.kh_sn, k.kh_name order by k.kh_sn");
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

namespace {
// Rows dated on or after this day are recent: at most `days` whole days old.
QString recentFrom(int days, const QDate& today) {
    // With today 2024-05-31 and 30 days the limit is 2024-05-01. A row of that day at 08:00 sorts
    // after the bare date and is recent; one of 30 April at 23:59:59 is not.
    return today.addDays(-days).toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

SourceRows LostCustomers(int days, const QDate& today) {
    Stmt st;
    // The inner join leaves out customers who never had a sale or return.
    st.add("select k.kh_sn as kh_sn, max(k.kh_name) as kh_name, max(k.kh_lxr) as kh_lxr, max(k.kh_tele) as "
           "kh_tele, "
           "max(k.kt_name) as kt_name, max(k.z_name) as z_name, sum(coalesce(g.gl_sl,0)) as xssl, "
           "sum(coalesce(g.gl_zje,0)) as xsje, sum(coalesce(g.gl_lr,0)) as xslr from jxc_khxx k inner join "
           "jxc_goodslist g on g.ghs_sn=k.kh_sn where g.gl_flag in ('xs','xt')");
    // Must come before the grouping. For a bound operator the last date is therefore taken from
    // his own warehouses, and business elsewhere does not count.
    warehouseLimit(st, "g.ck_sn");
    // The test is on the latest date of the whole group. As a row condition it would only hide the
    // recent rows and report active customers as lost.
    st.add(" group by k.kh_sn having max(g.gl_kdrq)<? order by k.kh_sn", {recentFrom(days, today)});
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

// Uses the same limit day and warehouse rule as LostCustomers, so with equal arguments the rows of
// a listed customer add up to the totals shown there.
SourceRows LostCustomerRows(const QString& customerSn, int days, const QDate& today) {
    Stmt st;
    st.add("select " + kLedgerCols +
               " from jxc_goodslist g where g.ghs_sn=? and g.gl_flag in ('xs','xt') and "
               "g.gl_kdrq<?",
           {customerSn, recentFrom(days, today)});
    warehouseLimit(st, "g.ck_sn");
    st.add(" order by g.id desc");
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

CustomerContacts ContactsOfCustomer(const QString& customerSn) {
    // Should a code occur more than once, the record with the lowest id is taken.
    QSqlQuery q = SelectSql(
        "select kh_lxr, kh_tele, kh_address from jxc_khxx where kh_sn=? order by id limit 1", {customerSn});
    if (!q.next()) return {};
    return {ValueText(q.value(0)), ValueText(q.value(1)), ValueText(q.value(2))};
}

// ---- suppliers ----

SourceRows SupplySummary(const SupplyQuery& q) {
    Stmt st;
    // Receipts and returns are summed per goods before the goods record is joined. In these rows
    // ghs_sn is the supplier, so the supplier text filters what was actually delivered by him.
    st.add("select s.g_sn, s.g_name, s.dw_name, x.rq, x.sl, x.je, x.taxje, x.zje, s.g_kc, s.gg_name, "
           "s.color_name, s.g_bz from (select g.g_sn, max(g.gl_kdrq) as rq, sum(coalesce(g.gl_sl,0)) as sl, "
           "sum(coalesce(g.gl_je,0)) as je, sum(coalesce(g.gl_taxje,0)) as taxje, sum(coalesce(g.gl_zje,0)) "
           "as zje from jxc_goodslist g left join jxc_ghsxx p on p.ghs_sn=g.ghs_sn where g.gl_flag in "
           "('cj','ct') and g.gl_kdrq>=? and g.gl_kdrq<=?",
           {q.from, dayEnd(q.to)});
    warehouseLimit(st, "g.ck_sn");
    containsAny(st, {"p.ghs_sn", "p.ghs_jm", "p.ghs_name"}, clean(q.supplier));
    // A null g_jy counts as 0 and keeps the goods in the list.
    st.add(" group by g.g_sn) x inner join jxc_goods s on s.g_sn=x.g_sn where s.g_sn<>'00000000' and "
           "coalesce(s.g_jy,0)=0");
    // Searches the goods record, since g is not visible outside the subquery; its values follow
    // those of the supplier text.
    goodsKeyword(st, q.goods, "s");
    st.add(" order by s.g_sn");
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

SourceRows SupplyFlow(const SupplyQuery& q) {
    Stmt st;
    st.add("select " + kLedgerCols +
               " from jxc_goodslist g left join jxc_ghsxx p on p.ghs_sn=g.ghs_sn where "
               "g.gl_flag in ('cj','ct') and g.gl_kdrq>=? and g.gl_kdrq<=?",
           {q.from, dayEnd(q.to)});
    warehouseLimit(st, "g.ck_sn");
    containsAny(st, {"p.ghs_sn", "p.ghs_jm", "p.ghs_name"}, clean(q.supplier));
    goodsKeyword(st, q.goods, "g");
    st.add(" order by g.id");
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

SourceRows SupplierGoodsSales(const SupplyQuery& q) {
    Stmt st;
    // The supplier is reached through the goods record, because ghs_sn of a sale row is the
    // customer. The margin is computed from the totals: 10 on 100 and 90 on 300 give 100 on 400,
    // so 25, not the mean of 10 and 30.
    st.add(
        "select s.g_sn, max(s.g_name) as g_name, max(s.dw_name) as dw_name, max(s.gg_name) as gg_name, "
        "max(s.color_name) as color_name, max(s.g_sccs) as g_sccs, max(s.g_bz) as g_bz, max(s.g_kc) as g_kc, "
        "max(p.ghs_name) as ghs_name, max(p.ghs_jm) as ghs_jm, " +
        kSums + ", " + margin("sum(coalesce(g.gl_lr,0))", "sum(coalesce(g.gl_je,0))") +
        " as lrl from jxc_goodslist g inner join jxc_goods s on s.g_sn=g.g_sn inner join jxc_ghsxx p on "
        "p.ghs_sn=s.ghs_sn where");
    salesRows(st, q.from, q.to);
    containsAny(st, {"p.ghs_name", "p.ghs_jm", "p.ghs_sn"}, clean(q.supplier));
    goodsKeyword(st, q.goods, "s");
    st.add(" group by s.g_sn order by s.g_sn");
    return RowsOfQuery(SelectSql(st.sql, st.params));
}

SourceRows SupplierGoodsSalesFlow(const SupplyQuery& q) {
    Stmt st;
    // The inner joins leave out sales of goods without a goods or supplier record, as in
    // SupplierGoodsSales; the margin is that of the single row.
    st.add("select " + kLedgerCols + ", p.ghs_jm as ghs_jm, " + margin("g.gl_lr", "g.gl_je") +
           " as lrl from jxc_goodslist g inner join jxc_goods s on s.g_sn=g.g_sn inner join jxc_ghsxx p on "
           "p.ghs_sn=s.ghs_sn where");
    salesRows(st, q.from, q.to);
    containsAny(st, {"p.ghs_name", "p.ghs_jm"}, clean(q.supplier));
    goodsKeyword(st, q.goods, "s");
    // The id settles the order of rows with the same date value.
    st.add(" order by g.gl_kdrq desc, g.id desc");
    return RowsOfQuery(SelectSql(st.sql, st.params));
}
