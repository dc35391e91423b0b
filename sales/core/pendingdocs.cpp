#include "pendingdocs.h"
#include "dataaccess.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"

namespace sales {

QString HeaderDocNo(const DocEntryTables& t, qint64 headerId) {
    return GetSqlValue("select " + t.numberCol + " from " + t.headerTable + " where id=?", {headerId});
}

QString OwnLinesCondition(const DocEntryTables& t, qint64 headerId, QVariantList& p) {
    const QString no = HeaderDocNo(t, headerId);
    const QString owner = GetSqlValue("select a_name from " + t.headerTable + " where id=?", {headerId});
    const bool shared =
        GetSqlValue("select count(*) from " + t.headerTable + " where " + t.numberCol + "=?", {no}).toInt() >
        1;
    p << no;
    if (!shared) return t.numberCol + "=?";
    p << owner;
    return t.numberCol + "=? and a_name=?";
}

QString PendingCustomerKey(const QString& text) {
    const QString t = ReplaceSpecialChars(text.trimmed());
    if (t == QStringLiteral("全部客户") || t == QStringLiteral("当前客户")) return QString();
    return t;
}

QString WarehouseRestriction(const QString& warehouseCol, QVariantList& p) {
    if (SysParam("cs_cgyh").trimmed() != QLatin1String("1") || session().CurRoleSn == QLatin1String("100001"))
        return QString();
    p << LikeContains(session().CurOperSn);
    return "exists (select 1 from jxc_ckxx w where w.ck_sn=" + warehouseCol +
           " and w.ck_asn like ? escape '\\')";
}

} // namespace sales
