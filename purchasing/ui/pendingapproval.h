#pragma once
// "审核全部" of a pending page: every listed document approved in turn by its number.
#include <QString>

class ListModel;

// Asks first; each refusal is shown and the next document follows.
void ApproveAllListed(const ListModel& list, const QString& numberField, const QString& kind);
