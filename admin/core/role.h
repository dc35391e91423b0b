#pragma once
// Roles: a named set of rights, stored as one string of '0'/'1' per menu group. The editor shows the
// rights as a tree of the groups in their fixed order, each with its rights in position order, and
// always writes strings of exactly the group's length.
#include "messages.h"
#include <QList>
#include <QMap>
#include <QString>

// Role column -> its rights string.
using RoleRights = QMap<QString, QString>;
// Per group of RoleRightGroups(), one tick per right in position order.
using RightTicks = QList<QList<bool>>;

// The list window's statement. Fields: id, r_sn, r_name.
QString RoleListSql();

// Ticks of stored strings: a missing position (a string of an older version) counts as clear.
RightTicks TicksFromRights(const RoleRights& rights);
// Strings of exactly each group's length.
RoleRights RightsFromTicks(const RightTicks& ticks);
RightTicks AllTicks(bool on);

struct RoleRecord {
    QString sn;
    QString name;
    RoleRights rights;
};
// The role row with that id; an empty code when it is gone.
RoleRecord LoadRole(int id);

// Refusal of an empty name; otherwise the new role under the next code.
Outcome AddRole(const QString& typedName, const RightTicks& ticks);
// The role row with that id gets the name and all eight strings. The built-in role is not edited.
Outcome ModifyRole(int id, const QString& typedName, const RightTicks& ticks);
// "系统管理员不能修改！" for the built-in role.
Outcome CheckEditRole(const QString& sn);
// A role in use first, then the built-in role.
Outcome CheckDeleteRole(const QString& sn);
void DeleteRole(const QString& sn);
