/*
 * Reads and writes an operator's password record in jxc_admin, found by operator name. Both public
 * changes test the typed entries first, then the stored record, and write only once every test has
 * passed, so a refusal leaves the row as it was.
 */
#include "pwdmodi.h"
#include "dataaccess.h"
#include "password.h"
#include "rights.h"

namespace {
bool storedRecord(const QString& name, QString* record, QString* role = nullptr) {
    // If a name occurs twice, the row with the lowest id supplies the record.
    QuerySlot& q =
        OpenSelect(QStringLiteral("select a_pwd, r_sn from jxc_admin where a_name = ? order by id"), {name});
    const bool found = q.next();
    if (found) {
        *record = ValueText(q.value(0));
        if (role) *role = ValueText(q.value(1));
    }
    q.close();
    return found;
}

void storePassword(const QString& name, const QString& typed) {
    RunSql(QStringLiteral("update jxc_admin set a_pwd = ? where a_name = ?"),
           {MakePasswordRecord(typed), name});
}
} // namespace

Outcome ChangeOwnPassword(const QString& operatorName, const QString& current, const QString& newPassword,
                          const QString& confirm) {
    if (newPassword.trimmed() != confirm.trimmed())
        return Outcome::refuse(QStringLiteral("新密码和验证密码不一致，不能修改密码！"));
    QString record;
    if (!storedRecord(operatorName, &record) || !PasswordMatches(record, current))
        return Outcome::refuse(QStringLiteral("当前密码错误，不能修改密码！"));
    storePassword(operatorName, newPassword);
    return Outcome::success(QStringLiteral("密码修改成功！"));
}

Outcome SetFirstPassword(const QString& operatorName, const QString& newPassword, const QString& confirm) {
    if (newPassword.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("系统管理员必须设置密码！"));
    if (newPassword.trimmed() != confirm.trimmed())
        return Outcome::refuse(QStringLiteral("新密码和验证密码不一致，不能修改密码！"));
    // The state is read again here, so this path, which asks for no current password, cannot
    // replace one that exists.
    if (!AdminWithoutPassword(operatorName))
        return Outcome::refuse(QStringLiteral("当前密码错误，不能修改密码！"));
    storePassword(operatorName, newPassword);
    return Outcome::success(QStringLiteral("密码修改成功！"));
}

bool AdminWithoutPassword(const QString& operatorName) {
    QString record, role;
    // An unknown operator ends the test at once with false, before the still empty record could
    // pass for a missing password.
    return storedRecord(operatorName, &record, &role) && role == kAdminRoleSn && record.isEmpty();
}
