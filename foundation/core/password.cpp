/*
 * Turns a typed password into a salted record and checks one against it. Both ways go through
 * NormalisePassword and digest, so a change in either makes stored records stop matching.
 */
#include "password.h"
#include "textutil.h"
#include <QCryptographicHash>
#include <QRandomGenerator>

QString NormalisePassword(const QString& typed) { return ReplaceSpecialChars2(typed.trimmed()); }

static QString digest(const QByteArray& salt, const QString& normalised) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(normalised.toUtf8());
    return QString::fromLatin1(h.result().toHex());
}

QString MakePasswordRecord(const QString& typed, const QByteArray& givenSalt) {
    QString norm = NormalisePassword(typed);
    if (norm.isEmpty()) return QString();
    QByteArray salt = givenSalt;
    // A salt of any other length, the default empty one included, gives way to 16 random bytes,
    // filled as four 32-bit words.
    if (salt.size() != 16) {
        salt.resize(16);
        QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(salt.data()),
                                             reinterpret_cast<quint32*>(salt.data() + 16));
    }
    return QString::fromLatin1(salt.toHex()) + '$' + digest(salt, norm);
}

bool PasswordMatches(const QString& record, const QString& typed) {
    QString norm = NormalisePassword(typed);
    // With no password set, blanks alone still match, since they normalise to nothing.
    if (record.isEmpty()) return norm.isEmpty();
    int dollar = record.indexOf('$');
    // 32 salt digits, "$" at index 32 and 64 digest digits make 97 characters.
    if (dollar != 32 || record.size() != 97) return false;
    QByteArray salt = QByteArray::fromHex(record.left(32).toLatin1());
    if (salt.size() != 16) return false;
    return digest(salt, norm) == record.mid(33).toLower();
}
