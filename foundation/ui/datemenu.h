#pragma once
// The period shortcut menu of query pages (price protection, rebates, invoices, warehousing and
// outbound queries): each item sets both dates and runs the page's search.
#include <functional>

class QDateEdit;
class QToolButton;
class QWidget;

QToolButton* DatePresetButton(QWidget* owner, QDateEdit* from, QDateEdit* to, std::function<void()> search);
