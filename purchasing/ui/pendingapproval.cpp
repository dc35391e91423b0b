/*
 * Approves every listed document by the number in its row, and copies one list row for a dialog.
 */
#include "pendingapproval.h"
#include "approveall.h"
#include "approval.h"
#include "listwindow.h"
#include "messages.h"
#include "uikit.h"
#include <QStringList>

void ApproveAllListed(const ListModel& list, const QString& numberField, const QString& kind) {
    ApproveEveryListed(list, [&](int r) { return ApprovePendingDoc(kind, list.text(r, numberField)); });
}

void RememberListRow(const ListModel& list, int row, qint64& id, QHash<QString, QString>& into) {
    id = list.value(row, "id").toLongLong();
    // Emptied first, so no field of an earlier row survives.
    into.clear();
    for (const QString& f : list.fields())
        into.insert(f, list.text(row, f));
}
