#pragma once
// "审核全部" of a pending page: asked once, then every listed document is approved in turn by the
// caller's routine for its row; each refusal is shown and the next document follows. The list is
// not reloaded meanwhile: the caller searches again afterwards.
#include "listwindow.h"
#include "messages.h"
#include "uikit.h"

inline const QString kApproveAllText = QStringLiteral(
    "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）");

// approve(row) returns an outcome with ok, text and caption (an empty text: nothing to show).
// A refusal whose text is quietText is not shown (e.g. one approved meanwhile by someone else).
template <class Approve>
void ApproveEveryListed(const ListModel& list, Approve approve, const QString& quietText = QString()) {
    if (list.rowCount() == 0 || !AskYesNo(kApproveAllText)) return;
    for (int r = 0; r < list.rowCount(); ++r) {
        const auto a = approve(r);
        if (!a.ok && !a.text.isEmpty() && (quietText.isEmpty() || a.text != quietText))
            ShowInfo(a.text, a.caption);
    }
}
