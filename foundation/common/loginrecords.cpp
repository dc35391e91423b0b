/*
 * Reads operator records from jxc_admin; the password test goes through the same lookup by name
 * that hands out a whole record, and values are taken as text before the query slot is closed.
 */
#include "loginrecords.h"
#include "dataaccess.h"

QStringList LoginOperatorNames() {
    QStringList names;
    QuerySlot& q = OpenSelect(QStringLiteral("select a_name from jxc_admin order by id"));
    while (q.next())
        names << ValueText(q.value(0));
    q.close();
    return names;
}

bool HasInitialPassword(const QString& name) {
    const std::optional<LoginRecord> r = FindLoginRecord(name);
    // An unknown name gives false, the same answer as for an operator who has a password.
    return r && r->passwordRecord.isEmpty();
}

std::optional<LoginRecord> FindLoginRecord(const QString& name) {
    QuerySlot& q = OpenSelect(
        QStringLiteral("select a_sn, a_name, r_sn, a_pwd from jxc_admin where a_name = ?"), {name});
    std::optional<LoginRecord> r;
    if (q.next())
        r = LoginRecord{ValueText(q.value(0)), ValueText(q.value(1)), ValueText(q.value(2)),
                        ValueText(q.value(3))};
    q.close();
    return r;
}
