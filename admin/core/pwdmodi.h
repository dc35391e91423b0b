#pragma once
// An operator's own password, changed by himself in both programs.
#include "messages.h"
#include <QString>

// Checks the current password of the named operator and stores the record of the new one (an
// empty new password means no password). Refusals: the two new entries differ; the current
// password is wrong or the operator is gone.
Outcome ChangeOwnPassword(const QString& operatorName, const QString& current, const QString& newPassword,
                          const QString& confirm);
// The first password of an administrator who has none: the new password may not be empty.
Outcome SetFirstPassword(const QString& operatorName, const QString& newPassword, const QString& confirm);
// True when the operator belongs to the administrator's role and has no password.
bool AdminWithoutPassword(const QString& operatorName);
