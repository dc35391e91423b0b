#include "dbmark.h"
#include "clock.h"
#include "dataaccess.h"
#include "keptstatement.h"
#include <QRandomGenerator>

QString NewDatabaseMark() {
    QString mark;
    for (int i = 0; i < 4; ++i)
        mark += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return mark;
}

QString CurrentDatabaseMark() {
    if (!TableExists(QStringLiteral("jxc_dbmark"))) return QString();
    // The counter asks before every line it writes: kept prepared.
    KeptStatement q(QStringLiteral("select dm_mark from jxc_dbmark order by id limit 1"));
    return q->next() ? q->text(0) : QString();
}

void RenewDatabaseMark() {
    RunSql("delete from jxc_dbmark");
    RunSql("insert into jxc_dbmark (dm_mark, dm_time) values (?, ?)",
           {NewDatabaseMark(), Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}
