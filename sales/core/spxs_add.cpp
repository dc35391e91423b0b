/*
 * Builds the SQL behind the goods picker and turns the operator's staged rows into lines of a
 * sale. One helper supplies the joins, conditions and bound values for both the page query and the
 * count, so the two describe the same set of goods. Staged rows are found by a_name = op(), and
 * CopyStagedLines moves them into jxc_lsxssp and then empties the scratch rows.
 */
#include "spxs_add.h"
#include "dataaccess.h"
#include "docentry.h"
#include "salesutil.h"
#include "session.h"
#include "settingscache.h"
#include "spxs.h"
#include "transaction.h"

namespace sales {

using namespace util;

namespace {
// The values bind by position, so params must grow in the same order as the question marks in
// from. The order is kept apart because the count has no use for it.
struct ListSql {
    QString from;
    QVariantList params;
    QString order;
};

ListSql listSql(const GoodsListFilter& f) {
    const bool negativeAllowed = StrIsTrue(SysParam("cs_kc"));
    ListSql s;
    // With cs_kc on, the left join keeps goods that have no stock row in the warehouse; otherwise
    // a stock row with a quantity above 0 is required.
    s.from = negativeAllowed
                 ? QStringLiteral("from jxc_goods g left join jxc_kcsp k on k.g_sn=g.g_sn and k.ck_sn=? "
                                  "where coalesce(g.g_jy,0)=0 and g.g_sn<>? ")
                 : QStringLiteral("from jxc_goods g inner join jxc_kcsp k on k.g_sn=g.g_sn and k.ck_sn=? "
                                  "where coalesce(g.g_jy,0)=0 and g.g_sn<>? and k.kc_sl>0 ");
    s.params << f.warehouseSn << kPseudoGoods;
    if (f.byClass) {
        s.from += "and g.gc_sn=? ";
        s.params << f.classSn;
    }
    if (f.customerOnly) {
        // An exists test keeps goods sold to the customer several times as one row, where a join
        // would repeat them and inflate the count.
        s.from += "and exists (select 1 from jxc_lsxssp l inner join jxc_lsxsd d on d.gl_djh=l.gl_djh where "
                  "l.g_sn=g.g_sn and d.ls_status=1 and d.kh_sn=? ";
        s.params << f.customerSn;
        if (!negativeAllowed) {
            s.from += "and d.ck_sn=? ";
            s.params << f.warehouseSn;
        }
        s.from += ") ";
    }
    s.order = negativeAllowed ? QStringLiteral("g.g_cgpl desc, g.id") : QStringLiteral("g.g_xspl desc, g.id");
    return s;
}
} // namespace

const QStringList& GoodsListFields() {
    static const QStringList f{"g_sn", "g_name", "dw_name", "gg_name", "color_name",
                               "g_sj", "kc_sl",  "g_jm",    "g_sptm"};
    return f;
}

QSqlQuery GoodsListPage(const GoodsListFilter& f, int offset, int limit, const QString& orderField,
                        bool descending) {
    ListSql s = listSql(f);
    QString order = s.order;
    // A column name cannot be bound as a value, so it enters the SQL text only if it is one of the
    // listed fields. kc_sl comes from the stock table and sorts as 0 when null, just as it is
    // shown; g.id breaks ties so that rows keep their place between pages.
    if (GoodsListFields().contains(orderField)) {
        const QString col = orderField == QLatin1String("kc_sl") ? QStringLiteral("coalesce(k.kc_sl,0)")
                                                                 : QStringLiteral("g.") + orderField;
        order = col + (descending ? " desc" : " asc") + ", g.id";
    }
    QVariantList p = s.params;
    // These fill the last two question marks: limit 50 with offset 100 gives the 101st to 150th
    // row.
    p << limit << offset;
    return SelectSql(
        "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sj, coalesce(k.kc_sl,0) as "
        "kc_sl, g.g_jm, g.g_sptm " +
            s.from + "order by " + order + " limit ? offset ?",
        p);
}

int GoodsListCount(const GoodsListFilter& f) {
    ListSql s = listSql(f);
    return GetSqlValue("select count(*) " + s.from, s.params).toInt();
}

void ClearTempLines() {
    ClearScratchRows();
}

QSqlQuery StagedLines() {
    // zhj is the unit price after discount, before tax: 100 at 0.8 gives 80.
    return SelectSql(
        "select t.id, t.g_sn, g.g_name, g.dw_name, g.gg_name, t.ts_dj, t.ts_dzl, t.ts_dj * t.ts_dzl as "
        "zhj, t.ts_taxdj, t.ts_sl, t.ts_zje from jxc_tempspxf t left join jxc_goods g on g.g_sn=t.g_sn "
        "where t.a_name=? and t.ts_dzl>0 order by t.id desc",
        {op()});
}

int StagedCount() {
    return CountScratchRows();
}

bool AlreadyPicked(const QString& goodsSn, const QString& docNo) {
    return !GetSqlValue("select 1 from jxc_tempspxf where a_name=? and g_sn=? limit 1", {op(), goodsSn})
                .isEmpty() ||
           !GetSqlValue("select 1 from jxc_lsxssp where gl_djh=? and g_sn=? limit 1", {docNo, goodsSn})
                .isEmpty();
}

void DeleteStagedLine(qint64 id) {
    DeleteScratchRow(id);
}

int CopyStagedLines(const QString& docNo) {
    Transaction t;
    // Counted before the rows are cleared, with the same condition as the insert.
    const int n = GetSqlValue("select count(*) from jxc_tempspxf where a_name=?", {op()}).toInt();
    // ts_zje fills both ls_zje and ls_zhje. ls_cksl starts at 0 with cs_spck on, else at the sold
    // quantity, so 3 sold gives 0 or 3. Clearing belongs to the same transaction, so copied rows
    // do not stay behind to be copied again.
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, a_name, g_xlh, t_zp, color_name, ls_dj, ls_sl, ls_zje, "
           "ls_dzl, "
           "ls_zhje, ls_je, ls_tax, ls_taxdj, ls_taxje, ls_lsj, ls_cksl, ls_cbj, ls_zcb) "
           "select ?, g_sn, a_name, g_xlh, t_zp, color_name, ts_dj, ts_sl, ts_zje, ts_dzl, ts_zje, ts_je, "
           "ts_tax, "
           "ts_taxdj, ts_taxje, ts_lsj, " +
               QString(StrIsTrue(SysParam("cs_spck")) ? "0" : "ts_sl") +
               ", coalesce(ts_cbj,0), coalesce(ts_zcb,0) from jxc_tempspxf where a_name=? order by id",
           {docNo, op()});
    ClearTempLines();
    t.commit();
    return n;
}

} // namespace sales
