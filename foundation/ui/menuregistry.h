#pragma once
// The windows that the main window's buttons (and other shared places) open, by window class name.
// The subsystem that builds a window registers it once at program start; until then a button that
// names it checks its right and opens nothing. Each window is created once, on first use, through
// WindowRegistry and shown modally through the modal runner every time.
#include "uikit.h"
#include <QString>
#include <QStringList>
#include <functional>

// Shows the window and returns its result code.
using MenuWindowOpener = std::function<int()>;

// Registers (or replaces) what opens the window class named windowClass ("TF_Cgjh").
void RegisterMenuWindow(const QString& windowClass, MenuWindowOpener open);
// The usual case: the class T, created once and shown modally, under its own class name.
template <class T> void RegisterMenuWindow() {
    RegisterMenuWindow(QString::fromLatin1(T::staticMetaObject.className()),
                       [] { return WindowRegistry::showModal<T>(); });
}
bool IsMenuWindowRegistered(const QString& windowClass);
// Opens the registered window. False, with nothing shown, when no window of that class is registered.
bool OpenMenuWindow(const QString& windowClass, int* result = nullptr);
QStringList RegisteredMenuWindows();
// What every "查看串号" link of a document line does: hands the goods and its serial list over
// (PickedKey, ContextCode), shows the serial viewer TF_Ckxlh, empties both. Nothing opens while the
// viewer is not registered.
void OpenLineSerials(const QString& goodsSn, const QString& serials);
// Tests: forget every registration.
void ClearMenuWindows();
