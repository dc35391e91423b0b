// The parts picker of the charges dialog: goods in the parts warehouse, whole or by class, and the
// parts chosen so far.
#include "classtree.h"
#include "clock.h"
#include "docentry.h"
#include "docfields.h"
#include "gridkit.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "ui_wxgl_add2.h"
#include "uikit.h"
#include "wxgl.h"
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

using namespace repair;

namespace {
// Shared by the full list and the class list, so btnJoinClick can read g_sn and kc_sl from
// whichever of the two is showing.
QList<ColumnSpec> goodsColumns() {
    return {
        ColumnSpec{"g_sn", QStringLiteral("配件编号"), 90, {}, FooterKind::Count, QStringLiteral("记录数：")},
        ColumnSpec{"g_name", QStringLiteral("配件名称"), 130},
        ColumnSpec{"dw_name", QStringLiteral("单位"), 50},
        ColumnSpec{"gg_name", QStringLiteral("规格"), 90},
        ColumnSpec{"color_name", QStringLiteral("颜色"), 50},
        ColumnSpec{"g_sj", QStringLiteral("预设售价"), 80, QStringLiteral("0.00")},
        ColumnSpec{"kc_sl", QStringLiteral("库存数"), 70, QStringLiteral("0.##")}};
}
} // namespace

TF_Wxgl_Add2::TF_Wxgl_Add2(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Wxgl_Add2) {
    ui->setupUi(this);
    BindGrid(ui->gridGoods, &m_goods, goodsColumns());
    BindGrid(ui->gridClassGoods, &m_classGoods, goodsColumns());
    BindGrid(
        ui->gridSel, &m_selected,
        {ColumnSpec{
             "g_name", QStringLiteral("配件名称"), 130, {}, FooterKind::Count, QStringLiteral("记录数：")},
         ColumnSpec{"dw_name", QStringLiteral("单位"), 50},
         ColumnSpec{"ts_dj", QStringLiteral("单价"), 70, QStringLiteral("0.00")},
         ColumnSpec{"ts_dzl", QStringLiteral("打折率"), 60, QStringLiteral("0.##")},
         ColumnSpec{"zhj", QStringLiteral("折后价"), 70, QStringLiteral("0.00")},
         ColumnSpec{"ts_sl", QStringLiteral("数量"), 60, QStringLiteral("0.##"), FooterKind::Sum},
         ColumnSpec{"ts_zje", QStringLiteral("总金额"), 80, QStringLiteral("0.00"), FooterKind::Sum},
         ColumnSpec{"id", QStringLiteral("id"), 0, {}, FooterKind::None, {}, {}, {}, true}});
    m_tree = new GoodsClassTree(ui->treeClass, false);
    m_tree->setRootShown(false);
    onSignal(ui->treeClass, &QTreeWidget::itemClicked, [this] { loadClassGoods(); });
    // Page 1 is the class list, reloaded each time it is opened so that it matches the class now
    // chosen in the tree.
    onSignal(ui->pages, &QTabWidget::currentChanged, [this](int i) {
        if (i == 1) loadClassGoods();
    });
    onClick(ui->btnJoin, &TF_Wxgl_Add2::btnJoinClick);
    onClick(ui->btnModi, &TF_Wxgl_Add2::btnModiClick);
    onClick(ui->btnDele, &TF_Wxgl_Add2::btnDeleClick);
    onClick(ui->btnOK, &TF_Wxgl_Add2::btnOKClick);
    // A double click in either goods list adds that part, while one in the chosen list confirms
    // the whole selection.
    onSignal(ui->gridGoods, &QTableView::doubleClicked, [this] { btnJoinClick(); });
    onSignal(ui->gridClassGoods, &QTableView::doubleClicked, [this] { btnJoinClick(); });
    onSignal(ui->gridSel, &QTableView::doubleClicked, [this] { btnOKClick(); });
    bindKeys(ui->btnOK, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Wxgl_Add2::~TF_Wxgl_Add2() {
    delete ui;
}

// The tree is reloaded and given a current leaf before loadClassGoods, which reads its class from
// there. The scratch rows are read as they stand, so any already present appear as chosen parts.
// Clearing m_confirmed makes the close question work again after an earlier OK.
void TF_Wxgl_Add2::FormActivate() {
    m_confirmed = false;
    {
        const QSignalBlocker block(ui->pages);
        ui->pages->setCurrentIndex(0);
    }
    m_tree->reload();
    m_tree->selectFirstLeaf();
    loadGoods();
    loadClassGoods();
    loadSelected();
}

// The goods of the class chosen in the tree and of the classes under it.
void TF_Wxgl_Add2::loadClassGoods() {
    QSqlQuery q = PartsInStock(m_tree->currentSn());
    m_classGoods.load(q);
    FocusFirstRow(ui->gridClassGoods, m_classGoods);
}

// Without a class argument the query is not narrowed to one. The footer text is built from the
// model, so it must follow the load.
void TF_Wxgl_Add2::loadGoods() {
    QSqlQuery all = PartsInStock();
    m_goods.load(all);
    FocusFirstRow(ui->gridGoods, m_goods);
    ui->lblGoods->setText(GridFooterText(m_goods));
}

// The discount is a factor, not a percentage taken off: a price of 100 with 0.8 shows 80.00 as the
// discounted price. That figure is computed here for display, while the line amount is taken from
// the scratch row as stored.
void TF_Wxgl_Add2::loadSelected() {
    QList<QVariantList> rows;
    for (const ScratchRow& r : ScratchRows())
        rows.append({r.name, r.unit, r.price.toDouble(), r.discount.toDouble(),
                     (r.price * r.discount).toDouble(), r.qty.toDouble(), r.amount.toDouble(), r.id});
    m_selected.setRows({"g_name", "dw_name", "ts_dj", "ts_dzl", "zhj", "ts_sl", "ts_zje", "id"}, rows);
    FocusFirstRow(ui->gridSel, m_selected);
    ui->lblSel->setText(GridFooterText(m_selected));
}

bool TF_Wxgl_Add2::functionKey(int key) {
    if (key == Qt::Key_F9) {
        btnModiClick();
        return true;
    }
    return false;
}

// Del deletes the chosen part (the list keeps no editor of its own that would want the key).
void TF_Wxgl_Add2::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete) {
        // Returning afterwards keeps the key from reaching the base class as well.
        Guard([&] { btnDeleClick(); });
        return;
    }
    TF_Base::keyPressEvent(e);
}

// The open page decides which grid and model are used, so a row focused on the other page is
// ignored. The part is not added here: the line dialog opens for it, and the chosen list is then
// read again.
void TF_Wxgl_Add2::btnJoinClick() {
    const bool all = ui->pages->currentIndex() == 0;
    QTableView* grid = all ? ui->gridGoods : ui->gridClassGoods;
    ListModel& model = all ? m_goods : m_classGoods;
    const QString goods = FocusedText(grid, model, QStringLiteral("g_sn"));
    if (goods.isEmpty()) return;
    const Decimal stock = Decimal::fromString(FocusedText(grid, model, QStringLiteral("kc_sl")));
    // Stock is rounded to a whole number before the test, so 0.3 counts as none and 0.8 as one.
    // Parts without stock are let through only when the cs_kc setting counts as on.
    if (stock.rounded(0) <= Decimal() && !OnUnlessOff(SysParam("cs_kc"))) {
        ShowInfo(QStringLiteral("库存为零不能销售！"));
        return;
    }
    // The session is the only channel to the line dialog, so all three values must be in place
    // before it opens. The stock goes over unrounded.
    session().ModuleCode = QStringLiteral("wxgl_add");
    session().PickedKey = goods;
    session().HandOverValue = stock.toString();
    WindowRegistry::showModal<TF_Wxgl_Sele>();
    loadSelected();
}

void TF_Wxgl_Add2::btnModiClick() {
    const QString id = FocusedText(ui->gridSel, m_selected, QStringLiteral("id"));
    if (id.isEmpty()) return;
    session().ModuleCode = QStringLiteral("wxgl_modi");
    session().SubModuleCode = id;
    // The chosen list has no goods number column, so the number is read back from the scratch line
    // by its id.
    session().PickedKey = ReadLineEntry(LineMode::EditScratch, id.toLongLong()).goods;
    WindowRegistry::showModal<TF_Wxgl_Sele>();
    loadSelected();
}

// Removes the scratch row only; lines already copied to the order are not touched.
void TF_Wxgl_Add2::btnDeleClick() {
    const QString id = FocusedText(ui->gridSel, m_selected, QStringLiteral("id"));
    if (id.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteScratch(id.toLongLong());
    loadSelected();
}

// The order number comes from the charges dialog, which must therefore have been opened for an
// order. Copying comes before openGridViewData, or the reload would miss the new lines and their
// fees. m_confirmed is set before accept so that closing does not ask about parts already copied.
void TF_Wxgl_Add2::btnOKClick() {
    TF_Wxgl_Add& add = WindowRegistry::get<TF_Wxgl_Add>();
    CopyScratchToOrder(add.property("orderNo").toString());
    m_confirmed = true;
    add.openGridViewData();
    accept();
}

// Asks only when parts are chosen and not yet confirmed. Yes takes the same path as the OK button,
// No empties the scratch list so the parts do not return at the next opening, and any other answer
// leaves both the list and the dialog as they are.
bool TF_Wxgl_Add2::FormCloseQuery() {
    if (m_confirmed || m_selected.rowCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"))) {
    case MessageSeam::Answer::Yes:
        btnOKClick();
        return true;
    case MessageSeam::Answer::No:
        ClearScratch();
        return true;
    default:
        return false;
    }
}
