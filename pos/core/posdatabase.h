#pragma once
// The counter keeps selling only on the database it started on. A restore renews the database's
// mark: a counter that finds another mark than the one it noted at its login stops writing, since
// what it wrote since the backup is gone and the numbers it handed out would be handed out again.
#include "messages.h"

inline const QString kPosDatabaseRestoredText = QStringLiteral(
    "数据库已被恢复为备份时的数据，收银程序已停止销售，本笔业务没有保存。请退出收银程序后重新登录！");

// Notes the database's mark, at the counter's login.
void NotePosDatabase();
// Success while the database is the one noted (noting it first when nothing is noted yet); the
// refusal above, for good, once it is not.
Outcome CheckPosDatabase();
// Forgets what was noted (a new login on the same program).
void ForgetPosDatabase();
