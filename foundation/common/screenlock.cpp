/*
 * Fetches an operator's stored password record by login name and leaves the comparison to
 * PasswordMatches.
 */
#include "screenlock.h"
#include "dataaccess.h"
#include "password.h"

bool OperatorPasswordMatches(const QString& operatorName, const QString& typed) {
    QuerySlot& q = OpenSelect(QStringLiteral("select a_pwd from jxc_admin where a_name = ?"), {operatorName});
    const bool found = q.next();
    const QString record = found ? ValueText(q.value(0)) : QString();
    q.close();
    // Testing found first keeps an unknown operator apart from one with an empty record.
    return found && PasswordMatches(record, typed);
}
