#include "xsdjcx.h"
#include "chart.h"
#include "clock.h"
#include "core/xsth.h"
#include "doccolours.h"
#include "docreport.h"
#include "formkit.h"
#include "listreport.h"
#include "menuregistry.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
#include "unapprove.h"
#include "xsth.h"
#include "xsth_search.h"
#include <QBoxLayout>
#include <QChartView>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>

using namespace sales;
using namespace formkit;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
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
bool on(const char* param) {
    return StrIsTrue(SysParam(QString::fromLatin1(param)));
}
} // namespace

TF_Xsdjcx::TF_Xsdjcx(QWidget* parent)
    : TQueryWindow(parent), m_docLines(new ListModel(this)), m_sumRows(new ListModel(this)),
      m_daily(new ListModel(this)), m_serials(new ListModel(this)), m_goods(new ListModel(this)) {
    setObjectName("TF_Xsdjcx");
    setWindowTitle(QStringLiteral("销售退货查询"));
    build();
}

QString TF_Xsdjcx::kind() {
    return kindFilter();
}

void TF_Xsdjcx::build() {
    auto* root = new QVBoxLayout(this);
    m_tabs = named<QTabWidget>(this, "cxPage");
    root->addWidget(m_tabs);
    auto* main = new QWidget;
    m_tabs->addTab(main, QStringLiteral("销售退货查询"));
    auto* mv = new QVBoxLayout(main);
    auto* top = new QHBoxLayout;
    auto* from = named<QDateEdit>(main, "date1");
    auto* to = named<QDateEdit>(main, "date2");
    QPushButton* presets = button(main, "btnDate", QStringLiteral("日期"));
    m_key = edit(main, "tKey");
    m_key->setPlaceholderText(QStringLiteral("回车键开始查询"));
    InstallSearchKeyFilter(m_key);
    QPushButton* query = button(main, "btnQuery", QStringLiteral("查询(F2)"));
    m_view = named<QComboBox>(main, "comView");
    m_view->addItems({QStringLiteral("单据表"), QStringLiteral("汇总表"), QStringLiteral("明细表"),
                      QStringLiteral("日销售统计图")});
    top->addWidget(label(main, QStringLiteral("查询日期：")));
    top->addWidget(from);
    top->addWidget(label(main, QStringLiteral("至")));
    top->addWidget(to);
    top->addWidget(presets);
    top->addWidget(label(main, QStringLiteral("按客户/单据号/单据备注查询：")));
    top->addWidget(m_key);
    top->addWidget(query);
    top->addWidget(m_view);
    mv->addLayout(top);
    bindDates(from, to, presets);

    m_stack = named<QStackedWidget>(main, "stackViews");
    mv->addWidget(m_stack);
    // documents
    auto* docs = new QWidget;
    auto* dv = new QVBoxLayout(docs);
    m_docGrid = named<QTableView>(docs, "gridDocs");
    const auto money = [] { return price(); };
    addPage(
        m_docGrid,
        {{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"rq", QStringLiteral("日期"), 90},
         {"gtype", QStringLiteral("单据类型"), 70},
         {"kh_name", QStringLiteral("客户名称"), 140},
         {"ck_name", QStringLiteral("仓库名称"), 90},
         {"yfje", QStringLiteral("应收金额"), 90, kMoney, FooterKind::None, {}, {}, money},
         {"sfje", QStringLiteral("实收金额"), 90, kMoney, FooterKind::None, {}, {}, money},
         {"yhje", QStringLiteral("优惠金额"), 80, kMoney, FooterKind::None, {}, {}, money},
         {"wfje", QStringLiteral("欠款金额"), 90, kMoney, FooterKind::None, {}, {}, money},
         {"hkje",
          QStringLiteral("回款金额"),
          90,
          kMoney,
          FooterKind::None,
          {},
          {},
          [] { return on("cs_zerocost"); }},
         {"ls_yf",
          QStringLiteral("运费"),
          70,
          "0.00",
          FooterKind::None,
          {},
          {},
          [] { return on("cs_kddy"); }},
         {"ls_bzf",
          QStringLiteral("包装费"),
          70,
          "0.00",
          FooterKind::None,
          {},
          {},
          [] { return on("cs_kddy"); }},
         {"ls_yffs",
          QStringLiteral("付费方式"),
          80,
          "",
          FooterKind::None,
          {},
          {},
          [] { return on("cs_kddy"); }},
         {"gl_djh2",
          QStringLiteral("原始单号"),
          90,
          "",
          FooterKind::None,
          {},
          {},
          [] { return on("cs_ysdh"); }},
         {"ht_sn", QStringLiteral("合同编号"), 90, "", FooterKind::None, {}, {}, [] { return on("cs_ht"); }},
         {"u_name", QStringLiteral("经办人"), 70},
         {"a_name", QStringLiteral("操作员"), 70},
         {"checker", QStringLiteral("审核人"), 70},
         {"dnote", QStringLiteral("备注"), 150}},
        [this](const QString& f, const QString& t) {
            SalesQueryFilter q = filter();
            q.from = f;
            q.to = t;
            return SalesDocuments(q);
        });
    m_docGrid->setItemDelegate(new DocTableColours(m_docGrid, QStringLiteral("ls_th")));
    // The documents are what is looked for: they get more of the page than the lines of one.
    dv->addWidget(m_docGrid, 3);
    dv->addWidget(label(docs, QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。")));
    m_docLabel = label(docs, QString(), "lblDocLines");
    dv->addWidget(m_docLabel);
    m_docLinesGrid = grid(
        docs, "gridDocLines", m_docLines,
        {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"g_name", QStringLiteral("商品名称"), 150},
         {"gg_name", QStringLiteral("规格型号"), 80},
         {"color_name", QStringLiteral("颜色"), 60},
         {"sj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, money},
         {"gl_sl", QStringLiteral("数量"), 60, "0.##"},
         {"gl_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::None, {}, {}, money},
         {"gl_cbj", QStringLiteral("成本价"), 80, kMoney, FooterKind::None, {}, {}, [] { return cost(); }},
         {"g_xlh", QStringLiteral("串号"), 150}});
    dv->addWidget(m_docLinesGrid, 2);
    QPushButton* lineSerials = button(docs, "btnSerials", QStringLiteral("查看串号"));
    lineSerials->setFlat(true);
    dv->addWidget(lineSerials);
    connect(lineSerials, &QPushButton::clicked, this, [this] {
        Guard([this] {
            const int r = currentRow(m_docLinesGrid, *m_docLines);
            if (r < 0) return;
            Session& s = session();
            s.HandOverValue = m_docLines->text(r, "g_xlh");
            s.PickedKey = m_docLines->text(r, "g_sn");
            OpenMenuWindow(QStringLiteral("TF_Ckxlh"));
            s.HandOverValue.clear();
            s.PickedKey.clear();
        });
    });
    m_stack->addWidget(docs);
    // summary
    auto* sum = new QWidget;
    auto* sv = new QVBoxLayout(sum);
    m_sumGrid = named<QTableView>(sum, "gridSum");
    addPage(m_sumGrid,
            {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
             {"g_name", QStringLiteral("商品名称"), 150},
             {"dw_name", QStringLiteral("单位"), 50},
             {"sl", QStringLiteral("数量"), 60, "0.##"},
             {"zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::None, {}, {}, money},
             {"g_kc", QStringLiteral("库存数量"), 70, "0.##"},
             {"gg_name", QStringLiteral("规格型号"), 80},
             {"color_name", QStringLiteral("颜色"), 60}},
            [this](const QString& f, const QString& t) {
                SalesQueryFilter q = filter();
                q.from = f;
                q.to = view() == 1 ? t : QString(); // read only while shown: the ledger can be long
                return GoodsSummary(q);
            });
    sv->addWidget(m_sumGrid);
    m_sumLabel = label(sum, QString(), "lblSumRows");
    sv->addWidget(m_sumLabel);
    m_sumRowsGrid =
        grid(sum, "gridSumRows", m_sumRows,
             {{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"gl_kdrq", QStringLiteral("日期"), 90},
              {"ghs_name", QStringLiteral("客户名称"), 140},
              {"gl_sl", QStringLiteral("数量"), 60, "0.##"},
              {"gl_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::None, {}, {}, money},
              {"g_xlh", QStringLiteral("串号"), 150}});
    sv->addWidget(m_sumRowsGrid);
    m_stack->addWidget(sum);
    // detail
    m_detailGrid = named<QTableView>(nullptr, "gridDetail");
    addPage(
        m_detailGrid,
        {{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"gl_kdrq", QStringLiteral("日期"), 90},
         {"ghs_name", QStringLiteral("客户名称"), 140},
         {"g_sn", QStringLiteral("商品编号"), 90},
         {"g_name", QStringLiteral("商品名称"), 150},
         {"gc_name", QStringLiteral("商品类别"), 80},
         {"gl_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, money},
         {"gl_sl", QStringLiteral("数量"), 60, "0.##"},
         {"gl_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::None, {}, {}, money},
         {"gl_cbj", QStringLiteral("成本价"), 80, kMoney, FooterKind::None, {}, {}, [] { return cost(); }},
         {"lr",
          QStringLiteral("利润"),
          80,
          kMoney,
          FooterKind::None,
          {},
          {},
          [] { return cost() && price(); }},
         {"lrl",
          QStringLiteral("利润率"),
          60,
          "0.00",
          FooterKind::None,
          {},
          {},
          [] { return cost() && price(); }},
         {"g_xlh", QStringLiteral("串号"), 150}},
        [this](const QString& f, const QString& t) {
            SalesQueryFilter q = filter();
            q.from = f;
            q.to = view() == 2 ? t : QString();
            return SalesDetail(q);
        });
    m_stack->addWidget(m_detailGrid);
    // chart
    auto* chartPage = new QWidget;
    auto* cv = new QVBoxLayout(chartPage);
    auto* ch = new QHBoxLayout;
    m_content = named<QComboBox>(chartPage, "comContent");
    m_content->addItems(
        {QStringLiteral("销售总数量"), QStringLiteral("销售总金额"), QStringLiteral("销售总利润")});
    m_chartType = named<QComboBox>(chartPage, "comChartType");
    m_chartType->addItems({QStringLiteral("以柱形图显示"), QStringLiteral("以曲线图显示")});
    m_goodsKey = edit(chartPage, "tChartGoods");
    ch->addWidget(m_content);
    ch->addWidget(m_chartType);
    ch->addWidget(label(chartPage, QStringLiteral("统计商品：")));
    ch->addWidget(m_goodsKey);
    cv->addLayout(ch);
    m_goodsGrid = grid(chartPage, "gridChartGoods", m_goods,
                       {{"g_sn", QStringLiteral("商品编号"), 90},
                        {"g_name", QStringLiteral("商品名称"), 150},
                        {"gg_name", QStringLiteral("规格型号"), 80},
                        {"dw_name", QStringLiteral("单位"), 50},
                        {"gc_name", QStringLiteral("商品类别"), 80}});
    m_goodsGrid->hide();
    cv->addWidget(m_goodsGrid);
    connect(m_goodsKey, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_goodsGrid->show();
        m_goods->setSearch(t.trimmed().toUpper(), {"g_jm", "g_name", "g_sn"});
    });
    connect(m_goodsGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { takeChartGoods(); }); });
    m_chart = named<QChartView>(chartPage, "chartView");
    cv->addWidget(m_chart);
    m_daily->setColumns({{"rq", QStringLiteral("日期"), 90},
                         {"xssl", QStringLiteral("数量"), 60},
                         {"xsje", QStringLiteral("金额"), 80},
                         {"xslr", QStringLiteral("利润"), 80}});
    m_stack->addWidget(chartPage);

    auto* buttons = new QHBoxLayout;
    QPushButton* viewBtn = button(main, "btnView", QStringLiteral("查看单据"));
    QPushButton* advanced = button(main, "btnAdvanced", QStringLiteral("高级查询"));
    auto* print = button(main, "btnPrint", QStringLiteral("打印"));
    auto* whole = button(main, "btnWhole", QStringLiteral("整单退货"));
    QPushButton* exportBtn = button(main, "btnExport", QStringLiteral("导出"));
    QPushButton* filterBtn = button(main, "btnFilter", QStringLiteral("数据过滤"));
    auto* unapprove = button(main, "btnUnapprove", QStringLiteral("取消审核"));
    auto* collect = button(main, "btnCollect", QStringLiteral("销售收款"));
    auto* express = button(main, "btnExpress", QStringLiteral("打快递单"));
    QPushButton* exit = button(main, "btnExit", QStringLiteral("退出"));
    for (QPushButton* b :
         {viewBtn, advanced, print, whole, exportBtn, filterBtn, unapprove, collect, express, exit})
        buttons->addWidget(b);
    mv->addLayout(buttons);
    m_btnPrint = print;
    m_btnWhole = whole;
    m_btnUnapprove = unapprove;
    m_btnCollect = collect;
    m_btnExpress = express;
    auto* filterMenu = new QMenu(this);
    const QList<QPair<QString, QString>> kinds{{QStringLiteral("所有单据(&W)"), ""},
                                               {QStringLiteral("销售单(&X)"), "xs"},
                                               {QStringLiteral("退货单(&Y)"), "xt"},
                                               {QStringLiteral("欠款单据查询(&Z)"), "qk"}};
    for (const auto& k : kinds) {
        QAction* a = filterMenu->addAction(k.first);
        a->setObjectName("actKind_" + (k.second.isEmpty() ? QStringLiteral("all") : k.second));
        const QString code = k.second;
        connect(a, &QAction::triggered, this, [this, code] { Guard([&] { setKind(code); }); });
    }
    filterBtn->setMenu(filterMenu);

    // serial search
    auto* serialPage = new QWidget;
    m_tabs->addTab(serialPage, QStringLiteral("串号查询"));
    auto* pv = new QVBoxLayout(serialPage);
    auto* st = new QHBoxLayout;
    m_serialFrom = named<QDateEdit>(serialPage, "date3");
    m_serialTo = named<QDateEdit>(serialPage, "date4");
    for (QDateEdit* d : {m_serialFrom, m_serialTo}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    m_serialKey = edit(serialPage, "tKey2");
    m_serialKey->setPlaceholderText(QStringLiteral("回车键开始查询"));
    InstallSearchKeyFilter(m_serialKey);
    QPushButton* serialQuery = button(serialPage, "btnQuery2", QStringLiteral("查询(F2)"));
    QPushButton* serialExport = button(serialPage, "btnExport2", QStringLiteral("导出"));
    QPushButton* serialPrint = button(serialPage, "btnPrint2", QStringLiteral("打印"));
    connect(serialPrint, &QPushButton::clicked, this, [this] {
        Guard([this] {
            if (m_serials->rowCount() == 0) return;
            ListReportSpec spec;
            spec.title = QStringLiteral("商品串号表");
            spec.headerLines = {
                QStringLiteral("查询日期：") + m_serialFrom->date().toString(QStringLiteral("yyyy-MM-dd")) +
                QStringLiteral(" 至 ") + m_serialTo->date().toString(QStringLiteral("yyyy-MM-dd"))};
            ListReportFromView(*m_serialGrid, spec).preview(this);
        });
    });
    st->addWidget(m_serialFrom);
    st->addWidget(m_serialTo);
    st->addWidget(label(serialPage, QStringLiteral("按客户/单据号/商品/串号查询：")));
    st->addWidget(m_serialKey);
    st->addWidget(serialQuery);
    st->addWidget(serialExport);
    st->addWidget(serialPrint);
    pv->addLayout(st);
    m_serialGrid =
        grid(serialPage, "gridSerial", m_serials,
             {{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"g_xlh", QStringLiteral("串号"), 140},
              {"gl_kdrq", QStringLiteral("日期"), 80},
              {"gtype", QStringLiteral("单据类型"), 70},
              {"ghs_name", QStringLiteral("客户名称"), 120},
              {"kh_tele", QStringLiteral("联系电话"), 90},
              {"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"gl_sl", QStringLiteral("数量"), 50, "0.##"}});
    pv->addWidget(m_serialGrid);

    // Each search of the pages refreshes what hangs on them.
    connect(&page(0), &QAbstractItemModel::modelReset, this, [this] { Guard([this] { showDocLines(); }); });
    connect(&page(1), &QAbstractItemModel::modelReset, this,
            [this] { Guard([this] { showSummaryRows(); }); });
    connect(&page(0), &QAbstractItemModel::modelReset, this, [this] { Guard([this] { rebuildChart(); }); });
    connect(m_docGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guard([this] { showDocLines(); }); });
    connect(m_sumGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guard([this] { showSummaryRows(); }); });
    connect(m_view, &QComboBox::currentIndexChanged, this, [this](int v) {
        m_stack->setCurrentIndex(v);
        // Each page is read when it is shown (the chart and the serial search hang on the documents).
        Guard([this, v] { runQuery(v <= 2 ? v : 0); });
    });
    connect(m_content, &QComboBox::currentIndexChanged, this, [this] { rebuildChart(); });
    connect(m_chartType, &QComboBox::currentIndexChanged, this, [this] { rebuildChart(); });
    for (QTableView* g : {m_docGrid, m_sumRowsGrid, m_detailGrid})
        connect(g, &QTableView::doubleClicked, this, [this] { Guard([this] { btnViewClick(); }); });
    connect(m_key, &QLineEdit::returnPressed, this, [this] { Guard([this] { search(); }); });
    connect(m_serialKey, &QLineEdit::returnPressed, this, [this] { Guard([this] { searchSerials(); }); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (i != 1) return;
        m_serialKey->clear();
        Guard([this] { searchSerials(); });
    });
    onClick(query, &TF_Xsdjcx::search);
    onClick(serialQuery, &TF_Xsdjcx::searchSerials);
    onClick(viewBtn, &TF_Xsdjcx::btnViewClick);
    onClick(advanced, &TF_Xsdjcx::btnAdvancedClick);
    onClick(print, &TF_Xsdjcx::btnPrintClick);
    onClick(whole, &TF_Xsdjcx::btnWholeClick);
    onClick(exportBtn, &TF_Xsdjcx::btnExportClick);
    onClick(unapprove, &TF_Xsdjcx::btnUnapproveClick);
    onClick(collect, &TF_Xsdjcx::btnCollectClick);
    onClick(express, &TF_Xsdjcx::btnExpressClick);
    connect(serialExport, &QPushButton::clicked, this, [this] {
        if (m_serials->rowCount() > 0) ExportGrid(this, m_serialGrid, *m_serials);
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);

    // The document list's popup, while it has rows.
    auto* popup = new QMenu(this);
    popup->setObjectName("popupDocs");
    onTriggered(popup->addAction(QStringLiteral("整单退货(&X)")), &TF_Xsdjcx::btnWholeClick);
    onTriggered(popup->addAction(QStringLiteral("取消审核(&W)")), &TF_Xsdjcx::btnUnapproveClick);
    QAction* collectItem = popup->addAction(QStringLiteral("单据收款(&Y)"));
    onTriggered(collectItem, &TF_Xsdjcx::btnCollectClick);
    QAction* contract = popup->addAction(QStringLiteral("查看合同(&Z)"));
    onTriggered(contract, &TF_Xsdjcx::btnContractClick);
    connect(popup, &QMenu::aboutToShow, this, [collectItem, contract] {
        collectItem->setVisible(on("cs_zerocost"));
        contract->setEnabled(on("cs_ht"));
    });
    m_docGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_docGrid, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& p) {
        if (page(0).rowCount() > 0) popup->popup(m_docGrid->viewport()->mapToGlobal(p));
    });
}

void TF_Xsdjcx::FormActivate() {
    m_tabs->setCurrentIndex(0);
    setView(0);
    if (session().ModuleCode != QLatin1String("xsth")) session().ReturnSourceDocNo.clear();
    const QDate today = Clock::now().date();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    setRange(first, today);
    m_serialFrom->setDate(first);
    m_serialTo->setDate(today);
    m_content->setCurrentIndex(0);
    m_chartType->setCurrentIndex(0);
    m_adv = DocSearchChoice{};
    m_btnPrint->setEnabled(cost() && price());
    m_btnWhole->setEnabled(HasRight("xsgl", 8));
    m_btnUnapprove->setEnabled(HasRight("xsgl", 7) || HasRight("xsgl", 8));
    m_btnCollect->setVisible(on("cs_zerocost"));
    m_btnExpress->setVisible(on("cs_kddy"));
    for (QTableView* g : {m_docGrid, m_sumGrid, m_detailGrid})
        applyColumns(g, *static_cast<ListModel*>(g->model()));
    applyColumns(m_docLinesGrid, *m_docLines);
    search();
}

int TF_Xsdjcx::view() const {
    return m_view->currentIndex();
}

void TF_Xsdjcx::setView(int v) {
    m_view->setCurrentIndex(v);
    m_stack->setCurrentIndex(v);
}

void TF_Xsdjcx::setKind(const QString& k) {
    kindFilter() = k;
    search();
}

SalesQueryFilter TF_Xsdjcx::filter() const {
    SalesQueryFilter f;
    f.from = fromText();
    f.to = toText();
    f.key = m_key->text();
    f.kind = kindFilter();
    f.warehouseSn = m_adv.warehouseSn;
    f.operatorName = m_adv.operatorName;
    f.classPrefix = m_adv.classSn;
    return f;
}

void TF_Xsdjcx::search() {
    // A new search shows the days of every goods again.
    m_chartGoods.clear();
    m_goodsKey->clear();
    runQuery(view() <= 2 ? view() : 0);
    QSqlQuery g = ChartGoods();
    m_goods->load(g);
}

void TF_Xsdjcx::showDocLines() {
    ListModel& docs = page(0);
    ShowRowsOfFocused(
        m_docGrid, docs, m_docLabel, *m_docLines,
        [&docs](int r) { return docs.text(r, "gl_djh") + "  " + docs.text(r, "kh_name"); },
        [&docs](int r) { return DocumentLedgerRows(docs.text(r, "gl_djh")); });
}

void TF_Xsdjcx::showSummaryRows() {
    ListModel& goods = page(1);
    ShowRowsOfFocused(
        m_sumGrid, goods, m_sumLabel, *m_sumRows, [&goods](int r) { return goods.text(r, "g_name"); },
        [this, &goods](int r) { return GoodsSummaryRows(filter(), goods.text(r, "g_sn")); });
}

void TF_Xsdjcx::takeChartGoods() {
    const int r = currentRow(m_goodsGrid, *m_goods);
    if (r < 0) return;
    m_chartGoods = m_goods->text(r, "g_sn");
    m_goodsKey->setText(m_goods->text(r, "g_name"));
    m_goodsGrid->hide();
    rebuildChart();
}

void TF_Xsdjcx::keyPressEvent(QKeyEvent* e) {
    if (m_goodsGrid->isVisible() && (e->key() == Qt::Key_F5 || e->key() == Qt::Key_Escape)) {
        if (e->key() == Qt::Key_F5)
            Guard([this] { takeChartGoods(); });
        else
            m_goodsGrid->hide();
        return;
    }
    TQueryWindow::keyPressEvent(e);
}

void TF_Xsdjcx::rebuildChart() {
    // Drawn when the chart is shown: a chart over weeks of days costs more than the whole page.
    if (view() != 3) return;
    const QDate from = findChild<QDateEdit*>("date1")->date(), to = findChild<QDateEdit*>("date2")->date();
    QSqlQuery q = m_chartGoods.isEmpty()
                      ? DailySales(filter())
                      : GoodsDailySales(m_chartGoods, from.toString(QStringLiteral("yyyy-MM-dd")),
                                        to.toString(QStringLiteral("yyyy-MM-dd")));
    m_daily->load(q);
    static const char* fields[] = {"xssl", "xsje", "xslr"};
    const QString field = QString::fromLatin1(fields[std::clamp(m_content->currentIndex(), 0, 2)]);
    DrawChart(m_chart, ChartPointsFrom(*m_daily, QStringLiteral("rq"), field),
              ChartStyle{m_chartType->currentIndex() == 0 ? ChartKind::Bar : ChartKind::Line, QString(),
                         m_content->currentText(), {}});
}

QString TF_Xsdjcx::currentNumber() const {
    return focusedDocNo(view(), 1, m_sumRowsGrid, *m_sumRows);
}

void TF_Xsdjcx::btnViewClick() {
    const QString no = currentNumber();
    if (!no.isEmpty()) PreviewStoredDoc(no, this);
}

void TF_Xsdjcx::btnPrintClick() {
    if (view() > 2) return;
    const QString d1 = fromText().left(10), d2 = toText().left(10);
    if (view() == 2) {
        // The detail prints through the shop's own template, which may be laid out anew.
        Report r;
        r.loadTemplate(QStringLiteral("xsthmxb"));
        r.setVariable("date1", d1);
        r.setVariable("date2", d2);
        QSqlQuery q = SalesDetail(filter());
        r.setDataSet(kDocLinesSet, q);
        r.preview(this);
        return;
    }
    static const char* titles[] = {"商品销售单据表", "商品销售总表"};
    ListReportSpec spec;
    spec.title = QString::fromUtf8(titles[view()]);
    spec.headerLines = {QStringLiteral("查询日期：") + d1 + QStringLiteral(" 至 ") + d2,
                        QStringLiteral("打印日期：") + NowText()};
    ListReportFromView(*pageGrid(view()), spec).preview(this);
}

void TF_Xsdjcx::btnWholeClick() {
    if (!m_btnWhole->isEnabled()) return; // the popup's entry needs the same right
    if (view() == 3) {
        ShowInfo(QStringLiteral("整单退货不能在统计图界面完成！"));
        return;
    }
    const QString no = currentNumber();
    if (no.isEmpty()) return;
    Session& s = session();
    TF_Xsth& window = WindowRegistry::get<TF_Xsth>();
    const bool fromReturn = s.ModuleCode == QLatin1String("xsth");
    if (!fromReturn) window.freshDocument();
    WholeReturnFill fill;
    if (!refuse(PrepareWholeReturn(no, window.ownNumber(), fill))) return;
    window.takeWholeReturn(fill);
    if (fromReturn) {
        accept();
        return;
    }
    Modal().run(window);
    search();
}

void TF_Xsdjcx::btnExportClick() {
    // The list itself, or the lines under it; the chart (no page) exports nothing.
    exportPageOrRows(
        view(), {{0, {QStringLiteral("单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)"), m_docLinesGrid, m_docLines}},
                 {1, {QStringLiteral("汇总表(&Y)"), QStringLiteral("单据明细表(&Z)"), m_sumRowsGrid, m_sumRows}}});
}

void TF_Xsdjcx::btnUnapproveClick() {
    if (!m_btnUnapprove->isEnabled()) return;
    if (view() != 0) {
        ShowInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    const QString no = currentNumber();
    if (no.isEmpty()) return;
    session().UnapproveResult.clear();
    if (no.startsWith(QLatin1String("XS")))
        UnapproveSalesDoc(no);
    else
        UnapproveSalesReturnDoc(no);
    if (session().UnapproveResult == kUnapproveOk) search();
}

void TF_Xsdjcx::btnCollectClick() {
    if (!on("cs_zerocost")) return;
    if (view() != 0) {
        ShowInfo(QStringLiteral("收款只能在“单据表”进行！"));
        return;
    }
    const QString no = currentNumber();
    if (no.isEmpty()) return;
    if (openOnDocument(no, QStringLiteral("TF_Yskgl_Sk"))) search();
}

void TF_Xsdjcx::btnExpressClick() {
    Session& s = session();
    s.CurContractSn = currentNumber();
    s.ModuleCode = QStringLiteral("kdddy_add");
    OpenMenuWindow(QStringLiteral("TF_Kdddy_Sele"));
    s.CurContractSn.clear();
    s.ModuleCode.clear();
}

void TF_Xsdjcx::btnContractClick() {
    const QString contract = FocusedText(m_docGrid, page(0), "ht_sn");
    if (contract.isEmpty()) return;
    // The viewer reads the contract to show where the purchase and sale windows hand it over.
    session().ContextCode = contract;
    OpenMenuWindow(QStringLiteral("TF_Htgl_Chakan"));
    session().ContextCode.clear();
}

void TF_Xsdjcx::btnAdvancedClick() {
    if (view() == 3) return;
    if (RunDocSearch(WindowRegistry::get<TF_Xsth_Search>(), *this, m_key, m_adv)) search();
}

void TF_Xsdjcx::searchSerials() {
    QSqlQuery q =
        SerialSearch(RangeStart(m_serialFrom->date()), RangeEnd(m_serialTo->date()), m_serialKey->text());
    m_serials->load(q);
}

bool TF_Xsdjcx::functionKey(int key) {
    if (key == Qt::Key_F2) {
        if (m_tabs->currentIndex() == 0)
            search();
        else
            searchSerials();
        return true;
    }
    return false;
}
