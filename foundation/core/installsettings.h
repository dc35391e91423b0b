#pragma once
// Installation settings, kept in vendrel.conf in the program folder: they describe the machine's
// installation, not the shop's data (which lives in the database).
#include <QString>

namespace InstallSettings {
// Password of the shop database on a database server (the embedded file needs none).
QString databasePassword();
// Password recorded for new account sets.
QString accountSetPassword();
QString value(const QString& key, const QString& fallback = {});

// Where the shop database lives. [database] engine=sqlite (the default) keeps it in the file
// data/jxc.mdb; engine=postgres puts it on a server that every PC of the shop connects to.
struct DatabaseServer {
    QString host; // a name, an address, or the folder of a local server's socket
    int port = 5432;
    QString name;
    QString user;
};
bool usesDatabaseServer();
DatabaseServer databaseServer();
} // namespace InstallSettings
