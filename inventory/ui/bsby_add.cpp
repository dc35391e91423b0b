#include "bsby_add.h"
#include "bsby.h"
#include "bsby_sele.h"
#include "classtree.h"
#include "gridkit.h"
#include "messages.h"
#include "picker.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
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
QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

TF_Bsby_Add::TF_Bsby_Add(QWidget* parent) : TPickerBase(parent), m_picked(new ListModel(this)) {
    setObjectName(QStringLiteral("TF_Bsby_Add"));
    resize(900, 560);
    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("tKey"));
    m_keyLabel = new QLabel(this);
    m_count = new QLabel(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("cxPage"));
    m_pages->addTab(new QLabel(QStringLiteral("所有库存商品"), m_pages), QStringLiteral("商品清单"));
    m_tree = new QTreeWidget(m_pages);
    m_tree->setObjectName(QStringLiteral("treeClass"));
    m_tree->setHeaderHidden(true);
    m_pages->addTab(m_tree, QStringLiteral("商品列表"));
    m_goodsGrid = new QTableView(this);
    m_goodsGrid->setObjectName(QStringLiteral("gridGoods"));
    m_pickedGrid = new QTableView(this);
    m_pickedGrid->setObjectName(QStringLiteral("gridPicked"));
    auto* sele = button(this, QStringLiteral("加入所选商品"), "btnAddSel");
    m_modi = button(this, QStringLiteral("修改(F9)"), "btnModi");
    m_dele = button(this, QStringLiteral("删除(Del)"), "btnDele");
    m_ok = button(this, QStringLiteral("确定(F5)"), "btnOK");
    m_cancel = button(this, QStringLiteral("取消(Esc)"), "btnCancel");
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(m_keyLabel);
    keyRow->addWidget(m_key);
    keyRow->addWidget(sele);
    auto* body = new QHBoxLayout;
    body->addWidget(m_pages, 1);
    body->addWidget(m_goodsGrid, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_modi);
    buttons->addWidget(m_dele);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(keyRow);
    main->addLayout(body, 3);
    main->addWidget(m_count);
    main->addWidget(m_pickedGrid, 2);
    main->addLayout(buttons);

    const QString qty = QStringLiteral("0.##");
    bindList(m_goodsGrid, m_key, m_count,
             {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("商品数：")},
              {"g_name", QStringLiteral("商品名称"), 160},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 90},
              {"color_name", QStringLiteral("颜色"), 60},
              {"g_kc", QStringLiteral("库存"), 60, qty},
              {"kc_sl", QStringLiteral("库存"), 60, qty}},
             {"g_name", "g_jm", "g_sn", "gg_name", "g_sptm"});
    setSource(
        [this](int off, int n, const QString& order, bool desc) {
            return AdjustPickerGoods(m_ctx.warehouse, m_classSn, byClass(), off, n, order, desc);
        },
        [this] { return PickerGoodsCount(m_ctx.warehouse, m_classSn, byClass()); });
    BindGrid(m_pickedGrid, m_picked,
             {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
              {"g_name", QStringLiteral("商品名称"), 160, "", FooterKind::Count, QStringLiteral("商品数：")},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 90},
              {"color_name", QStringLiteral("颜色"), 60},
              {"ts_sl", QStringLiteral("数量"), 60, qty, FooterKind::Sum, QStringLiteral("数量：")},
              {"g_xlh", QStringLiteral("序列号"), 150},
              {"ts_note", QStringLiteral("备注"), 120}});
    bindKeys(m_ok, m_cancel);
    onClick(sele, &TF_Bsby_Add::btnSeleClick);
    onClick(m_modi, &TF_Bsby_Add::btnModiClick);
    onClick(m_dele, &TF_Bsby_Add::btnDelClick);
    onClick(m_ok, &TF_Bsby_Add::btnOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    FollowClassTree(this, m_pages, m_tree, &m_classSn, [this] { reloadList(); });
    connect(m_pickedGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
}

void TF_Bsby_Add::FormActivate() {
    m_ctx = m_owner ? m_owner->context() : AdjustContext{};
    setWindowTitle(QStringLiteral("增加商品(") + AdjustKindOf(m_ctx.kind).title + QStringLiteral(")"));
    const bool onEnter = StrIsTrue(SysParams().cs_hcj);
    m_keyLabel->setText(onEnter ? QStringLiteral("输入商品编号或名称,回车查询：")
                                : QStringLiteral("输入商品编号或名称查询商品："));
    setSearchOnEnter(onEnter);
    m_classSn = FillGoodsClassTree(m_tree);
    {
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentIndex(0);
    }
    ClearPickedLines();
    m_key->clear();
    m_key->setFocus();
    reloadList();
    loadPicked();
}

bool TF_Bsby_Add::byClass() const {
    return m_pages->currentIndex() == 1;
}

void TF_Bsby_Add::loadPicked() {
    QSqlQuery q = PickedLines();
    m_picked->load(q);
}

void TF_Bsby_Add::btnSeleClick() {
    const int r = currentRow();
    if (r < 0) return;
    Session& s = session();
    s.PickedKey = list().text(r, "g_sn");
    s.ModuleCode = QStringLiteral("bsby_add");
    TF_Bsby_Sele& editor = WindowRegistry::get<TF_Bsby_Sele>();
    editor.setTarget(m_ctx.kind, LineMode::NewPick, 0, s.PickedKey, m_ctx.warehouse);
    Modal().run(editor);
    s.PickedKey.clear();
    s.ModuleCode.clear();
    loadPicked();
}

void TF_Bsby_Add::btnModiClick() {
    const int r = FocusedRow(m_pickedGrid, *m_picked);
    if (r < 0) return;
    Session& s = session();
    s.PickedKey = m_picked->text(r, "g_sn");
    s.ModuleCode = QStringLiteral("bsby_modi");
    TF_Bsby_Sele& editor = WindowRegistry::get<TF_Bsby_Sele>();
    editor.setTarget(m_ctx.kind, LineMode::Pick, m_picked->value(r, "id").toLongLong(), s.PickedKey,
                     m_ctx.warehouse);
    Modal().run(editor);
    s.PickedKey.clear();
    s.ModuleCode.clear();
    loadPicked();
}

void TF_Bsby_Add::btnDelClick() {
    const int r = FocusedRow(m_pickedGrid, *m_picked);
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeletePickedLine(m_picked->value(r, "id").toLongLong());
    loadPicked();
}

bool TF_Bsby_Add::save() {
    if (m_picked->rowCount() > 0) {
        const QString no =
            CopyAdjustPicked(m_ctx.kind, m_ctx.docNo, m_ctx.date, m_ctx.warehouse, !m_ctx.pending);
        if (m_owner && !m_ctx.pending) m_owner->linesCopied(no);
    }
    ClearPickedLines();
    m_picked->clearRows();
    return true;
}

void TF_Bsby_Add::btnOKClick() {
    save();
    accept();
}

bool TF_Bsby_Add::FormCloseQuery() {
    return CloseWithStagedRows(
        m_picked->rowCount(), [this] { return save(); },
        [this] {
            ClearPickedLines();
            m_picked->clearRows();
        });
}

bool TF_Bsby_Add::functionKey(int key) {
    if (key == Qt::Key_F9) {
        m_modi->click();
        return true;
    }
    return false;
}

void TF_Bsby_Add::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete && !m_key->hasFocus()) {
        m_dele->click();
        return;
    }
    TPickerBase::keyPressEvent(e);
}
