/*
 * Fills a QTreeWidget with the goods classes and runs the class menu on it. reload() reads the
 * classes into m_classes, build() makes one node per class, and current() leads from the selected
 * node back to its class through the cid stored on the node. Creating and deleting go through the
 * callbacks in m_editing and then reload the tree, while a rename is done in place by the item's
 * editor and finished in renameDone. The m_building flag separates changes made by the code from
 * those typed by the user, as both raise itemChanged.
 */
#include "classtree.h"
#include "errorhandler.h"
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

namespace {
constexpr int kCidRole = kClassCidRole;
}

// The helper is a child object of its tree, so it is found among the children and is destroyed
// with the tree. One made earlier with a menu and editing comes back unchanged.
GoodsClassTree* GoodsClassTree::of(QTreeWidget* tree) {
    for (QObject* o : tree->children())
        if (auto* t = qobject_cast<GoodsClassTree*>(o)) return t;
    return new GoodsClassTree(tree, false);
}

GoodsClassTree::GoodsClassTree(QTreeWidget* tree, bool withMenu, GoodsClassEditing editing)
    : QObject(tree), m_tree(tree), m_editing(std::move(editing)) {
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_menu = new QMenu(m_tree);
    m_menu->setObjectName(QStringLiteral("barPopupMenu"));
    m_create = m_menu->addAction(QStringLiteral("创建类别(&X)"));
    m_create->setObjectName(QStringLiteral("actClassCreate"));
    m_rename = m_menu->addAction(QStringLiteral("重命名(&Y)"));
    m_rename->setObjectName(QStringLiteral("actClassRename"));
    m_delete = m_menu->addAction(QStringLiteral("删除类别(&Z)"));
    m_delete->setObjectName(QStringLiteral("actClassDelete"));
    // The actions live on the tree so the form's tests and shortcuts find them.
    m_tree->addAction(m_create);
    m_tree->addAction(m_rename);
    m_tree->addAction(m_delete);
    ConnectGuarded(m_create, &QAction::triggered, this, [this] { createClass(); });
    ConnectGuarded(m_rename, &QAction::triggered, this, [this] { startRename(); });
    ConnectGuarded(m_delete, &QAction::triggered, this, [this] { deleteClass(); });
    // The states are worked out each time the menu opens. The root can take a new class below it
    // but cannot be renamed or deleted; with nothing selected all three actions are off.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        const GoodsClass* c = current();
        const bool root = !c || c->isRoot();
        const bool can = m_editing.enabled();
        m_create->setEnabled(can && c != nullptr);
        m_rename->setEnabled(can && !root);
        m_delete->setEnabled(can && !root);
    });
    if (withMenu) {
        m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_tree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            // A right click selects the node under the pointer first, so the menu acts on the node
            // clicked. On empty space the selection stays.
            if (QTreeWidgetItem* it = m_tree->itemAt(p)) m_tree->setCurrentItem(it);
            m_menu->popup(m_tree->viewport()->mapToGlobal(p));
        });
    } else {
        m_tree->setContextMenuPolicy(Qt::NoContextMenu);
    }
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { markCurrent(); });
    ConnectGuarded(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it) {
        if (!m_building) renameDone(it);
    });
}

// Replaces m_classes, so pointers obtained from current() before the call must not be used after
// it. If the wanted class is gone, the first node is selected instead.
void GoodsClassTree::reload(int selectCid) {
    m_classes = LoadGoodsClasses();
    build();
    if (selectCid < 0 || !select(selectCid)) selectNth(0);
}

void GoodsClassTree::build() {
    m_building = true;
    // Forgotten before clear() deletes the items, so markCurrent cannot touch one that no longer
    // exists.
    m_marked = nullptr;
    m_tree->clear();
    QHash<int, QTreeWidgetItem*> items;
    const QIcon folder = m_tree->style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon leaf = m_tree->style()->standardIcon(QStyle::SP_FileIcon);
    for (const GoodsClass& c : GoodsClassesInTreeOrder(m_classes)) {
        if (c.isRoot() && !m_rootShown) continue;
        // The parent's node must exist already, so this depends on parents coming before their
        // children in the list. A class whose parent has no node, as when the root is hidden, goes
        // to the top level.
        QTreeWidgetItem* parent = items.value(c.pid, nullptr);
        auto* it = parent && !c.isRoot() ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        it->setText(0, c.name);
        it->setData(0, Qt::UserRole, c.sn);
        it->setData(0, kCidRole, c.cid);
        // Edit triggers are switched off in the constructor, so a double click does not open the
        // editor; startRename does it through editItem.
        if (m_editing.enabled()) it->setFlags(it->flags() | Qt::ItemIsEditable);
        it->setIcon(0, HasSubClasses(m_classes, c.cid) ? folder : leaf);
        if (!items.contains(c.cid)) items.insert(c.cid, it);
    }
    m_tree->expandAll();
    m_building = false;
}

// The pointer leads into m_classes and is good only until the list is next replaced.
const GoodsClass* GoodsClassTree::current() const {
    QTreeWidgetItem* it = m_tree->currentItem();
    if (!it) return nullptr;
    const int cid = it->data(0, kCidRole).toInt();
    for (const GoodsClass& c : m_classes)
        if (c.cid == cid) return &c;
    return nullptr;
}

int GoodsClassTree::currentCid() const {
    const GoodsClass* c = current();
    return c ? c->cid : -1;
}

QString GoodsClassTree::currentSn() const {
    const GoodsClass* c = current();
    return c && !c->isRoot() ? c->sn : QString();
}

QString GoodsClassTree::selectFirstLeaf() {
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->childCount() == 0) {
            m_tree->setCurrentItem(*it);
            return currentSn();
        }
    return QString();
}

bool GoodsClassTree::select(int cid) {
    QTreeWidgetItemIterator it(m_tree);
    for (; *it; ++it) {
        if ((*it)->data(0, kCidRole).toInt() == cid) {
            m_tree->setCurrentItem(*it);
            m_tree->scrollToItem(*it);
            (*it)->setExpanded(true);
            return true;
        }
    }
    return false;
}

// Counts depth first: the root is 0, its first child 1, and that child's first child 2. A negative
// n or one past the last node selects nothing and returns false.
bool GoodsClassTree::selectNth(int n) {
    QTreeWidgetItemIterator it(m_tree);
    for (int i = 0; *it; ++it, ++i) {
        if (i == n) {
            m_tree->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

int GoodsClassTree::nodeCount() const {
    int n = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        ++n;
    return n;
}

void GoodsClassTree::markCurrent() {
    // The chosen class stands out: bold and red; the others are drawn plain.
    m_building = true;
    if (m_marked) {
        QFont f = m_marked->font(0);
        f.setBold(false);
        m_marked->setFont(0, f);
        m_marked->setForeground(0, m_tree->palette().text());
    }
    m_marked = m_tree->currentItem();
    if (m_marked) {
        QFont f = m_marked->font(0);
        f.setBold(true);
        m_marked->setFont(0, f);
        m_marked->setForeground(0, QBrush(Qt::red));
    }
    m_building = false;
}

void GoodsClassTree::popupMenu() {
    m_menu->popup(QCursor::pos());
}

void GoodsClassTree::createClass() {
    const GoodsClass* c = current();
    if (!c || !m_editing.enabled()) return;
    const int cid = m_editing.create(c->cid);
    // The new class ends up selected. An id that is not in the tree selects the first node.
    reload(cid);
}

void GoodsClassTree::startRename() {
    const GoodsClass* c = current();
    if (!c || c->isRoot() || !m_editing.enabled()) return;
    // Only opens the editor and returns at once. The new text arrives later through itemChanged,
    // which calls renameDone.
    m_tree->editItem(m_tree->currentItem(), 0);
}

void GoodsClassTree::renameDone(QTreeWidgetItem* item) {
    if (!m_editing.enabled()) return;
    const int cid = item->data(0, kCidRole).toInt();
    m_editing.rename(cid, item->text(0));
    // The node shows what was stored (an empty name keeps the old one); the tree itself stays, as
    // the item is still in the middle of its edit.
    for (GoodsClass& c : m_classes) {
        if (c.cid != cid) continue;
        // Only the renamed class is refreshed from the store; the other entries of m_classes wait
        // for the next reload.
        for (const GoodsClass& fresh : LoadGoodsClasses())
            if (fresh.cid == cid) c = fresh;
        // Without the flag, setting the text here would call renameDone again from within itself.
        m_building = true;
        item->setText(0, c.name);
        m_building = false;
    }
    if (onRenamed) onRenamed();
}

void GoodsClassTree::deleteClass() {
    const GoodsClass* c = current();
    if (!c || !m_editing.enabled()) return;
    // Kept as a number because reload() replaces the list c points into. After a delete the parent
    // becomes the selected node; when removeAsked returns false the tree is left alone.
    const int parent = c->pid;
    if (m_editing.removeAsked(c->cid)) reload(parent);
}

QString FillGoodsClassTree(QTreeWidget* tree) {
    GoodsClassTree* t = GoodsClassTree::of(tree);
    // The root "所有类别" is not a class to pick from.
    t->setRootShown(false);
    // Must follow setRootShown, since build() reads that flag while making the nodes.
    t->reload();
    return t->selectFirstLeaf();
}

// The pointer classSn is kept in the connection, so the string must live as long as the connection
// to context does. Selecting a node from code does not raise itemClicked, so a class preselected
// by FillGoodsClassTree has to be stored and the list first filled by the caller.
void FollowClassTree(QObject* context, QTabWidget* pages, QTreeWidget* tree, QString* classSn,
                     std::function<void()> refresh) {
    ConnectGuarded(pages, &QTabWidget::currentChanged, context, [refresh] { refresh(); });
    ConnectGuarded(tree, &QTreeWidget::itemClicked, context, [classSn, refresh](QTreeWidgetItem* it) {
        *classSn = it->data(0, Qt::UserRole).toString();
        refresh();
    });
}
