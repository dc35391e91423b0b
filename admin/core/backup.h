#pragma once
// The backup settings (the single row of jxc_backup) and what the backup and restore windows run:
// a backup now, the guide's one-shot backup before clearing, and a restore of the working database.
#include "messages.h"
#include <QString>
#include <QStringList>

struct BackupSettings {
    bool present = false; // the table has a row
    bool autoOn = false;
    int hours = 1;
    QString days = QStringLiteral("7");
    QString path;
    bool exitOn = false;
};

// The items of the days list, and the item shown for a stored value ("7" when none matches).
const QStringList& BackupDaysItems();
QString BackupDaysItem(const QString& stored);
BackupSettings LoadBackupSettings();
// The longest backup folder the settings keep.
inline constexpr int kBackupPathLength = 200;

// The backup page: stores the shown settings (the row replaced whole), switches the cache and the
// main window's timer, makes the backup and prunes the folder. Refusals and the result as Outcome.
Outcome BackupNow(const BackupSettings& shown);
// The guide's one-shot backup: stores the folder and the exit switch, leaves the automatic backup and
// the days kept as they are, and makes the backup (no pruning).
Outcome BackupBeforeClearing(const QString& path, bool exitOn);
// The restore page: checks the chosen file, keeps a safety copy of the database as it is in the
// program's data folder, and brings the file back into the working database.
Outcome RestoreNow(const QString& file);
