/*
 * Runs the customer side of current accounts: what customers bought, viewed per goods, per ledger
 * row, per month, by customer type, by region, and for customers who stopped buying. Filters are
 * read from the widgets at the moment of a query, the result is loaded into a QueryGrid, and the
 * current row of an upper grid drives the query of the detail grid below it. Entering a tab resets
 * its filters and searches at once. The session carries two values between windows: the code of
 * the picked customer, used for the printed statement, and the flag that tells whether the
 * advanced query was confirmed.
 */
#include "wlzwkh.h"
#include "clock.h"
#include "defaults.h"
#include "gridkit.h"
#include "listreport.h"
#include "messages.h"
#include "partyui.h"
#include "picklists.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "ui_wlzwkh.h"
#include "ui_wlzwkh_cx.h"
#include "uikit.h"
#include "wlzwchart.h"
#include <QKeyEvent>

namespace {
// This and the predicates below are handed to the column specs as functions, not as results, so
// rights and switches can be asked again when applyColumnRights() refreshes the grids.
bool cost() {
    return SysParams().CanSeeCostPrice;
}
bool sales() {
    return SysParams().CanSeeSalesPrice;
}
// Profit columns need both rights, because profit next to a visible sales price would give the
// cost away.
bool both() {
    return cost() && sales();
}
bool taxShown() {
    return StrIsTrue(SysParam("cs_hs"));
}
bool retailShown() {
    return StrIsTrue(SysParam("cs_lsj"));
}
// Net amount and tax: with the sales-price right, and exactly when the tax switch is on.
bool taxAmount() {
    return taxShown();
}
// A column with this predicate needs two things at once: with the tax switch on but no sales-price
// right it stays hidden, and the other way round as well.
bool taxPrice() {
    return taxShown() && sales();
}

// The total amount depends on the sales-price right alone, while net amount and tax also need the
// tax switch. With the switch off and the right granted, the user sees quantity and total amount
// but neither je nor taxje.
QList<ColumnSpec> goodsSummaryColumns() {
    return {CountCol("g_sn", QStringLiteral("商品编号"), 90),
            Col("g_name", QStringLiteral("商品名称"), 140),
            Col("dw_name", QStringLiteral("单位"), 50),
            SumCol("sl", QStringLiteral("数量"), 60, kQtyFormat),
            SumCol("je", QStringLiteral("金额"), 80, kMoneyFormat, taxPrice),
            SumCol("taxje", QStringLiteral("税额"), 80, kMoneyFormat, taxPrice),
            SumCol("zje", QStringLiteral("总金额"), 90, kMoneyFormat, sales),
            SumCol("g_kc", QStringLiteral("库存数量"), 70, kQtyFormat),
            Col("gg_name", QStringLiteral("商品规格"), 90),
            Col("g_sccs", QStringLiteral("生产厂商"), 100),
            Col("g_bz", QStringLiteral("备注"), 120)};
}

// The rows behind one goods item of the summary. The customer's name arrives in the field ghs_name
// here, so the field name must not be read as a supplier.
QList<ColumnSpec> goodsRowColumns() {
    return {CountCol("ghs_name", QStringLiteral("客户名称"), 120),
            Col("gl_djh", QStringLiteral("单据号"), 120),
            Col("gl_kdrq", QStringLiteral("开单日期"), 130),
            Col("gl_lsj", QStringLiteral("零售价"), 80, kMoneyFormat, retailShown),
            Col("gl_dj", QStringLiteral("单价"), 80, kMoneyFormat, sales),
            SumCol("gl_sl", QStringLiteral("数量"), 60, kQtyFormat),
            SumCol("gl_je", QStringLiteral("金额"), 80, kMoneyFormat, taxPrice),
            Col("gl_tax", QStringLiteral("税率"), 60, QString(), taxPrice),
            Col("gl_taxdj", QStringLiteral("含税单价"), 80, kMoneyFormat, taxPrice),
            SumCol("gl_taxje", QStringLiteral("税额"), 80, kMoneyFormat, taxPrice),
            SumCol("gl_zje", QStringLiteral("总金额"), 90, kMoneyFormat, sales),
            Col("dw_name", QStringLiteral("单位"), 50),
            Col("gg_name", QStringLiteral("商品规格"), 90),
            Col("color_name", QStringLiteral("颜色"), 60),
            Col("gl_checker", QStringLiteral("审核人"), 70),
            Col("gl_chkrq", QStringLiteral("审核日期"), 90)};
}

// Cost columns follow the cost right, price columns the sales right, and lr and lrl both. A new
// column that allows cost or profit to be worked out needs the matching predicate too.
QList<ColumnSpec> flowColumns() {
    return {CountCol("gl_djh", QStringLiteral("单据号"), 120),
            Col("gl_kdrq", QStringLiteral("销售日期"), 130),
            Col("g_sn", QStringLiteral("商品编号"), 90),
            Col("g_name", QStringLiteral("商品名称"), 140),
            Col("gl_cbj", QStringLiteral("成本价"), 80, kMoneyFormat, cost),
            Col("gl_lsj", QStringLiteral("零售价"), 80, kMoneyFormat, retailShown),
            Col("gl_dj", QStringLiteral("单价"), 80, kMoneyFormat, sales),
            SumCol("gl_sl", QStringLiteral("数量"), 60, kQtyFormat),
            SumCol("gl_zcb", QStringLiteral("总成本"), 80, kMoneyFormat, cost),
            SumCol("gl_je", QStringLiteral("金额"), 80, kMoneyFormat, taxPrice),
            Col("gl_tax", QStringLiteral("税率"), 60, QString(), taxPrice),
            Col("gl_taxdj", QStringLiteral("含税单价"), 80, kMoneyFormat, taxPrice),
            SumCol("gl_taxje", QStringLiteral("税额"), 80, kMoneyFormat, taxPrice),
            SumCol("gl_zje", QStringLiteral("总金额"), 90, kMoneyFormat, sales),
            SumCol("lr", QStringLiteral("利润"), 80, kMoneyFormat, both),
            Col("lrl", QStringLiteral("利润率"), 60, QString(), both),
            Col("dw_name", QStringLiteral("单位"), 50),
            Col("gg_name", QStringLiteral("规格型号"), 90),
            Col("color_name", QStringLiteral("颜色"), 60),
            Col("ck_name", QStringLiteral("仓库"), 80),
            Col("gl_checker", QStringLiteral("审核人"), 70),
            Col("gl_chkrq", QStringLiteral("审核日期"), 90),
            Col("u_name", QStringLiteral("经办人"), 70),
            Col("ghs_name", QStringLiteral("客户名称"), 120),
            Col("gl_note", QStringLiteral("备注"), 120)};
}

// Shared by the group lists and by the customers inside one group; just the first column differs.
// Field names must match the query result, since charts, footers and detail lookups address the
// columns by these names.
QList<ColumnSpec> groupColumns(const QString& groupCaption, const QString& field) {
    return {CountCol(field, groupCaption, 140),
            SumCol("xssl", QStringLiteral("消费数量"), 80, kQtyFormat),
            SumCol("je", QStringLiteral("金额"), 90, kMoneyFormat, taxAmount),
            SumCol("taxje", QStringLiteral("税额"), 90, kMoneyFormat, taxAmount),
            SumCol("xsje", QStringLiteral("消费总金额"), 90, kMoneyFormat, sales),
            SumCol("xslr", QStringLiteral("利润"), 90, kMoneyFormat, both)};
}

// The customer code travels as a hidden column because showLostRows() needs it to ask for the rows
// of exactly this customer; the visible name is used for the caption only.
QList<ColumnSpec> lostColumns() {
    ColumnSpec sn = Col("kh_sn", "kh_sn", 0);
    sn.hidden = true;
    return {CountCol("kh_name", QStringLiteral("客户名称"), 140),
            Col("kh_lxr", QStringLiteral("联系人"), 80),
            Col("kh_tele", QStringLiteral("联系电话"), 100),
            Col("kt_name", QStringLiteral("客户类型"), 80),
            Col("z_name", QStringLiteral("所属地区"), 80),
            SumCol("xssl", QStringLiteral("历史消费总数量"), 100, kQtyFormat),
            SumCol("xsje", QStringLiteral("历史消费总金额"), 100, kMoneyFormat, sales),
            SumCol("xslr", QStringLiteral("历史销售利润总金额"), 120, kMoneyFormat, both),
            sn};
}

QList<ColumnSpec> lostRowColumns() {
    return {CountCol("gl_djh", QStringLiteral("单据号"), 120),
            Col("gl_kdrq", QStringLiteral("开单日期"), 130),
            Col("g_sn", QStringLiteral("商品编号"), 90),
            Col("g_name", QStringLiteral("商品名称"), 140),
            Col("dw_name", QStringLiteral("单位"), 50),
            Col("gg_name", QStringLiteral("规格型号"), 90),
            Col("color_name", QStringLiteral("颜色"), 60),
            Col("gl_dj", QStringLiteral("单价"), 80, kMoneyFormat, sales),
            SumCol("gl_sl", QStringLiteral("数量"), 60, kQtyFormat),
            SumCol("gl_je", QStringLiteral("金额"), 80, kMoneyFormat, taxPrice),
            Col("gl_tax", QStringLiteral("税金"), 60, QString(), taxPrice),
            Col("gl_taxdj", QStringLiteral("含税单价"), 80, kMoneyFormat, taxPrice),
            SumCol("gl_taxje", QStringLiteral("税额"), 80, kMoneyFormat, taxPrice),
            SumCol("gl_zje", QStringLiteral("总金额"), 90, kMoneyFormat, sales)};
}

// Takes the points in the row order of the model, so the chart follows the order of the query.
// Values go through Decimal and become double only here, for drawing, not for sums.
QList<ChartPoint> points(const ListModel& m, const QString& labelField, const QString& valueField) {
    QList<ChartPoint> out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << ChartPoint{m.text(r, labelField), Decimal::fromVariant(m.value(r, valueField)).toDouble()};
    return out;
}

// Selects the first entry, the one that stands for no restriction. searchType() and searchZone()
// rely on that position: index 0 or no selection means no filter.
void fillGroups(QComboBox* box, const QString& table, const QString& name, const QString& code,
                const QString& all) {
    ComboItems items;
    FillCodeCombo(items, table, name, all, "id", code);
    items.current = 0;
    FillBox(box, items);
}

// Prints a grid as it is on screen, with totals under quantity, amount and profit. The footer is
// keyed by column index, so each field is first turned into its column through the model; column 0
// carries the caption of the totals row. Only the lost-customer list gets row numbers.
Report groupReport(const QueryGrid& g, const QString& title, const QStringList& header, bool lostList) {
    ListReportSpec spec;
    spec.title = title;
    spec.headerLines = header;
    spec.rowNumbers = lostList;
    QHash<int, QString> footer{{0, QStringLiteral("合计")}};
    for (const char* f : {"xssl", "xsje", "xslr"})
        footer.insert(
            g.model->columnOf(f),
            FormatNumber(g.model->sum(f), QString::fromLatin1(f) == "xssl" ? kQtyFormat : kMoneyFormat));
    return ListReportFromView(*g.view, spec, footer);
}
} // namespace

TF_WlzwKh::TF_WlzwKh(QWidget* parent) : TCurrentAccounts(PartySide::Customer, parent), ui(new Ui::TF_WlzwKh) {
    ui->setupUi(this);
    setUpPage1();
    // Page 2.
    BindRangePresets(
        ui->btnDate2, ui->dateFrom2, ui->dateTo2, [this] { search2(); }, true);
    m_goods.bind(ui->gridGoods2, ui->lblGoodsFooter2, goodsSummaryColumns(), this);
    m_goodsRows.bind(ui->gridGoodsRows2, ui->lblGoodsRowsFooter2, goodsRowColumns(), this);
    m_flow.bind(ui->gridFlow2, ui->lblFlowFooter2, flowColumns(), this);
    onClick(ui->btnQuery2, &TF_WlzwKh::search2);
    // When the choice changes, toggled fires for the button going off as well as for the one going
    // on. Acting on the second alone gives one search per change instead of two.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(ui->rbFlow2), static_cast<QAbstractButton*>(ui->rbSummary2),
          static_cast<QAbstractButton*>(ui->rbChart2)})
        onSignal(b, &QAbstractButton::toggled, [this](bool on) {
            if (on) search2();
        });
    onSignal(ui->gridGoods2, &QTableView::clicked, [this] { showGoodsRows(); });
    // Line style and chart content can change while another view is showing; drawMonthlyChart()
    // returns at once in that case, so these connections need no check of their own.
    onSignal(ui->rbLine2, &QAbstractButton::toggled, [this] { drawMonthlyChart(); });
    onSignal(ui->comChart2, &QComboBox::currentIndexChanged, [this] { drawMonthlyChart(); });
    onClick(ui->btnAdvanced2, &TF_WlzwKh::advancedQuery);
    onClick(ui->btnPrint2, &TF_WlzwKh::print2);
    onClick(ui->btnExport2, &TF_WlzwKh::export2);
    InstallSearchKeyFilter(ui->edtName2);
    // textEdited reports typing only. The setText() calls in partyPicked(), allPartiesPicked() and
    // enterPage() therefore neither open the picker again nor clear the customer code that was
    // just set.
    connect(ui->edtName2, &QLineEdit::textEdited, this, [this](const QString& t) {
        // The detailed statement's contacts belong to the customer the box names: a typed name is no pick.
        session().CurCustomerSn.clear();
        Guard([this, t] { openPicker(1, t, false); });
    });
    onClick(ui->btnParty2, [this] { openPicker(1, ui->edtName2->text(), true); });
    // Page 3.
    BindRangePresets(ui->btnDate6, ui->dateFrom6, ui->dateTo6, [this] { searchType(); });
    BindRangePresets(ui->btnDate7, ui->dateFrom7, ui->dateTo7, [this] { searchZone(); });
    m_type.bind(ui->gridType, ui->lblTypeFooter, groupColumns(QStringLiteral("客户类型"), "khtype"), this);
    m_typeCustomers.bind(ui->gridTypeCustomers, ui->lblTypeCustomersFooter,
                         groupColumns(QStringLiteral("客户名称"), "kh_name"), this);
    // The region query delivers its group label under khtype as well, the same field as the type
    // query, which lets drawGroupChart() use one label field for both.
    m_zone.bind(ui->gridZone, ui->lblZoneFooter, groupColumns(QStringLiteral("客户所属地区"), "khtype"),
                this);
    m_zoneCustomers.bind(ui->gridZoneCustomers, ui->lblZoneCustomersFooter,
                         groupColumns(QStringLiteral("客户名称"), "kh_name"), this);
    m_lost.bind(ui->gridLost, ui->lblLostFooter, lostColumns(), this);
    m_lostRows.bind(ui->gridLostRows, ui->lblLostRowsFooter, lostRowColumns(), this);
    onClick(ui->btnStat6, &TF_WlzwKh::searchType);
    onClick(ui->btnStat7, &TF_WlzwKh::searchZone);
    onClick(ui->btnStat8, &TF_WlzwKh::searchLost);
    // One connection covers both directions, because the graph button toggles when it is chosen
    // and again when the table replaces it. Either way searchType() sets the panels and loads
    // anew.
    onSignal(ui->rbGraph6, &QAbstractButton::toggled, [this] { searchType(); });
    onSignal(ui->rbGraph7, &QAbstractButton::toggled, [this] { searchZone(); });
    onSignal(ui->comChart6, &QComboBox::currentIndexChanged, [this] { drawGroupChart(false); });
    onSignal(ui->comChart7, &QComboBox::currentIndexChanged, [this] { drawGroupChart(true); });
    onSignal(ui->gridType, &QTableView::clicked, [this] { showTypeCustomers(); });
    onSignal(ui->gridZone, &QTableView::clicked, [this] { showZoneCustomers(); });
    onSignal(ui->gridLost, &QTableView::clicked, [this] { showLostRows(); });
    onClick(ui->btnPrint3, &TF_WlzwKh::print3);
    onClick(ui->btnExport3, &TF_WlzwKh::export3);
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this](int page) { enterPage(page); });
    onSignal(ui->cxPage6, &QTabWidget::currentChanged, [this](int page) { enterSubPage(page); });
}

TF_WlzwKh::~TF_WlzwKh() {
    delete ui;
}

// The print buttons are tied to both rights as a whole, since print2() fills its reports from
// query rows without asking the column predicates. The grids are refreshed so that their columns
// follow the current rights.
void TF_WlzwKh::applyColumnRights() {
    TCurrentAccounts::applyColumnRights();
    ui->btnPrint2->setEnabled(both());
    ui->btnPrint3->setEnabled(both());
    for (QueryGrid* g : {&m_goods, &m_goodsRows, &m_flow, &m_type, &m_typeCustomers, &m_zone,
                         &m_zoneCustomers, &m_lost, &m_lostRows})
        g->refresh();
}

// Pages count from 0, so 1 is the consumption page. Other pages go to the base class; dropping
// that call would leave the statement page without its search.
void TF_WlzwKh::searchPage(int page) {
    if (page == 1)
        search2();
    else
        TCurrentAccounts::searchPage(page);
}

void TF_WlzwKh::partyPicked(int page, const QString& name) {
    if (page != 1) return TCurrentAccounts::partyPicked(page, name);
    ui->edtName2->setText(name);
    search2();
}

// There is no separate flag for all customers: the caption itself goes into the name box and
// reaches the queries through consumption() as the customer text. Changing this wording changes
// what the queries receive.
void TF_WlzwKh::allPartiesPicked(int page) {
    if (page != 1) return TCurrentAccounts::allPartiesPicked(page);
    ui->edtName2->setText(QStringLiteral("全部客户"));
    search2();
}

// Resets the filters on entry to the period from the first of the month to today; on 17 May that
// is 1 May to 17 May. Tab 0 has no branch because the base class looks after it.
void TF_WlzwKh::enterPage(int page) {
    const QDate today = Clock::now().date();
    const QDate monthStart(today.year(), today.month(), 1);
    if (page == 1) {
        ui->dateFrom2->setDate(monthStart);
        ui->dateTo2->setDate(today);
        ui->edtName2->setText(GetDefaultCustomerName());
        // Name and code of the default customer are set together, so that a statement printed
        // right after entry shows the contacts of the customer named in the box.
        session().CurCustomerSn = GetDefaultCustomerSn();
        // Without the blocker, checking the button would run search2() through its toggled signal,
        // and the call below would run the same queries a second time.
        const QSignalBlocker b(ui->rbSummary2);
        ui->rbSummary2->setChecked(true);
        search2();
    } else if (page == 2) {
        ui->dateFrom6->setDate(monthStart);
        ui->dateTo6->setDate(today);
        fillGroups(ui->comType, "jxc_khtype", "kt_name", "kt_sn", QStringLiteral("所有类型"));
        const QSignalBlocker b(ui->cxPage6);
        ui->cxPage6->setCurrentIndex(0);
        ui->rbTable6->setChecked(true);
        // Checking a button that is already checked emits nothing, so the search cannot be left to
        // the signal and is called here.
        searchType();
    }
}

// Index 0, the customer types, needs no branch: enterPage() loads it when the outer tab opens.
// Going back to it later keeps its filters and rows, while regions and lost customers start afresh
// on each visit.
void TF_WlzwKh::enterSubPage(int page) {
    const QDate today = Clock::now().date();
    if (page == 1) {
        ui->dateFrom7->setDate(QDate(today.year(), today.month(), 1));
        ui->dateTo7->setDate(today);
        fillGroups(ui->comZone, "jxc_zone", "z_name", "z_sn", QStringLiteral("所有地区"));
        ui->rbTable7->setChecked(true);
        searchZone();
    } else if (page == 2) {
        ui->spnDays->setValue(60);
        searchLost();
    }
}

// The one place where the filters of the consumption page are put together, in the field order
// start, end, customer, goods keyword. Summary, detail rows, ledger, chart and printout call it,
// so a new filter belongs here to reach them together.
ConsumptionQuery TF_WlzwKh::consumption() const {
    return {DateText(ui->dateFrom2), DateText(ui->dateTo2), ui->edtName2->text(), m_goodsKeyword};
}

// Shows one of three panels and runs only the queries of that one; the chart is what remains when
// neither summary nor ledger is chosen. Switching the view therefore always queries with the
// current filters.
void TF_WlzwKh::search2() {
    const bool summary = ui->rbSummary2->isChecked(), flow = ui->rbFlow2->isChecked();
    ui->pnlSummary2->setVisible(summary);
    ui->pnlFlow2->setVisible(flow);
    ui->pnlChart2->setVisible(!summary && !flow);
    if (summary) {
        m_goods.load(GoodsConsumption(consumption()));
        showGoodsRows();
    } else if (flow) {
        m_flow.load(ConsumptionFlow(consumption()));
    } else {
        drawMonthlyChart();
    }
}

// Follows the current row of the summary. The rows are asked for by goods number, while the name
// is just the caption. With an empty summary both are cleared, or the rows of an earlier search
// would stay on screen.
void TF_WlzwKh::showGoodsRows() {
    if (m_goods.empty()) {
        m_goodsRows.clear();
        ui->lblGoods2->clear();
        return;
    }
    ui->lblGoods2->setText(m_goods.text("g_name"));
    m_goodsRows.load(GoodsConsumptionRows(consumption(), m_goods.text("g_sn")));
}

void TF_WlzwKh::drawMonthlyChart() {
    if (!ui->rbChart2->isChecked()) return;
    // No grid shows the months; the model exists for this call only, to give points() access to
    // the rows by field name.
    ListModel months;
    const SourceRows rows = MonthlyConsumption(consumption());
    months.setRows(rows.fields, rows.rows);
    // The order must match the entries of the content box: 0 is the amount, 1 the quantity, 2 the
    // profit. A box without a selection reports -1, which max() turns into 0; a fourth entry would
    // read past the array.
    static const char* fields[] = {"xsje", "xssl", "xslr"};
    const int which = std::max(0, ui->comChart2->currentIndex());
    ShowChart(ui->chartHost2, points(months, "kdrq", fields[which]), ui->comChart2->currentText(),
              ui->rbLine2->isChecked(), QStringLiteral("月销费统计图"));
}

void TF_WlzwKh::advancedQuery() {
    if (ui->edtName2->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择客户！"));
        return;
    }
    // Cleared first, because a non-empty value after the dialog is the sign that OK was pressed. A
    // value left over from another window would make a cancelled query look confirmed.
    session().HandOverValue.clear();
    auto& dialog = WindowRegistry::get<TF_WlzwKh_Cx>();
    dialog.prepare(DateText(ui->dateFrom2), DateText(ui->dateTo2), ui->edtName2->text());
    WindowRegistry::showModal<TF_WlzwKh_Cx>();
    if (session().HandOverValue.isEmpty()) return;
    // The dialog object is still there after closing, so its text can be read now. Confirming with
    // an empty box stores an empty keyword, which is the way to lift an earlier one.
    m_goodsKeyword = dialog.goodsText();
    search2();
}

// Prints the summary or the ledger, whichever is chosen; the chart view prints nothing. The loaded
// grid only decides whether there is something to print, the rows themselves are queried again
// with the present filters.
void TF_WlzwKh::print2() {
    const QString d1 = DateText(ui->dateFrom2), d2 = DateText(ui->dateTo2);
    if (ui->rbSummary2->isChecked()) {
        if (m_goods.empty()) return;
        ListReportSpec spec;
        spec.title = QStringLiteral("商品销售汇总表");
        spec.headerLines = {QStringLiteral("查询日期：") + d1 + QStringLiteral("至") + d2,
                            QStringLiteral("打印日期：") + NowText()};
        spec.footerLines = {QStringLiteral("记录数：") + QString::number(m_goods.model->rowCount())};
        // The format also decides the alignment: quantity and amount have one and go to the right,
        // while the goods name has none and stays on the left.
        auto column = [](const char* field, const QString& caption, double width,
                         const QString& format = QString(), bool sum = false) {
            ListReportColumn c;
            c.field = QString::fromLatin1(field);
            c.caption = caption;
            c.width = width;
            c.align = format.isEmpty() ? HAlign::Left : HAlign::Right;
            c.format = format;
            c.sum = sum;
            return c;
        };
        spec.columns = {column("g_sn", QStringLiteral("商品编号"), 25),
                        column("g_name", QStringLiteral("商品名称"), 45),
                        column("dw_name", QStringLiteral("单位"), 12),
                        column("sl", QStringLiteral("数量"), 18, kQtyFormat, true),
                        column("zje", QStringLiteral("总金额"), 25, kMoneyFormat, true),
                        column("g_kc", QStringLiteral("库存数量"), 18, kQtyFormat),
                        column("gg_name", QStringLiteral("商品规格"), 25),
                        column("g_sccs", QStringLiteral("生产厂商"), 30)};
        spec.columns[0].footer = QStringLiteral("合计");
        const SourceRows rows = GoodsConsumption(consumption());
        Report r = MakeListReport(spec, ReportDataSet(rows.fields, rows.rows));
        r.setPeriod(d1, d2);
        r.preview(this);
        return;
    }
    if (!ui->rbFlow2->isChecked() || m_flow.empty()) return;
    // The detailed statement: contact data of the last picked customer.
    const QString sn = session().CurCustomerSn;
    Report r;
    r.loadTemplate(QStringLiteral("khdzmxb"));
    const SourceRows rows = ConsumptionFlow(consumption());
    r.setDataSet(QStringLiteral("khdzmxb"), ReportDataSet(rows.fields, rows.rows));
    r.setVariable("khName", ui->edtName2->text().trimmed());
    // Contacts are looked up by the picked code, not by the text of the box. Typing in the box
    // clears the code, so contacts of a customer picked earlier do not end up under another name.
    const CustomerContacts contacts = ContactsOfCustomer(sn);
    r.setVariable("khLxr", contacts.person);
    r.setVariable("khTele", contacts.telephone);
    r.setVariable("khAddress", contacts.address);
    // The title variable is the two-digit month of the start date alone: a period from 15 March to
    // 10 April gives 03.
    r.setVariable("title", ui->dateFrom2->date().toString(QStringLiteral("MM")));
    r.setPeriod(d1, d2);
    r.preview(this);
}

// Exports the rows already loaded, without a new query. In the chart view there is no grid to
// export, which the null pointer stands for.
void TF_WlzwKh::export2() {
    QueryGrid* g = ui->rbSummary2->isChecked() ? &m_goods : ui->rbFlow2->isChecked() ? &m_flow : nullptr;
    if (g && !g->empty()) ExportGrid(this, g->view, *g->model);
}

// Loads the groups for table and graph alike, because the chart is drawn from the same model. The
// entry at index 0 is a caption, not a type, so it is passed on as an empty text.
void TF_WlzwKh::searchType() {
    const QString t = ui->comType->currentIndex() <= 0 ? QString() : ui->comType->currentText();
    const bool table = ui->rbTable6->isChecked();
    ui->pnlTable6->setVisible(table);
    ui->pnlGraph6->setVisible(!table);
    m_type.load(ConsumptionByGroup(CustomerGroup::Type, DateText(ui->dateFrom6), DateText(ui->dateTo6), t));
    if (table)
        showTypeCustomers();
    else
        drawGroupChart(false);
}

// The counterpart of searchType() for regions, with its own period, box and panels. A change to
// one of the two usually belongs in the other.
void TF_WlzwKh::searchZone() {
    const QString t = ui->comZone->currentIndex() <= 0 ? QString() : ui->comZone->currentText();
    const bool table = ui->rbTable7->isChecked();
    ui->pnlTable7->setVisible(table);
    ui->pnlGraph7->setVisible(!table);
    m_zone.load(ConsumptionByGroup(CustomerGroup::Region, DateText(ui->dateFrom7), DateText(ui->dateTo7), t));
    if (table)
        showZoneCustomers();
    else
        drawGroupChart(true);
}

// The group is passed on by its label, the same text the grid shows, not by a code. Without groups
// the customers are cleared, so that none remain from the previous search.
void TF_WlzwKh::showTypeCustomers() {
    if (m_type.empty()) return m_typeCustomers.clear();
    const QString label = m_type.text("khtype");
    ui->lblTypeCustomers->setText("[" + label + QStringLiteral("]类型客户的详细消费"));
    m_typeCustomers.load(
        GroupCustomers(CustomerGroup::Type, label, DateText(ui->dateFrom6), DateText(ui->dateTo6)));
}

void TF_WlzwKh::showZoneCustomers() {
    if (m_zone.empty()) return m_zoneCustomers.clear();
    const QString label = m_zone.text("khtype");
    ui->lblZoneCustomers->setText("[" + label + QStringLiteral("]地区客户的详细消费"));
    m_zoneCustomers.load(
        GroupCustomers(CustomerGroup::Region, label, DateText(ui->dateFrom7), DateText(ui->dateTo7)));
}

// Draws from the rows already loaded and asks the database nothing, so a change of content is just
// a redraw. The field order again has to match the entries of the content box, as in
// drawMonthlyChart().
void TF_WlzwKh::drawGroupChart(bool zone) {
    QComboBox* content = zone ? ui->comChart7 : ui->comChart6;
    static const char* fields[] = {"xsje", "xssl", "xslr"};
    const int which = std::max(0, content->currentIndex());
    ShowChart(zone ? ui->chartHost7 : ui->chartHost6,
              points(*(zone ? m_zone : m_type).model, "khtype", fields[which]), content->currentText(),
              false);
}

// The number of days is counted against today's date from Clock. showLostRows() passes the same
// two values, so list and detail rows rest on the same limit.
void TF_WlzwKh::searchLost() {
    m_lost.load(LostCustomers(ui->spnDays->value(), Clock::now().date()));
    showLostRows();
}

// Uses the hidden code for the query, since two customers may bear the same name.
void TF_WlzwKh::showLostRows() {
    if (m_lost.empty()) return m_lostRows.clear();
    ui->lblLostRows->setText(QStringLiteral("客户：") + m_lost.text("kh_name") +
                             QStringLiteral(" 历史消费清单"));
    m_lostRows.load(LostCustomerRows(m_lost.text("kh_sn"), ui->spnDays->value(), Clock::now().date()));
}

// Prints the list of the inner tab in view. Lost customers have no period, so that report carries
// the number of days in a note and sets no period; types and regions share one title and differ in
// their dates and grid.
void TF_WlzwKh::print3() {
    const int sub = ui->cxPage6->currentIndex();
    if (sub == 2) {
        if (m_lost.empty()) return;
        Report r = groupReport(m_lost, QStringLiteral("客户流失分析"),
                               {QStringLiteral("打印时间：") + NowText()}, true);
        r.setVariable("note", QStringLiteral("最近") + QString::number(ui->spnDays->value()) +
                                  QStringLiteral("天没有发生业务往来的客户信息清单"));
        r.preview(this);
        return;
    }
    const QueryGrid& g = sub == 0 ? m_type : m_zone;
    if (g.empty()) return;
    const QString d1 = DateText(sub == 0 ? ui->dateFrom6 : ui->dateFrom7),
                  d2 = DateText(sub == 0 ? ui->dateTo6 : ui->dateTo7);
    Report r = groupReport(g, QStringLiteral("按客户类型/地区统计"),
                           {QStringLiteral("统计日期：") + d1 + QStringLiteral("至") + d2,
                            QStringLiteral("打印日期：") + NowText()},
                           false);
    r.setPeriod(d1, d2);
    r.preview(this);
}

// Exports the upper list only; the detail rows under it are not part of the file.
void TF_WlzwKh::export3() {
    const int sub = ui->cxPage6->currentIndex();
    QueryGrid& g = sub == 0 ? m_type : sub == 1 ? m_zone : m_lost;
    if (!g.empty()) ExportGrid(this, g.view, *g.model);
}

// ---- advanced query ----

TAdvancedGoodsQuery::TAdvancedGoodsQuery(const QString& partyCaption, QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TF_WlzwKh_Cx) {
    // One form serves customers and suppliers; the caption passed in by the derived class is what
    // tells them apart here.
    ui->setupUi(this);
    ui->lblPartyName->setText(partyCaption);
    InstallSearchKeyFilter(ui->edtGoods);
    onClick(ui->btnOK, &TAdvancedGoodsQuery::btnOKClick);
    connect(ui->btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    bindButtons(ui->btnOK, ui->btnCancel);
}

TAdvancedGoodsQuery::~TAdvancedGoodsQuery() {
    delete ui;
}

// Period and party are shown for information and never read back, so the caller's own filters stay
// in force whatever these labels say.
void TAdvancedGoodsQuery::prepare(const QString& from, const QString& to, const QString& party) {
    ui->lFrom->setText(from);
    ui->lTo->setText(to);
    ui->lParty->setText(party);
}

QString TAdvancedGoodsQuery::goodsText() const {
    return ui->edtGoods->text().trimmed();
}

// Empties the keyword on activation, so the dialog never proposes the previous one. The labels set
// by prepare() are left alone.
void TAdvancedGoodsQuery::FormActivate() {
    ui->edtGoods->clear();
    ui->edtGoods->setFocus();
}

// The flag has to be set before the dialog closes, as advancedQuery() tests it directly
// afterwards. Its content has no meaning beyond not being empty; Cancel leaves it as the caller
// cleared it.
void TAdvancedGoodsQuery::btnOKClick() {
    session().HandOverValue = QStringLiteral("1");
    accept();
}
