#pragma once
// The supplier choice of a purchase page: a supplier field with its "..." button and, under it, a
// panel of the suppliers this operator may deal with, with its search box, "新增", "修改", "确定" and
// "退出".
//
// The entry pages (receipt and return) take the chosen supplier into the field and into the
// session's current supplier; typing in the field (or its button) opens the panel filtered by the
// text and, once the text is changed, names no supplier until one is taken. The pending pages use
// the same panel as a filter: the chosen name goes into their filter box and the list is searched.
//
// "确定", a double click or F5 take the focused supplier (the first without a focus); F2 moves to the
// search box, F8 adds a supplier, F9 edits the focused one, Esc closes the panel.
#include "gridcolumns.h"
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class ListModel;
class QAbstractButton;
class QLineEdit;
class QTableView;
class QWidget;

struct SupplierPanelParts {
    QLineEdit* name = nullptr;
    // Opens the panel; with it, typing in the field opens the panel too. Without it the window
    // shows the panel itself.
    QAbstractButton* open = nullptr;
    QWidget* panel = nullptr;
    QTableView* grid = nullptr;
    QAbstractButton* ok = nullptr;
    QAbstractButton* close = nullptr;
    QLineEdit* key = nullptr;           // the panel's own search box
    QAbstractButton* add = nullptr;     // a new supplier
    QAbstractButton* modify = nullptr;  // the focused supplier edited
};

// The columns of a supplier list: number, name, contact, telephone and address.
QList<ColumnSpec> SupplierListColumns();
// The fields a typed text is looked for in.
const QStringList& SupplierSearchFields();

struct SupplierPanelRules {
    QList<ColumnSpec> columns = SupplierListColumns();
    // The taken supplier becomes the session's current supplier; a changed text in the field
    // clears it.
    bool picksCurrent = true;
    // The typed text and the search box's text trimmed before the search.
    bool trimTyped = false;
    // The search box emptied when the panel opens from the field.
    bool clearKey = false;
    // Field texts that stand for every supplier: the panel opens unfiltered on them.
    QStringList allTexts = {};
};

class TSupplierPanel : public QObject {
public:
    TSupplierPanel(const SupplierPanelParts& parts, const SupplierPanelRules& rules, QObject* parent);

    ListModel& list() { return *m_list; }
    bool isOpen() const;
    // The suppliers read again.
    void reload();
    // The panel shown, filtered by the field's text.
    void edited();
    void take();
    void add();
    void modify();
    // The panel's keys while it is open; true when the key was the panel's.
    bool key(int key);

    // Run before the panel opens from the field, after a supplier was taken, and after a supplier
    // was added or edited (instead of reading this panel's list again).
    void onOpening(std::function<void()> f) { m_opening = std::move(f); }
    void onTaken(std::function<void()> f) { m_taken = std::move(f); }
    void onChanged(std::function<void()> f) { m_changed = std::move(f); }

private:
    void changed();

    SupplierPanelParts m_parts;
    SupplierPanelRules m_rules;
    ListModel* m_list;
    std::function<void()> m_opening, m_taken, m_changed;
};
