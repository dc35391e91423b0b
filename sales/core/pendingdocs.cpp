/*
 * Turns the pending page's filter text and the operator's rights into pieces of a query, where an
 * empty string means no condition.
 */
#include "pendingdocs.h"
#include "dataaccess.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"

namespace sales {

QString PendingCustomerKey(const QString& text) {
    const QString t = ReplaceSpecialChars(text.trimmed());
    if (t == QStringLiteral("全部客户") || t == QStringLiteral("当前客户")) return QString();
    return t;
}

QString WarehouseRestriction(const QString& warehouseCol, QVariantList& p) {
    if (SysParam("cs_cgyh").trimmed() != QLatin1String("1") || session().CurRoleSn == QLatin1String("100001"))
        return QString();
    const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn, QStringLiteral("w"));
    // The value goes to the end of p, so the returned condition must follow the placeholders
    // already bound there.
    p << a.param;
    return "exists (select 1 from jxc_ckxx w where w.ck_sn=" + warehouseCol + " and " + a.sql + ")";
}

} // namespace sales
