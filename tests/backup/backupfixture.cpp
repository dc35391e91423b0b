/*
 * Logs in the administrator, prepares a backup folder, and manages one extra named connection that
 * the tests use as a second writer.
 */
#include "backupfixture.h"
#include "session.h"
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace {
const QString kOther = QStringLiteral("test_other_writer");
}

void BackupTest::SetUp() {
    DbTest::SetUp();
    session().CurOperName = "admin";
    session().CurOperSn = "100001";
    session().CurRoleSn = "100001";
    session().CurDbFile = "jxc.mdb";
    session().CurAccountName = QStringLiteral("测试帐套");
    QDir().mkpath(backupFolder());
}

void BackupTest::TearDown() {
    if (m_other) {
        {
            // The handle has its own block because Qt wants no QSqlDatabase copy alive when
            // removeDatabase runs. Passing false fetches the connection without opening it.
            QSqlDatabase db = QSqlDatabase::database(kOther, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(kOther);
        m_other = false;
    }
    DbTest::TearDown();
}

QSqlDatabase BackupTest::otherConnection() {
    QSqlDatabase db = QSqlDatabase::cloneDatabase(dm->database(), kOther);
    // Noted before opening, so TearDown also removes a connection that failed to open.
    m_other = true;
    if (!db.open()) ADD_FAILURE() << db.lastError().text().toStdString();
    return db;
}

void BackupTest::execOn(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
}
