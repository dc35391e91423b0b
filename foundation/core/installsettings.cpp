#include "installsettings.h"
#include "programfolder.h"
#include <QSettings>

QString InstallSettings::value(const QString& key, const QString& fallback) {
    QSettings s(ProgramPath("vendrel.conf"), QSettings::IniFormat);
    return s.value(key, fallback).toString();
}

QString InstallSettings::databasePassword() { return value("database/password"); }
QString InstallSettings::accountSetPassword() { return value("accountsets/password"); }

bool InstallSettings::usesDatabaseServer() {
    const QString engine = value("database/engine").trimmed().toLower();
    return engine == QLatin1String("postgres") || engine == QLatin1String("postgresql");
}

InstallSettings::DatabaseServer InstallSettings::databaseServer() {
    QSettings s(ProgramPath("vendrel.conf"), QSettings::IniFormat);
    DatabaseServer d;
    d.host = s.value("database/host", "localhost").toString().trimmed();
    bool ok = false;
    const int port = s.value("database/port").toString().trimmed().toInt(&ok);
    if (ok && port > 0 && port < 65536) d.port = port;
    d.name = s.value("database/name", "vendrel").toString().trimmed();
    d.user = s.value("database/user", "vendrel").toString().trimmed();
    return d;
}
