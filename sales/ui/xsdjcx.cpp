/*
 * Searches sales documents and shows them as a document list, a goods summary, a detail list or a
 * chart, with a second tab for serial numbers. search() and viewChanged() run the query of the
 * page in view, whose callback combines the dates with filter(). The model reset that follows
 * refreshes the dependent grids, and for the document page also the chart, so the chart view works
 * by querying page 0. build() must bind the pages before it connects to their models. The rights
 * and settings behind the columns are passed as functions, so they can be checked again on each
 * activation.
 */
#include "xsdjcx.h"
#include "chart.h"
#include "clock.h"
#include "doccolours.h"
#include "rights.h"
#include "formkit.h"
#include "gridmenu.h"
#include "session.h"
#include "settingscache.h"
#include "ui_xsdjcx.h"
#include "uikit.h"
#include <QChartView>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

using namespace sales;
using namespace formkit;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
// Returns a reference so that setKind() can assign through it. Empty text stands for all kinds, as
// in the first entry of the filter menu.
QString& kindFilter() {
    // Kept for the whole run of the program, not reset when the window opens.
    static QString k;
    return k;
}
bool price() {
    return SysParams().CanSeeSalesPrice;
}
bool cost() {
    return SysParams().CanSeeCostPrice;
}
// Needs both rights, since profit together with one of the two figures gives away the other: a
// price of 100 and a profit of 30 reveal a cost of 70.
bool profit() {
    return cost() && price();
}
bool on(const char* param) {
    return StrIsTrue(SysParam(QString::fromLatin1(param)));
}
// The lambda keeps the pointer and not a copy of the text, so name must outlive the column; string
// literals do.
std::function<bool()> param(const char* name) {
    return [name] { return on(name); };
}
// A condition passed as shown replaces the price check and is not added to it. Cost columns pass
// cost, profit passes the combined check, and hkje follows its setting alone.
ColumnSpec money(const char* field, const QString& caption, int width, std::function<bool()> shown = price) {
    return {field, caption, width, kMoney, FooterKind::None, {}, {}, std::move(shown)};
}
ColumnSpec shownWith(const char* field, const QString& caption, int width, const QString& format, const char* p) {
    return {field, caption, width, format, FooterKind::None, {}, {}, param(p)};
}
ColumnSpec counted(const char* field, const QString& caption, int width) {
    return {field, caption, width, "", FooterKind::Count, QStringLiteral("记录数：")};
}

QList<ColumnSpec> documentColumns() {
    return {counted("gl_djh", QStringLiteral("单据号"), 120),
            {"rq", QStringLiteral("日期"), 90},
            {"gtype", QStringLiteral("单据类型"), 70},
            {"kh_name", QStringLiteral("客户名称"), 140},
            {"ck_name", QStringLiteral("仓库名称"), 90},
            money("yfje", QStringLiteral("应收金额"), 90),
            money("sfje", QStringLiteral("实收金额"), 90),
            money("yhje", QStringLiteral("优惠金额"), 80),
            money("wfje", QStringLiteral("欠款金额"), 90),
            money("hkje", QStringLiteral("回款金额"), 90, param("cs_zerocost")),
            shownWith("ls_yf", QStringLiteral("运费"), 70, "0.00", "cs_kddy"),
            shownWith("ls_bzf", QStringLiteral("包装费"), 70, "0.00", "cs_kddy"),
            shownWith("ls_yffs", QStringLiteral("付费方式"), 80, "", "cs_kddy"),
            shownWith("gl_djh2", QStringLiteral("原始单号"), 90, "", "cs_ysdh"),
            shownWith("ht_sn", QStringLiteral("合同编号"), 90, "", "cs_ht"),
            {"u_name", QStringLiteral("经办人"), 70},
            {"a_name", QStringLiteral("操作员"), 70},
            {"checker", QStringLiteral("审核人"), 70},
            {"dnote", QStringLiteral("备注"), 150}};
}
QList<ColumnSpec> documentLineColumns() {
    return {counted("g_sn", QStringLiteral("商品编号"), 90),
            {"g_name", QStringLiteral("商品名称"), 150},
            {"gg_name", QStringLiteral("规格型号"), 80},
            {"color_name", QStringLiteral("颜色"), 60},
            money("sj", QStringLiteral("单价"), 80),
            {"gl_sl", QStringLiteral("数量"), 60, "0.##"},
            money("gl_zje", QStringLiteral("总金额"), 90),
            money("gl_cbj", QStringLiteral("成本价"), 80, cost),
            {"g_xlh", QStringLiteral("串号"), 150}};
}
QList<ColumnSpec> summaryColumns() {
    return {counted("g_sn", QStringLiteral("商品编号"), 90),
            {"g_name", QStringLiteral("商品名称"), 150},
            {"dw_name", QStringLiteral("单位"), 50},
            {"sl", QStringLiteral("数量"), 60, "0.##"},
            money("zje", QStringLiteral("总金额"), 90),
            {"g_kc", QStringLiteral("库存数量"), 70, "0.##"},
            {"gg_name", QStringLiteral("规格型号"), 80},
            {"color_name", QStringLiteral("颜色"), 60}};
}
QList<ColumnSpec> summaryRowColumns() {
    return {counted("gl_djh", QStringLiteral("单据号"), 120),
            {"gl_kdrq", QStringLiteral("日期"), 90},
            {"ghs_name", QStringLiteral("客户名称"), 140},
            {"gl_sl", QStringLiteral("数量"), 60, "0.##"},
            money("gl_zje", QStringLiteral("总金额"), 90),
            {"g_xlh", QStringLiteral("串号"), 150}};
}
QList<ColumnSpec> detailColumns() {
    return {counted("gl_djh", QStringLiteral("单据号"), 120),
            {"gl_kdrq", QStringLiteral("日期"), 90},
            {"ghs_name", QStringLiteral("客户名称"), 140},
            {"g_sn", QStringLiteral("商品编号"), 90},
            {"g_name", QStringLiteral("商品名称"), 150},
            {"gc_name", QStringLiteral("商品类别"), 80},
            money("gl_dj", QStringLiteral("单价"), 80),
            {"gl_sl", QStringLiteral("数量"), 60, "0.##"},
            money("gl_zje", QStringLiteral("总金额"), 90),
            money("gl_cbj", QStringLiteral("成本价"), 80, cost),
            money("lr", QStringLiteral("利润"), 80, profit),
            {"lrl", QStringLiteral("利润率"), 60, "0.00", FooterKind::None, {}, {}, profit},
            {"g_xlh", QStringLiteral("串号"), 150}};
}
QList<ColumnSpec> chartGoodsColumns() {
    return {{"g_sn", QStringLiteral("商品编号"), 90},
            {"g_name", QStringLiteral("商品名称"), 150},
            {"gg_name", QStringLiteral("规格型号"), 80},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gc_name", QStringLiteral("商品类别"), 80}};
}
QList<ColumnSpec> serialColumns() {
    return {counted("gl_djh", QStringLiteral("单据号"), 120),
            {"g_xlh", QStringLiteral("串号"), 140},
            {"gl_kdrq", QStringLiteral("日期"), 80},
            {"gtype", QStringLiteral("单据类型"), 70},
            {"ghs_name", QStringLiteral("客户名称"), 120},
            {"kh_tele", QStringLiteral("联系电话"), 90},
            {"g_sn", QStringLiteral("商品编号"), 90},
            {"g_name", QStringLiteral("商品名称"), 150},
            {"gl_sl", QStringLiteral("数量"), 50, "0.##"}};
}
} // namespace

TF_Xsdjcx::TF_Xsdjcx(QWidget* parent)
    : TQueryWindow(parent), ui(new Ui::TF_Xsdjcx), m_docLines(new ListModel(this)), m_sumRows(new ListModel(this)),
      m_daily(new ListModel(this)), m_serials(new ListModel(this)), m_goods(new ListModel(this)) {
    ui->setupUi(this);
    build();
}

TF_Xsdjcx::~TF_Xsdjcx() {
    delete ui;
}

QString TF_Xsdjcx::kind() {
    return kindFilter();
}

QChartView* TF_Xsdjcx::chart() const {
    return ui->chartView;
}

// The order of the addPage calls fixes the page numbers: documents 0, summary 1, detail 2. page(),
// runQuery() and the entries of comView count on the same numbers, so a new page inserted between
// them would shift them all.
void TF_Xsdjcx::bindPages() {
    bindDates(ui->date1, ui->date2, ui->btnDate);
    addPage(ui->gridDocs, documentColumns(), [this](const QString& f, const QString& t) {
        SalesQueryFilter q = filter();
        q.from = f;
        q.to = t;
        return SalesDocuments(q);
    });
    ui->gridDocs->setItemDelegate(new DocTableColours(ui->gridDocs, QStringLiteral("ls_th")));
    BindGrid(ui->gridDocLines, m_docLines, documentLineColumns());
    addPage(ui->gridSum, summaryColumns(), [this](const QString& f, const QString& t) {
        SalesQueryFilter q = filter();
        q.from = f;
        q.to = view() == 1 ? t : QString(); // read only while shown: the ledger can be long
        return GoodsSummary(q);
    });
    BindGrid(ui->gridSumRows, m_sumRows, summaryRowColumns());
    addPage(ui->gridDetail, detailColumns(), [this](const QString& f, const QString& t) {
        SalesQueryFilter q = filter();
        q.from = f;
        // Same condition as on the summary page: the detail gets its end date only in view 2, and
        // an empty one in the other views.
        q.to = view() == 2 ? t : QString();
        return SalesDetail(q);
    });
    BindGrid(ui->gridChartGoods, m_goods, chartGoodsColumns());
    ui->gridChartGoods->hide();
    // This model has no grid; rebuildChart() loads it and draws from its rq column and one of the
    // other three.
    m_daily->setColumns({{"rq", QStringLiteral("日期"), 90},
                         {"xssl", QStringLiteral("数量"), 60},
                         {"xsje", QStringLiteral("金额"), 80},
                         {"xslr", QStringLiteral("利润"), 80}});
    BindGrid(ui->gridSerial, m_serials, serialColumns());
    for (QLineEdit* e : {ui->tKey, ui->tKey2})
        InstallSearchKeyFilter(e);
}

void TF_Xsdjcx::bindMenus() {
    const QList<QPair<QAction*, QString>> kinds{
        {ui->actKind_all, ""}, {ui->actKind_xs, "xs"}, {ui->actKind_xt, "xt"}, {ui->actKind_qk, "qk"}};
    auto* filterMenu = new QMenu(this);
    for (const auto& k : kinds) {
        filterMenu->addAction(k.first);
        // The code is copied into the lambda because k refers to a list that is gone once this
        // function returns.
        onTriggered(k.first, [this, code = k.second] { setKind(code); });
    }
    ui->btnFilter->setMenu(filterMenu);
    // The document list's popup, while it has rows.
    auto* popup = new QMenu(this);
    popup->setObjectName("popupDocs");
    popup->addActions({ui->actWhole, ui->actUnapprove, ui->actCollect, ui->actContract});
    onTriggered(ui->actWhole, &TF_Xsdjcx::btnWholeClick);
    onTriggered(ui->actUnapprove, &TF_Xsdjcx::btnUnapproveClick);
    onTriggered(ui->actCollect, &TF_Xsdjcx::btnCollectClick);
    onTriggered(ui->actContract, &TF_Xsdjcx::btnContractClick);
    // Checked each time the menu opens, so a changed setting shows without reopening the window.
    connect(popup, &QMenu::aboutToShow, this, [this] {
        ui->actCollect->setVisible(on("cs_zerocost"));
        ui->actContract->setEnabled(on("cs_ht"));
    });
    AttachGridMenu(ui->gridDocs, popup, [this] { return page(0).rowCount() > 0; });
}

// Connects everything after the pages exist. A view gets a new selection model when its model is
// set, so connecting to currentRowChanged before bindPages() would miss the one in use.
void TF_Xsdjcx::build() {
    bindPages();
    bindMenus();
    // Each search of the pages refreshes what hangs on them.
    onSignal(&page(0), &QAbstractItemModel::modelReset, [this] {
        showDocLines();
        rebuildChart();
    });
    onSignal(&page(1), &QAbstractItemModel::modelReset, [this] { showSummaryRows(); });
    onSignal(ui->gridDocs->selectionModel(), &QItemSelectionModel::currentRowChanged, [this] { showDocLines(); });
    onSignal(ui->gridSum->selectionModel(), &QItemSelectionModel::currentRowChanged,
             [this] { showSummaryRows(); });
    onSignal(ui->comView, &QComboBox::currentIndexChanged, [this](int v) { viewChanged(v); });
    onSignal(ui->comContent, &QComboBox::currentIndexChanged, [this] { rebuildChart(); });
    onSignal(ui->comChartType, &QComboBox::currentIndexChanged, [this] { rebuildChart(); });
    // Only typing opens the goods list. The setText in takeChartGoods() and the clear in search()
    // do not emit textEdited, so they leave it closed.
    connect(ui->tChartGoods, &QLineEdit::textEdited, this, [this](const QString& t) {
        ui->gridChartGoods->show();
        m_goods->setSearch(t.trimmed().toUpper(), {"g_jm", "g_name", "g_sn"});
    });
    onSignal(ui->gridChartGoods, &QTableView::doubleClicked, [this] { takeChartGoods(); });
    // The summary grid is left out: its rows are goods and carry no document number, while these
    // three grids have gl_djh.
    for (QTableView* g : {ui->gridDocs, ui->gridSumRows, ui->gridDetail})
        onSignal(g, &QTableView::doubleClicked, [this] { btnViewClick(); });
    onSignal(ui->tKey, &QLineEdit::returnPressed, [this] { search(); });
    onSignal(ui->tKey2, &QLineEdit::returnPressed, [this] { searchSerials(); });
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this](int i) { serialTabShown(i); });
    onClick(ui->btnQuery, &TF_Xsdjcx::search);
    onClick(ui->btnQuery2, &TF_Xsdjcx::searchSerials);
    onClick(ui->btnView, &TF_Xsdjcx::btnViewClick);
    onClick(ui->btnAdvanced, &TF_Xsdjcx::btnAdvancedClick);
    onClick(ui->btnPrint, &TF_Xsdjcx::btnPrintClick);
    onClick(ui->btnWhole, &TF_Xsdjcx::btnWholeClick);
    onClick(ui->btnExport, &TF_Xsdjcx::btnExportClick);
    onClick(ui->btnUnapprove, &TF_Xsdjcx::btnUnapproveClick);
    onClick(ui->btnCollect, &TF_Xsdjcx::btnCollectClick);
    onClick(ui->btnExpress, &TF_Xsdjcx::btnExpressClick);
    onClick(ui->btnSerials, &TF_Xsdjcx::btnSerialsClick);
    onClick(ui->btnPrint2, &TF_Xsdjcx::btnSerialPrintClick);
    onClick(ui->btnExport2, &TF_Xsdjcx::btnSerialExportClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
}

void TF_Xsdjcx::FormActivate() {
    ui->cxPage->setCurrentIndex(0);
    setView(0);
    // The source document of a return is kept only when the window is opened for module xsth;
    // otherwise one left from earlier use is dropped.
    if (session().ModuleCode != QLatin1String("xsth")) session().ReturnSourceDocNo.clear();
    const QDate today = Clock::now().date();
    // The range starts on the first day of the previous month: 31 March gives 1 March, then 1
    // February. Going to day 1 first avoids month lengths, and January rolls back to 1 December of
    // the year before.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    setRange(first, today);
    ui->date3->setDate(first);
    ui->date4->setDate(today);
    ui->comContent->setCurrentIndex(0);
    ui->comChartType->setCurrentIndex(0);
    // The advanced choices start empty at each activation, unlike the kind filter, which carries
    // over.
    m_adv = DocSearchChoice{};
    ui->btnPrint->setEnabled(cost() && price());
    ui->btnWhole->setEnabled(HasRight("xsgl", 8));
    ui->btnUnapprove->setEnabled(HasRight("xsgl", 7) || HasRight("xsgl", 8));
    ui->btnCollect->setVisible(on("cs_zerocost"));
    ui->btnExpress->setVisible(on("cs_kddy"));
    // Rights and settings may differ from the last opening, so the columns are applied again. The
    // cast relies on each of these grids holding its ListModel directly, with no proxy between.
    for (QTableView* g : {ui->gridDocs, ui->gridSum, ui->gridDetail})
        applyColumns(g, *static_cast<ListModel*>(g->model()));
    applyColumns(ui->gridDocLines, *m_docLines);
    // Comes last because it reads the view, the dates and the advanced choices set above.
    search();
}

int TF_Xsdjcx::view() const {
    return ui->comView->currentIndex();
}

// The combo signals only a real change of index, so the stack is set here as well; otherwise it
// could stay behind when the index is already v.
void TF_Xsdjcx::setView(int v) {
    ui->comView->setCurrentIndex(v);
    ui->stackViews->setCurrentIndex(v);
}

void TF_Xsdjcx::viewChanged(int v) {
    ui->stackViews->setCurrentIndex(v);
    // Each page is read when it is shown (the chart and the serial search hang on the documents).
    runQuery(v <= 2 ? v : 0);
}

// Each switch to the serial tab starts with an empty key and a fresh search; leaving it does
// nothing.
void TF_Xsdjcx::serialTabShown(int tab) {
    if (tab != 1) return;
    ui->tKey2->clear();
    searchSerials();
}

void TF_Xsdjcx::setKind(const QString& k) {
    kindFilter() = k;
    search();
}

// Carries the dates as they stand in the window. The page callbacks overwrite them with their own,
// while showSummaryRows() and the chart of all goods use them as they are.
SalesQueryFilter TF_Xsdjcx::filter() const {
    SalesQueryFilter f;
    f.from = fromText();
    f.to = toText();
    f.key = ui->tKey->text();
    f.kind = kindFilter();
    f.warehouseSn = m_adv.warehouseSn;
    f.operatorName = m_adv.operatorName;
    f.classPrefix = m_adv.classSn;
    return f;
}

// The chosen goods must be cleared before runQuery(), because the reset of page 0 may redraw the
// chart at once and would still draw the old goods.
void TF_Xsdjcx::search() {
    // A new search shows the days of every goods again.
    m_chartGoods.clear();
    ui->tChartGoods->clear();
    runQuery(view() <= 2 ? view() : 0);
    QSqlQuery g = ChartGoods();
    m_goods->load(g);
}

// Runs after a reset and on each change of row. The heading is the document number, two spaces and
// the customer; the lines are looked up by that number.
void TF_Xsdjcx::showDocLines() {
    ListModel& docs = page(0);
    ShowRowsOfFocused(
        ui->gridDocs, docs, ui->lblDocLines, *m_docLines,
        [&docs](int r) { return docs.text(r, "gl_djh") + "  " + docs.text(r, "kh_name"); },
        [&docs](int r) { return DocumentLedgerRows(docs.text(r, "gl_djh")); });
}

void TF_Xsdjcx::showSummaryRows() {
    ListModel& goods = page(1);
    // The rows are read with the same filter as the summary, narrowed to the goods of the focused
    // row.
    ShowRowsOfFocused(
        ui->gridSum, goods, ui->lblSumRows, *m_sumRows, [&goods](int r) { return goods.text(r, "g_name"); },
        [this, &goods](int r) { return GoodsSummaryRows(filter(), goods.text(r, "g_sn")); });
}

// m_chartGoods is set before the redraw, which reads it to choose the query. With no current row
// the chart and the list stay as they are.
void TF_Xsdjcx::takeChartGoods() {
    const int r = currentRow(ui->gridChartGoods, *m_goods);
    if (r < 0) return;
    m_chartGoods = m_goods->text(r, "g_sn");
    ui->tChartGoods->setText(m_goods->text(r, "g_name"));
    ui->gridChartGoods->hide();
    rebuildChart();
}

void TF_Xsdjcx::keyPressEvent(QKeyEvent* e) {
    // While the chart's goods list shows, Esc closes it (F5 takes its goods, see functionKey).
    if (ui->gridChartGoods->isVisible() && e->key() == Qt::Key_Escape) {
        ui->gridChartGoods->hide();
        return;
    }
    TQueryWindow::keyPressEvent(e);
}

void TF_Xsdjcx::rebuildChart() {
    // Drawn when the chart is shown: a chart over weeks of days costs more than the whole page.
    if (view() != 3) return;
    const QDate from = ui->date1->date(), to = ui->date2->date();
    // With no goods chosen the days follow the whole filter. For chosen goods only the number and
    // the two dates are passed, so the key, the kind and the advanced choices do not narrow them.
    QSqlQuery q = m_chartGoods.isEmpty()
                      ? DailySales(filter())
                      : GoodsDailySales(m_chartGoods, from.toString(QStringLiteral("yyyy-MM-dd")),
                                        to.toString(QStringLiteral("yyyy-MM-dd")));
    m_daily->load(q);
    static const char* fields[] = {"xssl", "xsje", "xslr"};
    // The fields stand in the order of the entries in comContent. Clamping keeps the index within
    // the array: -1, no selection, becomes 0 and draws xssl.
    const QString field = QString::fromLatin1(fields[std::clamp(ui->comContent->currentIndex(), 0, 2)]);
    // Entry 0 of the chart type draws bars; any other index, -1 included, draws lines.
    DrawChart(ui->chartView, ChartPointsFrom(*m_daily, QStringLiteral("rq"), field),
              ChartStyle{ui->comChartType->currentIndex() == 0 ? ChartKind::Bar : ChartKind::Line, QString(),
                         ui->comContent->currentText(), {}});
}

// True means the key was used, false leaves it to the caller. F5 counts only while the goods list
// is open, and F2 searches whichever tab is in front.
bool TF_Xsdjcx::functionKey(int key) {
    if (key == Qt::Key_F5 && ui->gridChartGoods->isVisible()) {
        takeChartGoods();
        return true;
    }
    if (key == Qt::Key_F2) {
        if (ui->cxPage->currentIndex() == 0)
            search();
        else
            searchSerials();
        return true;
    }
    return false;
}
