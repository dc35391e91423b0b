/*
 * Adds two pages to the shared current-account window: goods bought from a supplier (tab index 1,
 * widgets ending in 2) and sales of that supplier's goods (tab index 2, widgets ending in 3). Each
 * page has a summary grid and a flow grid, and its flow radio button decides which one is shown,
 * loaded, printed and exported. Entering a page, the buttons, the date presets, the picker and the
 * goods dialog all lead to search2 or search3, which read the page's controls through query. Both
 * pages share one goods keyword, set by the dialog and cleared on entering the sales page.
 */
#include "wlzwghs.h"
#include "clock.h"
#include "defaults.h"
#include "gridkit.h"
#include "listreport.h"
#include "messages.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "ui_wlzwghs.h"
#include "uikit.h"
#include "wlzwkh.h"

namespace {
bool cost() {
    return SysParams().CanSeeCostPrice;
}
bool sales() {
    return SysParams().CanSeeSalesPrice;
}
// Profit and margin need both rights, because a sales price shown beside its profit would give
// away the cost.
bool both() {
    return cost() && sales();
}
// Tax columns of purchases: the tax switch and the cost-price right.
bool purchaseTax() {
    return CanSeePrice(SysParam("cs_hs"), "cj");
}
// Sales tax columns must pass the purchase tax condition too, so whatever hides tax on the
// purchase page hides it on the sales page as well.
bool salesTax() {
    return purchaseTax() && sales();
}

// The column rules are passed as functions, not results, so a later refresh can apply changed
// rights. The grand total depends on the cost right alone and stays visible when the tax switch
// hides the net amount and the tax. printPage finds its totals by these field names, so a rename
// must be made there too.
QList<ColumnSpec> supplySummaryColumns() {
    return {CountCol("g_sn", QStringLiteral("商品编号"), 90),
            Col("g_name", QStringLiteral("商品名称"), 140),
            Col("dw_name", QStringLiteral("单位"), 50),
            SumCol("sl", QStringLiteral("数量"), 60, kQtyFormat),
            SumCol("je", QStringLiteral("金额"), 80, kMoneyFormat, purchaseTax),
            SumCol("taxje", QStringLiteral("税额"), 80, kMoneyFormat, purchaseTax),
            SumCol("zje", QStringLiteral("总金额"), 90, kMoneyFormat, cost),
            SumCol("g_kc", QStringLiteral("库存数量"), 70, kQtyFormat),
            Col("gg_name", QStringLiteral("规格型号"), 90),
            Col("g_bz", QStringLiteral("备注"), 120)};
}

// Unit prices and the tax rate are plain columns, since adding them up over lines would mean
// nothing; quantities and amounts are summed.
QList<ColumnSpec> supplyFlowColumns() {
    return {CountCol("gl_djh", QStringLiteral("单据号"), 120),
            Col("gl_kdrq", QStringLiteral("开单日期"), 130),
            Col("g_sn", QStringLiteral("商品编号"), 90),
            Col("g_name", QStringLiteral("商品名称"), 140),
            Col("gl_dj", QStringLiteral("单价"), 80, kMoneyFormat, cost),
            SumCol("gl_sl", QStringLiteral("数量"), 60, kQtyFormat),
            SumCol("gl_je", QStringLiteral("金额"), 80, kMoneyFormat, purchaseTax),
            Col("gl_tax", QStringLiteral("税率"), 60, QString(), purchaseTax),
            Col("gl_taxdj", QStringLiteral("含税单价"), 80, kMoneyFormat, purchaseTax),
            SumCol("gl_taxje", QStringLiteral("税额"), 80, kMoneyFormat, purchaseTax),
            SumCol("gl_zje", QStringLiteral("总金额"), 90, kMoneyFormat, cost),
            Col("dw_name", QStringLiteral("单位"), 50),
            Col("gg_name", QStringLiteral("规格型号"), 90),
            Col("color_name", QStringLiteral("颜色"), 60),
            Col("ck_name", QStringLiteral("仓库"), 80),
            Col("gl_checker", QStringLiteral("审核人"), 70),
            Col("gl_chkrq", QStringLiteral("审核日期"), 90),
            Col("u_name", QStringLiteral("经办人"), 70),
            Col("ghs_name", QStringLiteral("供货商名称"), 120),
            Col("gl_note", QStringLiteral("备注"), 120)};
}

QList<ColumnSpec> salesSummaryColumns() {
    return {CountCol("g_sn", QStringLiteral("商品编号"), 90),
            Col("g_name", QStringLiteral("商品名称"), 140),
            Col("dw_name", QStringLiteral("单位"), 50),
            SumCol("xssl", QStringLiteral("销售数量"), 70, kQtyFormat),
            SumCol("je", QStringLiteral("金额"), 80, kMoneyFormat, salesTax),
            SumCol("taxje", QStringLiteral("税额"), 80, kMoneyFormat, salesTax),
            SumCol("xsje", QStringLiteral("销售总金额"), 90, kMoneyFormat, sales),
            SumCol("xslr", QStringLiteral("利润"), 80, kMoneyFormat, both),
            Col("lrl", QStringLiteral("毛利率"), 60, QString(), both),
            SumCol("g_kc", QStringLiteral("库存数量"), 70, kQtyFormat),
            Col("gg_name", QStringLiteral("产品规格"), 90),
            Col("g_sccs", QStringLiteral("生产厂商"), 100),
            Col("g_bz", QStringLiteral("备注"), 120)};
}

// The margin is a percentage of its own line and is therefore not summed, while the profit is.
QList<ColumnSpec> salesFlowColumns() {
    return {CountCol("gl_djh", QStringLiteral("单据号"), 120),
            Col("gl_kdrq", QStringLiteral("销售日期"), 130),
            Col("g_sn", QStringLiteral("商品编号"), 90),
            Col("g_name", QStringLiteral("商品名称"), 140),
            Col("gl_dj", QStringLiteral("单价"), 80, kMoneyFormat, sales),
            SumCol("gl_sl", QStringLiteral("数量"), 60, kQtyFormat),
            SumCol("gl_je", QStringLiteral("金额"), 80, kMoneyFormat, salesTax),
            Col("gl_tax", QStringLiteral("税率"), 60, QString(), salesTax),
            Col("gl_taxdj", QStringLiteral("含税单价"), 80, kMoneyFormat, salesTax),
            SumCol("gl_taxje", QStringLiteral("税额"), 80, kMoneyFormat, salesTax),
            SumCol("gl_zje", QStringLiteral("总金额"), 90, kMoneyFormat, sales),
            SumCol("gl_lr", QStringLiteral("利润"), 80, kMoneyFormat, both),
            Col("lrl", QStringLiteral("利润率(%)"), 70, QString(), both),
            Col("dw_name", QStringLiteral("单位"), 50),
            Col("gg_name", QStringLiteral("规格型号"), 90),
            Col("color_name", QStringLiteral("颜色"), 60),
            Col("ck_name", QStringLiteral("仓库"), 80),
            Col("gl_checker", QStringLiteral("审核人"), 70),
            Col("gl_chkrq", QStringLiteral("审核日期"), 90),
            Col("u_name", QStringLiteral("经办人"), 70),
            Col("ghs_name", QStringLiteral("客户名称"), 120)};
}
} // namespace

// setupUi has to run first, because setUpPage1 and the bindings work on the widgets it creates.
// The two grids of a page share one footer label.
TF_WlzwGhs::TF_WlzwGhs(QWidget* parent)
    : TCurrentAccounts(PartySide::Supplier, parent), ui(new Ui::TF_WlzwGhs) {
    ui->setupUi(this);
    setUpPage1();
    m_summary2.bind(ui->gridSummary2, ui->lblFooter2, supplySummaryColumns(), this);
    m_flow2.bind(ui->gridFlow2, ui->lblFooter2, supplyFlowColumns(), this);
    m_summary3.bind(ui->gridSummary3, ui->lblFooter3, salesSummaryColumns(), this);
    m_flow3.bind(ui->gridFlow3, ui->lblFooter3, salesFlowColumns(), this);
    BindRangePresets(ui->btnDate2, ui->dateFrom2, ui->dateTo2, [this] { search2(); });
    BindRangePresets(ui->btnDate3, ui->dateFrom3, ui->dateTo3, [this] { search3(); });
    onClick(ui->btnQuery2, &TF_WlzwGhs::search2);
    onClick(ui->btnQuery3, &TF_WlzwGhs::search3);
    // The flow button toggles both when it is chosen and when the summary button replaces it, so
    // this one connection covers both switches.
    onSignal(ui->rbFlow2, &QAbstractButton::toggled, [this] { search2(); });
    onSignal(ui->rbFlow3, &QAbstractButton::toggled, [this] { search3(); });
    onClick(ui->btnAdvanced2, [this] { advancedQuery(1); });
    onClick(ui->btnAdvanced3, [this] { advancedQuery(2); });
    onClick(ui->btnPrint2, [this] { printPage(1); });
    onClick(ui->btnPrint3, [this] { printPage(2); });
    onClick(ui->btnExport2, [this] { exportPage(1); });
    onClick(ui->btnExport3, [this] { exportPage(2); });
    for (int page : {1, 2}) {
        QLineEdit* box = page == 1 ? ui->edtName2 : ui->edtName3;
        InstallSearchKeyFilter(box);
        // textEdited fires for typing only, so the setText calls in partyPicked and enterPage
        // don't open the picker again.
        onSignal(box, &QLineEdit::textEdited, [this, page](const QString& t) { openPicker(page, t, false); });
        onClick(page == 1 ? ui->btnParty2 : ui->btnParty3,
                [this, page, box] { openPicker(page, box->text(), true); });
    }
    // Connected last, so a tab change during set-up can't start a search.
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this](int page) { enterPage(page); });
}

TF_WlzwGhs::~TF_WlzwGhs() {
    // Frees only the structure of pointers; the widgets are children of the window and go with it.
    delete ui;
}

void TF_WlzwGhs::applyColumnRights() {
    TCurrentAccounts::applyColumnRights();
    // Printing purchases needs the cost right; printing sales, whose grids also hold profit, needs
    // both rights.
    ui->btnPrint2->setEnabled(cost());
    ui->btnPrint3->setEnabled(both());
    for (QueryGrid* g : {&m_summary2, &m_flow2, &m_summary3, &m_flow3})
        g->refresh();
}

void TF_WlzwGhs::searchPage(int page) {
    if (page == 1)
        search2();
    else if (page == 2)
        search3();
    else
        TCurrentAccounts::searchPage(page);
}

// The first page's picks are handled by the base class; the other pages take the name into their
// box and search at once.
void TF_WlzwGhs::partyPicked(int page, const QString& name) {
    if (page == 0) return TCurrentAccounts::partyPicked(page, name);
    (page == 1 ? ui->edtName2 : ui->edtName3)->setText(name);
    searchPage(page);
}

// Both pages restart at the current month up to today: entered on 17 May, the range is 1 May to 17
// May. The purchase page keeps a supplier already in its box, while the sales page goes back to
// the default supplier each time.
void TF_WlzwGhs::enterPage(int page) {
    const QDate today = Clock::now().date();
    const QDate monthStart(today.year(), today.month(), 1);
    if (page == 1) {
        ui->dateFrom2->setDate(monthStart);
        ui->dateTo2->setDate(today);
        if (ui->edtName2->text().isEmpty()) {
            session().CurSupplierSn = GetDefaultSupplierSn();
            ui->edtName2->setText(GetDefaultSupplierName());
            // Without the blocker, leaving the flow view here would fire toggled and run search2
            // once more than the call below. It ends with this block, so later clicks are heard
            // again.
            const QSignalBlocker b(ui->rbFlow2);
            ui->rbSummary2->setChecked(true);
        }
        search2();
    } else if (page == 2) {
        // The goods keyword starts afresh on this page.
        m_goodsKeyword.clear();
        ui->dateFrom3->setDate(monthStart);
        ui->dateTo3->setDate(today);
        ui->edtName3->setText(GetDefaultSupplierName());
        session().CurSupplierSn = GetDefaultSupplierSn();
        const QSignalBlocker b(ui->rbFlow3);
        ui->rbSummary3->setChecked(true);
        search3();
    }
}

// The supplier text is passed on untrimmed, so callers that test it for emptiness trim it first.
SupplyQuery TF_WlzwGhs::query(int page) const {
    if (page == 1)
        return {DateText(ui->dateFrom2), DateText(ui->dateTo2), ui->edtName2->text(), m_goodsKeyword};
    return {DateText(ui->dateFrom3), DateText(ui->dateTo3), ui->edtName3->text(), m_goodsKeyword};
}

void TF_WlzwGhs::showPage(int page) {
    const bool flowShown = (page == 1 ? ui->rbFlow2 : ui->rbFlow3)->isChecked();
    summary(page).view->setVisible(!flowShown);
    flow(page).view->setVisible(flowShown);
}

// Loads only the grid on show; the hidden one is loaded when the radio button switches to it. An
// empty supplier name is accepted here, unlike in search3.
void TF_WlzwGhs::search2() {
    showPage(1);
    if (ui->rbFlow2->isChecked())
        m_flow2.load(SupplyFlow(query(1)));
    else
        m_summary2.load(SupplySummary(query(1)));
}

void TF_WlzwGhs::search3() {
    showPage(2);
    // A name of blanks counts as empty. The return comes before any load, so the grid keeps its
    // earlier rows.
    if (ui->edtName3->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择供货商！"));
        return;
    }
    if (ui->rbFlow3->isChecked())
        m_flow3.load(SupplierGoodsSalesFlow(query(2)));
    else
        m_summary3.load(SupplierGoodsSales(query(2)));
}

void TF_WlzwGhs::advancedQuery(int page) {
    const SupplyQuery q = query(page);
    if (q.supplier.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择供货商！"));
        return;
    }
    // An old hand-over value would look like a choice made in the dialog, so it is cleared before
    // the dialog opens and again after use.
    session().HandOverValue.clear();
    auto& dialog = WindowRegistry::get<TF_WlzwGhs_GhsGh>();
    dialog.prepare(q.from, q.to, q.supplier);
    WindowRegistry::showModal<TF_WlzwGhs_GhsGh>();
    // Empty means nothing was chosen, and the goods keyword and the rows stay as they are.
    // Otherwise the value is only a signal: the keyword itself comes from the dialog.
    if (session().HandOverValue.isEmpty()) return;
    m_goodsKeyword = dialog.goodsText();
    session().HandOverValue.clear();
    searchPage(page);
}

void TF_WlzwGhs::printPage(int page) {
    const bool flowShown = (page == 1 ? ui->rbFlow2 : ui->rbFlow3)->isChecked();
    QueryGrid& g = flowShown ? flow(page) : summary(page);
    if (g.empty()) return;
    const SupplyQuery q = query(page);
    ListReportSpec spec;
    if (page == 1)
        spec.title = flowShown ? QStringLiteral("商品采购流水表") : QStringLiteral("商品采购汇总表");
    else
        spec.title = q.supplier.trimmed() +
                     (flowShown ? QStringLiteral("商品销售流水表") : QStringLiteral("商品销售情况"));
    // The purchase flow list prints without the query date line, though its period is still set on
    // the report below.
    if (!(page == 1 && flowShown))
        spec.headerLines = {QStringLiteral("查询日期：") + q.from + QStringLiteral("至") + q.to};
    spec.footerLines = {QStringLiteral("记录数：") + QString::number(g.model->rowCount())};
    QHash<int, QString> footer{{0, QStringLiteral("合计")}};
    // One list serves all four grids, and fields the shown grid lacks are skipped: the purchase
    // summary gets totals for sl and zje, the sales flow for gl_sl and gl_zje.
    for (const char* f : {"sl", "zje", "xssl", "xsje", "gl_sl", "gl_zje"}) {
        const int col = g.model->columnOf(f);
        if (col >= 0) footer.insert(col, FormatNumber(g.model->sum(f), kMoneyFormat));
    }
    Report r = ListReportFromView(*g.view, spec, footer);
    r.setPeriod(q.from, q.to);
    r.preview(this);
}

// Exports the grid on show, and does nothing, without a message, when it is empty.
void TF_WlzwGhs::exportPage(int page) {
    const bool flowShown = (page == 1 ? ui->rbFlow2 : ui->rbFlow3)->isChecked();
    QueryGrid& g = flowShown ? flow(page) : summary(page);
    if (!g.empty()) ExportGrid(this, g.view, *g.model);
}
