/*
 * Builds the queries behind the sales search pages and returns them as open QSqlQuery results
 * without changing any data. The document list reads the heads in jxc_lsxsd and jxc_xsthd, the
 * daily series of one goods reads the sale lines, and the other period queries read the ledger
 * jxc_goodslist. Conditions are put together as text with ? marks while the values go into a
 * QVariantList, so a condition and its value must be added in the same order. The goods summary,
 * its drill-down rows and the sales detail share ledgerWhere, which keeps their filters alike.
 */
#include "xsdjcx.h"
#include "dataaccess.h"
#include "pendingdocs.h"
#include "sqlcontains.h"
#include "textutil.h"

namespace sales {

namespace {
// Callers test this result, not the raw text, so a key of blanks adds no search condition.
QString cleanKey(const QString& key) {
    return ReplaceSpecialChars(key.trimmed());
}
// The ledger rows of the query's kind, range, warehouses, operator and classes.
QString ledgerWhere(const SalesQueryFilter& f, const QStringList& keyCols, QVariantList& p) {
    // The caller's query must join the ledger as l and the goods as g, because the class filter
    // uses g.gc_sn, and must join whatever tables keyCols names.
    QString w;
    if (f.kind.isEmpty()) {
        w = "l.gl_flag in ('xs','xt') ";
    } else {
        // The kind is the first value in p because its ? comes first in the text.
        w = "l.gl_flag=? ";
        p << f.kind;
    }
    // Both ends are included. The upper bound carries a time, so a row of "2024-03-31 10:15:00"
    // still falls within "2024-03-31 23:59:59".
    w += "and l.gl_kdrq>=? and l.gl_kdrq<=? ";
    p << f.from << f.to;
    const QString key = cleanKey(f.key);
    if (!key.isEmpty()) w += "and " + ContainsAnyOf(keyCols, key, p) + " ";
    const QString restricted = WarehouseRestriction("l.ck_sn", p);
    if (!restricted.isEmpty()) w += "and " + restricted + " ";
    // The text starts without "where" and ends with a blank, so callers can append "and", "group
    // by" or "order by" directly.
    return w +
           AdvancedFiltersSql("l.ck_sn", f.warehouseSn, "l.a_name", f.operatorName, "g.gc_sn", f.classPrefix,
                              p) +
           " ";
}
} // namespace

QSqlQuery SalesDocuments(const SalesQueryFilter& f) {
    // The open amount wfje counts nulls as 0: 100 due, 60 paid, 5 yhje and 10 hkje leave 25.
    const QString sales = QStringLiteral(
        "select d.gl_djh, d.kh_sn, d.ck_sn, d.ls_xsrq as rq, d.ls_yfje as yfje, d.ls_sfje as sfje, "
        "coalesce(d.ls_yfje,0) - coalesce(d.ls_sfje,0) - coalesce(d.ls_yhje,0) - coalesce(d.ls_hkje,0) as "
        "wfje, "
        "coalesce(d.ls_yhje,0) as yhje, '商品销售' as gtype, d.u_sn, d.ls_note as dnote, d.a_name, "
        "d.gl_djh2, coalesce(d.ls_th,0) as ls_th, k.kh_name, k.kh_jm, u.u_name, c.ck_name, '1' as dsort, "
        "d.ht_sn, d.ls_checker as checker, d.ls_chkrq as chkrq, coalesce(d.ls_hkje,0) as hkje, "
        "coalesce(d.ls_yf,0) as ls_yf, coalesce(d.ls_bzf,0) as ls_bzf, d.ls_yffs "
        "from jxc_lsxsd d left join jxc_khxx k on k.kh_sn=d.kh_sn left join jxc_user u on u.u_sn=d.u_sn "
        "left join jxc_ckxx c on c.ck_sn=d.ck_sn where d.ls_status=1");
    // Union all matches columns by position, so this list must keep the number and order of the
    // sales list. Columns a return doesn't have are filled with 0 or ''.
    const QString returns = QStringLiteral(
        "select d.gl_djh, d.kh_sn, d.ck_sn, d.th_xsrq as rq, d.th_yfje as yfje, d.th_sfje as sfje, "
        "coalesce(d.th_yfje,0) - coalesce(d.th_sfje,0) - coalesce(d.th_hkje,0) as wfje, 0 as yhje, "
        "'顾客退货' as gtype, d.u_sn, d.th_note as dnote, d.a_name, '' as gl_djh2, 0 as ls_th, k.kh_name, "
        "k.kh_jm, u.u_name, c.ck_name, '2' as dsort, '' as ht_sn, d.th_checker as checker, d.th_chkrq as "
        "chkrq, "
        "coalesce(d.th_hkje,0) as hkje, 0 as ls_yf, 0 as ls_bzf, '' as ls_yffs "
        "from jxc_xsthd d left join jxc_khxx k on k.kh_sn=d.kh_sn left join jxc_user u on u.u_sn=d.u_sn "
        "left join jxc_ckxx c on c.ck_sn=d.ck_sn where d.th_status=1");
    QString inner;
    // Any other kind, "qk" and the empty one included, reads both tables.
    if (f.kind == QLatin1String("xs"))
        inner = sales;
    else if (f.kind == QLatin1String("xt"))
        inner = returns;
    else
        inner = sales + " union all " + returns;
    // The wrapping select lets the conditions below use computed names such as rq and wfje, which
    // a where inside the inner selects could not.
    QString sql = "select * from (" + inner + ") x where x.rq>=? and x.rq<=? ";
    QVariantList p{f.from, f.to};
    const QString key = cleanKey(f.key);
    if (!key.isEmpty())
        sql +=
            "and " + ContainsAnyOf({"x.kh_sn", "x.kh_name", "x.kh_jm", "x.gl_djh", "x.dnote"}, key, p) + " ";
    // Return heads are saved with negative amounts, so one with 80 due and 50 refunded has wfje
    // -30 and drops out here.
    if (f.kind == QLatin1String("qk")) sql += "and x.wfje>0 ";
    const QString restricted = WarehouseRestriction("x.ck_sn", p);
    if (!restricted.isEmpty()) sql += "and " + restricted + " ";
    // Document rows carry no goods class, so the class arguments stay empty and f.classPrefix has
    // no effect on this list.
    sql += AdvancedFiltersSql("x.ck_sn", f.warehouseSn, "x.a_name", f.operatorName, QString(), QString(), p) +
           " ";
    return SelectSql(sql + "order by x.rq desc, x.dsort, x.gl_djh desc", p);
}

QSqlQuery DocumentLedgerRows(const QString& docNo) {
    return SelectSql(
        "select l.id, l.g_sn, l.g_name, l.dw_name, l.gg_name, l.color_name, l.gl_dj, l.gl_dzl, "
        "l.gl_dj * l.gl_dzl as sj, l.gl_sl, l.gl_je, l.gl_tax, l.gl_taxdj, l.gl_taxje, l.gl_zje, "
        "l.gl_lsj, l.gl_cbj, l.gl_zcb, l.gl_lr, l.g_xlh from jxc_goodslist l "
        "where l.gl_djh=? and l.gl_flag in ('xs','xt') order by l.id",
        {docNo});
}

// Names and g_kc come from the goods record as it is now, not from the ledger. The inner join
// drops ledger rows whose goods record is gone.
QSqlQuery GoodsSummary(const SalesQueryFilter& f) {
    QVariantList p;
    const QString w = ledgerWhere(f, {"l.gl_djh", "l.ghs_name", "k.kh_jm", "l.ghs_sn", "l.gl_note"}, p);
    return SelectSql(
        "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_kc, sum(l.gl_sl) as sl, "
        "sum(l.gl_zje) as zje, sum(l.gl_je) as je, sum(l.gl_taxje) as taxje, min(g.id) as gid "
        "from jxc_goodslist l join jxc_goods g on g.g_sn=l.g_sn left join jxc_khxx k on k.kh_sn=l.ghs_sn "
        "where " +
            w + "group by g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_kc order by gid",
        p);
}

QSqlQuery GoodsSummaryRows(const SalesQueryFilter& f, const QString& goodsSn) {
    QVariantList p;
    const QString w = ledgerWhere(f, {"l.gl_djh", "l.ghs_name", "k.kh_jm", "l.gl_note"}, p);
    // The goods number follows the values of ledgerWhere because its ? stands after that text.
    p << goodsSn;
    return SelectSql(
        "select l.id, l.gl_djh, l.gl_kdrq, l.ghs_name, l.g_sn, l.g_name, l.gl_dj, l.gl_sl, "
        "l.gl_zje, l.gl_cbj, l.gl_lr, l.g_xlh from jxc_goodslist l join jxc_goods g on g.g_sn=l.g_sn "
        "left join jxc_khxx k on k.kh_sn=l.ghs_sn where " +
            w + "and l.g_sn=? order by l.id",
        p);
}

QSqlQuery SalesDetail(const SalesQueryFilter& f) {
    QVariantList p;
    // No customer table is joined here, so the key may search ledger columns only.
    const QString w = ledgerWhere(f, {"l.gl_djh", "l.ghs_name", "l.gl_note"}, p);
    // The rate lrl is a percentage: profit 20 on an amount of 80 gives 25. A zero or null amount
    // gives 0 instead of a division by zero.
    return SelectSql(
        "select l.id, l.gl_djh, l.gl_kdrq, l.gl_flag, l.ghs_name, l.g_sn, l.g_name, l.dw_name, l.gg_name, "
        "l.color_name, l.gl_dj, l.gl_sl, l.gl_je, l.gl_taxje, l.gl_zje, l.gl_cbj, l.gl_zcb, l.gl_lr as lr, "
        "case when coalesce(l.gl_je,0)=0 then 0 else l.gl_lr * 100 / l.gl_je end as lrl, c.gc_name, "
        "l.ck_name, l.a_name, l.g_xlh from jxc_goodslist l join jxc_goods g on g.g_sn=l.g_sn "
        "left join jxc_goodsclass c on c.gc_sn=g.gc_sn where " +
            w + "order by l.id",
        p);
}

// Uses the period, the key and the warehouse restriction; the kind and the advanced filters of f
// are not applied. Days without ledger rows are missing from the result.
QSqlQuery DailySales(const SalesQueryFilter& f) {
    QString sql =
        QStringLiteral("select substr(l.gl_kdrq,1,10) as rq, sum(l.gl_sl) as xssl, sum(l.gl_zje) as xsje, "
                       "sum(l.gl_lr) as xslr from jxc_goodslist l left join jxc_khxx k on k.kh_sn=l.ghs_sn "
                       "where l.gl_flag in ('xs','xt') and l.gl_kdrq>=? and l.gl_kdrq<=? ");
    QVariantList p{f.from, f.to};
    const QString key = cleanKey(f.key);
    if (!key.isEmpty())
        sql += "and " + ContainsAnyOf({"l.gl_djh", "l.ghs_sn", "k.kh_jm", "l.ghs_name"}, key, p) + " ";
    const QString restricted = WarehouseRestriction("l.ck_sn", p);
    if (!restricted.isEmpty()) sql += "and " + restricted + " ";
    return SelectSql(sql + "group by substr(l.gl_kdrq,1,10) order by rq", p);
}

// Profit is worked out from the present g_jj: 3 pieces sold for 90 at 20 give 30. Without a goods
// record or price the whole amount counts as profit. Returns are not subtracted.
QSqlQuery GoodsDailySales(const QString& goodsSn, const QString& fromDay, const QString& toDay) {
    // Approved sales only: a pending sale has not happened yet.
    return SelectSql(
        "select substr(d.ls_xsrq,1,10) as rq, sum(s.ls_sl) as xssl, sum(s.ls_zje) as xsje, "
        "sum(s.ls_zje - s.ls_sl * coalesce(g.g_jj,0)) as xslr from jxc_lsxssp s join jxc_lsxsd d on "
        "d.gl_djh=s.gl_djh and d.ls_status=1 left join jxc_goods g on g.g_sn=s.g_sn where s.g_sn=? and "
        "substr(d.ls_xsrq,1,10)>=? and substr(d.ls_xsrq,1,10)<=? group by substr(d.ls_xsrq,1,10) order by rq",
        {goodsSn, fromDay, toDay});
}

// A null g_jy counts as not disabled.
QSqlQuery ChartGoods() {
    return SelectSql(
        "select g.g_sn, g.g_name, g.g_jm, g.gg_name, g.dw_name, c.gc_name from jxc_goods g left join "
        "jxc_goodsclass c on c.gc_sn=g.gc_sn where coalesce(g.g_jy,0)=0 and g.g_sn<>? order by g.id",
        {QStringLiteral("00000000")});
}

// The goods join is a left join, so a serial is still found after its goods record is gone. Within
// one goods the newest ledger row comes first.
QSqlQuery SerialSearch(const QString& from, const QString& to, const QString& keyText) {
    QString sql = QStringLiteral(
        "select l.id, l.gl_djh, l.gl_kdrq, case when l.gl_flag='xs' then '商品销售' else '顾客退货' end as "
        "gtype, l.ghs_sn, l.ghs_name, k.kh_tele, l.g_sn, l.g_name, l.gl_sl, l.gl_zje, l.ck_name, l.g_xlh "
        "from jxc_goodslist l left join jxc_khxx k on k.kh_sn=l.ghs_sn left join jxc_goods g on "
        "g.g_sn=l.g_sn "
        "where l.gl_flag in ('xs','xt') and coalesce(l.g_xlh,'')<>'' and l.gl_kdrq>=? and l.gl_kdrq<=? ");
    QVariantList p{from, to};
    const QString key = cleanKey(keyText);
    if (!key.isEmpty())
        sql +=
            "and " +
            ContainsAnyOf({"l.gl_djh", "l.ghs_name", "l.ghs_sn", "l.g_name", "l.g_sn", "g.g_jm", "l.g_xlh"},
                          key, p) +
            " ";
    const QString restricted = WarehouseRestriction("l.ck_sn", p);
    if (!restricted.isEmpty()) sql += "and " + restricted + " ";
    return SelectSql(sql + "order by l.g_sn, l.id desc", p);
}

} // namespace sales
