#include "pendingapproval.h"
#include "approval.h"
#include "listwindow.h"
#include "messages.h"
#include "uikit.h"
#include <QStringList>

void ApproveAllListed(const ListModel& list, const QString& numberField, const QString& kind) {
    if (!AskYesNo(QStringLiteral(
            "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
        return;
    QStringList docs;
    for (int r = 0; r < list.rowCount(); ++r)
        docs << list.text(r, numberField);
    for (const QString& no : docs) {
        const ApprovalOutcome a = ApprovePendingDoc(kind, no);
        if (!a.ok && !a.text.isEmpty()) ShowInfo(a.text, a.caption);
    }
}

void RememberListRow(const ListModel& list, int row, qint64& id, QHash<QString, QString>& into) {
    id = list.value(row, "id").toLongLong();
    into.clear();
    for (const QString& f : list.fields())
        into.insert(f, list.text(row, f));
}
