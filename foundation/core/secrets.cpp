/*
 * Encrypts short texts for storage and reads them back with a key held in a file. ProtectSecret
 * makes the key if needed, encrypts under a fresh nonce, tags the result and writes it as base64
 * behind a version prefix. UnprotectSecret takes the same parts apart, checks the tag and only
 * then decrypts. Sizes, key labels and the order of the parts must stay the same on both sides, or
 * stored values become unreadable.
 */
#include "secrets.h"
#include "programfolder.h"
#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSaveFile>
#include <stdexcept>

namespace {
const QString kPrefix = QStringLiteral("v1:");
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

QByteArray randomBytes(int n) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(QRandomGenerator::system()->bounded(256));
    return b;
}

QByteArray hmac(const QByteArray& key, const QByteArray& data) {
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

QByteArray readKey() {
    QFile f(SecretKeyPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray key = QByteArray::fromHex(f.readAll().trimmed());
    // A missing file and one that does not decode to 32 bytes both give the empty result, which
    // callers take as no key.
    return key.size() == kKeySize ? key : QByteArray();
}

QByteArray keyForWriting() {
    QByteArray key = readKey();
    if (!key.isEmpty()) return key;
    key = randomBytes(kKeySize);
    QSaveFile f(SecretKeyPath());
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(key.toHex());
    f.write("\n");
    // QSaveFile puts the file in place only here, and commit also fails after an earlier write
    // error, so the writes above need no checks of their own.
    if (!f.commit()) return {};
    QFile::setPermissions(SecretKeyPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return key;
}

// A keystream of HMAC-SHA256 blocks over nonce and block counter, separate keys for encryption
// and authentication (encrypt, then authenticate the nonce and the cipher text).
QByteArray crypt(const QByteArray& key, const QByteArray& nonce, const QByteArray& data) {
    const QByteArray encKey = hmac(key, "vendrel-secret-enc");
    QByteArray out(data.size(), Qt::Uninitialized);
    QByteArray block;
    for (int i = 0; i < data.size(); ++i) {
        // Each HMAC block covers 32 bytes: byte 40 uses block 1 at index 8.
        if (i % 32 == 0) {
            const quint32 counter = quint32(i / 32);
            QByteArray input = nonce;
            input.append(char(counter >> 24))
                .append(char(counter >> 16))
                .append(char(counter >> 8))
                .append(char(counter));
            block = hmac(encKey, input);
        }
        // XOR undoes itself, so the same call encrypts and decrypts. A nonce used twice under one
        // key would repeat the keystream.
        out[i] = char(data[i] ^ block[i % 32]);
    }
    return out;
}

QByteArray tagOf(const QByteArray& key, const QByteArray& nonce, const QByteArray& cipher) {
    return hmac(hmac(key, "vendrel-secret-mac"), QByteArray("v1") + nonce + cipher).left(kTagSize);
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    // Differences are gathered over the whole length instead of stopping at the first, so the time
    // taken does not tell where the tags part.
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

QString SecretKeyPath() {
    return ProgramPath(QStringLiteral("vendrel.key"));
}

bool EnsureSecretKey() {
    return !keyForWriting().isEmpty();
}

bool IsProtectedSecret(const QString& stored) {
    return stored.startsWith(kPrefix);
}

QString ProtectSecret(const QString& plain) {
    if (plain.isEmpty()) return {};
    const QByteArray key = keyForWriting();
    if (key.isEmpty()) throw std::runtime_error("the installation key vendrel.key cannot be written");
    const QByteArray nonce = randomBytes(kNonceSize);
    const QByteArray cipher = crypt(key, nonce, plain.toUtf8());
    // Nonce, cipher text, tag: a 5-byte secret gives 12 + 5 + 16 = 33 bytes, or 44 base64
    // characters.
    const QByteArray blob = nonce + cipher + tagOf(key, nonce, cipher);
    return kPrefix + QString::fromLatin1(blob.toBase64());
}

QString UnprotectSecret(const QString& stored, bool* ok) {
    if (ok) *ok = true;
    if (!IsProtectedSecret(stored)) return stored;
    const QByteArray blob = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    // Reading uses readKey, so it never creates a key.
    const QByteArray key = readKey();
    // A blob under 28 bytes would make the cipher length below negative, which mid takes as "to
    // the end".
    if (key.isEmpty() || blob.size() < kNonceSize + kTagSize) {
        if (ok) *ok = false;
        return {};
    }
    const QByteArray nonce = blob.left(kNonceSize);
    const QByteArray cipher = blob.mid(kNonceSize, blob.size() - kNonceSize - kTagSize);
    if (!sameBytes(blob.right(kTagSize), tagOf(key, nonce, cipher))) {
        if (ok) *ok = false;
        return {};
    }
    return QString::fromUtf8(crypt(key, nonce, cipher));
}
