#pragma once
// What a shop sees of a window on its screen: the window placed on a screen of the given size as
// the window manager would place it, then every visible control checked. A control that lies
// outside its parent or under a sibling, or a button, label, check box or combo that cannot show its
// whole text in its font, is one finding ("btnPrint (打印) lies under lblKhmc").
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

// Shows the window, sizes it for a screen of that size (a main window or a maximised one fills it,
// any other keeps its own size where the screen has room) and returns what does not fit.
QStringList CheckWindowLayout(QWidget* window, const QSize& screen);

// The window's text as its controls show it (mnemonic ampersands gone).
QString ShownText(const QString& text);
