/*
 * Keeps the catalogue of account sets and the database files that belong to it. The routines that
 * read or write rows use the catalogue connection, so they run between BeginCatalogWork and
 * EndCatalogWork, which swap it with the main connection. Adding and deleting change a row and a
 * file together, while backup and restore only copy files. After an edit, a deletion or a failed
 * creation, setDefaultZT sees to it that the built-in set takes the default mark if no other set
 * holds it.
 */
#include "ztgl.h"
#include "backupfiles.h"
#include "clock.h"
#include "dataaccess.h"
#include "programfolder.h"
#include "session.h"
#include "textutil.h"
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {
// A session without a file name falls back to jxc.mdb, so the copying, the comparisons and the
// reconnecting all work with the same name.
QString currentDbFile() {
    return session().CurDbFile.isEmpty() ? QStringLiteral("jxc.mdb") : session().CurDbFile;
}

// With the default argument 0 the update clears each row whose id is not 0. Passing an id spares
// that row, which lets the caller mark it first and clear the others afterwards.
void clearDefaults(qint64 exceptId = 0) {
    ExecSql("update jxc_xtzt set zt_default=0 where id<>?", {exceptId}, kCatalogConn);
}

// The cut to 32 characters comes last, so the limit holds for the text after its special
// characters were replaced.
QString stored(const QString& typed) {
    return ReplaceSpecialChars2(typed.trimmed()).left(32);
}

const QString kNameRequired = QStringLiteral("帐套名称必须填写！");
} // namespace

// The prepared slots are closed before their connection. The inner block ends the life of the
// local database handle before the catalogue is opened, and the false argument keeps the lookup
// from opening a connection that was closed.
void BeginCatalogWork() {
    if (F_DataModule) F_DataModule->closeSlots(kMainConn);
    {
        QSqlDatabase db = QSqlDatabase::database(kMainConn, false);
        if (db.isOpen()) db.close();
    }
    ConnectCatalogDb();
}

// Reconnects to the file the session names at this moment, so a change of CurDbFile made in
// between takes effect here.
void EndCatalogWork() {
    CloseCatalogDb();
    ConnectAccountDb(currentDbFile());
}

QList<AccountSet> LoadAccountSets() {
    QList<AccountSet> out;
    QSqlQuery q =
        SelectSql("select id, zt_sn, zt_name, zt_note, zt_dbname, zt_default, zt_forbid from jxc_xtzt "
                  "order by id",
                  {}, kCatalogConn);
    while (q.next()) {
        AccountSet s;
        s.id = q.value(0).toLongLong();
        s.sn = ValueText(q.value(1));
        s.name = ValueText(q.value(2));
        s.note = ValueText(q.value(3));
        s.dbName = ValueText(q.value(4));
        // Any number other than 0 counts as set; a null column reads as 0 and so as not set.
        s.isDefault = q.value(5).toInt() != 0;
        s.forbidden = q.value(6).toInt() != 0;
        out << s;
    }
    return out;
}

// The stored name is treated as untrusted input: callers must test for an empty result before
// touching the disk.
QString AccountSetFile(const AccountSet& set) {
    return SafeFileInFolder(ProgramPath("data"), set.dbName);
}

// The refusals come before any write. The row is inserted ahead of the file copy, so a failed copy
// has to take the row out again.
Outcome AddAccountSet(const QString& name, const QString& note, bool isDefault, bool forbidden) {
    if (name.trimmed().isEmpty()) return Outcome::refuse(kNameRequired);
    if (WorkingDatabaseOnServer()) return Outcome::refuse(kServerSetsText);
    // An empty catalogue starts at 100001. Otherwise the highest number plus one is taken: with
    // 100004 as the highest, the new set becomes 100005 and its file jxc_100005.mdb. Deleting the
    // highest set therefore frees its number for the next one.
    QString sn = QStringLiteral("100001");
    QSqlQuery q = SelectSql("select max(zt_sn) from jxc_xtzt", {}, kCatalogConn);
    if (q.next() && !ValueText(q.value(0)).isEmpty())
        sn = QString::number(ValueText(q.value(0)).toLongLong() + 1);
    // Ends the read before the writes that follow on the same connection.
    q.finish();
    const QString dbName = "jxc_" + sn + ".mdb";
    // The old marks are cleared before the insert, so the new row is the one default afterwards.
    if (isDefault) clearDefaults();
    ExecSql("insert into jxc_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_note, zt_dbname, zt_dbpwd) "
            "values (?,?,?,?,?,?,'')",
            {sn, stored(name), isDefault ? 1 : 0, forbidden ? 1 : 0, stored(note), dbName}, kCatalogConn);
    // The new set is a copy of the working database as it is now, taken through the engine.
    const BackupResult r =
        CopyDatabaseFile(ProgramPath("data/" + currentDbFile()), ProgramPath("data/" + dbName));
    if (!r.ok) {
        // A row without its file would list a set that cannot be used.
        ExecSql("delete from jxc_xtzt where zt_sn=?", {sn}, kCatalogConn);
        // The previous default may already have been cleared above, and the new row that replaced
        // it is gone; the built-in set then takes the mark.
        setDefaultZT();
        return Outcome::refuse(QStringLiteral("帐套数据文件建立失败：") + r.error);
    }
    return Outcome::success();
}

// The number and the file name of a set are not changed here, so renaming a set leaves its file
// where it is.
Outcome ModifyAccountSet(qint64 id, const QString& name, const QString& note, bool isDefault,
                         bool forbidden) {
    if (name.trimmed().isEmpty()) return Outcome::refuse(kNameRequired);
    QSqlQuery q = SelectSql("select zt_sn from jxc_xtzt where id=?", {id}, kCatalogConn);
    const bool builtIn = q.next() && ValueText(q.value(0)) == QLatin1String("100001");
    q.finish();
    // The built-in set cannot be disabled.
    if (builtIn) forbidden = false;
    ExecSql("update jxc_xtzt set zt_name=?, zt_note=?, zt_default=?, zt_forbid=? where id=?",
            {stored(name), stored(note), isDefault ? 1 : 0, forbidden ? 1 : 0, id}, kCatalogConn);
    // The row was marked by the update above, so it is spared while the others lose their mark. If
    // instead the only default was unticked, this is skipped and the next call gives the mark to
    // set 100001.
    if (isDefault) clearDefaults(id);
    setDefaultZT();
    return Outcome::success();
}

// A set that is both default and built in gets the first refusal. DeleteAccountSet does not repeat
// these checks, so they must be made before it is called.
Outcome CheckDeleteAccountSet(const AccountSet& set) {
    if (set.isDefault) return Outcome::refuse(QStringLiteral("默认帐套不能删除！"));
    if (set.sn == QLatin1String("100001")) return Outcome::refuse(QStringLiteral("系统内置帐套不能删除！"));
    return Outcome::success();
}

// Works from the row as it was loaded. The row goes first; the result of removing the files is not
// reported.
void DeleteAccountSet(const AccountSet& set) {
    ExecSql("delete from jxc_xtzt where id=?", {set.id}, kCatalogConn);
    const QString file = AccountSetFile(set);
    // Never the working database, whatever a catalogue row says.
    if (!file.isEmpty() && set.dbName.compare(currentDbFile(), Qt::CaseInsensitive) != 0) {
        QFile::remove(file);
        // SQLite's side files belong to the database file. Left behind, they could meet a new file
        // of the same name, since a freed number can be given out again.
        QFile::remove(file + "-wal");
        QFile::remove(file + "-shm");
    }
    setDefaultZT();
}

// Changes nothing while at least one set is marked, so it can be called after any change to the
// catalogue.
void setDefaultZT() {
    QSqlQuery q = SelectSql("select count(*) from jxc_xtzt where zt_default<>0", {}, kCatalogConn);
    const bool none = q.next() && q.value(0).toInt() == 0;
    q.finish();
    if (none) ExecSql("update jxc_xtzt set zt_default=1 where zt_sn='100001'", {}, kCatalogConn);
}

// Copies the set's file as it stands in the data folder; neither the catalogue row nor the source
// is altered.
Outcome BackupAccountSet(const AccountSet& set, const QString& folder) {
    if (folder.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("备份路径必须填写！"));
    if (WorkingDatabaseOnServer()) return Outcome::refuse(kServerSetsText);
    const QString source = AccountSetFile(set);
    if (source.isEmpty()) return Outcome::refuse(QStringLiteral("帐套数据文件名无效：") + set.dbName);
    const BackupResult r = CopyDatabaseFile(source, BackupFilePath(folder, set.name, Clock::now()));
    if (!r.ok) return Outcome::refuse(QStringLiteral("备份失败：") + r.error);
    return Outcome::success(QStringLiteral("备份完成！"));
}

// Names are compared without regard to case, so JXC.MDB and jxc.mdb count as the same file.
Outcome CheckRestoreAccountSet(const AccountSet& set) {
    if (set.dbName.compare(currentDbFile(), Qt::CaseInsensitive) == 0)
        return Outcome::refuse(QStringLiteral("该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\n\n"
                                              "打开“备份恢复数据”窗口进行恢复操作！"));
    return Outcome::success();
}

// Every refusal that can be known beforehand, including a backup that fails verification, comes
// before the target is overwritten. The working set is checked here again, so a caller that
// skipped CheckRestoreAccountSet is refused too.
Outcome RestoreAccountSet(const AccountSet& set, const QString& file) {
    const QString chosen = file.trimmed();
    if (chosen.isEmpty()) return Outcome::refuse(QStringLiteral("恢复路径必须填写！"));
    if (const Outcome o = CheckRestoreAccountSet(set); !o) return o;
    if (WorkingDatabaseOnServer()) return Outcome::refuse(kServerSetsText);
    const QString target = AccountSetFile(set);
    if (target.isEmpty()) return Outcome::refuse(QStringLiteral("帐套数据文件名无效：") + set.dbName);
    QString error;
    if (!VerifyBackupFile(chosen, &error)) return Outcome::refuse(QStringLiteral("恢复失败：") + error);
    // A set whose file is missing has nothing to keep, and the restore then creates the file.
    // Otherwise the copy goes to the data folder under the set's name with 恢复前 added, and if it
    // fails the restore stops with the old file untouched.
    if (QFileInfo::exists(target)) {
        const BackupResult safety = CopyDatabaseFile(
            target, BackupFilePath(ProgramPath("data"), set.name + QStringLiteral("恢复前"), Clock::now()));
        if (!safety.ok) return Outcome::refuse(QStringLiteral("无法保存该帐套的安全副本：") + safety.error);
    }
    const BackupResult r = CopyDatabaseFile(chosen, target);
    if (!r.ok) return Outcome::refuse(QStringLiteral("恢复失败：") + r.error);
    return Outcome::success(QStringLiteral("恢复完成！"));
}
