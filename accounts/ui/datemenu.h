#pragma once
// The period shortcut menu of the price-protection, rebate and invoice windows: each item sets both
// dates and runs the window's search.
#include <functional>

class QDateEdit;
class QToolButton;
class QWidget;

QToolButton* DatePresetButton(QWidget* owner, QDateEdit* from, QDateEdit* to, std::function<void()> search);
