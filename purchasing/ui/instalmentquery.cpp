#include "instalmentquery.h"
#include "clock.h"
#include "core/instalmentlists.h"
#include "datemenu.h"
#include "datepresets.h"
#include "docfields.h"
#include "docregistry.h"
#include "docreport.h"
#include "errorhandler.h"
#include "listreport.h"
#include "menuregistry.h"
#include "messages.h"
#include "rights.h"
#include "settingscache.h"
#include "ui_instalmentopen.h"
#include "ui_instalmentquery.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kQtyFormat = QStringLiteral("0.##");

bool in(InstalmentSide s) {
    return s == InstalmentSide::Warehousing;
}

void bind(QTableView* grid, ListModel*& model, QObject* owner, const QList<ColumnSpec>& columns) {
    model = new ListModel(owner);
    BindGrid(grid, model, columns);
}

ColumnSpec counted(const QString& field, const QString& caption, int width) {
    return {field, caption, width, "", FooterKind::Count, QStringLiteral("记录数：")};
}
ColumnSpec summed(const QString& field, const QString& caption, int width = 70) {
    return {field, caption, width, "", FooterKind::Sum, caption + QStringLiteral("："), kQtyFormat};
}

void clicked(QAbstractButton* b, QObject* ctx, std::function<void()> f) {
    ConnectGuarded(b, &QAbstractButton::clicked, ctx, [f] { f(); });
}

// A page's search row: the range ("yyyy-MM-dd") with the presets menu on its button, the key box
// (refusing the characters search boxes refuse) and the search button; the button and Enter in the
// key box search (F2 is the page's key, see keyPressEvent).
void bindSearchRow(QWidget* page, QDateEdit* from, QDateEdit* to, QToolButton* presets, QLineEdit* key,
                   QAbstractButton* query, std::function<void()> search) {
    presets->setMenu(DatePresetMenu(presets, from, to, search));
    presets->setPopupMode(QToolButton::InstantPopup);
    InstallSearchKeyFilter(key);
    clicked(query, page, search);
    ConnectGuarded(key, &QLineEdit::returnPressed, page, [search] { search(); });
}

void thisMonth(QDateEdit* from, QDateEdit* to) {
    const QDate today = Clock::now().date();
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
}
} // namespace

// ---- 入库查询 / 出库查询 ----------------------------------------------------------------------------

TInstalmentQueryPage::TInstalmentQueryPage(InstalmentSide side, QWidget* parent)
    : QWidget(parent), ui(new Ui::TInstalmentQueryPage), m_side(side) {
    ui->setupUi(this);
    const bool rk = in(side);
    const QString moved = rk ? QStringLiteral("入库数量") : QStringLiteral("出库数量");
    const QString sourceQty = rk ? QStringLiteral("进货数量") : QStringLiteral("销售数量");
    const QString sourceNo = rk ? QStringLiteral("进货单号") : QStringLiteral("销售单号");
    const QString party = rk ? QStringLiteral("供货商名称") : QStringLiteral("客户名称");
    if (!rk) {
        ui->lblCk3->setText(QStringLiteral("收货仓库："));
        ui->lblKey3->setText(QStringLiteral("客户/单据号："));
    }
    m_from = ui->tdate1;
    m_to = ui->tdate2;
    m_key = ui->tKey;
    m_warehouse = ui->comCk3;
    m_panels = ui->panels3;
    bindSearchRow(this, m_from, m_to, ui->btnDate3, m_key, ui->btnSearch3, [this] { search(); });
    m_views = new QButtonGroup(this);
    m_views->addButton(ui->rbDocs, Documents);
    m_views->addButton(ui->rbSum, Summary);
    m_views->addButton(ui->rbDetail, Detail);

    // Documents with the lines of the focused one.
    QList<ColumnSpec> docCols{{"party", party, 140},
                              counted("gl_djh", QStringLiteral("单据号"), 120),
                              {"docdate", QStringLiteral("开单日期"), 90},
                              {"ck_name", rk ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 90},
                              summed("qty", moved),
                              {"checker", QStringLiteral("审核人"), 70},
                              {"chkrq", QStringLiteral("审核时间"), 90},
                              {"u_name", QStringLiteral("经办人"), 70},
                              {"a_name", QStringLiteral("操作员"), 70},
                              {"note", QStringLiteral("备注"), 150}};
    if (!rk) docCols.move(0, 4); // the outbound list shows the customer after the quantity
    m_docGrid = ui->gridDocs3;
    bind(m_docGrid, m_docs, this, docCols);
    m_docFooter = ui->lblDocs3;
    m_docCaption = ui->lblDocNo3;
    m_docLineGrid = ui->gridDocLines3;
    bind(m_docLineGrid, m_docLines, this,
         {counted("g_sn", QStringLiteral("商品编号"), 90),
          {"g_name", QStringLiteral("商品名称"), 140},
          {"dw_name", QStringLiteral("单位"), 50},
          {"gg_name", QStringLiteral("产品规格"), 80},
          {"color_name", QStringLiteral("颜色"), 60},
          summed("qty", moved),
          {"source", sourceNo, 120},
          {"t_jhrq", QStringLiteral("交货日期"), 90}});
    m_docLinesFooter = ui->lblDocLines3;

    // Per goods, with the lines of the focused goods.
    m_sumGrid = ui->gridSum3;
    bind(m_sumGrid, m_sum, this,
         {counted("g_sn", QStringLiteral("商品编号"), 90),
          {"g_name", QStringLiteral("商品名称"), 140},
          {"dw_name", QStringLiteral("单位"), 50},
          {"gg_name", QStringLiteral("规格型号"), 80},
          summed("g_kc", QStringLiteral("总库存数")),
          summed(rk ? "srcqty" : "qty", rk ? sourceQty : moved),
          summed(rk ? "qty" : "srcqty", rk ? moved : sourceQty),
          {"g_bz", QStringLiteral("备注"), 120}});
    m_sumFooter = ui->lblSum3;
    m_goodsCaption = ui->lblGoods3;
    QList<ColumnSpec> goodsCols{counted("gl_djh", QStringLiteral("单据号"), 120),
                                {"g_sn", QStringLiteral("商品编号"), 90},
                                {"g_name", QStringLiteral("商品名称"), 140},
                                {"dw_name", QStringLiteral("单位名称"), 50},
                                {"gg_name", QStringLiteral("规格名称"), 80},
                                {"color_name", QStringLiteral("颜色"), 60},
                                summed(rk ? "srcqty" : "qty", rk ? sourceQty : moved),
                                summed(rk ? "qty" : "srcqty", rk ? moved : sourceQty),
                                {"a_name", QStringLiteral("操作员"), 70},
                                {"source", sourceNo, 120}};
    if (rk) goodsCols << ColumnSpec{"party", party, 140};
    goodsCols << ColumnSpec{"t_jhrq", QStringLiteral("交货日期"), 90};
    m_sumLineGrid = ui->gridSumLines3;
    bind(m_sumLineGrid, m_sumLines, this, goodsCols);
    m_sumLinesFooter = ui->lblSumLines3;

    // Line by line.
    QList<ColumnSpec> detailCols{
        counted("gl_djh", QStringLiteral("单据号"), 120),
        {"docdate", rk ? QStringLiteral("入库日期") : QStringLiteral("开单日期"), 90},
        {"g_sn", QStringLiteral("商品编号"), 90},
        {"g_name", QStringLiteral("商品名称"), 140},
        {"dw_name", QStringLiteral("单位"), 50},
        {"gg_name", QStringLiteral("规格型号"), 80},
        {"color_name", QStringLiteral("颜色"), 60},
        summed("qty", moved),
        {"srcqty", sourceQty, 70},
        {"party", party, 140},
        {"checker", QStringLiteral("审核人"), 70},
        {"chkrq", QStringLiteral("审核日期"), 90},
        {"a_name", QStringLiteral("操作员"), 70},
        {"source", sourceNo, 120},
        {"t_jhrq", QStringLiteral("交货日期"), 90}};
    if (!rk) detailCols[8] = summed("srcqty", sourceQty);
    m_detailGrid = ui->gridDetail3;
    bind(m_detailGrid, m_detail, this, detailCols);
    m_detailFooter = ui->lblDetail3;

    ConnectGuarded(m_views, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) search();
    });
    ConnectGuarded(m_docGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { showDocLines(); });
    ConnectGuarded(m_sumGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { showGoodsLines(); });
    for (QTableView* g : {m_docGrid, m_sumLineGrid, m_detailGrid})
        ConnectGuarded(g, &QTableView::doubleClicked, this, [this] { viewDoc(); });
    clicked(ui->btnSerial3, this, [this] { showSerials(); });
    clicked(ui->btnView3, this, [this] { viewDoc(); });
    clicked(ui->btnPrint3, this, [this] { this->print(); });
    clicked(ui->btnExport3, this, [this] { exportView(); });
    clicked(ui->btnUnCheck, this, [this] { unCheck(); });
    connect(ui->btnExit3, &QPushButton::clicked, this, [this] {
        if (QWidget* w = window()) w->close();
    });
}

TInstalmentQueryPage::~TInstalmentQueryPage() {
    delete ui;
}

void TInstalmentQueryPage::initialise() {
    thisMonth(m_from, m_to);
    FillOperatorWarehouses(m_warehouse);
    // The operator who sees only some warehouses chooses among them; everyone else may take all.
    if (SysParam("cs_cgyh") != QLatin1String("1") || IsSystemAdmin())
        m_warehouse->insertItem(0, QStringLiteral("所有仓库"), "-1");
    m_warehouse->setCurrentIndex(m_warehouse->count() ? 0 : -1);
    findChild<QWidget*>("btnUnCheck")->setEnabled(HasRight(in(m_side) ? "cggl" : "xsgl", 9));
}

void TInstalmentQueryPage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (e->spontaneous()) return;
    Guard([this] {
        if (view() != Documents)
            setView(Documents); // searches
        else
            search();
    });
}

void TInstalmentQueryPage::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_F2) return QWidget::keyPressEvent(e);
    e->accept();
    Guard([this] { search(); });
}

TInstalmentQueryPage::View TInstalmentQueryPage::view() const {
    return View(qMax(0, m_views->checkedId()));
}

void TInstalmentQueryPage::setView(View v) {
    m_views->button(v)->setChecked(true);
}

InstalmentFilter TInstalmentQueryPage::filter() const {
    return {RangeStart(m_from->date()), RangeEnd(m_to->date()), ComboCode(m_warehouse), m_key->text()};
}

QTableView* TInstalmentQueryPage::mainGrid() const {
    return view() == Documents ? m_docGrid : view() == Summary ? m_sumGrid : m_detailGrid;
}

ListModel* TInstalmentQueryPage::mainModel() const {
    return view() == Documents ? m_docs : view() == Summary ? m_sum : m_detail;
}

void TInstalmentQueryPage::search() {
    m_panels->setCurrentIndex(view());
    const InstalmentFilter f = filter();
    QSqlQuery q = view() == Documents ? ApprovedInstalmentDocs(m_side, f)
                  : view() == Summary ? InstalmentSummary(m_side, f)
                                      : InstalmentLineList(m_side, f);
    ListModel* m = mainModel();
    m->load(q);
    FocusFirstRow(mainGrid(), *m);
    QLabel* foot = view() == Documents ? m_docFooter : view() == Summary ? m_sumFooter : m_detailFooter;
    foot->setText(GridFooterText(*m));
    if (view() == Documents) showDocLines();
    if (view() == Summary) showGoodsLines();
}

void TInstalmentQueryPage::showDocLines() {
    const int r = FocusedRow(m_docGrid, *m_docs);
    if (r < 0) {
        m_docLines->clearRows();
        m_docCaption->clear();
    } else {
        const QString no = m_docs->text(r, "gl_djh");
        m_docCaption->setText(no + QLatin1Char(' ') + m_docs->text(r, "ck_name"));
        QSqlQuery q = InstalmentDocLines(m_side, no);
        m_docLines->load(q);
    }
    m_docLinesFooter->setText(GridFooterText(*m_docLines));
}

void TInstalmentQueryPage::showGoodsLines() {
    const int r = FocusedRow(m_sumGrid, *m_sum);
    if (r < 0) {
        m_sumLines->clearRows();
        m_goodsCaption->clear();
    } else {
        m_goodsCaption->setText(m_sum->text(r, "g_name"));
        QSqlQuery q = InstalmentLineList(m_side, filter(), m_sum->text(r, "g_sn"));
        m_sumLines->load(q);
    }
    m_sumLinesFooter->setText(GridFooterText(*m_sumLines));
}

QString TInstalmentQueryPage::focusedDocNo() const {
    const View v = view();
    QTableView* g = v == Documents ? m_docGrid : v == Summary ? m_sumLineGrid : m_detailGrid;
    ListModel* m = v == Documents ? m_docs : v == Summary ? m_sumLines : m_detail;
    const int r = FocusedRow(g, *m);
    return r < 0 ? QString() : m->text(r, "gl_djh");
}

void TInstalmentQueryPage::viewDoc() {
    const QString no = focusedDocNo();
    if (!no.isEmpty()) PreviewStoredDoc(no, this);
}

void TInstalmentQueryPage::print() {
    ListModel* m = mainModel();
    if (m->rowCount() == 0) return;
    const bool rk = in(m_side);
    const QString word = rk ? QStringLiteral("入库") : QStringLiteral("出库");
    ListReportSpec spec;
    spec.title = view() == Documents ? word + QStringLiteral("单据清单")
                 : view() == Summary ? QStringLiteral("商品") + word + QStringLiteral("汇总表")
                                     : QStringLiteral("商品") + word + QStringLiteral("明细表");
    if (view() != Documents)
        spec.headerLines << QStringLiteral("查询日期：") + DateText(m_from->date()) + QStringLiteral(" 至 ") +
                                DateText(m_to->date());
    spec.headerLines << QStringLiteral("打印日期：") + NowText();
    spec.footerLines << QStringLiteral("记录数：") + QString::number(m->rowCount());
    QHash<int, QString> totals;
    for (const QString& field : {QStringLiteral("qty"), QStringLiteral("srcqty"), QStringLiteral("g_kc")}) {
        const int c = m->columnOf(field);
        if (c >= 0 && (field == QLatin1String("qty") || view() == Summary))
            totals.insert(c, FormatNumber(m->sum(field), kQtyFormat));
    }
    ListReportFromView(*mainGrid(), spec, totals).preview(this);
}

void TInstalmentQueryPage::exportView() {
    ListModel* m = mainModel();
    if (m->rowCount() == 0) return;
    ExportGrid(this, mainGrid(), *m);
}

void TInstalmentQueryPage::showSerials() {
    if (view() != Documents) return;
    const int r = FocusedRow(m_docLineGrid, *m_docLines);
    if (r < 0) return;
    OpenLineSerials(m_docLines->text(r, "g_sn"), m_docLines->text(r, "g_xlh"));
}

void TInstalmentQueryPage::unCheck() {
    if (view() != Documents) {
        ShowInfo(QStringLiteral("取消审核只能在单据表进行！"), kInfoCaption);
        return;
    }
    const int r = FocusedRow(m_docGrid, *m_docs);
    if (r < 0) return;
    const ApprovalOutcome a = CancelApproval(InstalmentKind(m_side), m_docs->text(r, "gl_djh"));
    if (!a.ok && !a.text.isEmpty()) ShowInfo(a.text, kInfoCaption);
    search();
    if (a.ok) emit approvalCancelled();
}

// ---- 待入库单据查询 / 待出库单据查询 ----------------------------------------------------------------

TOpenSourcesPage::TOpenSourcesPage(InstalmentSide side, QWidget* parent)
    : QWidget(parent), ui(new Ui::TOpenSourcesPage), m_side(side) {
    ui->setupUi(this);
    const bool rk = in(side);
    if (!rk) {
        ui->lblKey4->setText(QStringLiteral("按客户/单据号/单据备注查询："));
        ui->btnWhole->setText(QStringLiteral("整单出库"));
        ui->btnCancelRest->setText(QStringLiteral("取消出库"));
    }
    m_from = ui->tdate41;
    m_to = ui->tdate42;
    m_key = ui->tKey4;
    bindSearchRow(this, m_from, m_to, ui->btnDate4, m_key, ui->btnSearch4, [this] { search(); });

    // Money columns by the price right of the side: cost prices for purchases, sale prices for sales.
    const std::function<bool()> money = [rk] {
        return rk ? SysParams().CanSeeCostPrice : SysParams().CanSeeSalesPrice;
    };
    const QString due = rk ? QStringLiteral("应付金额") : QStringLiteral("应收金额");
    const QString paid = rk ? QStringLiteral("实付金额") : QStringLiteral("实收金额");
    m_docGrid = ui->gridOpen;
    bind(m_docGrid, m_docs, this,
         {counted("docno", QStringLiteral("单据号"), 120),
          {"docdate", QStringLiteral("开单日期"), 90},
          {"due", due, 90, kMoney, FooterKind::Sum, due + QStringLiteral("："), {}, money},
          {"paid", paid, 90, kMoney, FooterKind::Sum, paid + QStringLiteral("："), {}, money},
          {"ck_name", QStringLiteral("仓库名称"), 90},
          {"party", rk ? QStringLiteral("供货商名称") : QStringLiteral("客户商名称"), 140},
          {"u_name", QStringLiteral("经办人"), 70},
          {"a_name", QStringLiteral("操作员"), 70},
          {"checker", QStringLiteral("审核人"), 70},
          {"chkrq", QStringLiteral("审核日期"), 90},
          {"note", QStringLiteral("备注"), 150}});
    m_footer = ui->lblOpen4;
    m_caption = ui->lblOpenNo4;
    const QString moved = rk ? QStringLiteral("入库数量") : QStringLiteral("出库数量");
    const QString qty = rk ? QStringLiteral("进货数量") : QStringLiteral("销售数量");
    m_lineGrid = ui->gridOpenLines;
    bind(m_lineGrid, m_lines, this,
         {counted("docno", QStringLiteral("单据号"), 120),
          {"g_sn", QStringLiteral("商品编号"), 90},
          {"g_name", QStringLiteral("商品名称"), 140},
          {"dw_name", QStringLiteral("单位"), 50},
          {"gg_name", QStringLiteral("规格型号"), 80},
          {"color_name", QStringLiteral("颜色"), 60},
          summed("done", moved),
          summed("qty", qty),
          {"taxdj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, money},
          {"zje",
           QStringLiteral("总金额"),
           90,
           kMoney,
           FooterKind::Sum,
           QStringLiteral("总金额："),
           {},
           money}});
    m_linesFooter = ui->lblOpenLines4;

    ConnectGuarded(m_docGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { showLines(); });
    clicked(ui->btnWhole, this, [this] { wholeSource(); });
    clicked(ui->btnCancelRest, this, [this] { cancelRest(); });
    clicked(ui->btnExport4, this, [this] { exportList(); });
    connect(ui->btnExit4, &QPushButton::clicked, this, [this] {
        if (QWidget* w = window()) w->close();
    });
}

TOpenSourcesPage::~TOpenSourcesPage() {
    delete ui;
}

void TOpenSourcesPage::initialise() {
    thisMonth(m_from, m_to);
    ApplyColumnRules(m_docGrid, *m_docs);
    ApplyColumnRules(m_lineGrid, *m_lines);
}

void TOpenSourcesPage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) Guard([this] { search(); });
}

void TOpenSourcesPage::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_F2) return QWidget::keyPressEvent(e);
    e->accept();
    Guard([this] { search(); });
}

void TOpenSourcesPage::search() {
    const InstalmentFilter f{RangeStart(m_from->date()), RangeEnd(m_to->date()), QString(), m_key->text()};
    QSqlQuery q = OpenSourceList(m_side, f);
    m_docs->load(q);
    FocusFirstRow(m_docGrid, *m_docs);
    m_footer->setText(GridFooterText(*m_docs));
    showLines();
}

QString TOpenSourcesPage::focusedNo() const {
    const int r = FocusedRow(m_docGrid, *m_docs);
    return r < 0 ? QString() : m_docs->text(r, "docno");
}

void TOpenSourcesPage::wholeSource() {
    const int r = FocusedRow(m_docGrid, *m_docs);
    if (r < 0) return;
    const QString no = m_docs->text(r, "docno");
    if (m_side == InstalmentSide::Outbound) {
        const QString shortage = WholeOutboundShortage(no);
        if (!shortage.isEmpty()) {
            ShowInfo(shortage, kInfoCaption);
            return;
        }
    }
    emit wholeRequested(no, m_docs->text(r, "ck_sn"), m_docs->text(r, "u_name"));
}

void TOpenSourcesPage::showLines() {
    const int r = FocusedRow(m_docGrid, *m_docs);
    if (r < 0) {
        m_lines->clearRows();
        m_caption->clear();
    } else {
        m_caption->setText(m_docs->text(r, "docno") + QLatin1Char(' ') + m_docs->text(r, "party"));
        QSqlQuery q = OpenSourceLines(m_side, m_docs->text(r, "docno"));
        m_lines->load(q);
    }
    m_linesFooter->setText(GridFooterText(*m_lines));
}

void TOpenSourcesPage::cancelRest() {
    const QString no = focusedNo();
    if (no.isEmpty()) return;
    const CancelRestResult r = CancelUnmovedRest(m_side, no, {});
    if (!r.outcome.ok && !r.outcome.text.isEmpty()) ShowInfo(r.outcome.text, kInfoCaption);
    search();
}

void TOpenSourcesPage::exportList() {
    if (m_docs->rowCount() == 0) return;
    ExportGrid(this, m_docGrid, *m_docs);
}
