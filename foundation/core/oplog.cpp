#include "oplog.h"
#include "clock.h"
#include "dataaccess.h"
#include "session.h"

void WriteLogAs(const QString& operatorName, const QString& note) {
    // A note longer than its column is cut rather than failing the posting that writes it.
    RunSql(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values (?, ?, ?)"),
           {NowText(), operatorName, note.left(kLogNoteLength)});
}

void WriteLog(const QString& note) { WriteLogAs(session().CurOperName, note); }
