#include "cfkb_add.h"
#include "cfkb_sele.h"
#include "classtree.h"
#include "dbsort.h"
#include "defaults.h"
#include "docfields.h"
#include "gridkit.h"
#include "messages.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace inventory;

namespace {
// The split picker's search box refuses the characters search boxes refuse; the bundle picker's
// takes them (its search binds the text, so they are searched for as typed).
class SplitKeyFilter : public QObject {
public:
    SplitKeyFilter(QObject* parent, const AssemblyContext& ctx) : QObject(parent), m_ctx(ctx) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || m_ctx.kind != Assembly::Split) return false;
        const QString t = static_cast<QKeyEvent*>(e)->text();
        return t.size() == 1 && IsIgnoredSearchChar(t[0]);
    }

private:
    const AssemblyContext& m_ctx;
};

bool seeCost() {
    return SysParams().CanSeeCostPrice;
}

QList<ColumnSpec> goodsColumns(Assembly k, bool classPage) {
    const bool split = k == Assembly::Split;
    return {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("商品数：")},
            {"g_name", QStringLiteral("商品名称"), 160},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格"), 90},
            {"color_name", QStringLiteral("颜色"), 60},
            {"price",
             split || classPage ? QStringLiteral("参考进价") : QStringLiteral("成本价"),
             80,
             QStringLiteral("￥,0.00;￥-,0.00"),
             FooterKind::None,
             {},
             {},
             seeCost},
            {"stock", QStringLiteral("库存数"), 60, QStringLiteral("0.##;-0.##")}};
}

QList<ColumnSpec> pickedColumns(Assembly k) {
    const QString money = QStringLiteral("￥,0.00;￥-,0.00");
    return {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
            {"g_name", QStringLiteral("商品名称"), 150, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"dw_name", QStringLiteral("单位"), 50},
            {"ts_dj", QStringLiteral("单价"), 70, money, FooterKind::None, {}, {}, seeCost},
            {"ts_sl", QStringLiteral("数量"), 60, QStringLiteral("0.##;-0.##"), FooterKind::Sum},
            {"ts_zje", QStringLiteral("总金额"), 80, money, FooterKind::Sum, {}, {}, seeCost},
            {"ck_name", k == Assembly::Split ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 80},
            {"g_sn", "g_sn", 40, "", FooterKind::None, {}, {}, {}, true},
            {"ghs_sn", "ghs_sn", 40, "", FooterKind::None, {}, {}, {}, true}};
}
} // namespace

TF_Cfkb_Add::TF_Cfkb_Add(QWidget* parent)
    : TF_Base(parent), m_goods(new ListModel(this)), m_classGoods(new ListModel(this)),
      m_picked(new ListModel(this)) {
    setObjectName(QStringLiteral("TF_Cfkb_Add"));
    m_keyLabel = new QLabel(this);
    m_key = NamedWidget<QLineEdit>(this, "tKey");
    m_key->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    m_sele = NamedButton(this, "btnAddSel", QStringLiteral("加入所选商品"));
    m_whLabel = new QLabel(QStringLiteral("出库仓库："), this);
    m_warehouse = NamedWidget<QComboBox>(this, "comCk");
    m_pages = NamedWidget<QTabWidget>(this, "pages");
    m_goodsGrid = NamedWidget<QTableView>(this, "gridGoods");
    auto* classPage = new QWidget(this);
    m_tree = NamedWidget<QTreeWidget>(classPage, "treeClass");
    m_tree->setHeaderHidden(true);
    m_classGrid = NamedWidget<QTableView>(classPage, "gridClassGoods");
    auto* cl = new QHBoxLayout(classPage);
    cl->addWidget(m_tree, 1);
    cl->addWidget(m_classGrid, 3);
    m_pages->addTab(m_goodsGrid, QStringLiteral("商品清单"));
    m_pages->addTab(classPage, QStringLiteral("商品列表"));
    m_pickedGrid = NamedWidget<QTableView>(this, "gridPicked");
    m_cancel = NamedButton(this, "btnCancel", QStringLiteral("取消(Esc)"));
    m_ok = NamedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    m_modi = NamedButton(this, "btnModi", QStringLiteral("修改(F9)"));
    m_dele = NamedButton(this, "btnDele", QStringLiteral("删除(Del)"));

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("查询商品列表"), this));
    left->addWidget(
        new QLabel(QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品"), this));
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(m_keyLabel);
    keyRow->addWidget(m_key, 1);
    keyRow->addWidget(m_sele);
    left->addLayout(keyRow);
    auto* whRow = new QHBoxLayout;
    whRow->addWidget(m_whLabel);
    whRow->addWidget(m_warehouse, 1);
    left->addLayout(whRow);
    left->addWidget(m_pages, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("所选商品"), this));
    right->addWidget(m_pickedGrid, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_cancel, m_ok, m_modi, m_dele})
        buttons->addWidget(b);
    right->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 3);
    main->addLayout(right, 2);
    resize(1000, 560);

    BindGrid(m_goodsGrid, m_goods, goodsColumns(Assembly::Split, false));
    BindGrid(m_classGrid, m_classGoods, goodsColumns(Assembly::Split, true));
    BindGrid(m_pickedGrid, m_picked, pickedColumns(Assembly::Split));
    SortInDatabase(this, m_goodsGrid, *m_goods, [this] { search(); });
    SortInDatabase(this, m_classGrid, *m_classGoods, [this] { search(); });
    bindKeys(m_ok, m_cancel);
    m_key->installEventFilter(new SplitKeyFilter(m_key, m_ctx));
    onClick(m_sele, &TF_Cfkb_Add::btnSeleClick);
    onClick(m_modi, &TF_Cfkb_Add::btnModiClick);
    onClick(m_dele, &TF_Cfkb_Add::btnDelClick);
    onClick(m_ok, &TF_Cfkb_Add::btnOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_key, &QLineEdit::returnPressed, this, [this] { Guard([this] { search(); }); });
    connect(m_key, &QLineEdit::textChanged, this, [this] {
        if (!StrIsTrue(SysParams().cs_hcj)) Guard([this] { search(); });
    });
    FollowClassTree(this, m_pages, m_tree, &m_classSn, [this] { search(); });
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling) Guard([this] { search(); });
    });
    for (QTableView* g : {m_goodsGrid, m_classGrid})
        connect(g, &QTableView::doubleClicked, this, [this] { Guard([this] { btnSeleClick(); }); });
    connect(m_pickedGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
}

void TF_Cfkb_Add::setOwner(TF_Cfkb* owner) {
    m_owner = owner;
    setObjectName(owner && owner->kind() == Assembly::Bundle ? QStringLiteral("TF_Cfkb_Add2")
                                                             : QStringLiteral("TF_Cfkb_Add"));
}

void TF_Cfkb_Add::FormActivate() {
    m_ctx = m_owner ? m_owner->context() : AssemblyContext{};
    const bool split = m_ctx.kind == Assembly::Split;
    setWindowTitle(split ? QStringLiteral("增加商品(拆分商品)") : QStringLiteral("增加商品(捆绑商品)"));
    m_keyLabel->setText(StrIsTrue(SysParams().cs_hcj) ? QStringLiteral("输入商品编号或名称,回车查询：")
                                                      : QStringLiteral("输入商品编号或名称查询商品："));
    m_goods->setColumns(goodsColumns(m_ctx.kind, false));
    m_classGoods->setColumns(goodsColumns(m_ctx.kind, true));
    m_picked->setColumns(pickedColumns(m_ctx.kind));
    ApplyColumnRules(m_goodsGrid, *m_goods);
    ApplyColumnRules(m_classGrid, *m_classGoods);
    ApplyColumnRules(m_pickedGrid, *m_picked);
    m_whLabel->setVisible(!split);
    m_warehouse->setVisible(!split);
    m_filling = true;
    FillOperatorWarehouses(m_warehouse);
    SelectTextOrFirst(m_warehouse, GetDefaultWarehouseName());
    m_filling = false;
    {
        const QSignalBlocker b(m_pages);
        m_pages->setCurrentIndex(0);
    }
    m_classSn = FillGoodsClassTree(m_tree);
    ClearPickedLines();
    {
        const QSignalBlocker b(m_key);
        m_key->clear();
    }
    m_key->setFocus();
    search();
    loadPicked();
}

QTableView* TF_Cfkb_Add::activeGrid() const {
    return m_pages->currentIndex() == 1 ? m_classGrid : m_goodsGrid;
}

ListModel& TF_Cfkb_Add::activeList() const {
    return m_pages->currentIndex() == 1 ? *m_classGoods : *m_goods;
}

void TF_Cfkb_Add::search() {
    const bool byClass = m_pages->currentIndex() == 1;
    const ListOrder o = ListOrderOf(activeList());
    QSqlQuery q = AssemblyPickerGoods(m_ctx.kind, ComboCode(m_warehouse), m_ctx.headerGoods,
                                      byClass ? m_classSn : QString(), m_key->text(), o.field, o.descending);
    activeList().load(q);
    FocusFirstRow(activeGrid(), activeList());
}

void TF_Cfkb_Add::loadPicked() {
    QSqlQuery q = AssemblyStaged();
    m_picked->load(q);
    FocusFirstRow(m_pickedGrid, *m_picked);
}

void TF_Cfkb_Add::btnSeleClick() {
    const int r = FocusedRow(activeGrid(), activeList());
    if (r < 0) return;
    Session& s = session();
    s.PickedKey = activeList().text(r, "g_sn");
    s.ModuleCode = QStringLiteral("cfkb_add");
    TF_Cfkb_Sele& editor = WindowRegistry::get<TF_Cfkb_Sele>();
    editor.setTarget(m_ctx.kind, LineMode::NewPick, 0, s.PickedKey, ComboCode(m_warehouse));
    Modal().run(editor);
    s.PickedKey.clear();
    s.ModuleCode.clear();
    loadPicked();
}

void TF_Cfkb_Add::btnModiClick() {
    const int r = FocusedRow(m_pickedGrid, *m_picked);
    if (r < 0) return;
    Session& s = session();
    s.PickedKey = m_picked->text(r, "g_sn");
    s.ModuleCode = QStringLiteral("cfkb_modi");
    TF_Cfkb_Sele& editor = WindowRegistry::get<TF_Cfkb_Sele>();
    editor.setTarget(m_ctx.kind, LineMode::Pick, m_picked->value(r, "id").toLongLong(), s.PickedKey,
                     m_picked->text(r, "ghs_sn"));
    Modal().run(editor);
    s.PickedKey.clear();
    s.ModuleCode.clear();
    loadPicked();
}

void TF_Cfkb_Add::btnDelClick() {
    const int r = FocusedRow(m_pickedGrid, *m_picked);
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeletePickedLine(m_picked->value(r, "id").toLongLong());
    loadPicked();
}

void TF_Cfkb_Add::save() {
    if (m_picked->rowCount() > 0) {
        const QString no = CopyAssemblyPicked(m_ctx.kind, m_ctx.docNo, m_ctx.date, !m_ctx.pending);
        if (m_owner && !m_ctx.pending) m_owner->linesCopied(no);
    }
    ClearPickedLines();
    m_picked->clearRows();
}

void TF_Cfkb_Add::btnOKClick() {
    save();
    accept();
}

bool TF_Cfkb_Add::FormCloseQuery() {
    if (m_picked->rowCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
    case MessageSeam::Answer::Yes:
        save();
        return true;
    case MessageSeam::Answer::No:
        ClearPickedLines();
        m_picked->clearRows();
        return true;
    case MessageSeam::Answer::Cancel:
        break;
    }
    return false;
}

bool TF_Cfkb_Add::functionKey(int key) {
    switch (key) {
    case Qt::Key_F9:
        m_modi->click();
        return true;
    case Qt::Key_F8:
        m_sele->click();
        return true;
    case Qt::Key_Delete:
        if (m_pickedGrid->hasFocus()) {
            m_dele->click();
            return true;
        }
        return false;
    default:
        return false;
    }
}
