#include "dbmark.h"
#include "clock.h"
#include "dataaccess.h"
#include "dberror.h"
#include "dialect.h"
#include "keptstatement.h"
#include <QRandomGenerator>

QString NewDatabaseMark() {
    QString mark;
    for (int i = 0; i < 4; ++i)
        mark += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return mark;
}

namespace {
QString readMark() {
    KeptStatement q(QStringLiteral("select dm_mark from jxc_dbmark order by id limit 1"));
    return q->next() ? q->text(0) : QString();
}
} // namespace

QString CurrentDatabaseMark() {
    // The counter asks before every line it writes: the select is kept prepared. On the embedded
    // engine a select of a missing table fails without harm to an open unit of work, so the catalogue
    // is asked only then; on the server it would abort the unit of work, so the catalogue comes first.
    if (DialectOf(DataModule().database()) == Dialect::Sqlite) {
        try {
            return readMark();
        } catch (const DbError&) {
            if (TableExists(QStringLiteral("jxc_dbmark"))) throw;
            return QString();
        }
    }
    if (!TableExists(QStringLiteral("jxc_dbmark"))) return QString();
    return readMark();
}

void RenewDatabaseMark() {
    RunSql("delete from jxc_dbmark");
    RunSql("insert into jxc_dbmark (dm_mark, dm_time) values (?, ?)",
           {NewDatabaseMark(), Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}
