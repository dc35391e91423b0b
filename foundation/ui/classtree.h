#pragma once
// The one goods-class tree of every window that lists goods by class: the goods window and its
// forms (with the class menu "创建类别(&X)", "重命名(&Y)", "删除类别(&Z)"), the goods pickers, the
// stock and statistics windows. It works a QTreeWidget of the form that owns it; every node
// carries its class code as Qt::UserRole data and its tree id as kClassCidRole data.
#include "goodsclasses.h"
#include <QObject>
#include <functional>

class QTabWidget;

inline constexpr int kClassCidRole = Qt::UserRole + 1;

// What the class menu does to the stored tree; the goods master data gives it. Without it the
// menu's actions stay disabled.
struct GoodsClassEditing {
    std::function<int(int parentCid)> create; // the new class's tree id
    std::function<void(int cid, const QString& name)> rename;
    std::function<bool(int cid)> removeAsked; // asks first; true when deleted
    bool enabled() const { return create && rename && removeAsked; }
};

class QMenu;
class QAction;
class QTreeWidget;
class QTreeWidgetItem;

class GoodsClassTree : public QObject {
    Q_OBJECT
public:
    // withMenu: the right mouse button opens the class menu.
    GoodsClassTree(QTreeWidget* tree, bool withMenu, GoodsClassEditing editing = {});
    // The tree's own, made without menu when it has none yet.
    static GoodsClassTree* of(QTreeWidget* tree);

    // Reads the classes again, expands every node and selects the root (or keeps the class given).
    void reload(int selectCid = -1);
    // Without the root its classes stand at the top (the sales picker); takes effect at reload.
    void setRootShown(bool shown) { m_rootShown = shown; }
    const QList<GoodsClass>& classes() const { return m_classes; }
    // The current node's class; null when nothing is selected.
    const GoodsClass* current() const;
    int currentCid() const;
    // The current node's class code; empty for the root and without a node.
    QString currentSn() const;
    // The first class without sub-classes in tree order; its code (empty when there is none).
    QString selectFirstLeaf();
    bool select(int cid);
    // The node at that place in tree order (0 is the root).
    bool selectNth(int n);
    int nodeCount() const;

    QMenu* menu() const { return m_menu; }
    QAction* createAction() const { return m_create; }
    QAction* renameAction() const { return m_rename; }
    QAction* deleteAction() const { return m_delete; }
    // Opens the class menu at the cursor (the "操作" button of the forms).
    void popupMenu();

    // The menu's actions, callable by the forms' own buttons.
    void createClass();
    void startRename();
    void deleteClass();

    // Called after a class was renamed in place.
    std::function<void()> onRenamed;

private:
    void build();
    void markCurrent();
    void renameDone(QTreeWidgetItem* item);
    QTreeWidget* m_tree;
    GoodsClassEditing m_editing;
    QList<GoodsClass> m_classes;
    QMenu* m_menu = nullptr;
    QAction *m_create = nullptr, *m_rename = nullptr, *m_delete = nullptr;
    bool m_building = false;
    bool m_rootShown = true;
    QTreeWidgetItem* m_marked = nullptr;
};

// A picker's tree without the root: filled, its first leaf selected; that class's code comes back
// (empty without classes).
QString FillGoodsClassTree(QTreeWidget* tree);
// A picker's class page: a class clicked in the tree becomes *classSn and the list is refreshed; so is
// it when the picker turns between its pages (all goods, by class).
void FollowClassTree(QObject* context, QTabWidget* pages, QTreeWidget* tree, QString* classSn,
                     std::function<void()> refresh);
