/*
 * Lets the operator gather goods for a loss or overflow document before any of them becomes a
 * document line. On activation the picker takes the owner's context, empties the staging rows and
 * fills the goods list for that warehouse. Choosing goods opens the line editor, and loadPicked()
 * then reads the staged rows again from storage. save() copies them into the document and reports
 * the resulting number to the owner if it is an entry document. setOwner() has to be called before
 * the dialog is shown.
 */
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
#include "ui_bsby_add.h"
#include <QKeyEvent>

using namespace inventory;

TF_Bsby_Add::TF_Bsby_Add(QWidget* parent) : TPickerBase(parent), ui(new Ui::TF_Bsby_Add), m_picked(new ListModel(this)) {
    ui->setupUi(this);
    const QString qty = QStringLiteral("0.##");
    bindList(ui->gridGoods, ui->tKey, ui->lblCount,
             {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("商品数：")},
              {"g_name", QStringLiteral("商品名称"), 160},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 90},
              {"color_name", QStringLiteral("颜色"), 60},
              {"g_kc", QStringLiteral("库存"), 60, qty},
              {"kc_sl", QStringLiteral("库存"), 60, qty}},
             {"g_name", "g_jm", "g_sn", "gg_name", "g_sptm"});
    // The rows and the count must use the same warehouse, class and byClass() value, or the number
    // of goods would not match the list. Both functions read these fields when called, so a later
    // change only needs a reload.
    setSource(
        [this](int off, int n, const QString& order, bool desc) {
            return AdjustPickerGoods(m_ctx.warehouse, m_classSn, byClass(), off, n, order, desc);
        },
        [this] { return PickerGoodsCount(m_ctx.warehouse, m_classSn, byClass()); });
    BindGrid(ui->gridPicked, m_picked,
             {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
              {"g_name", QStringLiteral("商品名称"), 160, "", FooterKind::Count, QStringLiteral("商品数：")},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 90},
              {"color_name", QStringLiteral("颜色"), 60},
              {"ts_sl", QStringLiteral("数量"), 60, qty, FooterKind::Sum, QStringLiteral("数量：")},
              {"g_xlh", QStringLiteral("序列号"), 150},
              {"ts_note", QStringLiteral("备注"), 120}});
    bindKeys(ui->btnOK, ui->btnCancel);
    onClick(ui->btnAddSel, &TF_Bsby_Add::btnSeleClick);
    onClick(ui->btnModi, &TF_Bsby_Add::btnModiClick);
    onClick(ui->btnDele, &TF_Bsby_Add::btnDelClick);
    onClick(ui->btnOK, &TF_Bsby_Add::btnOKClick);
    onClick(ui->btnCancel, [this] { close(); });
    // The address of m_classSn is handed over, so the class selected in the tree lands in the
    // field that the list source reads on the following reload.
    FollowClassTree(this, ui->cxPage, ui->treeClass, &m_classSn, [this] { reloadList(); });
    onSignal(ui->gridPicked, &QTableView::doubleClicked, [this] { btnModiClick(); });
}

TF_Bsby_Add::~TF_Bsby_Add() {
    delete ui;
}

void TF_Bsby_Add::FormActivate() {
    // The context is a copy for this showing. Without an owner it is a default loss with no
    // document number or warehouse.
    m_ctx = m_owner ? m_owner->context() : AdjustContext{};
    setWindowTitle(QStringLiteral("增加商品(") + AdjustKindOf(m_ctx.kind).title + QStringLiteral(")"));
    const bool onEnter = StrIsTrue(SysParams().cs_hcj);
    ui->lblKey->setText(onEnter ? QStringLiteral("输入商品编号或名称,回车查询：")
                                : QStringLiteral("输入商品编号或名称查询商品："));
    setSearchOnEnter(onEnter);
    m_classSn = FillGoodsClassTree(ui->treeClass);
    {
        // Going back to the first page must not set off a reload while the old key is still in
        // place; reloadList() below runs once everything has been reset.
        const QSignalBlocker block(ui->cxPage);
        ui->cxPage->setCurrentIndex(0);
    }
    ClearPickedLines();
    ui->tKey->clear();
    ui->tKey->setFocus();
    reloadList();
    loadPicked();
}

bool TF_Bsby_Add::byClass() const {
    return ui->cxPage->currentIndex() == 1;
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
    // Row id 0 goes with NewPick, since no staged row exists yet. The warehouse comes from the
    // context, not from the goods row.
    editor.setTarget(m_ctx.kind, LineMode::NewPick, 0, s.PickedKey, m_ctx.warehouse);
    Modal().run(editor);
    s.PickedKey.clear();
    s.ModuleCode.clear();
    loadPicked();
}

void TF_Bsby_Add::btnModiClick() {
    const int r = FocusedRow(ui->gridPicked, *m_picked);
    if (r < 0) return;
    Session& s = session();
    s.PickedKey = m_picked->text(r, "g_sn");
    s.ModuleCode = QStringLiteral("bsby_modi");
    TF_Bsby_Sele& editor = WindowRegistry::get<TF_Bsby_Sele>();
    // Here the id of the staged row is passed with the mode Pick, so that the editor works on that
    // row instead of adding another.
    editor.setTarget(m_ctx.kind, LineMode::Pick, m_picked->value(r, "id").toLongLong(), s.PickedKey,
                     m_ctx.warehouse);
    Modal().run(editor);
    s.PickedKey.clear();
    s.ModuleCode.clear();
    loadPicked();
}

void TF_Bsby_Add::btnDelClick() {
    const int r = FocusedRow(ui->gridPicked, *m_picked);
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeletePickedLine(m_picked->value(r, "id").toLongLong());
    loadPicked();
}

// The staged rows are copied before they are cleared, because the copy takes them from storage.
// The owner is told the number only for an entry document. With nothing staged the copy is skipped
// and the method still returns true, so the dialog can close.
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
    // save() leaves the staged grid empty, so a close query that follows counts 0 rows.
    save();
    accept();
}

// Hands over the number of staged rows and the two ways out: writing them to the document, or
// dropping them from both storage and grid.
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
        ui->btnModi->click();
        return true;
    }
    return false;
}

void TF_Bsby_Add::keyPressEvent(QKeyEvent* e) {
    // In the search field the Delete key has to edit the text, so it removes a staged row only
    // when the focus is elsewhere.
    if (e->key() == Qt::Key_Delete && !ui->tKey->hasFocus()) {
        ui->btnDele->click();
        return;
    }
    TPickerBase::keyPressEvent(e);
}
