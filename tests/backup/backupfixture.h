#pragma once
// Shared set-up of the backup, closing and clearing tests: the administrator logged in, a backup
// folder of the test's own, and a second connection to the same database for concurrent writers.
#include "testkit.h"
#include <QSqlDatabase>
#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class BackupTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    QString backupFolder() const { return folder->path() + "/backups"; }
    // A second connection to the test's database, as another program would hold it.
    QSqlDatabase otherConnection();
    static void execOn(QSqlDatabase& db, const QString& sql);

private:
    bool m_other = false;
};
