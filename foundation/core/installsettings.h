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
} // namespace InstallSettings
