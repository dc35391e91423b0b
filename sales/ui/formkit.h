#pragma once
// Small builders for windows laid out in code: each control gets the object name the tests and the
// key handling look for.
#include "gridkit.h"
#include "listwindow.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace formkit {

template <class W> W* named(QWidget* parent, const QString& name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}
inline QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = named<QPushButton>(parent, name);
    b->setText(text);
    b->setAutoDefault(false);
    return b;
}
inline QLabel* label(QWidget* parent, const QString& text, const QString& name = {}) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}
inline QLineEdit* edit(QWidget* parent, const QString& name, bool readOnly = false) {
    auto* e = named<QLineEdit>(parent, name);
    e->setReadOnly(readOnly);
    return e;
}
// A read-only grid of whole rows over the model and its columns.
inline QTableView* grid(QWidget* parent, const QString& name, ListModel* model,
                        const QList<ColumnSpec>& cols) {
    auto* g = named<QTableView>(parent, name);
    BindGrid(g, model, cols);
    return g;
}
// Settings and rights change between openings: the columns are shown or hidden again.
inline void applyColumns(QTableView* g, const ListModel& model) {
    ApplyColumnRules(g, model);
}
inline int currentRow(const QTableView* g, const ListModel& m) {
    return FocusedRow(g, m);
}
// "记录数：" and the sums the column specs ask for, leaving out columns the operator may not see.
inline QString footerOf(const ListModel& model) {
    return GridFooterText(model);
}

} // namespace formkit
