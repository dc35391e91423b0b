/*
 * Lets the operator count goods of one warehouse into staged rows and then copies those rows into
 * a stocktake. Goods come page by page from PickerGoods; picking one opens the count editor, and
 * the staged rows are read back from StagedCounts after each edit. FormActivate takes the
 * warehouse from the owner window, so setOwner has to come before the picker is shown. OK and a
 * close answered with yes both go through copy(), which asks the owner for its context again at
 * that moment. The row count of m_staged decides whether closing asks about unsaved rows.
 */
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
#include "ui_kcpd_add.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QMenu>

using namespace inventory;

TF_Kcpd_Add::TF_Kcpd_Add(QWidget* parent)
    : TPickerBase(parent), ui(new Ui::TF_Kcpd_Add), m_staged(new ListModel(this)) {
    ui->setupUi(this);
    bindList(ui->gridGoods, ui->tKey, ui->lblCount,
             {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"color_name", QStringLiteral("颜色"), 60},
              {"kc_sl", QStringLiteral("库存数"), 70, "0.##"}},
             {"g_name", "g_jm", "g_sn", "g_sptm", "gg_name"});
    // The page and the count callback use the same warehouse, class and byClass() filter; if they
    // differed, the number of records would not fit the rows. An empty order falls back to g_sn,
    // so paging has a fixed sort column.
    setSource(
        [this](int off, int n, const QString& order, bool desc) {
            return PickerGoods(m_warehouse, m_classSn, byClass(), off, n, order.isEmpty() ? "g_sn" : order,
                               desc);
        },
        [this] { return PickerGoodsCount(m_warehouse, m_classSn, byClass()); });
    // In these rows ts_dj carries the stock quantity and ts_sl the counted quantity, and the
    // footer sums each of them.
    BindGrid(
        ui->gridPicked, m_staged,
        {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
         {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"g_name", QStringLiteral("商品名称"), 150},
         {"dw_name", QStringLiteral("单位"), 50},
         {"ts_dj", QStringLiteral("库存数量"), 70, "0.##", FooterKind::Sum, QStringLiteral("库存数量：")},
         {"ts_sl", QStringLiteral("盘点数量"), 70, "0.##", FooterKind::Sum, QStringLiteral("盘点数量：")}});
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnAddSel, &TF_Kcpd_Add::btnAddSelClick);
    onClick(ui->btnModi, &TF_Kcpd_Add::btnModiClick);
    onClick(ui->btnDele, &TF_Kcpd_Add::btnDeleClick);
    onClick(ui->btnOK, &TF_Kcpd_Add::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    // The setSource callbacks read m_classSn when they run, so a class stored through this pointer
    // takes effect at the next reloadList().
    FollowClassTree(this, ui->cxPage, ui->treeClass, &m_classSn, [this] { reloadList(); });
    onSignal(ui->gridPicked, &QTableView::doubleClicked, [this] { btnModiClick(); });
    auto* goodsMenu = new QMenu(this);
    onTriggered(goodsMenu->addAction(QStringLiteral("加入选中商品(&Z)")), &TF_Kcpd_Add::btnAddSelClick);
    AttachGridMenu(ui->gridGoods, goodsMenu);
    auto* stagedMenu = new QMenu(this);
    onTriggered(stagedMenu->addAction(QStringLiteral("修改(&X)")), &TF_Kcpd_Add::btnModiClick);
    onTriggered(stagedMenu->addAction(QStringLiteral("删除(&Y)")), &TF_Kcpd_Add::btnDeleClick);
    onTriggered(stagedMenu->addAction(QStringLiteral("删除全部(&Z)")), &TF_Kcpd_Add::btnDeleAllClick);
    AttachGridMenu(ui->gridPicked, stagedMenu);
}

TF_Kcpd_Add::~TF_Kcpd_Add() {
    delete ui;
}

void TF_Kcpd_Add::FormActivate() {
    ui->tKey->clear();
    ui->tKey->setFocus();
    const bool onEnter = StrIsTrue(SysParam("cs_hcj"));
    ui->lblKey->setText(onEnter ? QStringLiteral("输入商品编号或名称,回车查询：")
                                : QStringLiteral("输入商品编号或名称查询商品："));
    setSearchOnEnter(onEnter);
    // Without an owner the warehouse stays empty, and copy() later does nothing.
    m_warehouse = m_owner ? m_owner->context().warehouse : QString();
    m_classSn = FillGoodsClassTree(ui->treeClass);
    {
        // With its signals blocked, resetting the page reaches no slot, and the list is loaded by
        // the reloadList() below.
        const QSignalBlocker block(ui->cxPage);
        ui->cxPage->setCurrentIndex(0);
    }
    // Has to come before reloadStaged(), which would otherwise show rows left from an earlier use.
    ClearPickedLines();
    reloadList();
    reloadStaged();
}

bool TF_Kcpd_Add::byClass() const {
    return ui->cxPage->currentIndex() == 1;
}

// Reads the rows afresh instead of patching the model, so callers can use it after a cancelled
// edit as well as after a saved one.
void TF_Kcpd_Add::reloadStaged() {
    QSqlQuery q = StagedCounts();
    m_staged->load(q);
    FocusFirstRow(ui->gridPicked, *m_staged);
    ui->lblPickedFooter->setText(GridFooterText(*m_staged));
}

// A goods item gets one staged row: a second pick is refused with a message. Both paths meet at
// the end, where the session keys are cleared.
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
        // Row id 0 stands for a row still to be created. The target must be set before
        // Modal().run, because the editor loads its values from it on activation.
        editor.setTarget(CountMode::NewPick, 0, s.PickedKey, m_warehouse);
        Modal().run(editor);
    }
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadStaged();
}

void TF_Kcpd_Add::btnModiClick() {
    const int r = FocusedRow(ui->gridPicked, *m_staged);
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

// The row test comes first, so no question is asked when no row is focused.
void TF_Kcpd_Add::btnDeleClick() {
    const int r = FocusedRow(ui->gridPicked, *m_staged);
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeletePickedLine(m_staged->value(r, "id").toLongLong());
    reloadStaged();
}

void TF_Kcpd_Add::btnDeleAllClick() {
    if (m_staged->rowCount() == 0 || !AskYesNo(QStringLiteral("您确定要删除当前全部商品吗！"))) return;
    ClearPickedLines();
    reloadStaged();
}

// Does nothing without an owner, staged rows or a document number; in these cases the staged rows
// stay.
void TF_Kcpd_Add::copy() {
    if (!m_owner || m_staged->rowCount() == 0) return;
    const StocktakeContext c = m_owner->context();
    if (c.docNo.isEmpty()) return;
    // The inner call runs first: the rows are copied, then the owner learns the resulting number.
    // The last argument of CopyStagedCounts is true for the entry page and false for a pending
    // stocktake.
    m_owner->linesCopied(CopyStagedCounts(c.docNo, c.date, !c.pending), c.pending);
    m_staged->clearRows();
}

void TF_Kcpd_Add::btnOKClick() {
    if (m_staged->rowCount() == 0) return;
    copy();
    accept();
}

// Returns whether the window may close. No deletes the stored rows and empties the model; Cancel
// returns false and changes nothing.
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

// The keys go through click(), so a disabled button also disables its key.
bool TF_Kcpd_Add::functionKey(int key) {
    if (key == Qt::Key_F9) {
        ui->btnModi->click();
        return true;
    }
    if (key == Qt::Key_F8) {
        ui->btnAddSel->click();
        return true;
    }
    return false;
}

// Delete removes the focused staged row, except while the search box has the focus, where the key
// is left to the base class.
void TF_Kcpd_Add::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete && !ui->tKey->hasFocus()) {
        ui->btnDele->click();
        return;
    }
    TPickerBase::keyPressEvent(e);
}
