/*
 * Turns two stock settings into a goods filter and a pick check, then moves the current operator's
 * staged rows from jxc_tempspxf into jxc_thsp as lines of a return. The move settles the document
 * number before it writes any line, then copies, clears the staging rows and commits, handing back
 * the number and the count only after the commit.
 */
#include "cgth_add.h"
#include "approval.h"
#include "cgth.h"
#include "dataaccess.h"
#include "docentry.h"
#include "session.h"
#include "settingscache.h"
#include "transaction.h"

namespace purchasing {

GoodsListFilter ReturnGoodsFilter(const ReturnContext& c, const QString& classSn) {
    GoodsListFilter f;
    f.warehouseSn = c.warehouseSn;
    f.supplierSn = c.supplierSn;
    f.classSn = classSn;
    f.supplierOnly = OnUnlessOff(SysParam("cs_ct"));
    if (StrIsTrue(SysParam("cs_kc")))
        f.warehouseStock = true;
    else
        f.inStockOnly = true;
    return f;
}

Outcome CanPickForReturn(Decimal listedStock) {
    if (listedStock > Decimal() || OnUnlessOff(SysParam("cs_kc"))) return Outcome::success();
    return Outcome::refuse(QStringLiteral("库存为零不能退货！"));
}

Outcome CopyStagedToReturn(const ReturnContext& c, QString* docNo, int* copied) {
    const QString op = session().CurOperName;
    Transaction t;
    QString no = c.docNo;
    if (c.pending) {
        if (GetSqlValue("select count(*) from jxc_thd where gl_djh=? and th_status=0", {no}).toInt() == 0)
            return Outcome::refuse(kDocumentGoneText);
    } else {
        no = KeepOwnDocNo(PurchaseReturnTables(), c.docNo, c.date);
    }
    // Taken before ClearScratchRows, which would leave nothing to count.
    const int n = CountScratchRows();
    // Every copied row gets the settled number. A row whose ts_dzl is 0 or null does not pass the
    // condition.
    RunSql(
        "insert into jxc_thsp (gl_djh, g_sn, a_name, th_dj, th_sl, th_zje, g_xlh, th_je, th_tax, th_taxdj, "
        "th_taxje, th_dzl, color_name) select ?, g_sn, a_name, ts_dj, ts_sl, ts_zje, g_xlh, ts_je, ts_tax, "
        "ts_taxdj, ts_taxje, ts_dzl, color_name from jxc_tempspxf where a_name=? and ts_dzl>0 order by id",
        {no, op});
    ClearScratchRows();
    t.commit();
    if (docNo) *docNo = no;
    if (copied) *copied = n;
    return Outcome::success();
}

} // namespace purchasing
