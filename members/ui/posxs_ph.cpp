/*
 * Runs three parallel ranking pages from one set of code: a page number picks that page's widgets
 * out of small arrays and is also the index of its list. Searches go through search(), which
 * refills the list and then redraws the chart only if the chart tab is in front. The chart is
 * built from the list's rows, so the list has to be filled first. m_init is up while code sets the
 * widgets, so that their change signals start no drawing or page reset. FormActivate loads the
 * choices and resets the pages, and each reset ends in a search.
 */
#include "posxs_ph.h"
#include "chart.h"
#include "classtree.h"
#include "clock.h"
#include "datemenu.h"
#include "docfields.h"
#include "listwindow.h"
#include "poslsz.h"
#include "posph.h"
#include "settingscache.h"
#include "ui_posxs_ph.h"
#include <QChartView>
#include <QEvent>
#include <QTreeWidget>

namespace {
// The measure field a chart content shows, in the order of the content list.
const char* const kContentFields[] = {"xsje", "xssl", "xslr", "lrl"};
// Both this array and kTitles are indexed by page number, so their order must follow the Page
// enum: Goods, Cashier, Class.
const char* const kNameFields[] = {"g_name", "a_name", "gc_name"};
const char* const kTitles[] = {"POS商品销售排行统计", "POS收银员销售排行统计", "POS商品类别销售排行统计"};
} // namespace

TF_Posxs_Ph::TF_Posxs_Ph(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Posxs_Ph) {
    ui->setupUi(this);
    QTableView* grids[] = {ui->grid1, ui->grid2, ui->grid3};
    QLabel* footers[] = {ui->lblFooter1, ui->lblFooter2, ui->lblFooter3};
    const PosRankBy kinds[] = {PosRankBy::Goods, PosRankBy::Cashier, PosRankBy::Class};
    // The lists are added in page order, because list(), queryList() and exportList() are later
    // called with the page number as the list index.
    for (int p = 0; p < 3; ++p) {
        const PosRankBy by = kinds[p];
        // The source with the empty filter serves only for its columns. The fetch builds a new
        // source on each call, so filter and dates are read when the query runs, not when the
        // window is built.
        addList(
            grids[p], PosRankSource(by, QString()).columns,
            [this, p, by](const SourceParams& base) {
                // The window's common parameters are copied and only the period is replaced, since
                // each page has date fields of its own.
                SourceParams sp = base;
                sp.from = from(p);
                sp.to = to(p);
                return PosRankSource(by, pageFilter(p)).fetch(sp);
            },
            footers[p]);
    }
    QDateEdit* froms[] = {ui->dateFrom1, ui->dateFrom2, ui->dateFrom3};
    QDateEdit* tos[] = {ui->dateTo1, ui->dateTo2, ui->dateTo3};
    QToolButton* presets[] = {ui->btnDate1, ui->btnDate2, ui->btnDate3};
    QPushButton* queries[] = {ui->btnQuery1, ui->btnQuery2, ui->btnQuery3};
    QPushButton* prints[] = {ui->btnPrint1, ui->btnPrint2, ui->btnPrint3};
    QPushButton* exports[] = {ui->btnExport1, ui->btnExport2, ui->btnExport3};
    QPushButton* exits[] = {ui->btnExit1, ui->btnExit2, ui->btnExit3};
    QComboBox* contents[] = {ui->comContent1, ui->comContent2, ui->comContent3};
    QRadioButton* bars[] = {ui->rbBar1, ui->rbBar2, ui->rbBar3};
    QRadioButton* pies[] = {ui->rbPie1, ui->rbPie2, ui->rbPie3};
    QTabWidget* shows[] = {ui->showPage1, ui->showPage2, ui->showPage3};
    for (int p = 0; p < 3; ++p) {
        for (QDateEdit* d : {froms[p], tos[p]}) {
            d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            d->setCalendarPopup(true);
        }
        presets[p]->setMenu(DatePresetMenu(this, froms[p], tos[p], [this, p] { search(p); }));
        presets[p]->setPopupMode(QToolButton::InstantPopup);
        onClick(queries[p], [this, p] { search(p); });
        onClick(prints[p], [this, p] { print(p); });
        onClick(exports[p], [this, p] { exportList(p); });
        connect(exits[p], &QPushButton::clicked, this, &QDialog::close);
        // Another measure is drawn from the rows already loaded, without a new query. The test of
        // m_init ignores the index change that resetPage makes.
        onSignal(contents[p], &QComboBox::currentIndexChanged, [this, p] {
            if (!m_init) drawChart(p);
        });
        // No test of m_init is needed here, because setChecked() in resetPage does not emit
        // clicked().
        for (QRadioButton* r : {bars[p], pies[p]})
            onClick(r, [this, p] { drawChart(p); });
        // Sub-tab 1 holds the chart. It is drawn on entering, because search() leaves it out while
        // the table tab is in front.
        onSignal(shows[p], &QTabWidget::currentChanged, [this, p](int sub) {
            if (sub == 1 && !m_init) drawChart(p);
        });
    }
    InstallSearchKeyFilter(ui->edtGoods);
    onSignal(ui->edtGoods, &QLineEdit::returnPressed, [this] { search(Goods); });
    // activated() comes only from the user's choice, so filling the combo and selecting its last
    // entry in FormActivate starts no search.
    onSignal(ui->comCashier, &QComboBox::activated, [this] { search(Cashier); });
    connect(ui->cxPage, &QTabWidget::currentChanged, this, [this](int p) {
        // The cashier and class pages start afresh each time they are entered.
        if (!m_init && p != Goods) Guard([this, p] { resetPage(p); });
    });
    ui->pnlClass->hide();
    // The filter lets eventFilter() open the class panel when the field is clicked.
    ui->edtClass->installEventFilter(this);
    onClick(ui->btnClassOK, &TF_Posxs_Ph::chooseClass);
    onSignal(ui->treeClass, &QTreeWidget::itemDoubleClicked, [this] { chooseClass(); });
    connect(ui->btnClassExit, &QPushButton::clicked, ui->pnlClass, &QWidget::hide);
}

TF_Posxs_Ph::~TF_Posxs_Ph() {
    delete ui;
}

// The page number indexes the array directly, here and in the other page methods, so it must be 0
// to 2.
QString TF_Posxs_Ph::from(int page) const {
    const QDateEdit* d[] = {ui->dateFrom1, ui->dateFrom2, ui->dateFrom3};
    return DateText(d[page]->date());
}

QString TF_Posxs_Ph::to(int page) const {
    const QDateEdit* d[] = {ui->dateTo1, ui->dateTo2, ui->dateTo3};
    return DateText(d[page]->date());
}

// The class page filters by the stored m_classSn and not by the tree's current item, so moving
// about in the tree changes nothing until chooseClass() takes the choice over.
QString TF_Posxs_Ph::pageFilter(int page) const {
    switch (page) {
    case Goods:
        return ui->edtGoods->text();
    case Cashier:
        return ComboCode(ui->comCashier);
    default:
        return m_classSn;
    }
}

void TF_Posxs_Ph::FormActivate() {
    // The flag stays up for the whole activation. resetPage() puts back the value it found, so the
    // three calls below do not lower it early.
    m_init = true;
    TStatWindow::FormActivate();
    ui->cxPage->setCurrentIndex(Goods);
    FillCombo(ui->comCashier, PosCashierChoices());
    ui->comCashier->setCurrentIndex(ui->comCashier->count() - 1); // "所有收银员"
    ui->edtGoods->clear();
    // The reload comes before the reading, so that m_classSn and the name shown both belong to the
    // current item of the fresh tree. Without a current item the name is empty.
    GoodsClassTree* tree = GoodsClassTree::of(ui->treeClass);
    tree->reload();
    m_classSn = tree->currentSn();
    ui->edtClass->setText(ui->treeClass->currentItem() ? ui->treeClass->currentItem()->text(0) : QString());
    ui->pnlClass->hide();
    for (int p = 0; p < 3; ++p)
        resetPage(p);
    ui->cxPage->setCurrentIndex(Goods);
    m_init = false;
}

// Puts one page back to its starting state and searches it. Opened on 15 March, the period runs
// from 1 March to 15 March. As the table tab is put in front, the closing search fills the list
// and leaves the chart until its tab is opened.
void TF_Posxs_Ph::resetPage(int page) {
    // The old value is kept because there are two kinds of caller: FormActivate has the flag up
    // already and needs it to stay up, while a page change comes with it down.
    const bool quiet = m_init;
    m_init = true;
    const QDate today = Clock::now().date();
    QDateEdit* froms[] = {ui->dateFrom1, ui->dateFrom2, ui->dateFrom3};
    QDateEdit* tos[] = {ui->dateTo1, ui->dateTo2, ui->dateTo3};
    QComboBox* contents[] = {ui->comContent1, ui->comContent2, ui->comContent3};
    QRadioButton* bars[] = {ui->rbBar1, ui->rbBar2, ui->rbBar3};
    QTabWidget* shows[] = {ui->showPage1, ui->showPage2, ui->showPage3};
    froms[page]->setDate(QDate(today.year(), today.month(), 1));
    tos[page]->setDate(today);
    contents[page]->setCurrentIndex(0);
    bars[page]->setChecked(true);
    shows[page]->setCurrentIndex(0);
    m_init = quiet;
    search(page);
}

void TF_Posxs_Ph::search(int page) {
    queryList(page);
    const QTabWidget* shows[] = {ui->showPage1, ui->showPage2, ui->showPage3};
    if (shows[page]->currentIndex() == 1) drawChart(page);
}

// Draws from the rows the list holds now and does nothing when there are none.
void TF_Posxs_Ph::drawChart(int page) {
    if (list(page).rowCount() == 0) return;
    const QComboBox* contents[] = {ui->comContent1, ui->comContent2, ui->comContent3};
    const QRadioButton* pies[] = {ui->rbPie1, ui->rbPie2, ui->rbPie3};
    QWidget* hosts[] = {ui->chartHost1, ui->chartHost2, ui->chartHost3};
    // A combo without a selection reports -1. That becomes 0, the first measure, so kContentFields
    // is never read before its start.
    const int content = qMax(0, contents[page]->currentIndex());
    // Only the pie has a legend. The hues of the loop below step by 47 degrees and wrap at 360: i
    // = 7 gives 329, i = 8 gives 376 - 360 = 16. Neighbours stay far apart and the twelve hues all
    // differ.
    ChartStyle style;
    style.kind = pies[page]->isChecked() ? ChartKind::Pie : ChartKind::Bar;
    style.legend = style.kind == ChartKind::Pie;
    style.axisTitle = contents[page]->currentText();
    // A colour of its own for each bar or slice.
    for (int i = 0; i < 12; ++i)
        style.colours << QColor::fromHsv((i * 47) % 360, 170, 220);
    ShowChart(hosts[page],
              ChartPointsFrom(list(page), QString::fromLatin1(kNameFields[page]),
                              QString::fromLatin1(kContentFields[content])),
              style);
}

// The view is looked up among the host's children on each call, so there is no member to keep in
// step with what ShowChart() puts there.
QChartView* TF_Posxs_Ph::chartView(int page) const {
    const QWidget* hosts[] = {ui->chartHost1, ui->chartHost2, ui->chartHost3};
    return hosts[page]->findChild<QChartView*>();
}

QStringList TF_Posxs_Ph::periodLines(int page) const {
    return {QStringLiteral("查询时间：") + from(page) + QStringLiteral(" 至 ") + to(page)};
}

void TF_Posxs_Ph::print(int page) {
    printList(page, QString::fromUtf8(kTitles[page]), periodLines(page));
}

void TF_Posxs_Ph::applyColumnRights() {
    TStatWindow::applyColumnRights();
    // Amounts, profit and rate, and so their prints, need the sales-price right.
    const bool sales = SysParams().CanSeeSalesPrice;
    for (QPushButton* b : {ui->btnPrint1, ui->btnPrint2, ui->btnPrint3})
        b->setEnabled(sales);
}

void TF_Posxs_Ph::chooseClass() {
    GoodsClassTree* tree = GoodsClassTree::of(ui->treeClass);
    // With no current item the earlier class stays in force and the panel stays open.
    if (!ui->treeClass->currentItem()) return;
    m_classSn = tree->currentSn();
    ui->edtClass->setText(ui->treeClass->currentItem()->text(0));
    ui->pnlClass->hide();
    search(Class);
}

bool TF_Posxs_Ph::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->edtClass && e->type() == QEvent::MouseButtonPress) {
        ui->pnlClass->show();
        // Returning true consumes the press, so the edit field itself does not see it.
        return true;
    }
    return TStatWindow::eventFilter(o, e);
}

bool TF_Posxs_Ph::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    // The tab index serves as the page number, so the tabs of cxPage must stand in the order of
    // the Page enum.
    search(ui->cxPage->currentIndex());
    return true;
}
