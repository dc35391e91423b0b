#include "windowopeners.h"
#include <QHash>

namespace {
QHash<QString, WindowOpener>& openers() {
    static QHash<QString, WindowOpener> all;
    return all;
}
} // namespace

void SetWindowOpener(const QString& name, WindowOpener open) {
    if (open)
        openers().insert(name, std::move(open));
    else
        openers().remove(name);
}

bool OpenInstalledWindow(const QString& name) {
    const WindowOpener open = openers().value(name);
    if (!open) return false;
    open();
    return true;
}
