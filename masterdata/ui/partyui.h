#pragma once
// Small pieces the party, employee and warehouse windows share: pick lists in combo boxes, check
// trees of names, the list print of a grid's visible rows, and finding a form's controls by name.
#include "picklists.h"
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>

class ListModel;
class QTreeWidget;

// Puts the items into the box (each item's code as its data) and selects combo.current.
void FillBox(QComboBox* box, const ComboItems& combo);
// The code of the chosen item; "" when none.
QString BoxCode(const QComboBox* box);
// Selects the first item with that text; no item is selected when none has it.
void SelectText(QComboBox* box, const QString& text);

// A check tree: one root, one child per name (unticked), fully expanded.
void FillCheckTree(QTreeWidget* tree, const QString& rootText, const QStringList& names);
// Ticks every child whose text is one of the names.
void TickNames(QTreeWidget* tree, const QStringList& names);
// The ticked children's texts in tree order; the root never counts.
QStringList TickedNames(const QTreeWidget* tree);

// Previews the visible rows of a list with the given fields and captions under a title and header
// lines.
void PreviewListRows(const ListModel& list, const QString& title, const QStringList& headerLines,
                     const QList<QPair<QString, QString>>& fieldsAndCaptions, QWidget* parent);

// A control of a form by its objectName (the forms of one family share their names).
template <class T> T* Ctl(QWidget* form, const QString& name) {
    return form->findChild<T*>(name);
}
