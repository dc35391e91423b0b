/*
 * Builds the goods picker's list from one filter and turns the operator's staged rows into receipt
 * lines. The page query and the count take their from and where clause from the same helper, so
 * the count fits the pages. Staged rows live in jxc_tempspxf under the session's operator name,
 * and the copy writes the lines and clears those rows in one transaction.
 */
#include "cgjh_add.h"
#include "cgjh.h"
#include "dataaccess.h"
#include "docentry.h"
#include "session.h"
#include "transaction.h"

namespace purchasing {

namespace {
// The parameters stand in the order of the question marks in the clause; stock is an expression
// for the select list and carries no parameter of its own.
struct ListSql {
    QString from;
    QVariantList params;
    QString stock;
};

ListSql listSql(const GoodsListFilter& f) {
    ListSql s;
    if (f.warehouseOnly || f.inStockOnly) {
        // The inner join drops goods without a stock row in the warehouse, while the left join of
        // the next branch keeps them with stock 0.
        s.from = QStringLiteral("from jxc_goods g inner join jxc_kcsp k on k.g_sn=g.g_sn and k.ck_sn=? ");
        s.params << f.warehouseSn;
        s.stock = QStringLiteral("coalesce(k.kc_sl,0)");
    } else if (f.warehouseStock) {
        s.from = QStringLiteral("from jxc_goods g left join jxc_kcsp k on k.g_sn=g.g_sn and k.ck_sn=? ");
        s.params << f.warehouseSn;
        s.stock = QStringLiteral("coalesce(k.kc_sl,0)");
    } else {
        s.from = QStringLiteral("from jxc_goods g ");
        s.stock = QStringLiteral("coalesce(g.g_kc,0)");
    }
    s.from += QStringLiteral("where coalesce(g.g_jy,0)=0 and g.g_sn<>? ");
    s.params << kPseudoGoodsSn;
    if (f.inStockOnly) s.from += "and k.kc_sl>0 ";
    if (!f.classSn.isEmpty()) {
        s.from += "and g.gc_sn=? ";
        s.params << f.classSn;
    }
    if (f.supplierOnly) {
        // An exists condition rather than a join lists goods once, however many approved receipts
        // of the supplier contain them.
        s.from +=
            "and exists (select 1 from jxc_jhsp l inner join jxc_jhd d on d.j_sn=l.j_sn where l.g_sn=g.g_sn "
            "and d.j_status=1 and d.ghs_sn=? ";
        s.params << f.supplierSn;
        // In a list limited to one warehouse, only the supplier's receipts into that warehouse
        // count.
        if (f.warehouseOnly || f.inStockOnly) {
            s.from += "and d.ck_sn=? ";
            s.params << f.warehouseSn;
        }
        s.from += ") ";
    }
    return s;
}
} // namespace

QString GoodsListMode(const GoodsListFilter& f) {
    if (f.warehouseOnly) return QStringLiteral("2");
    return f.supplierOnly ? QStringLiteral("3") : QStringLiteral("1");
}

const QStringList& GoodsListFields() {
    static const QStringList f{"g_sn", "g_name", "dw_name", "gg_name", "color_name",
                               "g_jj", "kc_sl",  "g_jm",    "g_sptm"};
    return f;
}

QSqlQuery GoodsListPage(const GoodsListFilter& f, int offset, int limit, const QString& orderField,
                        bool descending) {
    const ListSql s = listSql(f);
    QString order = QStringLiteral("g.g_cgpl desc, g.id");
    // The field name becomes part of the SQL text, so only names from the fixed list are accepted.
    // kc_sl is sorted by its expression since it depends on the mode, and g.id settles ties so
    // that rows keep their place from page to page.
    if (GoodsListFields().contains(orderField))
        order = (orderField == QLatin1String("kc_sl") ? s.stock : "g." + orderField) +
                (descending ? " desc" : " asc") + ", g.id";
    QVariantList p = s.params;
    p << limit << offset;
    return SelectSql("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_jj, " + s.stock +
                         " as kc_sl, g.g_jm, g.g_sptm " + s.from + "order by " + order + " limit ? offset ?",
                     p);
}

int GoodsListCount(const GoodsListFilter& f) {
    const ListSql s = listSql(f);
    return GetSqlValue("select count(*) " + s.from, s.params).toInt();
}

QSqlQuery StagedLines() {
    return SelectSql(
        "select t.id, t.g_sn, g.g_name, g.dw_name, g.gg_name, t.color_name, t.ts_dj, t.ts_dzl, "
        "t.ts_dj * t.ts_dzl as zhj, t.ts_tax, t.ts_taxdj, t.ts_sl, t.ts_zje from jxc_tempspxf t "
        "left join jxc_goods g on g.g_sn=t.g_sn where t.a_name=? and t.ts_dzl>0 order by t.id desc",
        {session().CurOperName});
}

bool AlreadyPicked(const QString& goodsSn, const QString& docNo) {
    return !GetSqlValue("select 1 from jxc_tempspxf where a_name=? and g_sn=? limit 1",
                        {session().CurOperName, goodsSn})
                .isEmpty() ||
           !GetSqlValue("select 1 from jxc_jhsp where j_sn=? and g_sn=? limit 1", {docNo, goodsSn}).isEmpty();
}

int CopyStagedLines(const QString& docNo) {
    Transaction t;
    const QString op = session().CurOperName;
    // Counted before the copy, because the rows are gone once they are cleared.
    const int n = GetSqlValue("select count(*) from jxc_tempspxf where a_name=?", {op}).toInt();
    RunSql(
        "insert into jxc_jhsp (j_sn, g_sn, a_name, g_xlh, color_name, jh_dj, jh_sl, jh_zje, jh_dzl, jh_je, "
        "jh_tax, jh_taxdj, jh_taxje, jh_rksl) select ?, g_sn, a_name, g_xlh, color_name, ts_dj, ts_sl, "
        "ts_zje, "
        "ts_dzl, ts_je, ts_tax, ts_taxdj, ts_taxje, " +
            QString(ReceivesAtOnce() ? "ts_sl" : "0") + " from jxc_tempspxf where a_name=? order by id",
        {docNo, op});
    ClearScratchRows();
    t.commit();
    return n;
}

} // namespace purchasing
