#include "installsettings.h"
#include "programfolder.h"
#include <QSettings>

QString InstallSettings::value(const QString& key, const QString& fallback) {
    QSettings s(ProgramPath("vendrel.conf"), QSettings::IniFormat);
    return s.value(key, fallback).toString();
}

QString InstallSettings::databasePassword() { return value("database/password"); }
QString InstallSettings::accountSetPassword() { return value("accountsets/password"); }
