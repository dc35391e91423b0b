/*
 * Shows sales statistics per salesman on two pages: a detail page with inner tabs for documents,
 * goods and sale lines, and a performance page shown as a table or a bar chart. Everything goes
 * through search, which queries the main list of the visible page or tab and then refills its
 * dependent list from the focused row. The two pages have separate date fields and salesman
 * combos. On the detail page m_filter holds the find dialog's choices and the salesman of the last
 * query, and m_init holds back the searches that tab changes would start during activation.
 */
#include "ywyxstj.h"
#include "chart.h"
#include "clock.h"
#include "datemenu.h"
#include "docfields.h"
#include "docreport.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "partypanel.h"
#include "picklists.h"
#include "session.h"
#include "settingscache.h"
#include "ui_ywyxstj.h"
#include "ui_ywyxstj_cx.h"
#include "uikit.h"
#include <QMenu>
#include <QToolButton>

namespace {
// Entry 0 stands for all employees, so salesman() takes only an index above 0 as a choice. Users
// with a null or empty name are left out.
ComboItems salesmen() {
    ComboItems c;
    FillCodeComboWhereAllFirst(c, "jxc_user", "u_name", QStringLiteral("所有员工"),
                               "where coalesce(u_name, '') <> ''", "id", "u_sn");
    return c;
}
enum Page { Detail = 0, Perf = 1 };
// Positions of the inner tabs, not list numbers. The two differ because the dependent lists sit in
// between: GoodsTab is 1 but the Goods list is 2, LinesTab is 2 but the Lines list is 4.
enum Inner { DocsTab = 0, GoodsTab = 1, LinesTab = 2 };
} // namespace

TF_Ywyxstj_Cx::TF_Ywyxstj_Cx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Ywyxstj_Cx) {
    ui->setupUi(this);
    m_party =
        new PartyPanel(this, ui->tKh, ui->btnKh, ui->pnlKh, ui->gridKh, ui->btnKhOK, ui->btnKhExit, false);
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ui->btnOK, ui->btnExit);
    ui->comDj->addItems({QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单"),
                         QStringLiteral("付款单")});
}

TF_Ywyxstj_Cx::~TF_Ywyxstj_Cx() {
    delete ui;
}

void TF_Ywyxstj_Cx::FormActivate() {
    // Filled once, so the warehouse chosen last is still selected when the dialog is opened again;
    // the customer is cleared on each activation.
    if (ui->comCk->count() == 0) {
        FillCombo(ui->comCk, SourceWarehouses(true));
        ui->comCk->setCurrentIndex(ui->comCk->count() ? 0 : -1);
    }
    m_party->load();
    m_party->clear();
    ui->tKh->setFocus();
}

// Code "-1" marks the entry for all warehouses and is returned as an empty string, which the
// filter reads as no restriction.
QString TF_Ywyxstj_Cx::warehouseSn() const {
    const QString c = ComboCode(ui->comCk);
    return c == QLatin1String("-1") ? QString() : c;
}
QString TF_Ywyxstj_Cx::kind() const {
    return ui->comDj->currentIndex() > 0 ? ui->comDj->currentText() : QString();
}
QString TF_Ywyxstj_Cx::customerSn() const {
    return m_party->sn();
}

TF_Ywyxstj::TF_Ywyxstj(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Ywyxstj) {
    ui->setupUi(this);
    bindPeriod(ui->date1, ui->date2, ui->btnDate);
    // The performance page's dates are not passed to bindPeriod, which serves the detail page's
    // pair, so their format and calendar are set here and perfParams reads them directly.
    for (QDateEdit* d : {ui->date3, ui->date4}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    QMenu* presets = DatePresetMenu(this, ui->date3, ui->date4, [this] { Guard([this] { search(); }); });
    ui->btnDate2->setMenu(presets);
    ui->btnDate2->setPopupMode(QToolButton::InstantPopup);
    InstallSearchKeyFilter(ui->tGoods);

    // Empty parameters suffice to read each source's columns. The addList calls must keep the
    // order of ListNo, because the lists are addressed by those numbers. Lists given nullptr
    // instead of a fetch function are filled by the show methods from the focused row of their
    // main list.
    const SourceParams none;
    addList(
        ui->gridDocs, ywyxstj::Docs(none, {}).columns,
        [this](const SourceParams& p) { return ywyxstj::Docs(p, m_filter).fetch(p); }, ui->lblFooter1);
    addList(ui->gridDocLines, ywyxstj::DocLines(none, {}).columns, nullptr, ui->lblFooterDocLines);
    // The goods summary is restricted by salesman alone; warehouse, kind and customer from the
    // find dialog do not reach it.
    addList(
        ui->gridGoods, ywyxstj::Goods(none, {}).columns,
        [this](const SourceParams& p) { return ywyxstj::Goods(p, m_filter.salesman).fetch(p); },
        ui->lblFooter2);
    addList(ui->gridGoodsLines, ywyxstj::GoodsLines(none, {}, {}).columns, nullptr, ui->lblFooterGoodsLines);
    addList(
        ui->gridLines, ywyxstj::Lines(none, {}).columns,
        [this](const SourceParams& p) {
            // The goods text goes into a copy, so it narrows the sale lines without touching the
            // documents query, which uses m_filter itself.
            ywyxstj::Filter f = m_filter;
            f.goodsText = ui->tGoods->text();
            return ywyxstj::Lines(p, f).fetch(p);
        },
        ui->lblFooter3);
    // Ignores the parameters handed in, which belong to the detail page's period, and takes its
    // own dates and salesman instead.
    addList(
        ui->gridPerf, ywyxstj::Performance(none, {}).columns,
        [this](const SourceParams&) { return ywyxstj::Performance(perfParams(), salesman(true)).fetch({}); },
        ui->lblFooterPerf);
    addList(ui->gridCust, ywyxstj::Customers(none, {}).columns, nullptr, ui->lblFooterCust);

    onClick(ui->btnQuery, &TF_Ywyxstj::search);
    onClick(ui->btnQuery2, &TF_Ywyxstj::search);
    onClick(ui->btnFind, &TF_Ywyxstj::btnFindClick);
    onClick(ui->btnView, &TF_Ywyxstj::btnViewClick);
    onClick(ui->btnPrint, &TF_Ywyxstj::btnPrintClick);
    onClick(ui->btnPrint2, &TF_Ywyxstj::btnPrint2Click);
    connect(ui->btnView2, &QPushButton::clicked, this, [this] {
        // Changing the inner tab starts a search through its signal; if the documents tab was
        // already current, its rows stay as they were.
        ui->pageControl->setCurrentIndex(Detail);
        ui->innerTabs->setCurrentIndex(DocsTab);
    });
    onClick(ui->btnExport, [this] {
        // Turns the inner tab's position into the list number: tab 1 exports list 2, tab 2 exports
        // list 4.
        static const int lists[] = {Docs, Goods, Lines};
        exportList(lists[ui->innerTabs->currentIndex()]);
    });
    onClick(ui->btnExport2, [this] { exportList(Performance); });
    for (QPushButton* b : {ui->btnExit, ui->btnExit2})
        connect(b, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->innerTabs, &QTabWidget::currentChanged, this, [this](int i) {
        // The goods text applies to the sale lines alone, so its field is shown on that tab only.
        // This runs during activation too; just the search is held back.
        ui->lblGoods->setVisible(i == LinesTab);
        ui->tGoods->setVisible(i == LinesTab);
        if (!m_init) Guard([this] { search(); });
    });
    onSignal(ui->pageControl, &QTabWidget::currentChanged, [this](int i) {
        // Going to the performance page sets it up afresh; going back to the detail page leaves
        // the rows there unchanged.
        if (!m_init && i == Perf) enterPerformance();
    });
    for (QRadioButton* r : {ui->rbTable, ui->rbChart})
        onClick(r, &TF_Ywyxstj::search);
    onSignal(ui->gridDocs, &QTableView::clicked, [this] { showDocLines(); });
    onSignal(ui->gridDocs, &QTableView::doubleClicked, [this] { btnViewClick(); });
    onSignal(ui->gridGoods, &QTableView::clicked, [this] { showGoodsLines(); });
    onSignal(ui->gridPerf, &QTableView::clicked, [this] { showCustomers(); });
    const auto exportMenu = [this](QTableView* grid, int listNo) {
        auto* menu = new QMenu(this);
        onTriggered(menu->addAction(QStringLiteral("导出为Excel(&E)")),
                    [this, listNo] { exportList(listNo); });
        AttachGridMenu(grid, menu);
    };
    exportMenu(ui->gridGoodsLines, GoodsLines);
    exportMenu(ui->gridPerf, Performance);
}

TF_Ywyxstj::~TF_Ywyxstj() {
    delete ui;
}

// Gives the name, not the code, from the combo of the page asked for; entry 0 or no selection
// gives an empty string.
QString TF_Ywyxstj::salesman(bool performancePage) const {
    const QComboBox* box = performancePage ? ui->comYwy2 : ui->comYwy;
    return box->currentIndex() > 0 ? box->currentText() : QString();
}

// Starts from the session's parameters and puts in the performance page's own period, so the
// detail page's dates have no influence.
SourceParams TF_Ywyxstj::perfParams() const {
    SourceParams p = SourceParams::ofSession();
    p.from = DateText(ui->date3->date());
    p.to = DateText(ui->date4->date());
    return p;
}

void TF_Ywyxstj::FormActivate() {
    // The tab changes below emit signals that would each start a search; with the flag set, the
    // single call near the end does the work once everything is in place.
    m_init = true;
    // The find dialog's choices do not outlive an activation: each one starts unrestricted.
    m_filter = {};
    ui->lblDoc->clear();
    const QDate today = Clock::now().date();
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    FillCombo(ui->comYwy, salesmen());
    // CurContractSn carries a salesman's name here. If it is not found, findText gives -1 and
    // entry 0 is selected; it is cleared below so that it works for one activation.
    const int handed = ui->comYwy->findText(session().CurContractSn);
    ui->comYwy->setCurrentIndex(handed > 0 ? handed : 0);
    ui->pageControl->setCurrentIndex(Detail);
    ui->innerTabs->setCurrentIndex(DocsTab);
    ui->tGoods->clear();
    ui->tGoods->hide();
    ui->lblGoods->hide();
    TStatWindow::FormActivate();
    search();
    m_init = false;
    session().CurContractSn.clear();
    applyColumnRights();
}

void TF_Ywyxstj::applyColumnRights() {
    TStatWindow::applyColumnRights();
    // The printed tables need both rights, to see cost prices and to see sales prices.
    ui->btnPrint->setEnabled(SysParams().CanSeeCostPrice && SysParams().CanSeeSalesPrice);
}

bool TF_Ywyxstj::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { search(); });
    return true;
}

// Resets the page to the current month up to today, all employees and the table view. setChecked
// emits no clicked signal, so the radio button starts no query and the call at the end is the only
// one.
void TF_Ywyxstj::enterPerformance() {
    const QDate today = Clock::now().date();
    ui->date3->setDate(QDate(today.year(), today.month(), 1));
    ui->date4->setDate(today);
    ui->perfTabs->setCurrentIndex(0);
    FillCombo(ui->comYwy2, salesmen());
    ui->comYwy2->setCurrentIndex(0);
    ui->rbTable->setChecked(true);
    search();
}

void TF_Ywyxstj::search() {
    if (ui->pageControl->currentIndex() == Perf) {
        queryList(Performance);
        showPerformanceView();
        return;
    }
    // Stored and not just passed on, because showGoodsLines uses it again on later clicks. The
    // lines then match the goods list as queried, even if the combo has been changed since.
    m_filter.salesman = salesman(false);
    switch (ui->innerTabs->currentIndex()) {
    case DocsTab:
        queryList(Docs);
        showDocLines();
        break;
    case GoodsTab:
        queryList(Goods);
        showGoodsLines();
        break;
    default:
        queryList(Lines);
    }
}

// Fills the label and lines from the focused document. Without documents r is -1, and the list
// gets no rows but keeps its own fields, so no query is run. showGoodsLines and showCustomers work
// the same way.
void TF_Ywyxstj::showDocLines() {
    ListModel& docs = list(Docs);
    const int r = docs.rowCount() ? FocusedRow(ui->gridDocs, docs) : -1;
    const QString no = r < 0 ? QString() : docs.text(r, "djh");
    ui->lblDoc->setText(r < 0 ? QString()
                              : no + QStringLiteral("  ") + docs.text(r, "u_name") + QStringLiteral("  ") +
                                    docs.text(r, "kh_name"));
    showRows(DocLines,
             r < 0 ? SourceRows{list(DocLines).fields(), {}} : ywyxstj::DocLines(params(), no).fetch({}));
}

void TF_Ywyxstj::showGoodsLines() {
    ListModel& goods = list(Goods);
    const int r = goods.rowCount() ? FocusedRow(ui->gridGoods, goods) : -1;
    ui->lblGoodsName->setText(r < 0 ? QString() : goods.text(r, "g_name"));
    // Passes the salesman and the period along with the goods code, so the lines cover the same
    // sales as the summary row.
    showRows(GoodsLines,
             r < 0 ? SourceRows{list(GoodsLines).fields(), {}}
                   : ywyxstj::GoodsLines(params(), m_filter.salesman, goods.text(r, "g_sn")).fetch({}));
}

void TF_Ywyxstj::showCustomers() {
    ListModel& perf = list(Performance);
    const int r = perf.rowCount() ? FocusedRow(ui->gridPerf, perf) : -1;
    ui->lblCust->setText(r < 0 ? QString() : perf.text(r, "u_name"));
    if (r < 0) {
        showRows(Customers, SourceRows{list(Customers).fields(), {}});
        return;
    }
    // The customers are looked up by the employee's code from the row, whereas the performance
    // query itself is restricted by name.
    showRows(Customers, ywyxstj::Customers(perfParams(), perf.text(r, "u_sn")).fetch({}));
}

// The chart draws the rows already in the performance list, one bar per employee, so queryList
// must come first. The customers are refreshed in table view only; switching back goes through
// search and brings them up to date.
void TF_Ywyxstj::showPerformanceView() {
    const bool chart = ui->rbChart->isChecked();
    ui->pnlTable->setVisible(!chart);
    ui->chartHost->setVisible(chart);
    if (chart) {
        ChartStyle style;
        style.kind = ChartKind::Bar;
        style.title = ywyxstj::kChartTitle;
        ShowChart(ui->chartHost, ChartPointsFrom(list(Performance), "u_name", "xsje"), style);
    } else {
        showCustomers();
    }
}

void TF_Ywyxstj::btnFindClick() {
    // The goods query takes none of this dialog's choices, so the dialog is not offered there.
    if (ui->innerTabs->currentIndex() == GoodsTab) return;
    auto& dlg = WindowRegistry::get<TF_Ywyxstj_Cx>();
    // Cancelling leaves the former choices in force.
    if (Modal().run(dlg) != QDialog::Accepted) return;
    m_filter.warehouseSn = dlg.warehouseSn();
    m_filter.kind = dlg.kind();
    m_filter.customerSn = dlg.customerSn();
    search();
}

// On the goods tab the document comes from the dependent lines, since a summary row belongs to no
// single one. The row count is checked before a focused row is read, so an empty list leaves the
// number empty, and only numbers beginning with XS or XT are previewed.
void TF_Ywyxstj::btnViewClick() {
    QString no;
    switch (ui->innerTabs->currentIndex()) {
    case DocsTab:
        if (list(Docs).rowCount()) no = FocusedText(ui->gridDocs, list(Docs), "djh");
        break;
    case GoodsTab:
        if (list(GoodsLines).rowCount()) no = FocusedText(ui->gridGoodsLines, list(GoodsLines), "gl_djh");
        break;
    default:
        if (list(Lines).rowCount()) no = FocusedText(ui->gridLines, list(Lines), "gl_djh");
    }
    if (no.startsWith(QLatin1String("XS")) || no.startsWith(QLatin1String("XT"))) PreviewStoredDoc(no, this);
}

void TF_Ywyxstj::btnPrintClick() {
    static const int lists[] = {Docs, Goods, Lines};
    // Runs parallel to the lists array by tab position. The salesman combo's text is put in front,
    // so entry 0 on the first tab prints as 所有员工销售明细单据表.
    static const char* titles[] = {"销售明细单据表", "商品销售汇总表", "商品销售明细表"};
    const int tab = ui->innerTabs->currentIndex();
    printList(lists[tab], ui->comYwy->currentText() + QString::fromUtf8(titles[tab]),
              {QStringLiteral("统计日期：") + DateText(ui->date1->date()) + QStringLiteral(" 至 ") +
               DateText(ui->date2->date())});
}

void TF_Ywyxstj::btnPrint2Click() {
    printList(Performance, QStringLiteral("业务员业绩统计"),
              {QStringLiteral("统计日期：") + DateText(ui->date3->date()) + QStringLiteral(" 至 ") +
               DateText(ui->date4->date())});
}
