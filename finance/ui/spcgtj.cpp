/*
 * Shows a period's purchases as lines, sums per goods, sums per class and a class chart, and holds
 * the modal dialog that collects extra conditions. A query goes through search(), which hands a
 * list index to the base window's queryList; the lambdas registered in the constructor build the
 * source from current() and m_find. The chart has no rows of its own and draws from the class
 * list, so that list has to be queried first. m_find serves a single search, while m_classSn stays
 * until another class is chosen or the window is activated again.
 */
#include "spcgtj.h"
#include "chart.h"
#include "classtree.h"
#include "clock.h"
#include "docfields.h"
#include "docreport.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "listwindow.h"
#include "partypanel.h"
#include "picklists.h"
#include "settingscache.h"
#include "textutil.h"
#include "ui_spcgtj.h"
#include "ui_spcgtj_cx.h"
#include "uikit.h"
#include <QEvent>
#include <QMenu>
#include <QTreeWidget>

TF_Spcgtj_Cx::TF_Spcgtj_Cx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Spcgtj_Cx) {
    ui->setupUi(this);
    m_party = new PartyPanel(this, ui->tGhs, ui->btnGhs, ui->pnlGhs, ui->gridGhs, ui->btnGhsOK,
                             ui->btnGhsExit, true);
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ui->btnOK, ui->btnExit);
}

TF_Spcgtj_Cx::~TF_Spcgtj_Cx() {
    delete ui;
}

// Refills the choices at each activation and puts the combos back on their first item. find()
// relies on this order: item 0 of comDj and comJbr stands for no condition.
void TF_Spcgtj_Cx::FormActivate() {
    FillCombo(ui->comCk, SourceWarehouses(true));
    ui->comCk->setCurrentIndex(ui->comCk->count() ? 0 : -1);
    ui->comDj->clear();
    ui->comDj->addItems({QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单")});
    ComboItems salesmen;
    FillCodeComboWhereAllFirst(salesmen, "jxc_user", "u_name", QStringLiteral("所有业务员"),
                               "where coalesce(u_name, '') <> ''", "id", "u_sn");
    FillCombo(ui->comJbr, salesmen);
    ui->comJbr->setCurrentIndex(0);
    m_party->load();
    m_party->clear();
    ui->tGhs->setFocus();
}

// The test for > 0 leaves kind and purchaser at their defaults both for item 0 and for an empty
// combo at -1. Choosing the last entry of comDj, index 2, puts its text into kind.
spcgtj::Find TF_Spcgtj_Cx::find() const {
    spcgtj::Find f;
    f.supplierSn = m_party->sn();
    f.supplierText = ui->tGhs->text();
    if (ui->comJbr->currentIndex() > 0) f.purchaser = ui->comJbr->currentText();
    if (ui->comDj->currentIndex() > 0) f.kind = ui->comDj->currentText();
    f.warehouseSn = ComboCode(ui->comCk);
    return f;
}

TF_Spcgtj::TF_Spcgtj(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Spcgtj) {
    ui->setupUi(this);
    bindPeriod(ui->date1, ui->date2, ui->btnDate);
    bindKey(ui->tKey);
    InstallSearchKeyFilter(ui->tClass);
    ui->tClass->setReadOnly(true);
    // Empty parameters are enough here, since only the column set is read from these sources; the
    // lambdas build them again with the real parameters.
    SourceParams none;
    addList(
        ui->gridLines, spcgtj::Lines(none).columns,
        [this](const SourceParams&) { return spcgtj::Lines(current(), m_find).fetch(current()); },
        ui->lblFooter1);
    addList(
        ui->gridGoods, spcgtj::Goods(none).columns,
        [this](const SourceParams&) { return spcgtj::Goods(current(), m_find).fetch(current()); },
        ui->lblFooter2);
    // Classes is built without m_find, so the conditions of the find dialog narrow neither this
    // list nor the chart drawn from it.
    addList(
        ui->gridClasses, spcgtj::Classes(none).columns,
        [this](const SourceParams&) { return spcgtj::Classes(current()).fetch(current()); }, ui->lblFooter3);
    ui->pnlClass->hide();
    ui->tClass->installEventFilter(this);
    onClick(ui->btnQuery, &TF_Spcgtj::search);
    onClick(ui->btnFind, &TF_Spcgtj::btnFindClick);
    onClick(ui->btnView, &TF_Spcgtj::btnViewClick);
    onClick(ui->btnPrint, &TF_Spcgtj::btnPrintClick);
    // Chart is tab 3, while the registered lists have the indexes 0 to 2, so there is nothing to
    // export on that tab.
    onClick(ui->btnExport, [this] {
        if (ui->pageControl->currentIndex() != Chart) exportList(ui->pageControl->currentIndex());
    });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    // FormActivate switches the tab while m_init is set. Without this test that switch would start
    // a search with the previous period and class.
    onSignal(ui->pageControl, &QTabWidget::currentChanged, [this] {
        if (!m_init) search();
    });
    for (QRadioButton* r : {ui->rbBar, ui->rbPie})
        onClick(r, &TF_Spcgtj::drawChart);
    onClick(ui->btnClassOK, &TF_Spcgtj::classChosen);
    onSignal(ui->treeClass, &QTreeWidget::itemDoubleClicked, [this] { classChosen(); });
    connect(ui->btnClassExit, &QPushButton::clicked, ui->pnlClass, &QWidget::hide);
    onSignal(ui->gridLines, &QTableView::doubleClicked, [this] { btnViewClick(); });
    for (QTableView* g : {ui->gridLines, ui->gridGoods, ui->gridClasses}) {
        auto* menu = new QMenu(this);
        connect(menu->addAction(QStringLiteral("导出为Excel(&E)")), &QAction::triggered, ui->btnExport,
                &QPushButton::click);
        AttachGridMenu(g, menu);
    }
}

TF_Spcgtj::~TF_Spcgtj() {
    delete ui;
}

bool TF_Spcgtj::eventFilter(QObject* o, QEvent* e) {
    // A click in the class field opens the class panel.
    if (o == ui->tClass && e->type() == QEvent::MouseButtonPress) {
        ui->pnlClass->show();
        ui->pnlClass->raise();
    }
    return TStatWindow::eventFilter(o, e);
}

SourceParams TF_Spcgtj::current() const {
    SourceParams p = params();
    p.classSn = m_classSn;
    return p;
}

// m_init is raised before the first field is reset and lowered after the search at the end, so
// activation queries once, with the reset values.
void TF_Spcgtj::FormActivate() {
    m_init = true;
    m_find = {};
    ui->pnlClass->hide();
    ui->pageControl->setCurrentIndex(Lines);
    const QDate today = Clock::now().date();
    // The period starts on the first of the current month and ends today: on 17 May it is 1 May to
    // 17 May.
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    ui->tKey->clear();
    ui->tClass->setText(QStringLiteral("所有类别"));
    m_classSn.clear();
    ui->rbBar->setChecked(true);
    GoodsClassTree::of(ui->treeClass)->reload();
    TStatWindow::FormActivate();
    search();
    m_init = false;
    applyColumnRights();
}

// The base call goes first, so the state of the print button set here is the last one applied.
void TF_Spcgtj::applyColumnRights() {
    TStatWindow::applyColumnRights();
    ui->btnPrint->setEnabled(SysParams().CanSeeCostPrice);
}

bool TF_Spcgtj::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { search(); });
    return true;
}

void TF_Spcgtj::search() {
    const int tab = ui->pageControl->currentIndex();
    // The chart tab borrows the class list: tab 3 queries list 2, and the chart is then drawn from
    // the rows it brought.
    queryList(tab == Chart ? Classes : tab);
    if (tab == Chart) drawChart();
    // The advanced conditions hold for one search only.
    m_find = {};
}

// Reads the rows already held by the class list and does not query, so switching between bar and
// pie only redraws.
void TF_Spcgtj::drawChart() {
    ChartStyle style;
    style.kind = ui->rbPie->isChecked() ? ChartKind::Pie : ChartKind::Bar;
    style.title = spcgtj::ChartTitle(DateText(ui->date1->date()), DateText(ui->date2->date()));
    style.axisTitle = QStringLiteral("采购额(元)");
    ShowChart(ui->chartHost, ChartPointsFrom(list(Classes), "gc_name", "zje"), style);
}

void TF_Spcgtj::classChosen() {
    GoodsClassTree* tree = GoodsClassTree::of(ui->treeClass);
    // With no class selected the panel stays open and the old choice remains. Otherwise m_classSn
    // has to be set before search(), because current() copies it into the parameters.
    if (!tree->current()) return;
    m_classSn = tree->currentSn();
    ui->tClass->setText(tree->current()->name);
    ui->pnlClass->hide();
    search();
}

void TF_Spcgtj::btnFindClick() {
    const int tab = ui->pageControl->currentIndex();
    // Lines and Goods are the two lists whose sources take m_find, so the dialog is not offered on
    // the other tabs.
    if (tab != Lines && tab != Goods) return;
    auto& dlg = WindowRegistry::get<TF_Spcgtj_Cx>();
    if (Modal().run(dlg) != QDialog::Accepted) return;
    m_find = dlg.find();
    m_find.supplierText = ReplaceSpecialChars(m_find.supplierText.trimmed());
    search();
}

void TF_Spcgtj::btnViewClick() {
    if (ui->pageControl->currentIndex() != Lines || list(Lines).rowCount() == 0) return;
    const QString no = FocusedText(ui->gridLines, list(Lines), "gl_djh");
    // A document is previewed only when its number starts with CJ or CT; a double-click on a row
    // with another number does nothing.
    if (no.startsWith(QLatin1String("CJ")) || no.startsWith(QLatin1String("CT"))) PreviewStoredDoc(no, this);
}

void TF_Spcgtj::btnPrintClick() {
    const int tab = ui->pageControl->currentIndex();
    // Returning here also keeps the index below within titles, which has entries for tabs 0 to 2
    // only.
    if (tab == Chart) return;
    const QString range = DateText(ui->date1->date()) + QStringLiteral(" 至 ") + DateText(ui->date2->date());
    static const char* titles[] = {"商品采购统计", "商品采购汇总表", "商品采购分类汇总表"};
    printList(tab, QString::fromUtf8(titles[tab]),
              {(tab == Lines ? QStringLiteral("采购日期：") : QStringLiteral("统计日期：")) + range});
}
