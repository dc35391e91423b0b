/*
 * Stores the backup settings, writes backups of the working database and restores one into it.
 * Both backup calls check the folder, replace the row of jxc_backup through storeRow and then run
 * backupInto, so the settings stay stored even when the backup itself fails. BackupNow alone also
 * updates the cached parameters and the timer and prunes the folder. A restore hands
 * shopLayoutRefusal to RestoreDatabaseFrom as the test of the chosen file.
 */
#include "backup.h"
#include "backupfiles.h"
#include "clock.h"
#include "dataaccess.h"
#include "oplog.h"
#include "programfolder.h"
#include "schemaversion.h"
#include "tabledef.h"
#include "upgrade.h"
#include "session.h"
#include "settingscache.h"
#include "transaction.h"
#include <QDir>

namespace {
const QString kPathRequired = QStringLiteral("备份路径必须填写！");

bool switchOn(const QString& v) {
    return StrIsTrue(v);
}

void storeRow(const BackupSettings& s) {
    // Delete and insert share one transaction, so a failed insert does not cost the settings
    // already stored.
    Transaction tx;
    RunSql("delete from jxc_backup");
    RunSql("insert into jxc_backup (back_auto, back_sj, back_days, back_path, back_exit) values (?,?,?,?,?)",
           {s.autoOn ? 1 : 0, s.hours, s.days.toInt(), s.path, s.exitOn ? 1 : 0});
    tx.commit();
}

// The backup itself, logged either way; the completion message or the failure.
Outcome backupInto(const QString& folder) {
    const BackupResult r = BackupDatabaseTo(BackupFilePath(folder, session().CurAccountName, Clock::now()));
    WriteLog(r.ok ? QStringLiteral("备份数据库：") + QDir::toNativeSeparators(r.file)
                  : QStringLiteral("备份数据库失败：") + r.error);
    return r.ok ? Outcome::success(QStringLiteral("备份完成！"))
                : Outcome::refuse(QStringLiteral("备份失败：") + r.error);
}

Outcome checkFolder(const QString& path) {
    // Expects a path already trimmed; a blank one would otherwise pass as a folder. 200 characters
    // are accepted, 201 refused.
    if (path.isEmpty()) return Outcome::refuse(kPathRequired);
    // A folder the settings cannot keep would silently end the automatic backups.
    if (path.size() > kBackupPathLength)
        return Outcome::refuse(QStringLiteral("备份路径不能超过%1个字符！").arg(kBackupPathLength));
    return Outcome::success();
}
// A shop database of this program: the version it carries is one this program's releases write and
// not newer than this one's; at this program's version it holds every table of the shop with every
// column. An older file is brought to the current layout by the upgrade at the next login.
QString shopLayoutRefusal(const BackupLayout& file) {
    // An empty return accepts the file; any other text is the reason shown to the user.
    const QString notOurs = QStringLiteral("该文件不是本系统的数据库");
    if (file.version.isEmpty()) return notOurs;
    // Versions compare as text, so they must sort in release order: "10" would count as older than
    // "9".
    if (file.version > kCurrentSchemaVersion)
        return QStringLiteral("该备份来自较新版本的程序（数据版本 %1，本程序为 %2），不能恢复！")
            .arg(file.version, kCurrentSchemaVersion);
    // An older file passes only if its version is exactly the key of an upgrade step. Its tables
    // are not compared, since they may rightly differ from today's definitions.
    if (file.version < kCurrentSchemaVersion) {
        for (const UpgradeStep& step : UpgradeSteps())
            if (step.key == file.version) return QString();
        return notOurs;
    }
    // Names are looked up in lower case, so the layout must list them that way. Extra tables or
    // columns in the file do not matter.
    for (const TableDef& t : AllTableDefs()) {
        if (t.catalog) continue;
        const auto have = file.tables.constFind(t.name.toLower());
        if (have == file.tables.constEnd()) return notOurs + QStringLiteral("（缺少数据表 %1）").arg(t.name);
        for (const ColumnDef& c : t.columns)
            if (!have->contains(c.name.toLower()))
                return notOurs + QStringLiteral("（数据表 %1 缺少列 %2）").arg(t.name, c.name);
    }
    return QString();
}
} // namespace

const QStringList& BackupDaysItems() {
    static const QStringList items{"5", "7", "10", "15"};
    return items;
}

// A stored "0", which BackupBeforeClearing writes when there was no row, shows as "7".
QString BackupDaysItem(const QString& stored) {
    return BackupDaysItems().contains(stored) ? stored : QStringLiteral("7");
}

BackupSettings LoadBackupSettings() {
    BackupSettings s;
    QuerySlot& q = OpenSelect("select back_auto, back_sj, back_days, back_path, back_exit from jxc_backup "
                              "order by id limit 1");
    if (q.next()) {
        s.present = true;
        s.autoOn = switchOn(ValueText(q.value(0)));
        // Text that is no number reads as 0 and becomes 1; 30 becomes 24.
        s.hours = std::clamp(ValueText(q.value(1)).toInt(), 1, 24);
        s.days = BackupDaysItem(ValueText(q.value(2)));
        s.path = ValueText(q.value(3));
        s.exitOn = switchOn(ValueText(q.value(4)));
    }
    q.close();
    return s;
}

Outcome BackupNow(const BackupSettings& shown) {
    BackupSettings s = shown;
    s.path = s.path.trimmed();
    s.hours = std::clamp(s.hours, 1, 24);
    s.days = BackupDaysItem(s.days);
    if (const Outcome o = checkFolder(s.path); !o) return o;
    storeRow(s);
    TSystemParams& p = SysParams();
    p.back_auto = s.autoOn ? "1" : "0";
    p.back_exit = s.exitOn ? "1" : "0";
    p.back_sj = s.hours;
    // Hours become milliseconds: 2 gives 7200000, and the largest, 24, gives 86400000, well within
    // an int. Zero is passed when the automatic backup is off.
    ArmBackupTimer(s.autoOn ? s.hours * 3600000 : 0);
    const Outcome o = backupInto(s.path);
    deleteBackupFiles(s.path);
    return o;
}

Outcome BackupBeforeClearing(const QString& path, bool exitOn) {
    const QString folder = path.trimmed();
    if (const Outcome o = checkFolder(folder); !o) return o;
    // The stored row is loaded first because storeRow replaces it whole: the automatic switch and
    // hours would otherwise be lost.
    BackupSettings s = LoadBackupSettings();
    if (!s.present) s.days = QStringLiteral("0");
    s.path = folder;
    s.exitOn = exitOn;
    storeRow(s);
    return backupInto(folder);
}

Outcome RestoreNow(const QString& file) {
    const QString chosen = file.trimmed();
    if (chosen.isEmpty()) return Outcome::refuse(QStringLiteral("恢复路径必须填写！"));
    const BackupResult r = RestoreDatabaseFrom(chosen, ProgramPath("data"), shopLayoutRefusal);
    // The log belongs to the database as it now is: the restored one.
    try {
        // An exception from the log is swallowed, so the outcome of the restore still reaches the
        // user.
        WriteLog(r.ok ? QStringLiteral("恢复数据库：") + QDir::toNativeSeparators(chosen)
                      : QStringLiteral("恢复数据库失败：") + r.error);
    } catch (...) {
    }
    if (!r.ok) return Outcome::refuse(QStringLiteral("恢复失败：") + r.error);
    return Outcome::success(QStringLiteral("恢复完成！"));
}
