#include "dbmark.h"
#include "clock.h"
#include "dataaccess.h"
#include <QRandomGenerator>

QString NewDatabaseMark() {
    QString mark;
    for (int i = 0; i < 4; ++i)
        mark += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return mark;
}

QString CurrentDatabaseMark() {
    if (!TableExists(QStringLiteral("jxc_dbmark"))) return QString();
    return GetSqlValue("select dm_mark from jxc_dbmark order by id limit 1");
}

void RenewDatabaseMark() {
    RunSql("delete from jxc_dbmark");
    RunSql("insert into jxc_dbmark (dm_mark, dm_time) values (?, ?)",
           {NewDatabaseMark(), Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}
