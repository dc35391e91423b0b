#pragma once
// Opening a web address or a local file with the desktop's own handler (browser, viewer). Tests
// replace the opener so nothing is launched.
#include <QUrl>
#include <functional>

bool OpenWithDesktop(const QUrl& url);
// A null opener restores the desktop's.
void SetDesktopOpener(std::function<bool(const QUrl&)> opener);
