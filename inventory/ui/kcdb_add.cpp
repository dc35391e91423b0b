/*
 * Lets the operator collect goods for a transfer: a searchable list shows the goods of the
 * out-warehouse, each chosen one passes through the line editor into scratch rows, and a second
 * grid shows those rows. Confirming copies the scratch rows into the owner's document and then
 * clears them. The owner's context is read on activation for the warehouse and again in confirm
 * for the number, date and pending state, so setOwner has to be called before the window is run.
 * m_copied tells the close query that nothing is left to ask about.
 */
#include "kcdb_add.h"
#include "classtree.h"
#include "core/kcdb.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "kcdb.h"
#include "kcdb_sele.h"
#include "picklists.h"
#include "session.h"
#include "settingscache.h"
#include "ui_kcdb_add.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>

using namespace inventory;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
// Forms a pair with salePrice as visibility rules for the price columns. With basis 1 just the
// sale price qualifies; with another basis just the unit price does, and then only if
// CanSeeCostPrice is set, so an operator without that right sees neither.
bool unitPrice() {
    return TransferPriceBasis() != 1 && SysParams().CanSeeCostPrice;
}
bool salePrice() {
    return TransferPriceBasis() == 1;
}
} // namespace

TF_Kcdb_Add::TF_Kcdb_Add(QWidget* parent)
    : TPickerBase(parent), ui(new Ui::TF_Kcdb_Add), m_picked(new ListModel(this)) {
    ui->setupUi(this);
    bindList(ui->gridGoods, ui->tKey, ui->lblCount,
             {{"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"color_name", QStringLiteral("颜色"), 60},
              {"dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, unitPrice},
              {"g_sj", QStringLiteral("售价"), 80, kMoney, FooterKind::None, {}, {}, salePrice},
              {"kc_sl", QStringLiteral("库存量"), 70, "0.##"}},
             {"g_name", "g_jm", "g_sn", "g_sptm", "gg_name"});
    // Page and count must take the same warehouse, class and page flag, or the number of rows
    // would not match the rows fetched. Both read the members when they are called, so a value set
    // later in FormActivate or by the class tree takes effect at the next reload.
    setSource(
        [this](int off, int n, const QString& order, bool desc) {
            return PickerGoods(m_outWarehouse, m_classSn, ui->cxPage->currentIndex() == 1, off, n, order, desc);
        },
        [this] { return PickerGoodsCount(m_outWarehouse, m_classSn, ui->cxPage->currentIndex() == 1); });
    // The row's id is what btnModiClick and btnDeleClick use to address a scratch row, so it stays
    // in the list even though it means nothing to the operator.
    BindGrid(ui->gridPicked, m_picked,
                {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                 {"g_name", QStringLiteral("商品名称"), 150, "", FooterKind::Count, QStringLiteral("商品数:")},
                 {"dw_name", QStringLiteral("单位"), 50},
                 {"gg_name", QStringLiteral("规格型号"), 80},
                 {"color_name", QStringLiteral("颜色"), 60},
                 {"ts_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, unitPrice},
                 {"ts_dzl", QStringLiteral("售价"), 80, kMoney, FooterKind::None, {}, {}, salePrice},
                 {"ts_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")}});
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnAddSel, &TF_Kcdb_Add::btnAddSelClick);
    onClick(ui->btnModi, &TF_Kcdb_Add::btnModiClick);
    onClick(ui->btnDele, &TF_Kcdb_Add::btnDeleClick);
    onClick(ui->btnOK, &TF_Kcdb_Add::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    ui->tKey->installEventFilter(this);
    onSignal(ui->gridPicked, &QTableView::doubleClicked, [this] { btnModiClick(); });
    FollowClassTree(this, ui->cxPage, ui->treeClass, &m_classSn, [this] { reloadList(); });
    auto* goodsMenu = new QMenu(this);
    onTriggered(goodsMenu->addAction(QStringLiteral("加入选中商品(&Z)")), &TF_Kcdb_Add::btnAddSelClick);
    AttachGridMenu(ui->gridGoods, goodsMenu);
    auto* pickedMenu = new QMenu(this);
    onTriggered(pickedMenu->addAction(QStringLiteral("修改(&X)")), &TF_Kcdb_Add::btnModiClick);
    onTriggered(pickedMenu->addAction(QStringLiteral("删除(&Y)")), &TF_Kcdb_Add::btnDeleClick);
    onTriggered(pickedMenu->addAction(QStringLiteral("删除全部(&Z)")), &TF_Kcdb_Add::btnDeleAllClick);
    AttachGridMenu(ui->gridPicked, pickedMenu);
}

TF_Kcdb_Add::~TF_Kcdb_Add() {
    delete ui;
}

// The order matters: the warehouse, the class and the page index have to be set before reloadList,
// because the source callbacks read them. The scratch rows are cleared before reloadPicked, so
// that each run starts with an empty selection.
void TF_Kcdb_Add::FormActivate() {
    m_copied = false;
    ui->tKey->clear();
    ui->tKey->setFocus();
    const bool onEnter = StrIsTrue(SysParam("cs_hcj"));
    ui->lblKey->setText(onEnter ? QStringLiteral("输入商品编号或名称,回车查询：")
                                : QStringLiteral("输入商品编号或名称查询商品："));
    // With cs_hcj the list is filtered on Enter only, not on every change of the text.
    ui->tKey->blockSignals(onEnter);
    m_outWarehouse = m_owner ? m_owner->context().outWarehouse : QString();
    fillTree();
    ui->cxPage->setCurrentIndex(0);
    ClearPickedLines();
    reloadList();
    reloadPicked();
}

void TF_Kcdb_Add::fillTree() {
    m_classSn = FillGoodsClassTree(ui->treeClass);
}

// Makes the last row current, so modify and delete act on it without another click. Column 1 is
// used because column 0 is the id.
void TF_Kcdb_Add::reloadPicked() {
    QSqlQuery q = PickedLines();
    m_picked->load(q);
    if (m_picked->rowCount() > 0) ui->gridPicked->setCurrentIndex(m_picked->index(m_picked->rowCount() - 1, 1));
    ui->lblPickedFooter->setText(GridFooterText(*m_picked));
}

// The goods number travels both in the session and through setTarget; the session fields are
// cleared once the modal editor returns. A new pick has no scratch row yet, hence the id 0.
void TF_Kcdb_Add::btnAddSelClick() {
    const int r = currentRow();
    if (r < 0) return;
    Session& s = session();
    s.ModuleCode = QStringLiteral("kcdb_add");
    s.PickedKey = list().text(r, "g_sn");
    TF_Kcdb_Sele& editor = WindowRegistry::get<TF_Kcdb_Sele>();
    editor.setTarget(LineMode::NewPick, 0, s.PickedKey, m_outWarehouse);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadPicked();
}

void TF_Kcdb_Add::btnModiClick() {
    if (m_picked->rowCount() == 0) return;
    // With no current row the index is -1, which becomes 0, so the first picked line is edited.
    const int r = std::max(0, ui->gridPicked->currentIndex().row());
    Session& s = session();
    s.ModuleCode = QStringLiteral("kcdb_modi");
    s.PickedKey = m_picked->text(r, "g_sn");
    TF_Kcdb_Sele& editor = WindowRegistry::get<TF_Kcdb_Sele>();
    editor.setTarget(LineMode::Pick, m_picked->value(r, "id").toLongLong(), s.PickedKey, m_outWarehouse);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadPicked();
}

void TF_Kcdb_Add::btnDeleClick() {
    if (m_picked->rowCount() == 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    const int r = std::max(0, ui->gridPicked->currentIndex().row());
    DeletePickedLine(m_picked->value(r, "id").toLongLong());
    reloadPicked();
}

void TF_Kcdb_Add::btnDeleAllClick() {
    if (m_picked->rowCount() == 0 || !AskYesNo(QStringLiteral("您确定要删除当前全部商品吗！"))) return;
    ClearPickedLines();
    reloadPicked();
}

// Returns false and copies nothing without an owner or a document number. The owner is told the
// resulting number only for the entry page; a pending document is handled by the code that opened
// the picker.
bool TF_Kcdb_Add::confirm() {
    if (!m_owner) return false;
    const TransferContext c = m_owner->context();
    if (c.docNo.isEmpty()) return false;
    const QString no = CopyPickedLines(c.docNo, c.date, !c.pending);
    if (!c.pending) m_owner->linesCopied(no);
    m_copied = true;
    return true;
}

void TF_Kcdb_Add::btnOKClick() {
    if (m_picked->rowCount() > 0) confirm();
    ClearPickedLines();
    // The displayed list is emptied along with the scratch rows, so a close query after this finds
    // no rows to ask about.
    m_picked->clearRows();
    accept();
}

// Yes and No both end with the scratch rows cleared and let the window close; Cancel keeps the
// rows and returns false.
bool TF_Kcdb_Add::FormCloseQuery() {
    if (m_copied || m_picked->rowCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"))) {
    case MessageSeam::Answer::Yes:
        confirm();
        ClearPickedLines();
        return true;
    case MessageSeam::Answer::No:
        ClearPickedLines();
        return true;
    case MessageSeam::Answer::Cancel:
        break;
    }
    return false;
}

bool TF_Kcdb_Add::functionKey(int key) {
    if (key == Qt::Key_F9) {
        ui->btnModi->click();
        return true;
    }
    return false;
}

// Returning true stops Return and keypad Enter here, so the dialog does not also take them as a
// press of its default button.
bool TF_Kcdb_Add::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->tKey && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guard([this] { runSearch(); });
            return true;
        }
    }
    return TPickerBase::eventFilter(o, e);
}

void TF_Kcdb_Add::keyPressEvent(QKeyEvent* e) {
    // While the search field has the focus, Delete belongs to its text and must not remove a
    // picked line.
    if (e->key() == Qt::Key_Delete && !ui->tKey->hasFocus()) {
        ui->btnDele->click();
        return;
    }
    TPickerBase::keyPressEvent(e);
}
