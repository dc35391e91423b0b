#pragma once
// "审核全部" of a pending page: every listed document approved in turn by its number.
#include <QHash>
#include <QString>

class ListModel;

// Asks first; each refusal is shown and the next document follows.
void ApproveAllListed(const ListModel& list, const QString& numberField, const QString& kind);

// The dialogs of a pending page keep the row they serve: its id and every field as text.
void RememberListRow(const ListModel& list, int row, qint64& id, QHash<QString, QString>& into);
