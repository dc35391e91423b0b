#pragma once
// The customer choice of a sales entry page: the customer box with its "..." button and, under it, a
// panel of the customer list with "确定" and "退出".
//
// Typing in the box (or its button) clears the chosen customer and shows the panel filtered by the
// text: a typed name is not a customer until one is taken. "确定" or a double click takes the focused
// customer (the first without a focus) into the box and the session's current customer and hides the
// panel; with salesmen chosen by customer the handler choice is filled again.
#include "gridcolumns.h"
#include <QList>
#include <QObject>
#include <QStringList>

class ListModel;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QTableView;
class QWidget;

struct CustomerPanelParts {
    QLineEdit* name = nullptr;
    QAbstractButton* open = nullptr;
    QWidget* panel = nullptr;
    QTableView* grid = nullptr;
    QAbstractButton* ok = nullptr;
    QAbstractButton* close = nullptr;
    QComboBox* handlers = nullptr;
    // The search box over the list, when the panel has one: typing filters the list.
    QLineEdit* key = nullptr;
};

// The columns of a customer list: number, name, contact, telephone and address.
QList<ColumnSpec> CustomerListColumns();
// What a typed customer text is looked for in on the entry pages: name, short code, number,
// telephone, contact and address.
QStringList CustomerSearchFields();

class TCustomerPanel : public QObject {
public:
    // searchFields: the columns the typed text is looked for in; trimTyped: the text trimmed first.
    TCustomerPanel(const CustomerPanelParts& parts, const QStringList& searchFields, bool trimTyped,
                   QObject* parent);

    ListModel& list() { return *m_list; }
    bool isOpen() const;
    // The customer list read again.
    void reload();
    void edited();
    void take();
    // While the panel shows: F5 takes the focused customer, F2 goes to the search box, Esc hides
    // the panel. True when the key was one of them.
    bool panelKey(int key);

private:
    CustomerPanelParts m_parts;
    QStringList m_fields;
    bool m_trim;
    ListModel* m_list;
};
