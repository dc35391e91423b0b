/*
 * Turns the operator's warehouse access into an exists condition on jxc_ckxx, or into an empty
 * string.
 */
#include "purchasewarehouses.h"
#include "dataaccess.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"

namespace purchasing {

QString PurchaseWarehouseRestriction(const QString& warehouseCol, QVariantList& p) {
    if (SysParam("cs_cgyh").trimmed() != QLatin1String("1") || session().CurRoleSn == QLatin1String("100001"))
        return QString();
    const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn, QStringLiteral("w"));
    // The caller must add the returned text before binding further values.
    p << a.param;
    return "exists (select 1 from jxc_ckxx w where w.ck_sn=" + warehouseCol + " and " + a.sql + ")";
}

} // namespace purchasing
