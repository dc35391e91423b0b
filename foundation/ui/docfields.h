#pragma once
// What the document windows' pages share beyond the base: the grid kit (gridkit.h), widgets built in
// code, and the code combos of header fields.
#include "gridkit.h"
#include "listwindow.h"
#include "picklists.h"

#include <QPushButton>

class QComboBox;
class QTableView;

// A widget of a window built in code, named as the tests and the window's own lookups find it.
template <class W> W* NamedWidget(QWidget* parent, const QString& name) {
    W* w = new W(parent);
    w->setObjectName(name);
    return w;
}
// A button that never takes Enter as the dialog's default (F5 and Esc are the window's keys).
inline QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = NamedWidget<QPushButton>(parent, name);
    b->setText(text);
    b->setAutoDefault(false);
    return b;
}

void FillCombo(QComboBox* box, const ComboItems& items);
// The code of the chosen item; "" when none is chosen.
QString ComboCode(const QComboBox* box);
// All warehouses by id, or with the warehouse restriction (cs_cgyh "1") and a role other than the
// administrator's those whose access list holds the operator.
void FillOperatorWarehouses(QComboBox* box);
// Selects the item with that text, else the first one (none in an empty combo).
void SelectTextOrFirst(QComboBox* box, const QString& text);
