#pragma once
// The period shortcut menu of query pages (price protection, rebates, invoices, warehousing and
// outbound queries): each item sets both dates and runs the page's search.
#include <functional>

class QDateEdit;
class QMenu;
class QToolButton;
class QWidget;

// The menu alone, owned by menuParent, for a page that has its own button.
QMenu* DatePresetMenu(QWidget* menuParent, QDateEdit* from, QDateEdit* to, std::function<void()> search);

QToolButton* DatePresetButton(QWidget* owner, QDateEdit* from, QDateEdit* to, std::function<void()> search);
