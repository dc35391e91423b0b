#include "menuregistry.h"
#include "session.h"
#include <QHash>

namespace {
QHash<QString, MenuWindowOpener>& openers() {
    static QHash<QString, MenuWindowOpener> map;
    return map;
}
} // namespace

void RegisterMenuWindow(const QString& windowClass, MenuWindowOpener open) {
    if (!open) {
        openers().remove(windowClass);
        return;
    }
    openers().insert(windowClass, std::move(open));
}

bool IsMenuWindowRegistered(const QString& windowClass) {
    return openers().contains(windowClass);
}

bool OpenMenuWindow(const QString& windowClass, int* result) {
    auto it = openers().constFind(windowClass);
    if (it == openers().constEnd()) return false;
    // A copy: the window may register or replace openers while it is shown.
    MenuWindowOpener open = it.value();
    const int r = open();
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
}

void OpenLineSerials(const QString& goodsSn, const QString& serials) {
    Session& s = session();
    s.PickedKey = goodsSn;
    s.ContextCode = serials;
    OpenMenuWindow(QStringLiteral("TF_Ckxlh"));
    s.PickedKey.clear();
    s.ContextCode.clear();
}
