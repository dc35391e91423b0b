#include "stickynote.h"
#include "dataaccess.h"

QString LoadStickyNote() {
    return GetSqlValue(QStringLiteral("select bq_txt from jxc_bqjl order by id limit 1"));
}

void SaveStickyNote(const QString& text) {
    // The table starts empty; the first save makes the row the note lives in from then on.
    const int changed = RunSqlCount(
        QStringLiteral("update jxc_bqjl set bq_txt = ? where id = (select min(id) from jxc_bqjl)"), {text});
    if (changed == 0) RunSql(QStringLiteral("insert into jxc_bqjl (bq_txt) values (?)"), {text});
}
