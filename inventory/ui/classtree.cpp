/*
 * Builds the class tree in two passes and passes the chosen class to a picker through a string the
 * caller owns. The fill returns the first leaf's code without running any refresh, so storing it
 * and loading the list is left to the caller.
 */
#include "classtree.h"
#include "core/kccx.h"
#include "errorhandler.h"
#include <QHash>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>

QString FillGoodsClassTree(QTreeWidget* tree) {
    tree->clear();
    QSqlQuery q = inventory::GoodsClasses();
    QHash<int, QTreeWidgetItem*> nodes;
    // A child may be read before its parent, so linking waits until all nodes exist. A class under
    // the skipped root, under an unknown parent or under itself goes to the top level.
    QList<QPair<int, QTreeWidgetItem*>> pending;
    while (q.next()) {
        // The root "所有类别" is not a class to pick from.
        if (q.value(1).toInt() == 0) continue;
        auto* it = new QTreeWidgetItem(QStringList{q.value(2).toString()});
        it->setData(0, Qt::UserRole, q.value(3).toString());
        nodes.insert(q.value(0).toInt(), it);
        pending << qMakePair(q.value(1).toInt(), it);
    }
    for (const auto& p : pending) {
        QTreeWidgetItem* parent = nodes.value(p.first);
        if (parent && parent != p.second)
            parent->addChild(p.second);
        else
            tree->addTopLevelItem(p.second);
    }
    tree->expandAll();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() == 0) {
            tree->setCurrentItem(*it);
            return (*it)->data(0, Qt::UserRole).toString();
        }
    return QString();
}

// The string behind classSn must live as long as context, whose destruction ends both connections.
void FollowClassTree(QObject* context, QTabWidget* pages, QTreeWidget* tree, QString* classSn,
                     std::function<void()> refresh) {
    QObject::connect(pages, &QTabWidget::currentChanged, context, [refresh] { Guard([&] { refresh(); }); });
    QObject::connect(tree, &QTreeWidget::itemClicked, context, [classSn, refresh](QTreeWidgetItem* it) {
        Guard([&] {
            *classSn = it->data(0, Qt::UserRole).toString();
            refresh();
        });
    });
}
