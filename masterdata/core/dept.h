#pragma once
// Departments (jxc_dept), which expenses and income are booked to by code.
#include "messages.h"
#include <QString>

inline const QString kDeptListSql = QStringLiteral("select id, de_sn, de_name from jxc_dept order by id");
// Adds (id < 0) or renames the department with that id. Names need not be unique.
Outcome SaveDept(qint64 id, const QString& typed);
// Refuses the built-in department, then one that expenses or income name; asks; deletes.
bool DeleteDeptAsked(const QString& sn);
