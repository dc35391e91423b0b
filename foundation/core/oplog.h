#pragma once
#include <QString>

// Appends one row to the operation log for the current operator.
void WriteLog(const QString& note);
// The same for a named operator (a login writes its line before the new operator takes over).
void WriteLogAs(const QString& operatorName, const QString& note);
inline constexpr int kLogNoteLength = 200;
