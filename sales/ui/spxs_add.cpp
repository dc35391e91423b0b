/*
 * Stages goods for a sale in a temporary list and then copies them in one go under a document
 * number. A pick in either goods list passes the checks of btnPickClick and goes to openEditor,
 * which runs a line editor and reloads the chosen list from the staged lines. Both goods lists
 * share m_filter, so handlers change the filter first and reload afterwards. FormActivate has to
 * run before each use, because it reads from the session and the sales window whether the lines
 * belong to a pending sale or to the entry page, and it empties the staging.
 */
#include "spxs_add.h"
#include "classtree.h"
#include "gridmenu.h"
#include "session.h"
#include "settingscache.h"
#include "spxs.h"
#include "spxs_sele.h"
#include "salesgrids.h"
#include "ui_spxs_add.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>

using namespace sales;

TF_Spxs_Add::TF_Spxs_Add(QWidget* parent)
    : TPicker<SalesPick>(parent), ui(new Ui::TF_Spxs_Add), m_chosen(new ListModel(this)) {
    ui->setupUi(this);
    m_tree = new GoodsClassTree(ui->treeClass, false);
    m_tree->setRootShown(false);
    // The visibility rules are callables and not stored flags, so FormActivate can apply them
    // again with the rights and settings of that moment.
    const auto price = [] { return SysParams().CanSeeSalesPrice; };
    bindList(ui->gridGoods, ui->tKey, ui->lblCount,
             {{"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 160},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 90},
              {"color_name", QStringLiteral("颜色"), 60},
              {"g_sj", QStringLiteral("预设售价"), 80, "￥,0.00", FooterKind::None, {}, {}, price},
              {"kc_sl", QStringLiteral("库存数"), 70, "0.##"}},
             {"g_name", "g_jm", "g_sn", "g_sptm", "gg_name", "color_name"});
    addListView(ui->gridGoods2);
    // Both callables read m_filter through this when they run, so a changed filter takes effect
    // with the next reloadList and the source need not be set again.
    setSource([this](int off, int n, const QString& order,
                     bool desc) { return GoodsListPage(m_filter, off, n, order, desc); },
              [this] { return GoodsListCount(m_filter); });
    // Discount columns need the price right as well as the setting cs_jhzk: with the setting on
    // but no price right they stay hidden, since a discounted price would give the price away.
    const auto discount = [] { return SysParams().CanSeeSalesPrice && StrIsTrue(SysParam("cs_jhzk")); };
    const auto tax = [] { return SysParams().CanSeeSalesPrice && StrIsTrue(SysParam("cs_hs")); };
    m_chosen->setColumns({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                          {"g_name", QStringLiteral("商品名称"), 150},
                          {"dw_name", QStringLiteral("单位"), 50},
                          {"ts_dj", QStringLiteral("单价"), 80, "￥,0.00", FooterKind::None, {}, {}, price},
                          {"ts_dzl", QStringLiteral("打折率"), 60, "0.0000", FooterKind::None, {}, {}, discount},
                          {"zhj", QStringLiteral("折后价"), 80, "￥,0.00", FooterKind::None, {}, {}, discount},
                          {"ts_taxdj", QStringLiteral("含税单价"), 80, "￥,0.00", FooterKind::None, {}, {}, tax},
                          {"ts_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum},
                          {"ts_zje", QStringLiteral("总金额"), 90, "￥,0.00", FooterKind::Sum, {}, {}, price}});
    ui->gridChosen->setModel(m_chosen);
    // Column 0 holds the staged row's id. It is hidden but has to stay in the model, because
    // changing and deleting a line find their row by it.
    ui->gridChosen->setColumnHidden(0, true);
    ui->gridChosen->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->gridChosen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bindKeys(ui->btnOK, ui->btnCancel);
    onClick(ui->btnPick, &TF_Spxs_Add::btnPickClick);
    onClick(ui->btnModi, &TF_Spxs_Add::btnModiClick);
    onClick(ui->btnDele, &TF_Spxs_Add::btnDeleClick);
    onClick(ui->btnOK, &TF_Spxs_Add::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    onSignal(ui->chkKh, &QCheckBox::toggled, [this](bool on) {
        m_filter.customerOnly = on;
        reloadList();
    });
    m_goodsMenu = new QMenu(this);
    m_goodsMenu->addAction(ui->actPick);
    m_chosenMenu = new QMenu(this);
    m_chosenMenu->addActions({ui->actModi, ui->actDele, ui->actDeleAll});
    onTriggered(ui->actPick, &TF_Spxs_Add::btnPickClick);
    onTriggered(ui->actModi, &TF_Spxs_Add::btnModiClick);
    onTriggered(ui->actDele, &TF_Spxs_Add::btnDeleClick);
    onTriggered(ui->actDeleAll, &TF_Spxs_Add::deleteAllClick);
    AttachGridMenu(ui->gridGoods, m_goodsMenu);
    AttachGridMenu(ui->gridGoods2, m_goodsMenu);
    AttachGridMenu(ui->gridChosen, m_chosenMenu);
    onSignal(ui->gridChosen, &QTableView::doubleClicked, [this] { btnModiClick(); });
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this] { showPage(); });
    // A new class matters only while the class page is in front. On the other page nothing is
    // reloaded, and showPage reads the tree's current class when the user switches over.
    onSignal(ui->treeClass, &QTreeWidget::currentItemChanged, [this] {
        if (ui->cxPage->currentIndex() == 1) showPage();
    });
}

// Brings filter, active grid and list into line with the front page. Page index 1 filters by the
// tree's class and uses gridGoods2; any other index uses gridGoods.
void TF_Spxs_Add::showPage() {
    const bool byClass = ui->cxPage->currentIndex() == 1;
    const GoodsClass* c = m_tree->current();
    m_filter.byClass = byClass;
    // Without a current class the number is empty, so a class from an earlier page never lingers
    // in the filter.
    m_filter.classSn = c ? c->sn : QString();
    setActiveListView(byClass ? ui->gridGoods2 : ui->gridGoods);
    reloadList();
}

TF_Spxs_Add::~TF_Spxs_Add() {
    delete ui;
}

void TF_Spxs_Add::FormActivate() {
    ui->tKey->clear();
    const SalesContext c = WindowRegistry::get<TF_Spxs>().context();
    // The opener announces its page through SubModuleCode: "spxssh" for a pending sale, "spxs" for
    // the entry page. With another code the warehouse and customer of the filter stay as they
    // were.
    m_pending = session().SubModuleCode == QLatin1String("spxssh");
    if (m_pending || session().SubModuleCode == QLatin1String("spxs")) {
        m_filter.warehouseSn = c.warehouseSn;
        m_filter.customerSn = c.customerSn;
    }
    m_pendingNo = m_pending ? c.docNo : QString();
    m_filter.customerOnly = ui->chkKh->isChecked();
    m_result = SalesPick{};
    {
        // Going back to page 0 would otherwise fire currentChanged and load the goods before the
        // class tree is refreshed. The showPage call further down does that load once, with the
        // filter complete.
        const QSignalBlocker quiet(ui->cxPage);
        ui->cxPage->setCurrentIndex(0);
    }
    m_tree->reload();
    if (const GoodsClass* leaf = FirstLeafClass(m_tree->classes())) m_tree->select(leaf->cid);
    // Lines staged earlier must go before reloadChosen runs, or they would show up in this sale
    // and be copied with it.
    ClearTempLines();
    // Settings and rights may have changed since the last opening.
    setSearchOnEnter(StrIsTrue(SysParam("cs_hcj")));
    for (QTableView* grid : {ui->gridGoods, ui->gridGoods2})
        ApplyColumnRules(grid, list());
    ApplyColumnRules(ui->gridChosen, *m_chosen);
    showPage();
    reloadChosen();
}

void TF_Spxs_Add::reloadChosen() {
    QSqlQuery q = StagedLines();
    m_chosen->load(q);
    ui->lblChosenFooter->setText(QStringLiteral("记录数：") + QString::number(m_chosen->rowCount()));
}

void TF_Spxs_Add::btnPickClick() {
    if (currentRow() < 0) return;
    const QString goods = currentValue("g_sn").toString();
    const Decimal stock = Decimal::fromVariant(currentValue("kc_sl"));
    // A pending sale uses the number noted at activation, the entry page asks the sales window for
    // its current one.
    const QString docNo = m_pending ? m_pendingNo : WindowRegistry::get<TF_Spxs>().docNo();
    // The tests run from left to right, so for gifts neither the lookup nor the question takes
    // place.
    if (!m_gifts && AlreadyPicked(goods, docNo) &&
        !AskYesNo(QStringLiteral("该商品已添加，需要重复添加吗？")))
        return;
    // Zero and negative stock are refused unless cs_kc is on: a stock of 0 or -2 stops here with
    // the setting off, while 0.5 goes on to the editor.
    if (stock <= Decimal() && !StrIsTrue(SysParam("cs_kc"))) {
        ShowInfo(QStringLiteral("库存为零不能销售！"));
        return;
    }
    // Row id 0 goes with StageNew, as there is no staged row to change yet.
    openEditor(LineMode::StageNew, goods, 0);
}

// Runs the line editor for a new or a staged line. The session's ModuleCode and PickedKey are set
// before the modal run and cleared after it, so that later windows don't find this line's values
// there. The chosen list is reloaded however the editor was closed.
void TF_Spxs_Add::openEditor(LineMode mode, const QString& goods, qint64 rowId) {
    Session& s = session();
    s.ModuleCode = mode == LineMode::StageNew ? QStringLiteral("spxs_add") : QStringLiteral("spxs_modi");
    s.PickedKey = goods;
    TF_Spxs_Sele& editor = lineEditor();
    editor.setTarget({mode, goods, m_filter.warehouseSn, m_filter.customerSn, rowId});
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadChosen();
}

TF_Spxs_Sele& TF_Spxs_Add::lineEditor() {
    return WindowRegistry::get<TF_Spxs_Sele>();
}

void TF_Spxs_Add::btnModiClick() {
    if (m_chosen->rowCount() == 0) return;
    // With no current cell the row is -1, which max turns into 0, so the first line is taken. The
    // row count test above makes sure that line exists.
    const int r = std::max(0, ui->gridChosen->currentIndex().row());
    openEditor(LineMode::StageChange, m_chosen->text(r, "g_sn"), m_chosen->value(r, "id").toLongLong());
}

void TF_Spxs_Add::btnDeleClick() {
    // The count is tested first, so an empty list brings up no question.
    if (m_chosen->rowCount() == 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    const int r = std::max(0, ui->gridChosen->currentIndex().row());
    DeleteStagedLine(m_chosen->value(r, "id").toLongLong());
    reloadChosen();
}

void TF_Spxs_Add::deleteAllClick() {
    if (m_chosen->rowCount() == 0 || !AskYesNo(QStringLiteral("您确定要删除当前全部商品吗！"))) return;
    ClearTempLines();
    reloadChosen();
}

void TF_Spxs_Add::keyPressEvent(QKeyEvent* e) {
    // While the search box has the focus, Delete is left to the base class and does not remove a
    // chosen line.
    if (e->key() == Qt::Key_Delete && !ui->tKey->hasFocus()) {
        Guard([this] { btnDeleClick(); });
        return;
    }
    TPicker<SalesPick>::keyPressEvent(e);
}

// Puts the staged lines under the sale's number and notes number and count in m_result. Only the
// entry page's grid is refreshed here; for a pending sale the caller brings its page up to date
// after the dialog closes.
void TF_Spxs_Add::copy() {
    TF_Spxs& sale = WindowRegistry::get<TF_Spxs>();
    const QString docNo = m_pending ? m_pendingNo : sale.ownNumber();
    m_result.docNo = docNo;
    m_result.copied = CopyStagedLines(docNo);
    if (!m_pending) sale.openGridViewData();
    reloadChosen();
}

void TF_Spxs_Add::btnOKClick() {
    copy();
    accept();
}

// Hands closeWithStaged the number of staged lines and the two ways to settle them: copying them
// into the sale or clearing them.
bool TF_Spxs_Add::FormCloseQuery() {
    return closeWithStaged(StagedCount(), [this] { copy(); }, [] { ClearTempLines(); });
}

bool TF_Spxs_Add::functionKey(int key) {
    if (key == Qt::Key_F9) {
        btnModiClick();
        return true;
    }
    return false;
}
