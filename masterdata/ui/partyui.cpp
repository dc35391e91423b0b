/*
 * Fills and reads combo boxes and check trees, and turns the rows of a list model into a report
 * preview. A box filled by FillBox carries a code behind each text, which BoxCode reads back. The
 * tree functions rely on the shape FillCheckTree builds, with the names directly under the first
 * top-level item.
 */
#include "partyui.h"
#include "listreport.h"
#include "listwindow.h"
#include "report.h"
#include <QTreeWidget>

// An item without an object gets an invalid QVariant as data, which BoxCode later returns as "". A
// combo.current of -1 leaves nothing selected.
void FillBox(QComboBox* box, const ComboItems& combo) {
    box->clear();
    for (const ComboItem& it : combo.items)
        box->addItem(it.text, it.object ? QVariant(it.object->comboS) : QVariant());
    box->setCurrentIndex(combo.current);
}

QString BoxCode(const QComboBox* box) {
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

void SelectText(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
}

// Passing the parent to each new item hands its ownership to the tree, and clear deletes the items
// of an earlier fill. Ticking the root does not by itself tick the children, as no tristate flag
// is set.
void FillCheckTree(QTreeWidget* tree, const QString& rootText, const QStringList& names) {
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList{rootText});
    root->setFlags(root->flags() | Qt::ItemIsUserCheckable);
    root->setCheckState(0, Qt::Unchecked);
    for (const QString& n : names) {
        auto* child = new QTreeWidgetItem(root, QStringList{n});
        child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
        child->setCheckState(0, Qt::Unchecked);
    }
    tree->expandAll();
}

// Adds ticks and removes none. To show exactly the given names, call it on a tree just filled by
// FillCheckTree.
void TickNames(QTreeWidget* tree, const QStringList& names) {
    if (tree->topLevelItemCount() == 0) return;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
        if (names.contains(root->child(i)->text(0))) root->child(i)->setCheckState(0, Qt::Checked);
}

QStringList TickedNames(const QTreeWidget* tree) {
    QStringList out;
    if (tree->topLevelItemCount() == 0) return out;
    const QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->checkState(0) == Qt::Checked) out << root->child(i)->text(0);
    return out;
}

void PreviewListRows(const ListModel& list, const QString& title, const QStringList& headerLines,
                     const QList<QPair<QString, QString>>& fieldsAndCaptions, QWidget* parent) {
    ListReportSpec spec;
    spec.title = title;
    spec.headerLines = headerLines;
    QStringList fields;
    for (const auto& [field, caption] : fieldsAndCaptions) {
        ListReportColumn c;
        c.field = field;
        c.caption = caption;
        spec.columns << c;
        fields << field;
    }
    QList<QVariantList> rows;
    for (int r = 0; r < list.rowCount(); ++r) {
        QVariantList row;
        for (const QString& f : fields)
            row << list.text(r, f);
        rows << row;
    }
    Report report = MakeListReport(spec, ReportDataSet(fields, rows));
    report.preview(parent);
}
