/*
 * Lets the user pick goods from two lists, one searched by key and one by goods class, and gathers
 * them as staged lines in a third grid. Picking or editing opens the line dialog, which does the
 * saving; the staged grid is then read back from the database, so its model is never edited in
 * place. OK copies the staged lines under a document number and stores that number and the count
 * in m_result. FormActivate() has to run before any picking, because it sets the filter and the
 * target number and empties the staging area.
 */
#include "khjhgl_add.h"
#include "classtree.h"
#include "khjhgl.h"
#include "khjhgl_sele.h"
#include "session.h"
#include "core/spxs_add.h"
#include "ui_khjhgl_add.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QTreeWidget>

using namespace sales;

TF_Khjhgl_Add::TF_Khjhgl_Add(QWidget* parent)
    : TPicker<BorrowPick>(parent), ui(new Ui::TF_Khjhgl_Add), m_chosen(new ListModel(this)) {
    ui->setupUi(this);
    m_tree = new GoodsClassTree(ui->treeClass, false);
    m_tree->setRootShown(false);
    bindList(ui->gridGoods, ui->tKey, ui->lblCount,
             {{"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 160},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格"), 90},
              {"color_name", QStringLiteral("颜色"), 60},
              {"kc_sl", QStringLiteral("库存"), 70, "0.##"}},
             {"g_name", "g_jm", "g_sn", "gg_name"});
    // Second view for the class page; showPage() decides which of the two grids is the active one.
    addListView(ui->gridGoods2);
    // Both lambdas read m_filter at the time they run, so showPage() only changes the filter and
    // calls reloadList().
    setSource([this](int off, int n, const QString& order,
                     bool desc) { return BorrowGoodsPage(m_filter, off, n, order, desc); },
              [this] { return BorrowGoodsCount(m_filter); });
    m_chosen->setColumns({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                          {"g_name", QStringLiteral("商品名称"), 150, "", FooterKind::Count, QStringLiteral("记录数：")},
                          {"dw_name", QStringLiteral("单位"), 50},
                          {"ts_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
                          {"g_xlh", QStringLiteral("串号"), 200}});
    ui->gridChosen->setModel(m_chosen);
    // The row id stays in the model, as editing and deleting address a staged line by it.
    ui->gridChosen->setColumnHidden(0, true);
    ui->gridChosen->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->gridChosen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bindKeys(ui->btnOK, ui->btnCancel);
    onClick(ui->btnPick, &TF_Khjhgl_Add::btnPickClick);
    onClick(ui->btnModi, &TF_Khjhgl_Add::btnModiClick);
    onClick(ui->btnDele, &TF_Khjhgl_Add::btnDeleClick);
    onClick(ui->btnOK, &TF_Khjhgl_Add::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    onSignal(ui->gridChosen, &QTableView::doubleClicked, [this] { btnModiClick(); });
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this] { showPage(); });
    // A change of class needs no reload on page 0, since showPage() reads the current class when
    // page 1 is opened.
    onSignal(ui->treeClass, &QTreeWidget::currentItemChanged, [this] {
        if (ui->cxPage->currentIndex() == 1) showPage();
    });
}

TF_Khjhgl_Add::~TF_Khjhgl_Add() {
    delete ui;
}

void TF_Khjhgl_Add::FormActivate() {
    ui->tKey->clear();
    const BorrowContext c = WindowRegistry::get<TF_Khjhgl>().context();
    // In khjhsh the lines go onto the document open in the owner window; otherwise copy() asks
    // that window for its own number.
    m_pending = session().SubModuleCode == QLatin1String("khjhsh");
    m_filter.warehouseSn = c.warehouseSn;
    m_pendingNo = m_pending ? c.docNo : QString();
    // A cancelled opening must not hand back the number and count of the one before.
    m_result = BorrowPick{};
    {
        // Going back from page 1 would otherwise fire showPage() before the tree is reloaded and
        // the old staged lines are dropped.
        const QSignalBlocker quiet(ui->cxPage);
        ui->cxPage->setCurrentIndex(0);
    }
    m_tree->reload();
    if (const GoodsClass* leaf = FirstLeafClass(m_tree->classes())) m_tree->select(leaf->cid);
    ClearTempLines();
    showPage();
    reloadChosen();
}

// Sets the filter first, then the active grid, then loads; without a current class the class code
// is empty.
void TF_Khjhgl_Add::showPage() {
    const bool byClass = ui->cxPage->currentIndex() == 1;
    const GoodsClass* c = m_tree->current();
    m_filter.byClass = byClass;
    m_filter.classSn = c ? c->sn : QString();
    setActiveListView(byClass ? ui->gridGoods2 : ui->gridGoods);
    reloadList();
}

void TF_Khjhgl_Add::reloadChosen() {
    QSqlQuery q = BorrowStagedLines();
    m_chosen->load(q);
    const Decimal qty = m_chosen->sum("ts_sl");
    ui->lblChosenFooter->setText(QStringLiteral("数量：") + qty.toString() + QStringLiteral("    记录数：") +
                                 QString::number(m_chosen->rowCount()));
}

void TF_Khjhgl_Add::btnPickClick() {
    // A negative row means there is no current goods row to pick.
    if (currentRow() < 0) return;
    Session& s = session();
    // ModuleCode and PickedKey are set for the time the dialog runs and cleared straight after it.
    s.ModuleCode = QStringLiteral("khjh_add");
    s.PickedKey = currentValue("g_sn").toString();
    TF_Khjhgl_Sele& dlg = WindowRegistry::get<TF_Khjhgl_Sele>();
    const BorrowContext c = WindowRegistry::get<TF_Khjhgl>().context();
    // A new line has no row yet, hence id 0; btnModiClick() passes Staged and the real id instead.
    dlg.setTarget(BorrowLineTarget::Stage, 0, s.PickedKey, m_filter.warehouseSn, c.customerSn);
    Modal().run(dlg);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadChosen();
}

void TF_Khjhgl_Add::btnModiClick() {
    if (m_chosen->rowCount() == 0) return;
    // With no current row, row() is -1 and the first line is edited.
    const int r = std::max(0, ui->gridChosen->currentIndex().row());
    Session& s = session();
    s.ModuleCode = QStringLiteral("khjh_modi");
    s.PickedKey = m_chosen->text(r, "g_sn");
    TF_Khjhgl_Sele& dlg = WindowRegistry::get<TF_Khjhgl_Sele>();
    const BorrowContext c = WindowRegistry::get<TF_Khjhgl>().context();
    dlg.setTarget(BorrowLineTarget::Staged, m_chosen->value(r, "id").toLongLong(), s.PickedKey, m_filter.warehouseSn,
                  c.customerSn);
    Modal().run(dlg);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadChosen();
}

void TF_Khjhgl_Add::btnDeleClick() {
    if (m_chosen->rowCount() == 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagedLine(m_chosen->value(std::max(0, ui->gridChosen->currentIndex().row()), "id").toLongLong());
    reloadChosen();
}

// Shared by OK and by closing, so both leave the same result behind.
void TF_Khjhgl_Add::copy() {
    TF_Khjhgl& w = WindowRegistry::get<TF_Khjhgl>();
    const QString docNo = m_pending ? m_pendingNo : w.ownNumber();
    m_result.docNo = docNo;
    m_result.copied = CopyBorrowStaged(docNo);
    // The owner's grid is refreshed only when the lines went under its own number.
    if (!m_pending) w.openGridViewData();
    reloadChosen();
}

void TF_Khjhgl_Add::btnOKClick() {
    copy();
    accept();
}

bool TF_Khjhgl_Add::FormCloseQuery() {
    // closeWithStaged() gets the staged count and both ways out: copy the lines or discard them.
    return closeWithStaged(BorrowStagedCount(), [this] { copy(); }, [] { ClearTempLines(); });
}

bool TF_Khjhgl_Add::functionKey(int key) {
    if (key != Qt::Key_F9) return false;
    btnModiClick();
    return true;
}

void TF_Khjhgl_Add::keyPressEvent(QKeyEvent* e) {
    // While the search box has the focus, Delete keeps its editing meaning and goes on to the base
    // class.
    if (e->key() == Qt::Key_Delete && !ui->tKey->hasFocus()) {
        Guard([this] { btnDeleClick(); });
        return;
    }
    TPicker<BorrowPick>::keyPressEvent(e);
}
