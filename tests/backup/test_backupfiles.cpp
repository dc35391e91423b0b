#include "backupfiles.h"
#include "backupfixture.h"
#include "clock.h"
#include "core/backup.h"
#include "dataaccess.h"
#include "instancelock.h"
#include "datamodule.h"
#include "schemaversion.h"
#include "session.h"
#include "settingscache.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <atomic>
#include <thread>

namespace {
int logCount(const QString& like) {
    return GetSqlValue("select count(*) from jxc_log where log_note like ?", {like}).toInt();
}
} // namespace

TEST(BackupNames, TimeStampedSanitisedAndInsideTheFolder) {
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(BackupFileName(QStringLiteral("总店"), at), QStringLiteral("总店26_03_04_05_06_07.DAT"));
    // The folder with and without its trailing separator gives the same file.
    EXPECT_EQ(BackupFilePath("/b/dir", "A", at), BackupFilePath("/b/dir/", "A", at));
    EXPECT_EQ(BackupFilePath("/b/dir", "A", at), "/b/dir/A26_03_04_05_06_07.DAT");
    // A typed set name cannot lead the file out of its folder.
    const QString escaped = BackupFilePath("/b/dir", "../../etc/x\\y", at);
    EXPECT_EQ(QFileInfo(escaped).absolutePath(), "/b/dir");
    EXPECT_EQ(QFileInfo(escaped).fileName(), "_.._etc_x_y26_03_04_05_06_07.DAT");
    EXPECT_TRUE(IsBackupFileName("x26_03_04_05_06_07.DAT"));
    EXPECT_FALSE(IsBackupFileName("notes.DAT"));
    EXPECT_FALSE(IsBackupFileName("x26_03_04_05_06_07.DAT.part"));
}

TEST_F(BackupTest, BackupWhileAnotherConnectionWritesIsConsistentAndRestoresIt) {
    RunSql("insert into jxc_color (color_sn, color_name) values ('C1', 'committed')");
    QSqlDatabase other = otherConnection();
    // Another program is in the middle of its own work: its rows are not committed yet.
    ASSERT_TRUE(other.transaction());
    execOn(other, "insert into jxc_color (color_sn, color_name) values ('C2', 'pending')");
    const QString file = backupFolder() + "/copy.DAT";
    const BackupResult r = BackupDatabaseTo(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(other.commit());
    QString error;
    EXPECT_TRUE(VerifyBackupFile(file, &error)) << error.toStdString();

    RunSql("insert into jxc_color (color_sn, color_name) values ('C3', 'after')");
    // On the server an open session of another program stops a restore; on this PC only the
    // counter's lock does.
    if (OnServer()) other.close();
    const BackupResult back = RestoreDatabaseFrom(file, backupFolder());
    if (OnServer()) {
        ASSERT_TRUE(other.open());
    }
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    // The database is as it was at the backup: the committed row, not the pending one nor the later.
    EXPECT_EQ(rows("select color_sn from jxc_color where color_sn like 'C%' order by color_sn"),
              (QList<QStringList>{{"C1"}}));
    // The other program reads the restored data on its next statement.
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec("select count(*) from jxc_color where color_sn like 'C%'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    q.finish();
    // The safety copy holds the database as it was before the restore.
    ASSERT_FALSE(back.safetyCopy.isEmpty());
    EXPECT_TRUE(VerifyBackupFile(back.safetyCopy, &error)) << error.toStdString();
    if (OnServer()) other.close();
    ASSERT_TRUE(RestoreDatabaseFrom(back.safetyCopy, backupFolder()).ok);
    EXPECT_EQ(value("select count(*) from jxc_color where color_sn like 'C%'"), "3");
}

TEST_F(BackupTest, BackupUnderAWriterThreadPassesTheIntegrityCheck) {
    SQLITE_ONLY();
    const QString path = folder->path() + "/data/jxc.mdb";
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread writer([&] {
        const QString conn = "thread_writer";
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", conn);
            db.setDatabaseName(path);
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
            if (db.open()) {
                QSqlQuery q(db);
                for (int i = 0; i < 400 && !stop; ++i) {
                    if (q.exec(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values "
                                              "('2026-12-16', 'w', 'row %1')")
                                   .arg(i)))
                        ++written;
                }
                q.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(conn);
    });
    while (written < 20)
        std::this_thread::yield();
    const BackupResult r = BackupDatabaseTo(backupFolder() + "/busy.DAT");
    stop = true;
    writer.join();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QString error;
    EXPECT_TRUE(VerifyBackupFile(r.file, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(r.file + "-wal"));
}

TEST_F(BackupTest, RestoreRefusesWhatIsNotOurDatabaseAndChangesNothing) {
    RunSql("insert into jxc_color (color_sn, color_name) values ('C1', 'kept')");
    const QString text = backupFolder() + "/notes.DAT";
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3 but not really a database file");
    }
    const QString foreign = backupFolder() + "/foreign.db";
    if (!OnServer()) {
        // A sound database of some other program.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("create table t (a int)");
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");
    for (const QString& f : {text, foreign, backupFolder() + "/missing.DAT"}) {
        if (OnServer() && f == foreign) continue;
        const Outcome o = RestoreNow(f);
        EXPECT_FALSE(o.ok) << f.toStdString();
        EXPECT_TRUE(o.text.startsWith(QStringLiteral("恢复失败："))) << o.text.toStdString();
    }
    EXPECT_EQ(value("select color_name from jxc_color where color_sn='C1'"), "kept");
    // Nothing was replaced, so no safety copy was needed either.
    EXPECT_EQ(QDir(folder->path() + "/data").entryList({"*恢复前*"}).size(), 0);
    EXPECT_EQ(RestoreNow("  ").text, QStringLiteral("恢复路径必须填写！"));
    EXPECT_GE(logCount(QStringLiteral("恢复数据库失败%")), 3 - (OnServer() ? 1 : 0));
}

// Files that pass the integrity check but would not be this shop: a database of the parameters table
// alone, a shop without one of its tables, a shop of a newer release. Each is refused by name and the
// shop stays as it is; a backup of the shop itself is restored.
TEST_F(BackupTest, RestoreRefusesWhatWouldNotBeAShopOfThisProgram) {
    RunSql("insert into jxc_color (color_sn, color_name) values ('C1', 'kept')");
    const QString newer = backupFolder() + "/newer.DAT";
    RunSql("update jxc_xtcs set cs_employdate='2099-01-01'");
    ASSERT_TRUE(BackupDatabaseTo(newer).ok);
    RunSql("update jxc_xtcs set cs_employdate=?", {kCurrentSchemaVersion});
    const QString lacking = backupFolder() + "/lacking.DAT";
    RunSql("alter table jxc_wxfk rename to jxc_wxfk_away");
    ASSERT_TRUE(BackupDatabaseTo(lacking).ok);
    RunSql("alter table jxc_wxfk_away rename to jxc_wxfk");
    const QString own = backupFolder() + "/own.DAT";
    ASSERT_TRUE(BackupDatabaseTo(own).ok);
    const QString alone = backupFolder() + "/alone.DAT";
    if (OnServer()) {
        QProcess dump;
        dump.start("pg_dump", {"--format=custom", "--no-owner", "--table=jxc_xtcs", "--file=" + alone,
                               "--dbname=" + DataModule().database().databaseName()});
        ASSERT_TRUE(dump.waitForFinished(60000));
        ASSERT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "alone");
        db.setDatabaseName(alone);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("create table jxc_xtcs (id integer primary key, cs_employdate varchar(10))");
        QSqlQuery(db).exec("insert into jxc_xtcs (cs_employdate) values ('" + kCurrentSchemaVersion + "')");
        db.close();
    }
    QSqlDatabase::removeDatabase("alone");
    RunSql("update jxc_color set color_name='changed' where color_sn='C1'");
    const QString notOurs = QStringLiteral("恢复失败：该文件不是本系统的数据库");
    struct Case {
        QString file, text;
    };
    for (const Case& c : {Case{alone, notOurs + QStringLiteral("（缺少数据表 ")},
                          Case{lacking, notOurs + QStringLiteral("（缺少数据表 jxc_wxfk）")},
                          Case{newer, QStringLiteral("恢复失败：该备份来自较新版本的程序（数据版本 2099-01-01，本程序为 ") +
                                          kCurrentSchemaVersion + QStringLiteral("），不能恢复！")}}) {
        const Outcome o = RestoreNow(c.file);
        EXPECT_FALSE(o.ok) << c.file.toStdString();
        EXPECT_TRUE(o.text.startsWith(c.text)) << o.text.toStdString();
        EXPECT_EQ(value("select color_name from jxc_color where color_sn='C1'"), "changed");
        EXPECT_EQ(value("select count(*) from jxc_wxfk"), "0");
        EXPECT_EQ(value("select cs_employdate from jxc_xtcs"), kCurrentSchemaVersion);
    }
    EXPECT_EQ(QDir(folder->path() + "/data").entryList({"*恢复前*"}).size(), 0);
    // The shop's own backup is taken.
    const Outcome o = RestoreNow(own);
    EXPECT_TRUE(o.ok) << o.text.toStdString();
    EXPECT_EQ(value("select color_name from jxc_color where color_sn='C1'"), "kept");
}

// A restore while the counter sells: the counter's lock on this PC, its session on the server. The
// restore is refused naming what to close, and every sale the counter writes before, during and
// after the refusal stays.
TEST_F(BackupTest, RestoreRefusedWhileAnotherProgramHoldsTheDatabase) {
    const QString own = backupFolder() + "/own.DAT";
    ASSERT_TRUE(BackupDatabaseTo(own).ok);
    QSqlDatabase counter = otherConnection();
    InstanceLock counterLock(QStringLiteral("mqKasselt"));
    ASSERT_TRUE(counterLock.acquire());
    execOn(counter, "insert into jxc_posxsd (gl_djh) values ('PS1')");
    ASSERT_TRUE(counter.transaction());
    execOn(counter, "insert into jxc_posxsd (gl_djh) values ('PS2')");
    const Outcome o = RestoreNow(own);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.text.startsWith(QStringLiteral("恢复失败：数据库正在被其它程序使用（"))) << o.text.toStdString();
    if (!OnServer()) {
        EXPECT_TRUE(o.text.contains(QStringLiteral("收银程序"))) << o.text.toStdString();
    }
    ASSERT_TRUE(counter.commit());
    execOn(counter, "insert into jxc_posxsd (gl_djh) values ('PS3')");
    EXPECT_EQ(rows("select gl_djh from jxc_posxsd order by gl_djh"),
              (QList<QStringList>{{"PS1"}, {"PS2"}, {"PS3"}}));
    EXPECT_EQ(QDir(folder->path() + "/data").entryList({"*恢复前*"}).size(), 0);
}

TEST_F(BackupTest, PruningDeletesOnlyOurOldBackups) {
    const QDateTime now = Clock::now(); // 2026-12-16 10:00
    struct F {
        QString name;
        int daysAgo;
        bool kept;
    };
    const QList<F> files{
        {"店26_12_08_10_00_00.DAT", 8, false}, // 8 days before today's midnight and more
        {"店26_12_09_10_00_00.DAT", 7, true},  // 6.6 days before today's midnight
        {"notes.DAT", 30, true},               // not one of ours
        {"店26_11_01_10_00_00.dat", 30, true}, // not our extension's spelling
    };
    for (const F& f : files) {
        QFile file(backupFolder() + "/" + f.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addDays(-f.daysAgo), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(PruneBackupFiles(backupFolder(), 0), 0);
    EXPECT_EQ(PruneBackupFiles(backupFolder(), 7), 1);
    for (const F& f : files)
        EXPECT_EQ(QFile::exists(backupFolder() + "/" + f.name), f.kept) << f.name.toStdString();
}

TEST_F(BackupTest, BackupPageStoresTheSettingsSwitchesTheTimerAndReportsFailure) {
    QList<int> armed;
    SetBackupTimerControl([&armed](int ms) { armed << ms; });
    BackupSettings s;
    s.autoOn = true;
    s.hours = 3;
    s.days = "10";
    s.exitOn = true;
    s.path = "";
    EXPECT_EQ(BackupNow(s).text, QStringLiteral("备份路径必须填写！"));
    s.path = QString(201, 'p');
    EXPECT_FALSE(BackupNow(s).ok);
    EXPECT_EQ(value("select count(*) from jxc_backup"), "0");

    // A long folder (150 characters) is kept, so the automatic backup goes on using it.
    const QString deep = backupFolder() + "/" + QString(150 - backupFolder().size() - 1, 'd');
    ASSERT_EQ(deep.size(), 150);
    QDir().mkpath(deep);
    s.path = deep;
    const Outcome o = BackupNow(s);
    EXPECT_EQ(o.text, QStringLiteral("备份完成！"));
    EXPECT_EQ(rows("select back_auto, back_sj, back_days, back_path, back_exit from jxc_backup"),
              (QList<QStringList>{{"1", "3", "10", deep, "1"}}));
    EXPECT_EQ(SysParams().back_auto, "1");
    EXPECT_EQ(QDir(deep).entryList({"*.DAT"}), QStringList{QStringLiteral("测试帐套26_12_16_10_00_00.DAT")});

    // Unticked: stored off and the timer stops at once. A missing folder is reported, not hidden.
    s.autoOn = false;
    s.path = backupFolder() + "/gone";
    const Outcome failed = BackupNow(s);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.text.startsWith(QStringLiteral("备份失败："))) << failed.text.toStdString();
    EXPECT_EQ(armed, (QList<int>{3 * 3600000, 0}));
    EXPECT_EQ(SysParams().back_auto, "0");
    EXPECT_EQ(value("select count(*) from jxc_backup"), "1");
    EXPECT_EQ(logCount(QStringLiteral("备份数据库失败%")), 1);
    SetBackupTimerControl(nullptr);
}

TEST_F(BackupTest, GuideBackupKeepsTheAutomaticSettings) {
    RunSql("insert into jxc_backup (back_auto, back_sj, back_days, back_path, back_exit) values (1, 2, 5, "
           "'x', 0)");
    EXPECT_EQ(BackupBeforeClearing(" ", true).text, QStringLiteral("备份路径必须填写！"));
    EXPECT_EQ(BackupBeforeClearing(backupFolder() + " ", true).text, QStringLiteral("备份完成！"));
    EXPECT_EQ(rows("select back_auto, back_sj, back_days, back_path, back_exit from jxc_backup"),
              (QList<QStringList>{{"1", "2", "5", backupFolder(), "1"}}));
    EXPECT_EQ(QDir(backupFolder()).entryList({"*.DAT"}).size(), 1);
}

TEST_F(BackupTest, AutomaticBackupNeedsAStoredFolderAndLogsItsOutcome) {
    EXPECT_TRUE(backupDatabase().ok);
    EXPECT_TRUE(backupDatabase().file.isEmpty()); // no settings: nothing is copied
    RunSql(
        "insert into jxc_backup (back_auto, back_sj, back_days, back_path, back_exit) values (1, 1, 7, ?, 1)",
        {backupFolder() + "/"});
    const BackupResult r = backupDatabase();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(QFileInfo(r.file).absolutePath(), backupFolder());
    EXPECT_EQ(logCount(QStringLiteral("自动备份数据库：%")), 1);
    // Two backups within one second: the second replaces the first.
    ASSERT_TRUE(backupDatabase().ok);
    EXPECT_EQ(QDir(backupFolder()).entryList({"*.DAT"}).size(), 1);
}
