#include "kcpd_add.h"
#include "classtree.h"
#include "core/kcdb.h"
#include "core/kcpd.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "kcpd.h"
#include "kcpd_sele.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace inventory;

namespace {
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

TF_Kcpd_Add::TF_Kcpd_Add(QWidget* parent) : TPickerBase(parent), m_staged(new ListModel(this)) {
    setWindowTitle(QStringLiteral("盘点商品添加"));
    resize(960, 560);
    auto* root = new QHBoxLayout(this);
    auto* left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    auto* ll = new QVBoxLayout(left);
    ll->addWidget(
        new QLabel(QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品"), left));
    auto* keyRow = new QHBoxLayout;
    m_keyLabel = new QLabel(left);
    m_key = new QLineEdit(left);
    m_key->setObjectName("tKey");
    m_key->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    m_addSel = button(QStringLiteral("加入所选商品"), "btnAddSel", left);
    m_addSel->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8"));
    keyRow->addWidget(m_keyLabel);
    keyRow->addWidget(m_key);
    keyRow->addWidget(m_addSel);
    ll->addLayout(keyRow);
    auto* body = new QHBoxLayout;
    m_pages = new QTabWidget(left);
    m_pages->setObjectName("cxPage");
    m_pages->addTab(new QLabel(QStringLiteral("所有库存商品"), m_pages), QStringLiteral("商品清单"));
    m_tree = new QTreeWidget(m_pages);
    m_tree->setObjectName("treeClass");
    m_tree->setHeaderHidden(true);
    m_pages->addTab(m_tree, QStringLiteral("商品列表"));
    body->addWidget(m_pages, 1);
    m_goodsGrid = new QTableView(left);
    m_goodsGrid->setObjectName("gridGoods");
    body->addWidget(m_goodsGrid, 3);
    ll->addLayout(body);
    m_count = new QLabel(left);
    ll->addWidget(m_count);
    root->addWidget(left, 3);

    auto* right = new QGroupBox(QStringLiteral("所选商品"), this);
    auto* rl = new QVBoxLayout(right);
    m_stagedGrid = new QTableView(right);
    m_stagedGrid->setObjectName("gridPicked");
    rl->addWidget(m_stagedGrid);
    m_stagedFooter = new QLabel(right);
    rl->addWidget(m_stagedFooter);
    auto* buttons = new QHBoxLayout;
    m_ok = button(QStringLiteral("确定(F5)"), "btnOK", right);
    m_modi = button(QStringLiteral("修改(F9)"), "btnModi", right);
    m_dele = button(QStringLiteral("删除(Del)"), "btnDele", right);
    m_exit = button(QStringLiteral("取消(Esc)"), "btnExit", right);
    for (QPushButton* b : {m_ok, m_modi, m_dele, m_exit})
        buttons->addWidget(b);
    rl->addLayout(buttons);
    root->addWidget(right, 2);

    bindList(m_goodsGrid, m_key, m_count,
             {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"color_name", QStringLiteral("颜色"), 60},
              {"kc_sl", QStringLiteral("库存数"), 70, "0.##"}},
             {"g_name", "g_jm", "g_sn", "g_sptm", "gg_name"});
    setSource(
        [this](int off, int n, const QString& order, bool desc) {
            return PickerGoods(m_warehouse, m_classSn, byClass(), off, n, order.isEmpty() ? "g_sn" : order,
                               desc);
        },
        [this] { return PickerGoodsCount(m_warehouse, m_classSn, byClass()); });
    BindGrid(
        m_stagedGrid, m_staged,
        {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
         {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"g_name", QStringLiteral("商品名称"), 150},
         {"dw_name", QStringLiteral("单位"), 50},
         {"ts_dj", QStringLiteral("库存数量"), 70, "0.##", FooterKind::Sum, QStringLiteral("库存数量：")},
         {"ts_sl", QStringLiteral("盘点数量"), 70, "0.##", FooterKind::Sum, QStringLiteral("盘点数量：")}});
    bindKeys(m_ok, m_exit);
    onClick(m_addSel, &TF_Kcpd_Add::btnAddSelClick);
    onClick(m_modi, &TF_Kcpd_Add::btnModiClick);
    onClick(m_dele, &TF_Kcpd_Add::btnDeleClick);
    onClick(m_ok, &TF_Kcpd_Add::btnOKClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::close);
    FollowClassTree(this, m_pages, m_tree, &m_classSn, [this] { reloadList(); });
    connect(m_stagedGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    auto* goodsMenu = new QMenu(this);
    onTriggered(goodsMenu->addAction(QStringLiteral("加入选中商品(&Z)")), &TF_Kcpd_Add::btnAddSelClick);
    AttachGridMenu(m_goodsGrid, goodsMenu);
    auto* stagedMenu = new QMenu(this);
    onTriggered(stagedMenu->addAction(QStringLiteral("修改(&X)")), &TF_Kcpd_Add::btnModiClick);
    onTriggered(stagedMenu->addAction(QStringLiteral("删除(&Y)")), &TF_Kcpd_Add::btnDeleClick);
    onTriggered(stagedMenu->addAction(QStringLiteral("删除全部(&Z)")), &TF_Kcpd_Add::btnDeleAllClick);
    AttachGridMenu(m_stagedGrid, stagedMenu);
}

void TF_Kcpd_Add::FormActivate() {
    m_key->clear();
    m_key->setFocus();
    const bool onEnter = StrIsTrue(SysParam("cs_hcj"));
    m_keyLabel->setText(onEnter ? QStringLiteral("输入商品编号或名称,回车查询：")
                                : QStringLiteral("输入商品编号或名称查询商品："));
    setSearchOnEnter(onEnter);
    m_warehouse = m_owner ? m_owner->context().warehouse : QString();
    m_classSn = FillGoodsClassTree(m_tree);
    {
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentIndex(0);
    }
    ClearPickedLines();
    reloadList();
    reloadStaged();
}

bool TF_Kcpd_Add::byClass() const {
    return m_pages->currentIndex() == 1;
}

void TF_Kcpd_Add::reloadStaged() {
    QSqlQuery q = StagedCounts();
    m_staged->load(q);
    FocusFirstRow(m_stagedGrid, *m_staged);
    m_stagedFooter->setText(GridFooterText(*m_staged));
}

void TF_Kcpd_Add::btnAddSelClick() {
    const int r = currentRow();
    if (r < 0) return;
    Session& s = session();
    s.PickedKey = list().text(r, "g_sn");
    if (IsGoodsStaged(s.PickedKey)) {
        ShowInfo(QStringLiteral("该商品已加入，不能重复加入！"));
    } else {
        s.ModuleCode = QStringLiteral("kcpd_add");
        TF_Kcpd_Sele& editor = WindowRegistry::get<TF_Kcpd_Sele>();
        editor.setTarget(CountMode::NewPick, 0, s.PickedKey, m_warehouse);
        Modal().run(editor);
    }
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadStaged();
}

void TF_Kcpd_Add::btnModiClick() {
    const int r = FocusedRow(m_stagedGrid, *m_staged);
    if (r < 0) return;
    Session& s = session();
    s.ModuleCode = QStringLiteral("kcpd_modi");
    s.PickedKey = m_staged->text(r, "g_sn");
    TF_Kcpd_Sele& editor = WindowRegistry::get<TF_Kcpd_Sele>();
    editor.setTarget(CountMode::Pick, m_staged->value(r, "id").toLongLong(), s.PickedKey, m_warehouse);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadStaged();
}

void TF_Kcpd_Add::btnDeleClick() {
    const int r = FocusedRow(m_stagedGrid, *m_staged);
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeletePickedLine(m_staged->value(r, "id").toLongLong());
    reloadStaged();
}

void TF_Kcpd_Add::btnDeleAllClick() {
    if (m_staged->rowCount() == 0 || !AskYesNo(QStringLiteral("您确定要删除当前全部商品吗！"))) return;
    ClearPickedLines();
    reloadStaged();
}

void TF_Kcpd_Add::copy() {
    if (!m_owner || m_staged->rowCount() == 0) return;
    const StocktakeContext c = m_owner->context();
    if (c.docNo.isEmpty()) return;
    m_owner->linesCopied(CopyStagedCounts(c.docNo, c.date, !c.pending), c.pending);
    m_staged->clearRows();
}

void TF_Kcpd_Add::btnOKClick() {
    if (m_staged->rowCount() == 0) return;
    copy();
    accept();
}

bool TF_Kcpd_Add::FormCloseQuery() {
    if (m_staged->rowCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
    case MessageSeam::Answer::Yes:
        copy();
        return true;
    case MessageSeam::Answer::No:
        ClearPickedLines();
        m_staged->clearRows();
        return true;
    case MessageSeam::Answer::Cancel:
        break;
    }
    return false;
}

bool TF_Kcpd_Add::functionKey(int key) {
    if (key == Qt::Key_F9) {
        m_modi->click();
        return true;
    }
    if (key == Qt::Key_F8) {
        m_addSel->click();
        return true;
    }
    return false;
}

void TF_Kcpd_Add::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete && !m_key->hasFocus()) {
        m_dele->click();
        return;
    }
    TPickerBase::keyPressEvent(e);
}
