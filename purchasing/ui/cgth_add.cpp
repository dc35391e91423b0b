/*
 * Lets the operator stage goods for a purchase return and copies the staged lines into it.
 * Activation takes the return's context from TF_Cgth, empties the scratch rows and lists the goods
 * that context allows. Picks and changes run through the line editor, after which the staged list
 * is read again. OK, or closing with lines still staged, goes through copy(), which writes the
 * lines into the return and has TF_Cgth show them. The context has to be set before any filter is
 * built, since each filter derives from it.
 */
#include "cgth_add.h"
#include "cgjh_add.h"
#include "cgth.h"
#include "cgth_sele.h"
#include "classtree.h"
#include "docentry.h"
#include "docfields.h"
#include "gridkit.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "ui_cgth_add.h"
#include "uikit.h"
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

using namespace purchasing;

TF_Cgth_Add::TF_Cgth_Add(QWidget* parent) : TPicker<ReturnGoodsPick>(parent), m_chosen(new ListModel(this)) {
    Ui::TF_Cgth_Add form;
    form.setupUi(this);
    m_layout = GoodsPickerParts(this);
    const GoodsPickerLayout& l = m_layout;
    m_goods = l.goods;
    m_chosenGrid = l.chosen;
    m_lists = l.lists;
    m_tree = l.tree;
    QLabel* count = l.count;
    QPushButton *pick = l.pick, *modi = l.modi, *dele = l.dele, *ok = l.ok, *cancel = l.cancel;
    m_key = l.key;
    pick->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\r快捷键 F8"));

    bindList(m_goods, m_key, count, PickerGoodsColumns(QStringLiteral("规格"), QStringLiteral("合计数量：")),
             PickerGoodsSearch());
    // Both lambdas read m_filter when they are called, so a new filter takes effect by setting
    // m_filter and reloading, and the page and the count agree on the same rows.
    setSource([this](int off, int n, const QString& order,
                     bool desc) { return GoodsListPage(m_filter, off, n, order, desc); },
              [this] { return GoodsListCount(m_filter); });
    BindGrid(m_chosenGrid, m_chosen, StagedRowColumns(false));
    bindKeys(ok, cancel);
    onClick(pick, &TF_Cgth_Add::btnPickClick);
    onClick(modi, &TF_Cgth_Add::btnModiClick);
    onClick(dele, &TF_Cgth_Add::btnDeleClick);
    onClick(ok, &TF_Cgth_Add::btnOKClick);
    onClick(cancel, [this] { reject(); });
    onSignal(m_chosenGrid, &QTableView::doubleClicked, [this] { btnModiClick(); });
    onSignal(m_lists, &QTabWidget::currentChanged, [this] { filterChanged(); });
    // A class chosen in the tree narrows the goods only while tab 1 is in front; switching tabs
    // builds the filter again anyway.
    onSignal(m_tree, &QTreeWidget::currentItemChanged, [this] {
        if (m_lists->currentIndex() == 1) filterChanged();
    });
    m_goodsMenu = new QMenu(this);
    onTriggered(m_goodsMenu->addAction(QStringLiteral("加入选中商品(&Z)")), &TF_Cgth_Add::btnPickClick);
    m_goods->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_goods, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_goodsMenu->popup(m_goods->viewport()->mapToGlobal(p)); });
    m_chosenMenu = new QMenu(this);
    onTriggered(m_chosenMenu->addAction(QStringLiteral("修改(&X)")), &TF_Cgth_Add::btnModiClick);
    onTriggered(m_chosenMenu->addAction(QStringLiteral("删除(&Y)")), &TF_Cgth_Add::btnDeleClick);
    onTriggered(m_chosenMenu->addAction(QStringLiteral("删除全部(&Z)")), &TF_Cgth_Add::btnDeleAllClick);
    m_chosenGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_chosenGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_chosenMenu->popup(m_chosenGrid->viewport()->mapToGlobal(p)); });
}

void TF_Cgth_Add::FormActivate() {
    setSearchOnEnter(StrIsTrue(SysParam("cs_hcj")));
    // The pending return's supplier and warehouse serve this dialog only: the entry page keeps its
    // own supplier.
    m_context = WindowRegistry::get<TF_Cgth>().context();
    // Cleared at each opening, so a cancelled dialog reports no number and 0 copied lines instead
    // of the previous result.
    m_result = ReturnGoodsPick{};
    ResetGoodsPickerLayout(m_layout);
    m_filter = ReturnGoodsFilter(m_context);
    reloadList();
    // Rows left in the scratch table would otherwise be listed here and copied into this return.
    ClearScratchRows();
    reloadChosen();
    ApplyColumnRules(m_chosenGrid, *m_chosen);
}

void TF_Cgth_Add::filterChanged() {
    m_filter = ReturnGoodsFilter(m_context, ShownClassSn(m_layout));
    reloadList();
}

void TF_Cgth_Add::reloadChosen() {
    ReloadStagedRows(*m_chosen, m_layout.chosenFooter);
}

// The session codes are set before the editor runs and cleared after it, whether it was accepted
// or not. A new line passes rowId 0; a change passes the id of its staged row.
void TF_Cgth_Add::edit(ReturnLineMode mode, const QString& goods, qint64 rowId) {
    Session& s = session();
    s.ModuleCode =
        mode == ReturnLineMode::StageNew ? QStringLiteral("cgth_add") : QStringLiteral("cgth_modi");
    s.PickedKey = goods;
    TF_Cgth_Sele& editor = WindowRegistry::get<TF_Cgth_Sele>();
    ReturnLineTarget t;
    t.mode = mode;
    t.goodsSn = goods;
    t.context = m_context;
    t.rowId = rowId;
    editor.setTarget(t);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadChosen();
}

void TF_Cgth_Add::btnPickClick() {
    if (currentRow() < 0) return;
    // refuse() returns true when the operation may go on, so the negated test is the stop. The
    // quantity tested is the one in the goods list.
    if (!refuse(CanPickForReturn(Decimal::fromVariant(currentValue("kc_sl"))))) return;
    edit(ReturnLineMode::StageNew, currentValue("g_sn").toString(), 0);
}

void TF_Cgth_Add::btnModiClick() {
    if (m_chosen->rowCount() == 0) return;
    // Without a current row the index gives row -1, and the first staged line is taken; the row
    // count check above ensures that it exists.
    const int r = std::max(0, m_chosenGrid->currentIndex().row());
    edit(ReturnLineMode::StageChange, m_chosen->text(r, "g_sn"), m_chosen->value(r, "id").toLongLong());
}

void TF_Cgth_Add::btnDeleClick() {
    if (DeleteCurrentStagedRow(m_chosenGrid, *m_chosen)) reloadChosen();
}

void TF_Cgth_Add::btnDeleAllClick() {
    if (m_chosen->rowCount() == 0 || !AskYesNo(QStringLiteral("您确定要删除当前全部商品吗！"))) return;
    ClearScratchRows();
    reloadChosen();
}

bool TF_Cgth_Add::copy() {
    QString no;
    const Outcome o = CopyStagedToReturn(m_context, &no, &m_result.copied);
    if (!refuse(o)) {
        // The pending return is gone: its staged lines have nowhere to go.
        ClearScratchRows();
        reloadChosen();
        return false;
    }
    m_result.docNo = no;
    TF_Cgth& w = WindowRegistry::get<TF_Cgth>();
    // A pending return only has its lines read again. The entry page gets the number before the
    // reload, because the copy may have gone under a fresh one.
    if (m_context.pending)
        w.setShspList();
    else {
        w.takeDocNo(no);
        w.openGridViewData();
    }
    reloadChosen();
    return true;
}

// The dialog closes whatever copy() returns; after a refusal docNo is still empty from the
// activation.
void TF_Cgth_Add::btnOKClick() {
    copy();
    accept();
}

bool TF_Cgth_Add::FormCloseQuery() {
    return closeWithStaged(
        CountScratchRows(), [this] { copy(); }, [] { ClearScratchRows(); }, kUnsavedDocQuestion);
}

bool TF_Cgth_Add::functionKey(int key) {
    return StagingPickerKey(
        key, [this] { btnModiClick(); }, [this] { btnPickClick(); }, [this] { btnDeleClick(); });
}
