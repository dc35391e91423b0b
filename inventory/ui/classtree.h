#pragma once
// The goods-class tree of the goods pickers: every class but the root, nested by parent.
class QString;
class QTreeWidget;

// Fills the tree and selects its first leaf; the selected class's code comes back (empty without
// classes). Each item carries its class code as Qt::UserRole data.
QString FillGoodsClassTree(QTreeWidget* tree);
