#pragma once
// Credentials of outside services (the payment merchant key, the SMS and FTP passwords) are kept in
// the shop database only in a protected form: encrypted and authenticated with a key of this
// installation, kept in vendrel.key next to vendrel.conf and readable by its owner only. Another PC
// that must use the same credentials gets a copy of that file at installation.
#include <QString>

// The protected form of a secret; "" for an empty one. Creates the installation key when missing.
QString ProtectSecret(const QString& plain);
// The secret of a stored value. A value that is not in the protected form is taken as it stands (it
// was stored before protection; the next save protects it). ok is false, and "" returned, when the
// value cannot be read: the installation key is missing or another one, or the value was altered.
QString UnprotectSecret(const QString& stored, bool* ok = nullptr);
bool IsProtectedSecret(const QString& stored);
// Shown in place of a stored secret that cannot be read on this PC: it is never shown as empty.
inline const QString kSecretUnreadableText = QStringLiteral("本机无法读取（需要 vendrel.key）");
// Makes the installation key when this folder has none (the first PC of a shop); false when it
// cannot be written.
bool EnsureSecretKey();
// Where the installation key is kept.
QString SecretKeyPath();
