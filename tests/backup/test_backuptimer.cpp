/*
 * Checks how the stored jxc_backup row, the main window's timer and the backup settings act on one
 * another. The row arms the timer when the form is activated, and both the timer slot and closing
 * the window write into the folder it names. BackupNow then stops or re-arms the timer of a window
 * that is already open. The single test runs as one sequence, so later steps work with the rows
 * and files that earlier ones left.
 */
#include "backupfiles.h"
#include "core/backup.h"
#include "dataaccess.h"
#include "mainform.h"
#include "session.h"
#include "shellfixture.h"
#include <QDir>

namespace {
class BackupTimer : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SQLITE_ONLY();
        QDir().mkpath(folder->path() + "/backups");
    }
    QString backups() const { return folder->path() + "/backups"; }
};
} // namespace

TEST_F(BackupTimer, TimerAndExitBackUpIntoTheStoredFolderAndTheWindowSwitchesTheTimer) {
    RunSql(
        "insert into jxc_backup (back_auto, back_sj, back_days, back_path, back_exit) values (1, 2, 7, ?, 1)",
        {backups()});
    auto form = std::make_unique<TF_MainForm>();
    form->FormActivate();
    EXPECT_TRUE(form->TimerBackUp.isActive());
    // back_sj counts hours and the timer milliseconds: the stored 2 gives 2 * 3600000 = 7200000.
    EXPECT_EQ(form->TimerBackUp.interval(), 2 * 3600000);
    form->TimerBackUpTimer();
    const QStringList made = QDir(backups()).entryList({"*.DAT"});
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made[0].startsWith(session().CurAccountName)) << made[0].toStdString();
    EXPECT_EQ(
        value("select count(*) from jxc_log where log_note like ?", {QStringLiteral("自动备份数据库：%")}),
        "1");

    // The backup window unticks the automatic backup: the main window's timer stops at once.
    BackupSettings s = LoadBackupSettings();
    s.autoOn = false;
    ASSERT_TRUE(BackupNow(s).ok);
    EXPECT_FALSE(form->TimerBackUp.isActive());
    s.autoOn = true;
    s.hours = 5;
    ASSERT_TRUE(BackupNow(s).ok);
    EXPECT_TRUE(form->TimerBackUp.isActive());
    EXPECT_EQ(form->TimerBackUp.interval(), 5 * 3600000);

    // A folder that has gone is reported when the timer fires, and logged.
    RunSql("update jxc_backup set back_path=?", {backups() + "/gone"});
    // The expected message is registered before the slot runs, because the slot itself raises it.
    messages.expectInfo(QStringLiteral("自动备份数据库失败："), true);
    form->TimerBackUpTimer();
    messages.verify();
    EXPECT_EQ(
        value("select count(*) from jxc_log where log_note like ?", {QStringLiteral("自动备份数据库失败%")}),
        "1");

    // At exit, with back_exit on.
    RunSql("update jxc_backup set back_path=?", {backups() + "/"});
    // Earlier steps left .DAT files here, so the folder is emptied to make the count of one after
    // closing belong to the exit backup alone.
    QDir(backups()).removeRecursively();
    QDir().mkpath(backups());
    messages.expectAsk(QStringLiteral("是否要退出系统？"), true);
    form->close();
    EXPECT_EQ(QDir(backups()).entryList({"*.DAT"}).size(), 1);
    form.reset();
    ArmBackupTimer(1000); // no main window: nothing to switch, nothing happens
}
