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

// One of the rights that open a window: a role right (column and position), or the administrator's
// role alone (no column). The refusal is the whole text shown to an operator who holds none.
struct WindowRight {
    QString column;
    int position = 0;
    QString refusal;
};
// Adds a right that opens the window class; any one of its rights opens it, and the first one
// added gives the refusal. The rights belong to the class, not to its opener: they stay when the
// opener is replaced, and every opening checks them, whoever asks for the window.
void AddMenuWindowRight(const QString& windowClass, const WindowRight& right);
QList<WindowRight> MenuWindowRights(const QString& windowClass);
// The window classes that have rights.
QStringList GuardedMenuWindows();
// Whether the current operator may open the window (true for a window without rights); *refusal
// gets the text when he may not.
bool MayOpenMenuWindow(const QString& windowClass, QString* refusal = nullptr);

// Opens the registered window once its rights allow. False, with nothing shown, when no window of
// that class is registered; false after showing the refusal when the operator holds none of them.
bool OpenMenuWindow(const QString& windowClass, int* result = nullptr);
QStringList RegisteredMenuWindows();
// What every "查看串号" link of a document line does: hands the goods and its serial list over
// (PickedKey, ContextCode), shows the serial viewer TF_Ckxlh, empties both. Nothing opens while the
// viewer is not registered.
void OpenLineSerials(const QString& goodsSn, const QString& serials);
// Tests: forget every registration and every right.
void ClearMenuWindows();
