#pragma once
// The goods class tree with its class menu ("创建类别(&X)", "重命名(&Y)", "删除类别(&Z)"), shared by
// the goods window, the goods add and edit forms and the goods import. It works a QTreeWidget of
// the form that owns it; every node carries its class's tree id.
#include "core/goodsclass.h"
#include <QObject>
#include <functional>

class QMenu;
class QAction;
class QTreeWidget;
class QTreeWidgetItem;

class GoodsClassTree : public QObject {
    Q_OBJECT
public:
    // withMenu: the right mouse button opens the class menu.
    GoodsClassTree(QTreeWidget* tree, bool withMenu);

    // Reads the classes again, expands every node and selects the root (or keeps the class given).
    void reload(int selectCid = -1);
    // Without the root its classes stand at the top (the sales picker); takes effect at reload.
    void setRootShown(bool shown) { m_rootShown = shown; }
    const QList<GoodsClass>& classes() const { return m_classes; }
    // The current node's class; null when nothing is selected.
    const GoodsClass* current() const;
    int currentCid() const;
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
    QList<GoodsClass> m_classes;
    QMenu* m_menu = nullptr;
    QAction *m_create = nullptr, *m_rename = nullptr, *m_delete = nullptr;
    bool m_building = false;
    bool m_rootShown = true;
    QTreeWidgetItem* m_marked = nullptr;
};
