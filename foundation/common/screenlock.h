#pragma once
// The screen lock opens only with the current operator's own password.
#include <QString>

// True when the typed text matches the password record of the operator with that login name (the
// login's rule: trimmed, normalised, salted digest; an empty record matches an empty entry). An
// unknown operator matches nothing.
bool OperatorPasswordMatches(const QString& operatorName, const QString& typed);
