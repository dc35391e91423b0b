/*
 * Stages open source lines and writes them as instalment document lines, for goods coming in or
 * going out according to the side fixed at construction. Opening the window clears the staged
 * rows. Each pick then goes through EditInstalmentLine, and reloadChosen reads the staged rows
 * back into the second grid. OK writes them through write(), while the whole-source button stages
 * and numbers a complete source by itself. Both leave the document number in m_written, which
 * ChooseInstalmentLines returns. The target must be set before the window runs, because activation
 * and the queries read it.
 */
#include "cgrk_add.h"
#include "cgrk_sele.h"
#include "classtree.h"
#include "docfields.h"
#include "gridkit.h"
#include "listwindow.h"
#include "messages.h"
#include "picker.h"
#include "session.h"
#include "uikit.h"
#include "ui_cgrk_add.h"
#include <algorithm>

// Both sides share one form and the same handlers. Only the object name, captions and column
// titles depend on the side, so a change to a handler affects receiving and shipping alike.
TInstalmentChooser::TInstalmentChooser(InstalmentSide side, QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Cgrk_Add), m_side(side), m_list(new ListModel(this)),
      m_chosen(new ListModel(this)) {
    ui->setupUi(this);
    const bool in = side == InstalmentSide::Warehousing;
    setObjectName(in ? "TF_Cgrk_Add" : "TF_Spck_Add");
    setWindowTitle(in ? QStringLiteral("增加商品(商品入库)") : QStringLiteral("增加商品(商品出库)"));
    ui->btnWhole->setText(in ? QStringLiteral("整单入库") : QStringLiteral("整单出库"));
    // "商品清单" lists every open line; "商品列表" those of the class chosen in the tree.
    m_classes = new GoodsClassTree(ui->treeClass, false);
    m_classes->setRootShown(false);
    BindGrid(ui->gridGoods, m_list,
             {{"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 160},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 90},
              {"qty", in ? QStringLiteral("进货数量") : QStringLiteral("销售数量"), 70, "0.##"},
              {"done", in ? QStringLiteral("入库数量") : QStringLiteral("出库数量"), 70, "0.##"},
              {"source", in ? QStringLiteral("单据号") : QStringLiteral("销售单号"), 120}});
    BindGrid(ui->gridChosen, m_chosen,
             {{"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 160},
              {"dw_name", QStringLiteral("单位"), 50},
              {"ts_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum},
              {"source", in ? QStringLiteral("进货单号") : QStringLiteral("销售单号"), 120},
              {"g_xlh", QStringLiteral("手机串号"), 160}});
    bindKeys(ui->btnOK, ui->btnCancel);
    onClick(ui->btnPick, &TInstalmentChooser::btnPickClick);
    onClick(ui->btnWhole, &TInstalmentChooser::btnWholeClick);
    onClick(ui->btnModi, &TInstalmentChooser::btnModiClick);
    onClick(ui->btnDele, &TInstalmentChooser::btnDeleClick);
    onClick(ui->btnOK, &TInstalmentChooser::btnOKClick);
    onClick(ui->btnCancel, [this] { reject(); });
    onSignal(ui->gridGoods, &QTableView::doubleClicked, [this] { btnPickClick(); });
    onSignal(ui->gridChosen, &QTableView::doubleClicked, [this] { btnModiClick(); });
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this] { reloadList(); });
    // The selected class matters only on the second tab. On the first, which shows every open
    // line, a new selection needs no query.
    onSignal(ui->treeClass, &QTreeWidget::currentItemChanged, [this] {
        if (ui->cxPage->currentIndex() == 1) reloadList();
    });
    InstallSearchKeyFilter(ui->tKey);
    onSignal(ui->tKey, &QLineEdit::textChanged, [this](const QString& text) {
        // Goods name, short code, code, spec or barcode, case ignored.
        m_list->setSearch(text.trimmed().toUpper(), {"g_name", "g_jm", "g_sn", "gg_name", "g_sptm"});
        ui->lblCount->setText(QStringLiteral("合计：") + QString::number(m_list->rowCount()));
    });
}

TInstalmentChooser::~TInstalmentChooser() {
    delete ui;
}

// Resets what an earlier run may have left in the window, then loads both grids for the current
// target.
void TInstalmentChooser::FormActivate() {
    const bool in = m_side == InstalmentSide::Warehousing;
    Session& s = session();
    s.SubModuleCode = in ? (m_target.pending ? "cgjhsh" : "cgjh") : (m_target.pending ? "spcksh" : "spck");
    // Emptied first, so a cancelled run makes writtenNo() return "".
    m_written.clear();
    ui->tKey->clear();
    m_list->setSearch(QString(), {});
    // Moving the tab and the tree selection below would each trigger reloadList through their
    // signals. They are blocked so that the single explicit reload further down does the work
    // once.
    ui->cxPage->blockSignals(true);
    ui->treeClass->blockSignals(true);
    m_classes->reload();
    // The first class without sub-classes.
    for (const GoodsClass& c : m_classes->classes()) {
        // A class is a leaf when no other class names its cid as pid. With root 1, class 2 under 1
        // and class 3 under 2, class 2 is passed over because 3 points to it, and 3 is selected.
        const bool leaf = std::none_of(m_classes->classes().begin(), m_classes->classes().end(),
                                       [&c](const GoodsClass& o) { return o.pid == c.cid; });
        if (!c.isRoot() && leaf) {
            m_classes->select(c.cid);
            break;
        }
    }
    ui->cxPage->setCurrentIndex(0);
    ui->cxPage->blockSignals(false);
    ui->treeClass->blockSignals(false);
    reloadList();
    // Cleared before the second grid is read, so choices abandoned earlier neither appear in it
    // nor get written with this document.
    ClearStagedChoices();
    reloadChosen();
    ui->tKey->setFocus();
}

void TInstalmentChooser::reloadList() {
    // The query runs again on each call, so a tab or class change also picks up quantities changed
    // in the meantime. The class filter then works on the rows loaded here.
    QSqlQuery q = OpenSourceLines(m_side, m_target.warehouseSn, m_target.partySn);
    m_list->load(q);
    const GoodsClass* c = ui->cxPage->currentIndex() == 1 ? m_classes->current() : nullptr;
    if (ui->cxPage->currentIndex() == 1) {
        // Goods filed directly under the class; none while no class is chosen.
        const QString sn = c ? c->sn : QString();
        // The filter takes its own copy of the class number, because the model goes on using it
        // after this function and its locals are gone.
        m_list->setRowFilter(
            [sn](const ListModel& m, int row) { return m.loadedValue(row, "gc_sn").toString() == sn; });
    } else {
        m_list->setRowFilter(nullptr);
    }
    ui->lblCount->setText(QStringLiteral("合计：") + QString::number(m_list->rowCount()));
}

// Must follow every change to the staged rows: the grid, the footer and the whole-source button
// all depend on what it loads.
void TInstalmentChooser::reloadChosen() {
    QSqlQuery q = StagedChoices();
    m_chosen->load(q);
    ui->lblChosenFooter->setText(QStringLiteral("记录数：") + QString::number(m_chosen->rowCount()) + "    " +
                            GridFooterText(*m_chosen));
    setZdrk();
}

// A whole source can be taken only for a new document with no lines and nothing staged. One staged
// row hides the button, and deleting that row brings it back.
void TInstalmentChooser::setZdrk() {
    ui->btnWhole->setVisible(!m_target.pending && !m_target.hasLines && m_chosen->rowCount() == 0);
}

int TInstalmentChooser::currentRow() const {
    return FocusedRow(ui->gridGoods, *m_list);
}

void TInstalmentChooser::btnPickClick() {
    const int r = currentRow();
    if (r < 0) return;
    const qint64 id = m_list->value(r, "id").toLongLong();
    Session& s = session();
    // Asked before the editor opens: any text returned is shown as the reason and ends the pick
    // without staging anything.
    const QString already = AlreadyChosenText(m_side, m_target.docNo, id);
    if (!already.isEmpty()) {
        ShowInfo(already, kInfoCaption);
        return;
    }
    // These session codes are set only while the editor runs and are cleared afterwards. What the
    // editor itself works on travels in the target below.
    s.PickedKey = QString::number(id);
    s.ContextCode.clear();
    s.ModuleCode = m_side == InstalmentSide::Warehousing ? "cgjh_add" : "spck_add";
    InstalmentLineTarget t;
    t.mode = InstalmentLineTarget::Mode::StageNew;
    t.sourceLineId = id;
    t.warehouseSn = m_target.warehouseSn;
    EditInstalmentLine(m_side, t);
    s.ContextCode.clear();
    s.PickedKey.clear();
    s.ModuleCode.clear();
    reloadChosen();
}

void TInstalmentChooser::btnModiClick() {
    const int r = FocusedRow(ui->gridChosen, *m_chosen);
    if (r < 0) return;
    Session& s = session();
    s.ModuleCode = m_side == InstalmentSide::Warehousing ? "cgjh_modi" : "spck_modi";
    s.PickedKey = m_chosen->text(r, "ghs_sn");
    InstalmentLineTarget t;
    t.mode = InstalmentLineTarget::Mode::StagedRow;
    // In a staged row ghs_sn holds the id of the source line, while id is the staged row's own.
    // The editor needs the first to look up the source and the second to know which row to update.
    t.sourceLineId = m_chosen->text(r, "ghs_sn").toLongLong();
    t.warehouseSn = m_target.warehouseSn;
    t.rowId = m_chosen->value(r, "id").toLongLong();
    // For a staged row the editor starts from these values instead of the source line's open rest,
    // so earlier input is not lost.
    t.qty = Decimal::fromVariant(m_chosen->value(r, "ts_sl"));
    t.serials = m_chosen->text(r, "g_xlh");
    t.deliveryDate = m_chosen->text(r, "t_jhrq");
    EditInstalmentLine(m_side, t);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadChosen();
}

void TInstalmentChooser::btnDeleClick() {
    const int r = FocusedRow(ui->gridChosen, *m_chosen);
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagedChoice(m_chosen->value(r, "id").toLongLong());
    reloadChosen();
}

// With nothing staged it returns early and m_written stays as it was. Otherwise the number is
// taken from WriteStagedChoices, not from the target, since the lines may have gone under another
// one. The reload then updates the row count that FormCloseQuery consults.
void TInstalmentChooser::write() {
    if (m_chosen->rowCount() == 0) return;
    m_written = WriteStagedChoices(m_side, m_target.docNo, m_target.pending, m_target.date);
    reloadChosen();
}

// Accepts even when nothing was staged. The caller therefore has to look at the returned number,
// not at the dialog result, to know whether lines were written.
void TInstalmentChooser::btnOKClick() {
    write();
    accept();
}

// The focused row only supplies the source number; the whole source is staged, not just that line.
// Testing the button's visibility applies the conditions of setZdrk here too.
void TInstalmentChooser::btnWholeClick() {
    const int r = currentRow();
    if (r < 0 || !ui->btnWhole->isVisible()) return;
    // The number is needed before staging, because the source's lines are filed under it. It
    // reaches m_written only after staging succeeded, so a refusal leaves the window open and the
    // result empty.
    const QString no = FreeInstalmentNo(m_side, m_target.docNo, m_target.date);
    if (!refuse(StageWholeSource(m_side, no, m_list->text(r, "source"), m_target.warehouseSn))) return;
    m_written = no;
    accept();
}

// Gives CloseWithStagedRows the number of staged rows and two ways to settle them: write them as
// OK does, or drop them.
bool TInstalmentChooser::FormCloseQuery() {
    return CloseWithStagedRows(
        m_chosen->rowCount(),
        [this] {
            write();
            return true;
        },
        [] { ClearStagedChoices(); }, kUnsavedDocQuestion);
}

// The callbacks are positional: edit, pick, delete. Swapping two would silently rebind the keys.
bool TInstalmentChooser::functionKey(int key) {
    return StagingPickerKey(
        key, [this] { btnModiClick(); }, [this] { btnPickClick(); }, [this] { btnDeleClick(); });
}

// The two windows are different classes, so one branch is cast to the common base to give the
// conditional a single type. The target is set before the run because FormActivate already uses
// it.
QString ChooseInstalmentLines(InstalmentSide side, const InstalmentChooserTarget& target) {
    TInstalmentChooser& chooser = side == InstalmentSide::Warehousing
                                      ? static_cast<TInstalmentChooser&>(WindowRegistry::get<TF_Cgrk_Add>())
                                      : WindowRegistry::get<TF_Spck_Add>();
    chooser.setTarget(target);
    Modal().run(chooser);
    return chooser.writtenNo();
}
