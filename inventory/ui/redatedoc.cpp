#include "redatedoc.h"
#include "clock.h"
#include "modidate.h"
#include "uikit.h"
#include <QDate>

std::optional<QString>
RedatePendingDoc(const QString& docNo, const QString& dateText,
                 const std::function<QString(const QString&, const QString&, const QString&)>& move) {
    TF_ModiDate& dlg = WindowRegistry::get<TF_ModiDate>();
    dlg.setDocument(docNo, QDate::fromString(dateText.left(10), "yyyy-MM-dd"));
    if (Modal().run(dlg) != QDialog::Accepted) return std::nullopt;
    return move(docNo, dlg.newNumber(), DateText(dlg.newDate()));
}
