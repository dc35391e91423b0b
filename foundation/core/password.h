#pragma once
// Password records: empty means no password; otherwise 32 hex characters of salt, "$", and the
// SHA-256 of the salt bytes followed by the UTF-8 of the trimmed, normalised password (64 hex).
#include <QByteArray>
#include <QString>

QString NormalisePassword(const QString& typed);
// An empty password gives the empty record. The salt comes from the system random generator unless
// a 16-byte salt is given (tests).
QString MakePasswordRecord(const QString& typed, const QByteArray& salt = {});
bool PasswordMatches(const QString& record, const QString& typed);
