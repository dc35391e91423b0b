#pragma once
// Widgets the stock tool windows build in code, named for the tests that drive them.
#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <initializer_list>

namespace inventory {
// A push button that Enter does not press (F5 and Esc are the windows' keys).
inline QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
// The buttons of a window's bottom row, right-aligned.
inline QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}
} // namespace inventory
