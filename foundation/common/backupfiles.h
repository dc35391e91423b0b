#pragma once
// Backups of the working database: taken through the database engine (never a raw copy of a file
// that another program may be writing), verified by opening the copy again, reported and logged.
// The embedded file is copied with SQLite's online backup; a server database with the server's own
// dump and restore tools. Backup files are named by the account-set title and the time:
// title + "yy_MM_dd_HH_mm_ss" + ".DAT".
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

// A file-name stem from typed or stored text: path separators, reserved and control characters
// become "_", leading dots and surrounding blanks are dropped, so the name stays in its folder.
QString SafeFileStem(const QString& text);
// "<stem>yy_MM_dd_HH_mm_ss.DAT" for the time.
QString BackupFileName(const QString& title, const QDateTime& at);
// The folder and the name joined, whether the folder text ends in a separator or not.
QString BackupFilePath(const QString& folder, const QString& title, const QDateTime& at);
// Whether a file name has the shape of our backups (any stem, the time, ".DAT").
bool IsBackupFileName(const QString& fileName);

struct BackupResult {
    bool ok = false;
    QString file;       // the backup (or the file restored from)
    QString error;      // what went wrong, for the operator and the log
    QString safetyCopy; // a restore: the copy of the database as it was before
};

// Copies the working database (main connection) into targetFile, replacing a file of that name only
// once the new copy has been verified. The folder must exist.
BackupResult BackupDatabaseTo(const QString& targetFile);
// Copies one embedded database file into another through the engine (the source may be in use by
// another program), replacing the target only once the copy has been verified. The account sets are
// such files beside the working one.
BackupResult CopyDatabaseFile(const QString& sourceFile, const QString& targetFile);
// Whether the working database is on a database server (its account sets and backups are then the
// server administrator's work).
bool WorkingDatabaseOnServer();
// Whether the file is a backup of a shop database of this system: it opens, passes the engine's
// integrity check and holds the parameters table. *error says why not.
bool VerifyBackupFile(const QString& file, QString* error);
// What a backup file holds: its tables with their columns (names in lower case) and the layout
// version its parameters row carries (empty when it carries none).
struct BackupLayout {
    QHash<QString, QSet<QString>> tables;
    QString version;
};
// Reads the tables, columns and version of a backup file without changing anything.
bool ReadBackupLayout(const QString& file, BackupLayout* layout, QString* error);
// A restore's own check of what the file holds: the refusal text, empty to go on.
using RestoreCheck = std::function<QString(const BackupLayout&)>;

// Brings a verified backup back into the working database. The file is checked first (a file that
// is not a database of this system is refused and nothing changes); the database as it is now is
// then backed up into safetyFolder; then the backup is written into the live database through the
// engine, so a counter program that has the database open reads the restored data with its next
// statement. The main connection is opened again afterwards in every case. A check, when given, sees
// the file's layout before anything is copied; its refusal leaves everything as it is.
BackupResult RestoreDatabaseFrom(const QString& file, const QString& safetyFolder,
                                 const RestoreCheck& check = {});

// Deletes the backups in the folder that are older than the days (today's midnight minus the file's
// modification time): only files named as our backups are considered. 0 days keeps all. Returns how
// many were deleted.
int PruneBackupFiles(const QString& folder, int days);
// The same with the stored days kept, as every automatic and window backup runs it afterwards.
int deleteBackupFiles(const QString& folder);
// The stored days kept (back_days of the backup settings); 0 when none.
int StoredBackupDays();
// The stored backup folder (back_path); empty when none.
QString StoredBackupFolder();

// The main window's automatic backup (timer and exit): into the stored folder, named by the current
// account-set title; then the folder is pruned. Nothing happens without a stored folder. The outcome
// is written to the operation log either way; a failure is returned for the caller to show.
BackupResult backupDatabase();

// The main window's automatic-backup timer, as the backup window switches it: ms > 0 (re)starts
// it with that interval, 0 stops it. The main window installs the control.
void SetBackupTimerControl(std::function<void(int)> control);
void ArmBackupTimer(int ms);
