#pragma once
// Windows one program opens from a library it does not link: the library that holds the window
// installs an opener under a name at start, and the caller opens it by that name. The counter opens
// the members' gift exchange this way, so the counter's windows do not link the members' ones.
#include <QString>
#include <functional>

using WindowOpener = std::function<void()>;
void SetWindowOpener(const QString& name, WindowOpener open);
// False when nothing was installed under the name.
bool OpenInstalledWindow(const QString& name);
