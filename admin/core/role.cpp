/*
 * Translates a role's rights between ticks, strings of 0 and 1 and the columns of jxc_role, and
 * keeps the role rows. RoleRightGroups() gives the order for everything: column list, bound values
 * and ticks all walk it, so they match by position. Saving runs from RightsFromTicks through
 * stringsInGroupOrder into the statement; loading runs from LoadRole to TicksFromRights.
 */
#include "role.h"
#include "dataaccess.h"
#include "numbering.h"
#include "rights.h"
#include "textutil.h"
#include "transaction.h"

namespace {
QString columnList() {
    QStringList cols;
    for (const RightGroup& g : RoleRightGroups())
        cols << g.column;
    return cols.join(QStringLiteral(", "));
}

QVariantList stringsInGroupOrder(const RoleRights& rights) {
    QVariantList values;
    // A column missing from the map yields an empty string, so the number of values still equals
    // the number of columns.
    for (const RightGroup& g : RoleRightGroups())
        values << rights.value(g.column);
    return values;
}
} // namespace

QString RoleListSql() {
    return QStringLiteral("select id, r_sn, r_name from jxc_role order by id");
}

RightTicks TicksFromRights(const RoleRights& rights) {
    RightTicks ticks;
    for (const RightGroup& g : RoleRightGroups()) {
        QList<bool> group;
        const QString s = rights.value(g.column);
        // Reads by the right's own position, while RightsFromTicks writes by list index; the round
        // trip holds only while the two orders correspond.
        for (const RightDef& r : g.rights)
            group << RightGranted(s, r.position);
        ticks << group;
    }
    return ticks;
}

RoleRights RightsFromTicks(const RightTicks& ticks) {
    RoleRights rights;
    const QList<RightGroup>& groups = RoleRightGroups();
    for (int gi = 0; gi < groups.size(); ++gi) {
        QString s;
        for (int i = 0; i < groups[gi].rights.size(); ++i) {
            // The bounds are tested before the tick is read, so missing ticks count as clear: a
            // group of three rights with the single tick true gives "100".
            const bool on = gi < ticks.size() && i < ticks[gi].size() && ticks[gi][i];
            s += on ? QLatin1Char('1') : QLatin1Char('0');
        }
        rights.insert(groups[gi].column, s);
    }
    return rights;
}

RightTicks AllTicks(bool on) {
    RightTicks ticks;
    for (const RightGroup& g : RoleRightGroups())
        ticks << QList<bool>(g.rights.size(), on);
    return ticks;
}

RoleRecord LoadRole(int id) {
    RoleRecord r;
    QuerySlot& q = OpenSelect(
        QStringLiteral("select r_sn, r_name, %1 from jxc_role where id = ?").arg(columnList()), {id});
    if (q.next()) {
        r.sn = ValueText(q.value(0));
        r.name = ValueText(q.value(1));
        // Fields 0 and 1 are code and name; the rights follow from 2 in the order columnList()
        // wrote them.
        int col = 2;
        for (const RightGroup& g : RoleRightGroups())
            r.rights.insert(g.column, ValueText(q.value(col++)));
    }
    q.close();
    return r;
}

Outcome AddRole(const QString& typedName, const RightTicks& ticks) {
    const QString name = typedName.trimmed();
    if (name.isEmpty()) return Outcome::refuse(QStringLiteral("角色名称必须填写！"));
    // Taking the next code and inserting the row that uses it belong to one transaction.
    Transaction t;
    const QString sn = GetNextSn(QStringLiteral("jxc_role"), QStringLiteral("r_sn"));
    QVariantList values{sn, ReplaceSpecialChars2(name)};
    values << stringsInGroupOrder(RightsFromTicks(ticks));
    RunSql(QStringLiteral("insert into jxc_role (r_sn, r_name, %1) values (?, ?, %2)")
               .arg(columnList(), Placeholders(int(RoleRightGroups().size()))),
           values);
    t.commit();
    return Outcome::success();
}

Outcome ModifyRole(int id, const QString& typedName, const RightTicks& ticks) {
    const QString name = typedName.trimmed();
    if (name.isEmpty()) return Outcome::refuse(QStringLiteral("角色名称必须填写！"));
    // The caller passes an id, but the built-in role is recognised by its code, so the code is
    // fetched first.
    const QString sn = GetSqlValue(QStringLiteral("select r_sn from jxc_role where id = ?"), {id});
    const Outcome o = CheckEditRole(sn);
    if (!o) return o;
    QStringList sets{QStringLiteral("r_name = ?")};
    for (const RightGroup& g : RoleRightGroups())
        sets << g.column + QStringLiteral(" = ?");
    QVariantList values{ReplaceSpecialChars2(name)};
    // The id goes last because it binds to the where clause, after the name and the strings.
    values << stringsInGroupOrder(RightsFromTicks(ticks)) << id;
    RunSql(QStringLiteral("update jxc_role set %1 where id = ?").arg(sets.join(QStringLiteral(", "))),
           values);
    return Outcome::success();
}

Outcome CheckEditRole(const QString& sn) {
    if (sn == kAdminRoleSn) return Outcome::refuse(QStringLiteral("系统管理员不能修改！"));
    return Outcome::success();
}

Outcome CheckDeleteRole(const QString& sn) {
    if (!GetSqlValue(QStringLiteral("select id from jxc_admin where r_sn = ? limit 1"), {sn}).isEmpty())
        return Outcome::refuse(QStringLiteral("该角色已在使用，不能删除！"));
    if (sn == kAdminRoleSn) return Outcome::refuse(QStringLiteral("系统管理员不能删除！"));
    return Outcome::success();
}

void DeleteRole(const QString& sn) {
    // A built-in role is passed over silently. Use by operators is not tested here, so
    // CheckDeleteRole has to come before.
    if (sn == kAdminRoleSn) return;
    RunSql(QStringLiteral("delete from jxc_role where r_sn = ?"), {sn});
}
