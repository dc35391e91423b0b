#pragma once
// Account sets: separate shop database files beside the working one in the data folder, listed in
// the catalogue (jxc_xtzt on the catalogue connection). The account-set window works on the
// catalogue while the main connection is closed. On a database server the sets and their backups
// are the server administrator's work: the routines that copy files refuse there and say so.
#include "messages.h"
#include <QList>
#include <QString>

struct AccountSet {
    qint64 id = 0;
    QString sn, name, note, dbName;
    bool isDefault = false, forbidden = false;
};

inline const QString kServerSetsText = QStringLiteral("数据库服务器上的帐套由服务器管理员建立、备份和恢复。");

// The window's work on the catalogue: the main connection closed and the catalogue open; and back.
void BeginCatalogWork();
void EndCatalogWork();
// The catalogue by id.
QList<AccountSet> LoadAccountSets();
// Creates a set: a new number, its row and a copy of the working database as its file.
Outcome AddAccountSet(const QString& name, const QString& note, bool isDefault, bool forbidden);
Outcome ModifyAccountSet(qint64 id, const QString& name, const QString& note, bool isDefault, bool forbidden);
// The refusals of deleting a set (before its question); success when it may be deleted.
Outcome CheckDeleteAccountSet(const AccountSet& set);
inline const QString kDeleteSetQuestion =
    QStringLiteral("删除帐套后，该帐套所包含的数据也将一起被删除，\n\n确定要删除所选的帐套信息吗？");
// Deletes the row and the set's file (only a plain file of the data folder, never the working one).
void DeleteAccountSet(const AccountSet& set);
// Marks set 100001 as default when no set is.
void setDefaultZT();
// A set's file into a backup folder, named by the set's name and the time.
Outcome BackupAccountSet(const AccountSet& set, const QString& folder);
// The refusal of restoring the set in use; success otherwise.
Outcome CheckRestoreAccountSet(const AccountSet& set);
// A verified backup over the set's file; the file it replaces is kept as a safety copy.
Outcome RestoreAccountSet(const AccountSet& set, const QString& file);
// The set's file under the data folder, or "" when its stored name would leave the folder.
QString AccountSetFile(const AccountSet& set);
