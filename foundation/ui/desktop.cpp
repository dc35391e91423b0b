/*
 * Sends a URL to the replacement opener when one is set, otherwise to QDesktopServices, and
 * returns that handler's answer.
 */
#include "desktop.h"
#include <QDesktopServices>

namespace {
std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> o;
    return o;
}
} // namespace

bool OpenWithDesktop(const QUrl& url) {
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

void SetDesktopOpener(std::function<bool(const QUrl&)> o) {
    opener() = std::move(o);
}
