/*
 * Lets the user collect goods for a return in a staging list before anything reaches the document.
 * Picking a goods row opens the line editor, the staged lines are then read back into the chosen
 * list, and only OK or a confirmed close copies them to the return. m_filter carries warehouse,
 * customer and class for both the goods list and the editor. The window object is reused between
 * openings, so FormActivate resets filter, result and staged lines each time and asks TF_Xsth for
 * the target.
 */
#include "xsth_add.h"
#include "classtree.h"
#include "core/spxs_add.h"
#include "gridkit.h"
#include "session.h"
#include "settingscache.h"
#include "ui_xsth_add.h"
#include "uikit.h"
#include "xsth.h"
#include "xsth_sele.h"

using namespace sales;

TF_Xsth_Add::TF_Xsth_Add(QWidget* parent)
    : TPicker<ReturnPick>(parent), ui(new Ui::TF_Xsth_Add), m_chosen(new ListModel(this)) {
    ui->setupUi(this);
    ui->cxPage->addTab(QStringLiteral("商品清单"));
    ui->cxPage->addTab(QStringLiteral("商品列表"));
    m_classes = new GoodsClassTree(ui->treeClass, false);
    // Ownership goes to the window, so the destructor has to delete only ui.
    m_classes->setParent(this);
    onSignal(ui->cxPage, &QTabBar::currentChanged, [this] { pageChanged(); });
    onSignal(ui->treeClass, &QTreeWidget::itemClicked, [this] { pageChanged(); });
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
    // Page and count read the same m_filter at the time of the call, so they agree with each
    // other, and after a change of the filter a reloadList() is enough.
    setSource([this](int off, int n, const QString& order,
                     bool desc) { return ReturnGoodsPage(m_filter, off, n, order, desc); },
              [this] { return ReturnGoodsCount(m_filter); });
    // The id identifies the staged line for changing and deleting. The goods number has no column
    // here, yet btnModiClick reads it from the list, so StagedLines must keep delivering g_sn.
    BindGrid(ui->gridChosen, m_chosen,
             {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"ts_dj", QStringLiteral("价格"), 80, "￥,0.00", FooterKind::None, {}, {}, price},
              {"ts_taxdj",
               QStringLiteral("含税单价"),
               80,
               "￥,0.00",
               FooterKind::None,
               {},
               {},
               [] { return StrIsTrue(SysParam("cs_hs")); }},
              {"ts_sl", QStringLiteral("数量"), 60, "0.##"},
              {"ts_zje", QStringLiteral("总金额"), 90, "￥,0.00", FooterKind::None, {}, {}, price}});
    bindKeys(ui->btnOK, ui->btnCancel);
    onClick(ui->btnPick, &TF_Xsth_Add::btnPickClick);
    onClick(ui->btnModi, &TF_Xsth_Add::btnModiClick);
    onClick(ui->btnDele, &TF_Xsth_Add::btnDeleClick);
    onClick(ui->btnOK, &TF_Xsth_Add::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    onSignal(ui->gridChosen, &QTableView::doubleClicked, [this] { btnModiClick(); });
}

TF_Xsth_Add::~TF_Xsth_Add() {
    delete ui;
}

void TF_Xsth_Add::FormActivate() {
    ui->tKey->clear();
    ui->lblKey->setText(StrIsTrue(SysParam("cs_hcj"))
                                              ? QStringLiteral("输入商品编号或名称,回车查询：")
                                              : QStringLiteral("输入商品编号或名称查询商品："));
    // The target depends on the session's SubModuleCode, which the opener must have set. "xsthsh"
    // means a pending return, whose number is noted now; otherwise the number is asked for when
    // copying.
    const ReturnContext c = WindowRegistry::get<TF_Xsth>().context();
    m_pending = session().SubModuleCode == QLatin1String("xsthsh");
    m_filter.warehouseSn = c.warehouseSn;
    m_filter.customerSn = c.customerSn;
    m_pendingNo = m_pending ? c.docNo : QString();
    // Without this, a cancelled picker would still hold the document number and count of its
    // previous run.
    m_result = ReturnPick{};
    m_classes->reload();
    m_classes->selectNth(1);
    ui->cxPage->setCurrentIndex(0);
    // Setting the tab to 0 emits no signal if it was already there, so pageChanged cannot be
    // relied on to hide the tree and drop the class.
    ui->treeClass->hide();
    m_filter.classSn.clear();
    // Lines left in staging must be gone before reloadChosen() below, or they would show up and be
    // copied into this return.
    ClearTempLines();
    reloadList();
    reloadChosen();
}

void TF_Xsth_Add::pageChanged() {
    // "商品列表" shows the goods of the class picked in the tree.
    const bool byClass = ui->cxPage->currentIndex() == 1;
    ui->treeClass->setVisible(byClass);
    // On the first tab, or with no class selected, the class stays empty and the goods are not
    // narrowed by it.
    const GoodsClass* c = byClass ? m_classes->current() : nullptr;
    m_filter.classSn = c ? c->sn : QString();
    reloadList();
}

void TF_Xsth_Add::reloadChosen() {
    QSqlQuery q = StagedLines();
    m_chosen->load(q);
    ui->lblChosenFooter->setText(QStringLiteral("记录数：") + QString::number(m_chosen->rowCount()));
}

// Serves new and existing lines: a new one comes with row id 0 and "xsth_add", a change with the
// staged line's id and "xsth_modi". The session codes are cleared after the editor closes, and the
// chosen list is reloaded however it ended.
void TF_Xsth_Add::openEditor(LineMode mode, const QString& goods, qint64 rowId) {
    Session& s = session();
    s.ModuleCode = mode == LineMode::StageNew ? QStringLiteral("xsth_add") : QStringLiteral("xsth_modi");
    s.PickedKey = goods;
    TF_Xsth_Sele& editor = WindowRegistry::get<TF_Xsth_Sele>();
    editor.setTarget({mode, goods, m_filter.warehouseSn, m_filter.customerSn, rowId});
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadChosen();
}

void TF_Xsth_Add::btnPickClick() {
    if (currentRow() < 0) return;
    openEditor(LineMode::StageNew, currentValue("g_sn").toString(), 0);
}

void TF_Xsth_Add::btnModiClick() {
    const int r = FocusedRow(ui->gridChosen, *m_chosen);
    if (r < 0) return;
    openEditor(LineMode::StageChange, m_chosen->text(r, "g_sn"), m_chosen->value(r, "id").toLongLong());
}

void TF_Xsth_Add::btnDeleClick() {
    const int r = FocusedRow(ui->gridChosen, *m_chosen);
    // The row is tested first, so the question does not appear when nothing is selected.
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagedLine(m_chosen->value(r, "id").toLongLong());
    reloadChosen();
}

// Shared by OK and by closing with staged lines. A pending return receives them under the number
// noted at activation, a new one under the entry page's own number.
void TF_Xsth_Add::copy() {
    TF_Xsth& w = WindowRegistry::get<TF_Xsth>();
    const QString docNo = m_pending ? m_pendingNo : w.ownNumber();
    m_result.docNo = docNo;
    m_result.copied = CopyStagedToReturn(docNo);
    // Only the entry page is refreshed from here. For a pending return the result's number and
    // count are what the opener has to go by.
    if (!m_pending) w.reloadLines();
    reloadChosen();
}

void TF_Xsth_Add::btnOKClick() {
    // Copying comes before accept(), so the lines and the result are in place when the opener
    // continues.
    copy();
    accept();
}

bool TF_Xsth_Add::FormCloseQuery() {
    // Closing hands over two ways out for staged lines: copy() keeps them in the return,
    // ClearTempLines() drops them.
    return closeWithStaged(StagedCount(), [this] { copy(); }, [] { ClearTempLines(); }, kUnsavedDocQuestion);
}

bool TF_Xsth_Add::functionKey(int key) {
    // The order of the three functions matters: change, pick, delete.
    return StagingPickerKey(
        key, [this] { btnModiClick(); }, [this] { btnPickClick(); }, [this] { btnDeleClick(); });
}
