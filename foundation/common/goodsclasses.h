#pragma once
// The tree of goods classes (jxc_goodsclass) as every window reads it: a node is known by its tree
// id gc_cid and hangs under the node whose tree id is its gc_pid; the root "所有类别" has gc_pid 0.
// Changing the tree (create, rename, delete) belongs to the goods master data.
#include <QList>
#include <QString>

struct GoodsClass {
    qint64 id = 0;
    int cid = 0;
    int pid = 0;
    QString sn;
    QString name;
    QString jm;
    bool isRoot() const { return pid == 0; }
};

// Every class, in table order.
QList<GoodsClass> LoadGoodsClasses();
// The classes in tree order (depth first, children in table order), starting at the roots.
QList<GoodsClass> GoodsClassesInTreeOrder(const QList<GoodsClass>& classes);
bool HasSubClasses(const QList<GoodsClass>& classes, int cid);
// The first class without sub-classes in tree order; nullptr when the tree has none besides the root.
const GoodsClass* FirstLeafClass(const QList<GoodsClass>& classes);
