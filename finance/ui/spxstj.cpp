/*
 * Shows sales on three pages: lines, goods and classes of a period, sales by supplier and sales by
 * customer. Each list is registered with a lambda that reads the page's fields and the stored
 * filters when the query is built, so a handler changes that state first and searches afterwards.
 * On the supplier and customer pages the focused row of the upper list decides what the lower one
 * shows, so each upper search is followed by setDjList() or setSubList(). m_activating mutes the
 * handlers that test it while fields are being reset.
 */
#include "spxstj.h"
#include "chart.h"
#include "classtree.h"
#include "clock.h"
#include "datemenu.h"
#include "docfields.h"
#include "docreport.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "listwindow.h"
#include "menuregistry.h"
#include "session.h"
#include "spxstj_fx.h"
#include "textutil.h"
#include "ui_spxstj.h"
#include "uikit.h"
#include <QChartView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

using namespace spxstj;

namespace {
// The text of the class fields while m_classSn is empty for that page; both are reset together.
const QString kAllClasses = QStringLiteral("所有类别");

bool profitRight() {
    return ColumnRightGranted(ColumnRight::Profit);
}

} // namespace

// Registers the lists, wires the numbered widgets of the three pages and attaches the menus. The
// signals of the combos and radio buttons are connected after comShow is filled, so filling it
// draws nothing.
TF_Spxstj::TF_Spxstj(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Spxstj) {
    ui->setupUi(this);
    bindWarehouse(ui->comCk1, [] { return SourceWarehouses(true); });
    // Every list asks its page's own period and pickers; the rest of a long one comes on a worker.
    using Query = SourceQuery;
    // The lambda reads m_filter when a query is built, not now, so a confirmed filter dialog needs
    // no new registration.
    addSourceList(
        ui->gridLines, SalesLines().columns, [this] { return Query{SalesLines(m_filter), pageParams(1)}; },
        ui->lblFooterLines);
    addSourceList(
        ui->gridGoods, SalesGoods().columns, [this] { return Query{SalesGoods(m_filter), pageParams(1)}; },
        ui->lblFooterGoods);
    addSourceList(
        ui->gridClasses, SalesClasses().columns,
        [this] { return Query{SalesClasses(m_filter), pageParams(1)}; }, ui->lblFooterClasses);
    addSourceList(
        ui->gridSuppliers, SupplierSalesColumns(),
        [this] {
            QVariantList values;
            // The period, party and class of page 2 are already worked into this statement and its
            // values. The query below therefore gets plain session parameters rather than
            // pageParams(2).
            const QString sql = SupplierSalesStatement(pageParams(2), m_adv[0], values);
            return Query{DataSource::ofStatement(QStringLiteral("spxstj.suppliers"), sql, values,
                                                 SupplierSalesColumns(), QString()),
                         SourceParams::ofSession()};
        },
        ui->lblFooterSuppliers);
    addSourceList(
        ui->gridSupLines, spxstj::SupplierLines(QString()).columns,
        [this] { return Query{spxstj::SupplierLines(m_supplierDetail), detailParams(2)}; },
        ui->lblFooterSupLines);
    addSourceList(
        ui->gridCustomers, CustomerSales().columns,
        [this] { return Query{CustomerSales(m_adv[1]), pageParams(3)}; }, ui->lblFooterCustomers);
    addSourceList(
        ui->gridCusLines, spxstj::CustomerLines(QString()).columns,
        [this] { return Query{spxstj::CustomerLines(m_customerDetail), detailParams(3)}; },
        ui->lblFooterCusLines);
    // Serves two views of the customer page: the summary grid shows these rows, and the customer
    // chart is drawn from them.
    addSourceList(
        ui->gridCusGoods, spxstj::CustomerGoods(QString()).columns,
        [this] { return Query{spxstj::CustomerGoods(m_customerDetail), detailParams(3)}; },
        ui->lblFooterCusGoods);

    // The form has to keep these numbered names, since findChild returns null for an unknown one
    // and the results are used untested. A preset period searches its own page through
    // searchPage(i).
    for (int i = 1; i <= 3; ++i) {
        auto* from = findChild<QDateEdit*>(QStringLiteral("date%1a").arg(i));
        auto* to = findChild<QDateEdit*>(QStringLiteral("date%1b").arg(i));
        auto* presets = findChild<QToolButton*>(QStringLiteral("btnDate%1").arg(i));
        presets->setMenu(DatePresetMenu(this, from, to, [this, i] { searchPage(i); }));
        presets->setPopupMode(QToolButton::InstantPopup);
    }
    for (QLineEdit* box : {ui->tGoods1, ui->tSupplier, ui->tCustomer})
        InstallSearchKeyFilter(box);
    // setKhChartValue() uses the index of this combo to choose a field, so the order here has to
    // match its fields array.
    ui->comShow->addItems(
        {QStringLiteral("销售金额"), QStringLiteral("销售数量"), QStringLiteral("销售利润")});
    bindPanels();

    onClick(ui->btnSearch1, &TF_Spxstj::btnSearch1Click);
    onClick(ui->btnSearch2, &TF_Spxstj::btnSearch2Click);
    onClick(ui->btnSearch3, &TF_Spxstj::btnSearch3Click);
    onClick(ui->btnFilter, &TF_Spxstj::openFilter);
    onClick(ui->btnAdv2, [this] { openAdvanced(2); });
    onClick(ui->btnAdv3, [this] { openAdvanced(3); });
    for (QPushButton* b : {ui->btnView1, ui->btnView2, ui->btnView3})
        onClick(b, &TF_Spxstj::prinDj);
    for (QPushButton* b : {ui->btnAnalysis1, ui->btnAnalysis3})
        onClick(b, &TF_Spxstj::openAnalysis);
    for (QPushButton* b : {ui->btnExport1, ui->btnExport2, ui->btnExport3})
        onClick(b, &TF_Spxstj::exportShown);
    for (QPushButton* b : {ui->btnPrint1, ui->btnPrint2, ui->btnPrint3})
        onClick(b, &TF_Spxstj::printShown);
    for (QPushButton* b : {ui->btnExit1, ui->btnExit2, ui->btnExit3})
        connect(b, &QPushButton::clicked, this, &QDialog::close);

    onSignal(ui->pages, &QTabWidget::currentChanged, [this](int p) { pageChanged(p); });
    onSignal(ui->tabs1, &QTabWidget::currentChanged, [this] {
        if (!m_activating) btnSearch1Click();
    });
    onSignal(ui->comCk1, &QComboBox::currentIndexChanged, [this] {
        if (!m_activating) btnSearch1Click();
    });
    // Switching between bar and pie emits toggled from both buttons; only the one that went on
    // redraws.
    for (QRadioButton* r : {ui->rbBar, ui->rbPie})
        onSignal(r, &QRadioButton::toggled, [this](bool on) {
            if (on) setChartValue();
        });
    // The flag is tested as well, because enterPartyPage() checks rbDetail while the page is still
    // being reset and searches by itself afterwards.
    for (QRadioButton* r : {ui->rbDetail, ui->rbSummary, ui->rbChart})
        onSignal(r, &QRadioButton::toggled, [this](bool on) {
            if (on && !m_activating) setSubList();
        });
    onSignal(ui->comShow, &QComboBox::currentIndexChanged, [this] { setKhChartValue(); });
    // A click on a supplier or customer refreshes only the lower list; the upper one is not
    // queried again.
    onSignal(ui->gridSuppliers, &QTableView::clicked, [this] { setDjList(); });
    onSignal(ui->gridCustomers, &QTableView::clicked, [this] { setSubList(); });
    for (QTableView* g : {ui->gridLines, ui->gridGoods, ui->gridCusLines, ui->gridCusGoods})
        onSignal(g, &QTableView::doubleClicked, [this] { openAnalysis(); });

    // Right-click menus.
    for (QTableView* g : {ui->gridLines, ui->gridGoods}) {
        auto* menu = new QMenu(this);
        onTriggered(menu->addAction(QStringLiteral("单品分析(&Y)")), &TF_Spxstj::openAnalysis);
        onTriggered(menu->addAction(QStringLiteral("查看单据(&Z)")), &TF_Spxstj::prinDj);
        onTriggered(menu->addAction(QStringLiteral("导出Excel(&E)")), &TF_Spxstj::exportShown);
        AttachGridMenu(g, menu);
    }
    for (QTableView* g : {ui->gridSuppliers, ui->gridCustomers}) {
        auto* menu = new QMenu(this);
        onTriggered(menu->addAction(QStringLiteral("导出Excel(&E)")), &TF_Spxstj::exportShown);
        AttachGridMenu(g, menu);
    }
}

TF_Spxstj::~TF_Spxstj() {
    delete ui;
}

// Turns the tab index into the page number used in widget names and in the functions below: tab 0
// is page 1, with date1a and date1b.
int TF_Spxstj::page() const {
    return ui->pages->currentIndex() + 1;
}

SourceParams TF_Spxstj::pageParams(int page) const {
    SourceParams p = SourceParams::ofSession();
    const auto* from = findChild<QDateEdit*>(QStringLiteral("date%1a").arg(page));
    const auto* to = findChild<QDateEdit*>(QStringLiteral("date%1b").arg(page));
    p.from = DateText(from->date());
    p.to = DateText(to->date());
    // The array starts at 0 and pages at 1, so page 3 reads m_classSn[2].
    p.classSn = m_classSn[page - 1];
    // Page 1 takes the warehouse, the goods text and the customer from the filter dialog. Pages 2
    // and 3 take the party chosen in their own picker and leave warehouse and key as ofSession()
    // gave them.
    if (page == 1) {
        p.warehouseSn = ComboCode(ui->comCk1);
        p.partySn = m_filterCustomer;
        p.key = ReplaceSpecialChars(ui->tGoods1->text().trimmed());
    } else {
        p.partySn = page == 2 ? m_supplierSn : m_customerSn;
    }
    return p;
}

SourceParams TF_Spxstj::detailParams(int page) const {
    // The lower list of the party pages is asked about the party chosen above it.
    SourceParams p = pageParams(page);
    // partySn holds the party of the page's picker. The one focused in the upper list reaches the
    // query another way, through the source built from m_supplierDetail or m_customerDetail.
    p.partySn.clear();
    return p;
}

// Clears filters and classes, sets the three periods and returns to the first list. The supplier
// and customer pages are reset again by enterPartyPage() when they are entered.
void TF_Spxstj::FormActivate() {
    m_activating = true;
    m_filter = {};
    m_filterCustomer.clear();
    m_filterWarehouse.clear();
    for (QString& c : m_classSn)
        c.clear();
    for (QLineEdit* c : {ui->tClass1, ui->tClass2, ui->tClass3})
        c->setText(kAllClasses);
    ui->tGoods1->clear();
    const QDate today = Clock::now().date();
    for (int i = 1; i <= 3; ++i) {
        // The period begins on the first of the current month and ends today: on 17 May it is 1
        // May to 17 May.
        findChild<QDateEdit*>(QStringLiteral("date%1a").arg(i))
            ->setDate(QDate(today.year(), today.month(), 1));
        findChild<QDateEdit*>(QStringLiteral("date%1b").arg(i))->setDate(today);
    }
    // The frame fills the warehouse combo (its first item chosen) and applies the column rights.
    TStatWindow::FormActivate();
    GoodsClassTree::of(ui->treeClass)->reload();
    ui->pnlClass->hide();
    {
        const QSignalBlocker quiet(ui->pages);
        ui->pages->setCurrentIndex(0);
    }
    // This may change the tab, whose handler would search at once; m_activating holds it back, and
    // the call below does the one search.
    ui->tabs1->setCurrentIndex(0);
    btnSearch1Click();
    m_activating = false;
    applyColumnRights();
}

// The print buttons are set after the base call, so the profit right has the last word on them.
void TF_Spxstj::applyColumnRights() {
    TStatWindow::applyColumnRights();
    for (QPushButton* b : {ui->btnPrint1, ui->btnPrint2, ui->btnPrint3})
        b->setEnabled(profitRight());
}

bool TF_Spxstj::functionKey(int key) {
    if (key == Qt::Key_F2) {
        searchPage(page());
        return true;
    }
    // "确定(F5)" of a party picker while it is shown.
    if (key == Qt::Key_F5 && page() > 1) {
        QWidget* panel = page() == 2 ? ui->pnlSupplier : ui->pnlCustomer;
        if (panel->isVisible()) {
            partyPicked(page());
            return true;
        }
    }
    return false;
}

void TF_Spxstj::searchPage(int p) {
    if (p == 1)
        btnSearch1Click();
    else if (p == 2)
        btnSearch2Click();
    else
        btnSearch3Click();
}

void TF_Spxstj::pageChanged(int index) {
    // Returning to page 1 keeps its fields and rows, while the supplier and customer pages start
    // afresh each time they are entered.
    if (index == 0) return;
    enterPartyPage(index + 1);
}

// Resets a supplier or customer page, p being 2 or 3, and then searches it. The flag has to be
// lowered before the search, and the party, class and conditions cleared before it, because the
// query is built from them.
void TF_Spxstj::enterPartyPage(int p) {
    m_activating = true;
    const bool suppliers = p == 2;
    // m_adv holds the conditions of pages 2 and 3 only, so page 2 uses entry 0 and page 3 entry 1.
    m_adv[p - 2] = {};
    clearParty(p);
    const QDate today = Clock::now().date();
    findChild<QDateEdit*>(QStringLiteral("date%1a").arg(p))->setDate(QDate(today.year(), today.month(), 1));
    findChild<QDateEdit*>(QStringLiteral("date%1b").arg(p))->setDate(today);
    m_classSn[p - 1].clear();
    findChild<QLineEdit*>(QStringLiteral("tClass%1").arg(p))->setText(kAllClasses);
    refillPartyPicker(p);
    (suppliers ? ui->chkAllSupplier : ui->chkAllCustomer)->setChecked(false);
    if (!suppliers) {
        ui->rbDetail->setChecked(true);
        // The handler of rbDetail is muted here, so the stack is moved to the matching page by
        // hand.
        ui->stackCustomer->setCurrentIndex(0);
    }
    m_activating = false;
    searchPage(p);
}

void TF_Spxstj::btnSearch1Click() {
    switch (ui->tabs1->currentIndex()) {
    case 0:
        queryList(Lines);
        break;
    case 1:
        queryList(Goods);
        break;
    // Tabs 2 and 3 share the class list: tab 2 shows its rows and tab 3 the chart, which is drawn
    // after the query so that it uses the new rows.
    default:
        queryList(Classes);
        if (ui->tabs1->currentIndex() == 3) setChartValue();
        break;
    }
}

void TF_Spxstj::btnSearch2Click() {
    queryList(Suppliers);
    // The new rows may put another supplier in focus or leave none, so the lower list has to be
    // brought into line after each search.
    setDjList();
}

void TF_Spxstj::btnSearch3Click() {
    queryList(Customers);
    setSubList();
}

// Fills the lower supplier list from the focused upper row. The code is stored before queryList,
// whose lambda reads it.
void TF_Spxstj::setDjList() {
    const ListModel& m = list(Suppliers);
    const int r = FocusedRow(ui->gridSuppliers, m);
    m_supplierDetail = r < 0 ? QString() : m.text(r, "ghs_sn");
    ui->lblSupDetail->setText(r < 0 ? QString() : m.text(r, "ghs_name"));
    // Without a supplier the rows are replaced by none and the fields kept. Otherwise the lines of
    // the supplier shown before would stay under an empty heading.
    if (m_supplierDetail.isEmpty())
        showRows(SupplierLines, SourceRows{list(SupplierLines).fields(), {}});
    else
        queryList(SupplierLines);
}

// Fills the lower half of the customer page for the focused customer and the view chosen by the
// radio buttons. It runs after each customer search, on a click in the upper list and when the
// view changes.
void TF_Spxstj::setSubList() {
    const ListModel& m = list(Customers);
    const int r = FocusedRow(ui->gridCustomers, m);
    m_customerDetail = r < 0 ? QString() : m.text(r, "kh_sn");
    ui->lblCusDetail->setText(r < 0 ? QString() : m.text(r, "kh_name"));
    // 0 is the detail view, 1 the summary and 2 the chart; the number is also the page of
    // stackCustomer.
    const int lower = ui->rbDetail->isChecked() ? 0 : ui->rbSummary->isChecked() ? 1 : 2;
    ui->stackCustomer->setCurrentIndex(lower);
    // Summary and chart both need the goods sums: with the chart chosen, lower is 2 and
    // CustomerGoods is queried, and the last line then draws from it.
    const int i = lower == 0 ? CustomerLines : CustomerGoods;
    if (m_customerDetail.isEmpty())
        showRows(i, SourceRows{list(i).fields(), {}});
    else
        queryList(i);
    // Has to come after both the stack change and the query, since setKhChartValue() returns
    // unless stack page 2 is shown and reads the rows of the list.
    if (lower == 2) setKhChartValue();
}

// Draws from the rows the class list already holds. It does not query, so btnSearch1Click()
// refreshes that list before calling it.
void TF_Spxstj::setChartValue() {
    ChartStyle style;
    style.kind = ui->rbPie->isChecked() ? ChartKind::Pie : ChartKind::Bar;
    style.title = QStringLiteral("分类销售额(") + DateText(ui->date1a->date()) + QStringLiteral("至") +
                  DateText(ui->date1b->date()) + QStringLiteral(") 统计仓库：") + ui->comCk1->currentText();
    style.axisTitle = QStringLiteral("销售额(元)");
    ShowChart(ui->chartClasses, ChartPointsFrom(list(Classes), "gc_name", "zje"), style);
}

void TF_Spxstj::setKhChartValue() {
    // A change of comShow also ends up here, and it matters only while the chart is the view
    // shown.
    if (ui->stackCustomer->currentIndex() != 2) return;
    static const char* fields[] = {"zje", "xssl", "lr"};
    ChartStyle style;
    style.kind = ChartKind::Pie;
    style.axisTitle = ui->comShow->currentText();
    // An unselected combo has index -1, which the clamp turns into 0, so zje is drawn.
    const int c = qBound(0, ui->comShow->currentIndex(), 2);
    ShowChart(ui->chartCustomer, ChartPointsFrom(list(CustomerGoods), "g_name", fields[c]), style);
}

int TF_Spxstj::shownList() const {
    switch (page()) {
    case 1:
        // The first three tabs share their index with their lists. The chart tab, 3, has no list
        // and gives -1, which export and print take as nothing to do.
        return ui->tabs1->currentIndex() <= 2 ? ui->tabs1->currentIndex() : -1;
    case 2:
        return Suppliers;
    default:
        return Customers;
    }
}

// Previews the document behind the focused row. Only the three line lists are read for a document
// number; in other views i stays -1 and nothing happens.
void TF_Spxstj::prinDj() {
    int i = -1;
    if (page() == 1 && ui->tabs1->currentIndex() == 0)
        i = Lines;
    else if (page() == 2)
        i = SupplierLines;
    else if (page() == 3 && ui->stackCustomer->currentIndex() == 0)
        i = CustomerLines;
    if (i < 0 || list(i).rowCount() == 0) return;
    const QString no = FocusedText(listGrid(i), list(i), "gl_djh");
    if (!DocumentViewable(no)) return;
    PreviewStoredDoc(no, this);
}

void TF_Spxstj::openAnalysis() {
    int i = -1;
    // Tabs 0 and 1 of page 1 and the first two customer views show goods that can be analysed.
    // Page 2 matches neither branch, so the call ends at the next test.
    if (page() == 1 && ui->tabs1->currentIndex() <= 1)
        i = ui->tabs1->currentIndex() == 0 ? Lines : Goods;
    else if (page() == 3 && ui->stackCustomer->currentIndex() < 2)
        i = ui->stackCustomer->currentIndex() == 0 ? CustomerLines : CustomerGoods;
    if (i < 0 || list(i).rowCount() == 0) return;
    const QString goods = FocusedText(listGrid(i), list(i), "g_sn");
    // An empty code and the code of eight zeros do not open the analysis.
    if (goods.isEmpty() || goods == QLatin1String("00000000")) return;
    // The analysis window takes the goods code and shows the goods name in its label.
    session().PickedKey = goods;
    // The name is set before the window is opened, and it is read from the same focused row as the
    // code.
    WindowRegistry::get<TF_Spxstj_Fx>().nameLabel()->setText(FocusedText(listGrid(i), list(i), "g_name"));
    OpenMenuWindow(QStringLiteral("TF_Spxstj_Fx"));
    // Cleared once the window has been opened, so that the code does not stay in the session for
    // whatever reads PickedKey next.
    session().PickedKey.clear();
}

void TF_Spxstj::exportShown() {
    const int i = shownList();
    if (i >= 0) exportList(i);
}

// Prints the upper list on pages 2 and 3, whatever the lower half shows. titles is used for page 1
// only, where i is 0 to 2 because the chart's -1 has already returned.
void TF_Spxstj::printShown() {
    const int i = shownList();
    if (i < 0) return;
    static const QString titles[] = {QStringLiteral("销售统计报表"), QStringLiteral("销售商品汇总表"),
                                     QStringLiteral("销售商品分类统计表")};
    const int p = page();
    QString title = p == 1   ? titles[i]
                    : p == 2 ? QStringLiteral("供货商商品销售利润统计报表")
                             : QStringLiteral("客户销售利润统计报表");
    const SourceParams params = pageParams(p);
    QStringList header{QStringLiteral("统计日期：") + params.from + QStringLiteral("至") + params.to};
    if (p == 1) header << QStringLiteral("统计仓库：") + ui->comCk1->currentText().trimmed();
    printList(i, title, header);
}

// Takes over the conditions of the filter dialog and searches page 1. Leaving the dialog
// unconfirmed changes nothing; after confirmation m_filter stays in force until the next one or
// until the window is activated again.
void TF_Spxstj::openFilter() {
    auto& dlg = WindowRegistry::get<TF_Spxstj_Cx>();
    Modal().run(dlg);
    if (!dlg.confirmed()) return;
    m_filter = dlg.filter();
    m_filterCustomer = dlg.customerSn();
    m_filterWarehouse = dlg.warehouseSn();
    {
        // Choosing the warehouse would start a search through the combo's handler. It is silenced
        // so that the call below searches once, with all conditions in place.
        const QSignalBlocker quiet(ui->comCk1);
        const int at = ui->comCk1->findText(dlg.warehouseText());
        // findText returns -1 when the combo has no such entry, and the warehouse shown then stays
        // selected.
        if (at >= 0) ui->comCk1->setCurrentIndex(at);
    }
    btnSearch1Click();
    // The dialog forgets its customer when it opens again; so does the next search.
    m_filterCustomer.clear();
}

void TF_Spxstj::openAdvanced(int p) {
    // The casts give both branches one common type, so the rest of the function treats the two
    // dialogs alike.
    TStatAdvancedQuery* dlg = p == 2 ? static_cast<TStatAdvancedQuery*>(&WindowRegistry::get<TF_Spxstj_Ghs>())
                                     : static_cast<TStatAdvancedQuery*>(&WindowRegistry::get<TF_Spxstj_Kh>());
    Modal().run(*dlg);
    // Stored before the search, because the page's query reads this entry: page 2 uses m_adv[0]
    // and page 3 m_adv[1].
    m_adv[p - 2] = dlg->filter();
    searchPage(p);
}
