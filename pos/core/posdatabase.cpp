#include "posdatabase.h"
#include "datamodule.h"
#include "dbmark.h"
#include <optional>

namespace {
// What the counter noted, with the database it noted it of (a file, or a server database): a
// counter that connects to another database starts afresh there.
struct Noted {
    QString database;
    QString mark;
    bool restored = false;
};
std::optional<Noted>& noted() {
    static std::optional<Noted> n;
    return n;
}
QString databaseNow() {
    const QSqlDatabase db = DataModule().database();
    return db.hostName() + '|' + QString::number(db.port()) + '|' + db.databaseName();
}
} // namespace

void NotePosDatabase() {
    noted() = Noted{databaseNow(), CurrentDatabaseMark(), false};
}

void ForgetPosDatabase() {
    noted().reset();
}

Outcome CheckPosDatabase() {
    std::optional<Noted>& n = noted();
    if (!n || n->database != databaseNow()) {
        NotePosDatabase();
        return Outcome::success();
    }
    if (n->restored) return Outcome::refuse(kPosDatabaseRestoredText);
    if (CurrentDatabaseMark() == n->mark) return Outcome::success();
    // Once found, the counter stays stopped until its next login: what it sold since the backup is
    // gone whatever the database says from now on.
    n->restored = true;
    return Outcome::refuse(kPosDatabaseRestoredText);
}
