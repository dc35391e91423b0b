#pragma once
// The operator records the login dialog reads: the names it offers, whether an operator still has
// the empty initial password, and the record a typed password is checked against.
#include <QString>
#include <QStringList>
#include <optional>

struct LoginRecord {
    QString sn, name, roleSn, passwordRecord;
};

// Every operator's login name, in id order.
QStringList LoginOperatorNames();
// True when the operator exists and has no password yet.
bool HasInitialPassword(const QString& name);
// The operator of that login name; none when there is no such operator.
std::optional<LoginRecord> FindLoginRecord(const QString& name);
