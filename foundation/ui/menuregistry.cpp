/*
 * Keeps two process-wide tables keyed by window class name, one with the function that opens a
 * window and one with the rights that allow it. OpenMenuWindow joins them: it finds the opener,
 * checks the rights and only then runs it. The tables are independent, so rights may be added
 * before or after the opener.
 */
#include "menuregistry.h"
#include "messages.h"
#include "rights.h"
#include "session.h"
#include <QDialog>
#include <QHash>

namespace {
QHash<QString, MenuWindowOpener>& openers() {
    static QHash<QString, MenuWindowOpener> map;
    return map;
}

QHash<QString, QList<WindowRight>>& rights() {
    static QHash<QString, QList<WindowRight>> map;
    return map;
}

bool holds(const WindowRight& r) {
    // An empty column stands for the system administrator's role; the position is then ignored.
    return r.column.isEmpty() ? IsSystemAdmin() : HasRight(r.column, r.position);
}
} // namespace

void RegisterMenuWindow(const QString& windowClass, MenuWindowOpener open) {
    // An empty function removes the entry, so a stored opener can always be called.
    if (!open) {
        openers().remove(windowClass);
        return;
    }
    openers().insert(windowClass, std::move(open));
}

bool IsMenuWindowRegistered(const QString& windowClass) {
    return openers().contains(windowClass);
}

void AddMenuWindowRight(const QString& windowClass, const WindowRight& right) {
    QList<WindowRight>& list = rights()[windowClass];
    // The same column and position is kept once; the refusal of the first one added stays.
    for (const WindowRight& r : list)
        if (r.column == right.column && r.position == right.position) return;
    list << right;
}

QList<WindowRight> MenuWindowRights(const QString& windowClass) {
    return rights().value(windowClass);
}

QStringList GuardedMenuWindows() {
    QStringList names = rights().keys();
    names.sort();
    return names;
}

bool MayOpenMenuWindow(const QString& windowClass, QString* refusal) {
    const auto it = rights().constFind(windowClass);
    // A class without rights is open to everyone.
    if (it == rights().constEnd() || it->isEmpty()) return true;
    for (const WindowRight& r : *it)
        if (holds(r)) return true;
    if (refusal) *refusal = it->first().refusal;
    return false;
}

bool OpenMenuWindow(const QString& windowClass, int* result) {
    auto it = openers().constFind(windowClass);
    if (it == openers().constEnd()) return false;
    if (QString refusal; !MayOpenMenuWindow(windowClass, &refusal)) {
        ShowInfo(refusal);
        if (result) *result = QDialog::Rejected;
        return false;
    }
    // A copy: the window may register or replace openers while it is shown.
    MenuWindowOpener open = it.value();
    const int r = open();
    // The result is written only when the window ran or was refused; for an unregistered class it
    // keeps the caller's value.
    if (result) *result = r;
    return true;
}

QStringList RegisteredMenuWindows() {
    QStringList names = openers().keys();
    names.sort();
    return names;
}

void ClearMenuWindows() {
    openers().clear();
    rights().clear();
}

void OpenLineSerials(const QString& goodsSn, const QString& serials) {
    Session& s = session();
    s.PickedKey = goodsSn;
    s.ContextCode = serials;
    // The viewer is modal, so the values are needed only until this call returns, and its answer
    // makes no difference to emptying them.
    OpenMenuWindow(QStringLiteral("TF_Ckxlh"));
    s.PickedKey.clear();
    s.ContextCode.clear();
}
