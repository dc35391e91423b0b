#pragma once
// The goods-class tree of the goods pickers: every class but the root, nested by parent.
#include <functional>

class QObject;
class QString;
class QTabWidget;
class QTreeWidget;

// Fills the tree and selects its first leaf; the selected class's code comes back (empty without
// classes). Each item carries its class code as Qt::UserRole data.
QString FillGoodsClassTree(QTreeWidget* tree);
// A picker's class page: a class clicked in the tree becomes *classSn and the list is refreshed; so is
// it when the picker turns between its pages (all goods, by class).
void FollowClassTree(QObject* context, QTabWidget* pages, QTreeWidget* tree, QString* classSn,
                     std::function<void()> refresh);
