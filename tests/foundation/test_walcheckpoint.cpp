#include "backupfiles.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "testkit.h"
#include "walcheckpoint.h"
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <mutex>

namespace {
using WalCheckpoints = DbTest;

constexpr int kWaitMs = 20000;

// Rows of about a page each, written in one commit: the log grows by some rows pages.
void fill(int rows) {
    if (OnServer()) {
        RunSql("create table if not exists wal_fill (id serial primary key, pad bytea)");
        RunSql("insert into wal_fill (pad) select decode(repeat('ab', 3000), 'hex') from generate_series(1, ?)",
               {rows});
        return;
    }
    RunSql("create table if not exists wal_fill (id integer primary key, pad blob)");
    RunSql("insert into wal_fill (pad) with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
           "select randomblob(3000) from n",
           {rows});
}

// A row of the test's own, by name.
void mark(const QString& name) {
    static int serial = 0;
    RunSql("insert into jxc_djbz (dj_sn, dj_name) values (?, ?)", {QString::number(900000 + ++serial), "wal:" + name});
}

QString marks() {
    QStringList names;
    QSqlQuery q = SelectSql("select dj_name from jxc_djbz where dj_name like 'wal:%' order by dj_name");
    while (q.next()) names << q.value(0).toString().mid(4);
    return names.join(',');
}

// The warnings the program writes while it lives.
struct Warnings {
    Warnings() {
        std::lock_guard<std::mutex> l(lock());
        texts().clear();
        previous() = qInstallMessageHandler(&Warnings::collect);
    }
    ~Warnings() { qInstallMessageHandler(previous()); }
    static QStringList seen() {
        std::lock_guard<std::mutex> l(lock());
        return texts();
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtWarningMsg) return;
        std::lock_guard<std::mutex> l(lock());
        texts() << text;
    }
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
    static QStringList& texts() {
        static QStringList t;
        return t;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler p = nullptr;
        return p;
    }
};

// Another program reading: it holds the state of the file as it was when it began.
class OldReader {
public:
    OldReader() {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(kMainConn, QStringLiteral("wal_reader"));
        EXPECT_TRUE(db.open());
        m_query = std::make_unique<QSqlQuery>(db);
        EXPECT_TRUE(m_query->exec("begin"));
        EXPECT_TRUE(m_query->exec("select count(*) from jxc_djbz"));
        EXPECT_TRUE(m_query->next());
    }
    ~OldReader() { end(); }
    void end() {
        if (!m_query) return;
        m_query->finish();
        m_query->exec("commit");
        m_query.reset();
        QSqlDatabase::database(QStringLiteral("wal_reader"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("wal_reader"));
    }

private:
    std::unique_ptr<QSqlQuery> m_query;
};

// Whether the log starts afresh at one of a few small commits once nothing holds it up: a commit
// restarts it when the log was emptied before the commit began, and no checkpoint is running then,
// so between commits the worker is waited for.
bool logRestarts() {
    RunSql("create table if not exists wal_probe (n integer)");
    for (int i = 0; i < 6; ++i) {
        RunSql("insert into wal_probe (n) values (?)", {i});
        if (WalCheckpointStatsOf(kMainConn).lastCommitPages < 50) return true;
        if (!WaitForWalCheckpointIdle(kMainConn, kWaitMs)) return false;
    }
    return false;
}

QString shopFile(const QTemporaryDir& folder) { return folder.path() + "/data/jxc.mdb"; }

// Lets go of the shop's file (another account set on the connection), then opens it again.
void closeAndReopen(const QTemporaryDir& folder, bool* logLeftBehind) {
    QFile::remove(folder.path() + "/data/other.mdb");
    ASSERT_TRUE(QFile::copy(TemplateDatabase(), folder.path() + "/data/other.mdb"));
    ConnectAccountDb("other.mdb");
    *logLeftBehind = QFile::exists(shopFile(folder) + "-wal");
    ConnectAccountDb("jxc.mdb");
}
} // namespace

// A commit that takes the log past its threshold returns with the log full; the worker empties it
// beside the program, and the next commit starts the log afresh. What was written before and after
// is all in the file once it is closed (the last close leaves no log) and opened again. On the
// server none of this exists.
TEST_F(WalCheckpoints, TheWorkerEmptiesTheLogAndNothingIsLost) {
    if (OnServer()) {
        EXPECT_FALSE(WalCheckpointStatsOf(kMainConn).running);
        mark("before");
        EXPECT_EQ(marks(), "before");
        return;
    }
    ASSERT_TRUE(WalCheckpointStatsOf(kMainConn).running);
    mark("before");
    fill(1200);
    EXPECT_GE(WalCheckpointStatsOf(kMainConn).lastCommitPages, kWalCheckpointPages);
    ASSERT_TRUE(WaitForWalCheckpointIdle(kMainConn, kWaitMs));
    mark("after");
    EXPECT_LT(WalCheckpointStatsOf(kMainConn).lastCommitPages, 50); // the log restarted
    const WalCheckpointStats s = WalCheckpointStatsOf(kMainConn);
    EXPECT_EQ(s.complete, 1);
    EXPECT_EQ(s.failed, 0);
    EXPECT_EQ(s.inCommit, 0);

    bool logLeftBehind = true;
    closeAndReopen(*folder, &logLeftBehind);
    EXPECT_FALSE(logLeftBehind);
    EXPECT_EQ(marks(), "after,before");
    EXPECT_EQ(value("select count(*) from wal_fill"), "1200");
    EXPECT_TRUE(WalCheckpointStatsOf(kMainConn).running);
}

// A reader on an older state of the file keeps the checkpoint from finishing: the commit is not
// failed for it, nothing is said, and the next commit past the threshold has it tried again.
TEST_F(WalCheckpoints, ACheckpointHeldUpByAReaderIsTriedAgain) {
    SQLITE_ONLY();
    Warnings warnings;
    auto reader = std::make_unique<OldReader>();
    fill(1200);
    ASSERT_TRUE(WaitForWalCheckpointIdle(kMainConn, kWaitMs));
    WalCheckpointStats s = WalCheckpointStatsOf(kMainConn);
    EXPECT_EQ(s.complete, 0);
    EXPECT_EQ(s.failed, 0);
    reader.reset();
    mark("next");
    EXPECT_TRUE(logRestarts());
    EXPECT_GE(WalCheckpointStatsOf(kMainConn).complete, 1);
    EXPECT_EQ(marks(), "next");
    EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.seen().join('\n').toStdString();
}

// While a reader keeps every checkpoint from finishing the log grows; past ten times the threshold
// the commit checkpoints itself as well, and says so once in the warnings. Once the reader has gone
// the log is emptied again.
TEST_F(WalCheckpoints, ALogFarPastTheThresholdIsCheckpointedInTheCommit) {
    SQLITE_ONLY();
    Warnings warnings;
    auto reader = std::make_unique<OldReader>();
    fill(kWalFallbackPages + 200);
    EXPECT_GE(WalCheckpointStatsOf(kMainConn).inCommit, 1);
    mark("still");
    EXPECT_GE(WalCheckpointStatsOf(kMainConn).inCommit, 2);
    const QStringList seen = warnings.seen();
    ASSERT_EQ(seen.size(), 1) << seen.join('\n').toStdString();
    EXPECT_TRUE(seen.first().contains("checkpointed in the commit")) << seen.first().toStdString();

    reader.reset();
    mark("free");
    EXPECT_TRUE(logRestarts());
    EXPECT_EQ(marks(), "free,still");
    EXPECT_EQ(value("select count(*) from wal_fill"), QString::number(kWalFallbackPages + 200));
}

// The connection closed (another account set opened on it) while its worker may still be
// checkpointing: the close waits for it, the shop's file is let go of whole, and everything is
// there when it is opened again.
TEST_F(WalCheckpoints, ClosingWhileACheckpointRunsLosesNothing) {
    SQLITE_ONLY();
    mark("before");
    fill(6000);
    bool logLeftBehind = true;
    closeAndReopen(*folder, &logLeftBehind);
    EXPECT_FALSE(logLeftBehind);
    EXPECT_EQ(value("select count(*) from wal_fill"), "6000");
    EXPECT_EQ(marks(), "before");
    // The worker of the connection opened again serves it.
    fill(1200);
    ASSERT_TRUE(WaitForWalCheckpointIdle(kMainConn, kWaitMs));
    EXPECT_GE(WalCheckpointStatsOf(kMainConn).complete, 1);
}

// A restore writes the backup into the live file with the log's worker stopped, and the connection
// opened again afterwards has one again; what was written after the backup is gone, what was
// written before it stays.
TEST_F(WalCheckpoints, ARestoreReplacesTheFileUnderTheWorker) {
    mark("kept");
    fill(1200);
    if (!OnServer()) {
        ASSERT_TRUE(WaitForWalCheckpointIdle(kMainConn, kWaitMs));
    }
    const QString backups = folder->path() + "/backups";
    ASSERT_TRUE(QDir().mkpath(backups));
    const BackupResult copy = BackupDatabaseTo(backups + "/copy.DAT");
    ASSERT_TRUE(copy.ok) << copy.error.toStdString();
    mark("later");
    fill(3000); // the worker is woken again and may be running when the restore begins
    const BackupResult back = RestoreDatabaseFrom(copy.file, backups);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    EXPECT_EQ(marks(), "kept");
    EXPECT_EQ(value("select count(*) from wal_fill"), "1200");
    EXPECT_EQ(WalCheckpointStatsOf(kMainConn).running, !OnServer());
    if (OnServer()) return;
    mark("new");
    fill(1200);
    ASSERT_TRUE(WaitForWalCheckpointIdle(kMainConn, kWaitMs));
    bool logLeftBehind = true;
    closeAndReopen(*folder, &logLeftBehind);
    EXPECT_FALSE(logLeftBehind);
    EXPECT_EQ(marks(), "kept,new");
    EXPECT_EQ(value("select count(*) from wal_fill"), "2400");
}
