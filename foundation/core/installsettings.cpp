#include "installsettings.h"
#include "programfolder.h"
#include <QFile>
#include <QSettings>

namespace {
// The value the shipped vendrel.conf carries as an example: every shop would share it.
const QString kSamplePassword = QStringLiteral("kq5731");

// A value of vendrel.conf as it stands on its line, read without the settings parser: that one
// splits a value at every "," and takes "\" and ";" as its own, which a password may hold. The
// value runs from after the first "=" to the end of the line, spaces at either end dropped. One
// wrapped in double quotes (the way to keep such spaces, and the form earlier notes advised) loses
// the quotes, and inside them \" stands for " and \\ for \.
QString rawValue(const QString& section, const QString& key, bool* found) {
    *found = false;
    QFile f(ProgramPath("vendrel.conf"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString current;
    QString result;
    bool first = true;
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine());
        if (first && line.startsWith(QChar(0xfeff))) line.remove(0, 1);
        first = false;
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(';') || t.startsWith('#')) continue;
        if (t.startsWith('[') && t.endsWith(']')) {
            current = t.mid(1, t.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || current.compare(section, Qt::CaseInsensitive) != 0 ||
            line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString v = line.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) {
            const QString inner = v.mid(1, v.size() - 2);
            v.clear();
            for (qsizetype i = 0; i < inner.size(); ++i) {
                if (inner.at(i) == '\\' && i + 1 < inner.size() && (inner.at(i + 1) == '"' || inner.at(i + 1) == '\\'))
                    ++i;
                v += inner.at(i);
            }
        }
        // The last line of a key holds, as with the settings parser.
        result = v;
        *found = true;
    }
    return result;
}
} // namespace

QString InstallSettings::value(const QString& key, const QString& fallback) {
    QSettings s(ProgramPath("vendrel.conf"), QSettings::IniFormat);
    return s.value(key, fallback).toString();
}

QString InstallSettings::databasePassword() {
    bool found = false;
    return rawValue(QStringLiteral("database"), QStringLiteral("password"), &found);
}
QString InstallSettings::accountSetPassword() { return value("accountsets/password"); }

bool InstallSettings::databasePasswordIsSample() {
    return databasePassword() == kSamplePassword;
}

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
    bool found = false;
    // A login name may hold the same characters as a password.
    const QString user = rawValue(QStringLiteral("database"), QStringLiteral("user"), &found);
    d.user = found && !user.isEmpty() ? user : QStringLiteral("vendrel");
    return d;
}
