/*
 * Adds, renames and deletes departments, each with a single statement once its checks have passed.
 */
#include "dept.h"
#include "dataaccess.h"
#include "mdutil.h"
#include "numbering.h"

Outcome SaveDept(qint64 id, const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty()) return Outcome::refuse(QStringLiteral("部门名称必须填写！"));
    const QString stored = ReplaceSpecialChars(name);
    // Zero counts as an existing id; only negative ids insert. A rename leaves de_sn alone, so
    // bookings made by that code still find their department.
    if (id >= 0)
        RunSql(QStringLiteral("update jxc_dept set de_name = ? where id = ?"), {stored, id});
    else
        RunSql(QStringLiteral("insert into jxc_dept (de_sn, de_name) values (?, ?)"),
               {GetNextSn("jxc_dept", "de_sn"), stored});
    return Outcome::success();
}

bool DeleteDeptAsked(const QString& sn) {
    if (sn == QLatin1String("100001")) {
        ShowInfo(QStringLiteral("该部门是系统内置部门，不能删除！"));
        return false;
    }
    // Expenses refer to the department by code, so one booked row is enough to keep it.
    if (md::AnyRow(QStringLiteral("select 1 from jxc_yyfy where de_sn = ? limit 1"), {sn})) {
        ShowInfo(QStringLiteral("该部门已经在使用，不能删除！"));
        return false;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除该部门信息吗！"))) return false;
    RunSql(QStringLiteral("delete from jxc_dept where de_sn = ?"), {sn});
    return true;
}
