#include "spxstj.h"
#include "chart.h"
#include "classtree.h"
#include "clock.h"
#include "datemenu.h"
#include "docfields.h"
#include "docreport.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "listwait.h"
#include "listwindow.h"
#include "menuregistry.h"
#include "session.h"
#include "spxstj_fx.h"
#include "textutil.h"
#include "ui_spxstj.h"
#include "ui_spxstj_cx.h"
#include "ui_spxstj_ghs.h"
#include "ui_spxstj_kh.h"
#include "uikit.h"
#include <QChartView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

using namespace spxstj;

namespace {
const QString kAllClasses = QStringLiteral("所有类别");
const QString kAllSuppliers = QStringLiteral("全部供货商");
const QString kAllCustomers = QStringLiteral("全部客户");

bool profitRight() {
    return ColumnRightGranted(ColumnRight::Profit);
}

// A picker panel's grid over party rows, filtered by name or short code as the field is typed.
ListModel* bindPartyPicker(TStatWindow* owner, QTableView* grid, bool suppliers) {
    auto* model = new ListModel(owner);
    const QString name = suppliers ? QStringLiteral("供货商名称") : QStringLiteral("客户名称");
    BindGrid(
        grid, model,
        SourceGridColumns({SourceColumn("sn", QStringLiteral("编号"), 70), SourceColumn("name", name, 160),
                           SourceColumn("lxr", QStringLiteral("联系人"), 70),
                           SourceColumn("tele", QStringLiteral("联系电话"), 100),
                           SourceColumn("address", QStringLiteral("联系地址"), 160)}));
    return model;
}

void filterPicker(ListModel* model, const QString& text) {
    model->setSearch(text.trimmed().toLower(), {"name", "jm"});
}
} // namespace

TF_Spxstj::TF_Spxstj(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Spxstj) {
    ui->setupUi(this);
    bindWarehouse(ui->comCk1, [] { return SourceWarehouses(true); });
    addList(
        ui->gridLines, SalesLines().columns,
        [this](const SourceParams&) {
            return ReadRowsKeepingWindowPainted(SalesLines(m_filter), pageParams(1));
        },
        ui->lblFooterLines);
    addList(
        ui->gridGoods, SalesGoods().columns,
        [this](const SourceParams&) {
            return ReadRowsKeepingWindowPainted(SalesGoods(m_filter), pageParams(1));
        },
        ui->lblFooterGoods);
    addList(
        ui->gridClasses, SalesClasses().columns,
        [this](const SourceParams&) {
            return ReadRowsKeepingWindowPainted(SalesClasses(m_filter), pageParams(1));
        },
        ui->lblFooterClasses);
    addList(
        ui->gridSuppliers, SupplierSalesColumns(),
        [this](const SourceParams&) {
            QVariantList values;
            const QString sql = SupplierSalesStatement(pageParams(2), m_adv[0], values);
            return ReadRowsKeepingWindowPainted(sql, values);
        },
        ui->lblFooterSuppliers);
    addList(
        ui->gridSupLines, spxstj::SupplierLines(QString()).columns,
        [this](const SourceParams&) {
            SourceParams p = pageParams(2);
            p.partySn.clear();
            return ReadRowsKeepingWindowPainted(spxstj::SupplierLines(m_supplierDetail), p);
        },
        ui->lblFooterSupLines);
    addList(
        ui->gridCustomers, CustomerSales().columns,
        [this](const SourceParams&) {
            return ReadRowsKeepingWindowPainted(CustomerSales(m_adv[1]), pageParams(3));
        },
        ui->lblFooterCustomers);
    addList(
        ui->gridCusLines, spxstj::CustomerLines(QString()).columns,
        [this](const SourceParams&) {
            SourceParams p = pageParams(3);
            p.partySn.clear();
            return ReadRowsKeepingWindowPainted(spxstj::CustomerLines(m_customerDetail), p);
        },
        ui->lblFooterCusLines);
    addList(
        ui->gridCusGoods, spxstj::CustomerGoods(QString()).columns,
        [this](const SourceParams&) {
            SourceParams p = pageParams(3);
            p.partySn.clear();
            return ReadRowsKeepingWindowPainted(spxstj::CustomerGoods(m_customerDetail), p);
        },
        ui->lblFooterCusGoods);

    for (int i = 1; i <= 3; ++i) {
        auto* from = findChild<QDateEdit*>(QStringLiteral("date%1a").arg(i));
        auto* to = findChild<QDateEdit*>(QStringLiteral("date%1b").arg(i));
        auto* presets = findChild<QToolButton*>(QStringLiteral("btnDate%1").arg(i));
        presets->setMenu(DatePresetMenu(this, from, to, [this, i] { Guard([this, i] { searchPage(i); }); }));
        presets->setPopupMode(QToolButton::InstantPopup);
        auto* cls = findChild<QLineEdit*>(QStringLiteral("tClass%1").arg(i));
        cls->installEventFilter(this);
        connect(findChild<QToolButton*>(QStringLiteral("btnClass%1").arg(i)), &QToolButton::clicked, this,
                [this, i] { showClassPanel(i); });
    }
    for (QLineEdit* box : {ui->tGoods1, ui->tSupplier, ui->tCustomer})
        InstallSearchKeyFilter(box);
    GoodsClassTree::of(ui->treeClass);
    ui->pnlClass->hide();
    ui->pnlSupplier->hide();
    ui->pnlCustomer->hide();
    m_supplierPick = bindPartyPicker(this, ui->gridSupplierPick, true);
    m_customerPick = bindPartyPicker(this, ui->gridCustomerPick, false);
    ui->comShow->addItems(
        {QStringLiteral("销售金额"), QStringLiteral("销售数量"), QStringLiteral("销售利润")});

    onClick(ui->btnSearch1, &TF_Spxstj::btnSearch1Click);
    onClick(ui->btnSearch2, &TF_Spxstj::btnSearch2Click);
    onClick(ui->btnSearch3, &TF_Spxstj::btnSearch3Click);
    onClick(ui->btnFilter, &TF_Spxstj::openFilter);
    connect(ui->btnAdv2, &QPushButton::clicked, this, [this] { Guard([this] { openAdvanced(2); }); });
    connect(ui->btnAdv3, &QPushButton::clicked, this, [this] { Guard([this] { openAdvanced(3); }); });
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

    connect(ui->pages, &QTabWidget::currentChanged, this,
            [this](int p) { Guard([this, p] { pageChanged(p); }); });
    connect(ui->tabs1, &QTabWidget::currentChanged, this, [this] {
        if (!m_activating) Guard([this] { btnSearch1Click(); });
    });
    connect(ui->comCk1, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_activating) Guard([this] { btnSearch1Click(); });
    });
    for (QRadioButton* r : {ui->rbBar, ui->rbPie})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Guard([this] { setChartValue(); });
        });
    for (QRadioButton* r : {ui->rbDetail, ui->rbSummary, ui->rbChart})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !m_activating) Guard([this] { setSubList(); });
        });
    connect(ui->comShow, &QComboBox::currentIndexChanged, this,
            [this] { Guard([this] { setKhChartValue(); }); });
    connect(ui->gridSuppliers, &QTableView::clicked, this, [this] { Guard([this] { setDjList(); }); });
    connect(ui->gridCustomers, &QTableView::clicked, this, [this] { Guard([this] { setSubList(); }); });
    for (QTableView* g : {ui->gridLines, ui->gridGoods, ui->gridCusLines, ui->gridCusGoods})
        connect(g, &QTableView::doubleClicked, this, [this] { Guard([this] { openAnalysis(); }); });

    // The class panel.
    connect(ui->btnClassOK, &QPushButton::clicked, this, [this] { Guard([this] { classChosen(); }); });
    connect(ui->treeClass, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guard([this] { classChosen(); }); });
    connect(ui->btnClassExit, &QPushButton::clicked, ui->pnlClass, &QWidget::hide);

    // The party panels.
    connect(ui->tSupplier, &QLineEdit::textEdited, this, [this] { showPartyPanel(2, true); });
    connect(ui->tCustomer, &QLineEdit::textEdited, this, [this] { showPartyPanel(3, true); });
    connect(ui->btnSupplier, &QToolButton::clicked, this, [this] { showPartyPanel(2, false); });
    connect(ui->btnCustomer, &QToolButton::clicked, this, [this] { showPartyPanel(3, false); });
    connect(ui->btnSupplierOK, &QPushButton::clicked, this, [this] { Guard([this] { partyPicked(2); }); });
    connect(ui->btnCustomerOK, &QPushButton::clicked, this, [this] { Guard([this] { partyPicked(3); }); });
    connect(ui->gridSupplierPick, &QTableView::doubleClicked, this,
            [this] { Guard([this] { partyPicked(2); }); });
    connect(ui->gridCustomerPick, &QTableView::doubleClicked, this,
            [this] { Guard([this] { partyPicked(3); }); });
    connect(ui->chkAllSupplier, &QCheckBox::clicked, this, [this](bool on) {
        if (on) Guard([this] { allPartiesPicked(2); });
    });
    connect(ui->chkAllCustomer, &QCheckBox::clicked, this, [this](bool on) {
        if (on) Guard([this] { allPartiesPicked(3); });
    });
    connect(ui->btnSupplierExit, &QPushButton::clicked, ui->pnlSupplier, &QWidget::hide);
    connect(ui->btnCustomerExit, &QPushButton::clicked, ui->pnlCustomer, &QWidget::hide);

    // Right-click menus.
    for (QTableView* g : {ui->gridLines, ui->gridGoods}) {
        auto* menu = new QMenu(this);
        connect(menu->addAction(QStringLiteral("单品分析(&Y)")), &QAction::triggered, this,
                [this] { Guard([this] { openAnalysis(); }); });
        connect(menu->addAction(QStringLiteral("查看单据(&Z)")), &QAction::triggered, this,
                [this] { Guard([this] { prinDj(); }); });
        connect(menu->addAction(QStringLiteral("导出Excel(&E)")), &QAction::triggered, this,
                [this] { Guard([this] { exportShown(); }); });
        AttachGridMenu(g, menu);
    }
    for (QTableView* g : {ui->gridSuppliers, ui->gridCustomers}) {
        auto* menu = new QMenu(this);
        connect(menu->addAction(QStringLiteral("导出Excel(&E)")), &QAction::triggered, this,
                [this] { Guard([this] { exportShown(); }); });
        AttachGridMenu(g, menu);
    }
}

TF_Spxstj::~TF_Spxstj() {
    delete ui;
}

int TF_Spxstj::page() const {
    return ui->pages->currentIndex() + 1;
}

SourceParams TF_Spxstj::pageParams(int page) const {
    SourceParams p = SourceParams::ofSession();
    const auto* from = findChild<QDateEdit*>(QStringLiteral("date%1a").arg(page));
    const auto* to = findChild<QDateEdit*>(QStringLiteral("date%1b").arg(page));
    p.from = DateText(from->date());
    p.to = DateText(to->date());
    p.classSn = m_classSn[page - 1];
    if (page == 1) {
        p.warehouseSn = ComboCode(ui->comCk1);
        p.partySn = m_filterCustomer;
        p.key = ReplaceSpecialChars(ui->tGoods1->text().trimmed());
    } else {
        p.partySn = page == 2 ? m_supplierSn : m_customerSn;
    }
    return p;
}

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
    ui->tabs1->setCurrentIndex(0);
    btnSearch1Click();
    m_activating = false;
    applyColumnRights();
}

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
    if (index == 0) return;
    enterPartyPage(index + 1);
}

void TF_Spxstj::enterPartyPage(int p) {
    m_activating = true;
    const bool suppliers = p == 2;
    m_adv[p - 2] = {};
    (suppliers ? m_supplierSn : m_customerSn).clear();
    const QDate today = Clock::now().date();
    findChild<QDateEdit*>(QStringLiteral("date%1a").arg(p))->setDate(QDate(today.year(), today.month(), 1));
    findChild<QDateEdit*>(QStringLiteral("date%1b").arg(p))->setDate(today);
    m_classSn[p - 1].clear();
    findChild<QLineEdit*>(QStringLiteral("tClass%1").arg(p))->setText(kAllClasses);
    (suppliers ? ui->tSupplier : ui->tCustomer)->setText(suppliers ? kAllSuppliers : kAllCustomers);
    ListModel* pick = suppliers ? m_supplierPick : m_customerPick;
    const SourceRows rows = PartyPickerRows(suppliers);
    pick->setRows(rows.fields, rows.rows);
    filterPicker(pick, QString());
    (suppliers ? ui->chkAllSupplier : ui->chkAllCustomer)->setChecked(false);
    if (!suppliers) {
        ui->rbDetail->setChecked(true);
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
    default:
        queryList(Classes);
        if (ui->tabs1->currentIndex() == 3) setChartValue();
        break;
    }
}

void TF_Spxstj::btnSearch2Click() {
    queryList(Suppliers);
    setDjList();
}

void TF_Spxstj::btnSearch3Click() {
    queryList(Customers);
    setSubList();
}

void TF_Spxstj::setDjList() {
    const ListModel& m = list(Suppliers);
    const int r = FocusedRow(ui->gridSuppliers, m);
    m_supplierDetail = r < 0 ? QString() : m.text(r, "ghs_sn");
    ui->lblSupDetail->setText(r < 0 ? QString() : m.text(r, "ghs_name"));
    if (m_supplierDetail.isEmpty())
        showRows(SupplierLines, SourceRows{list(SupplierLines).fields(), {}});
    else
        queryList(SupplierLines);
}

void TF_Spxstj::setSubList() {
    const ListModel& m = list(Customers);
    const int r = FocusedRow(ui->gridCustomers, m);
    m_customerDetail = r < 0 ? QString() : m.text(r, "kh_sn");
    ui->lblCusDetail->setText(r < 0 ? QString() : m.text(r, "kh_name"));
    const int lower = ui->rbDetail->isChecked() ? 0 : ui->rbSummary->isChecked() ? 1 : 2;
    ui->stackCustomer->setCurrentIndex(lower);
    const int i = lower == 0 ? CustomerLines : CustomerGoods;
    if (m_customerDetail.isEmpty())
        showRows(i, SourceRows{list(i).fields(), {}});
    else
        queryList(i);
    if (lower == 2) setKhChartValue();
}

void TF_Spxstj::setChartValue() {
    ChartStyle style;
    style.kind = ui->rbPie->isChecked() ? ChartKind::Pie : ChartKind::Bar;
    style.title = QStringLiteral("分类销售额(") + DateText(ui->date1a->date()) + QStringLiteral("至") +
                  DateText(ui->date1b->date()) + QStringLiteral(") 统计仓库：") + ui->comCk1->currentText();
    style.axisTitle = QStringLiteral("销售额(元)");
    ShowChart(ui->chartClasses, ChartPointsFrom(list(Classes), "gc_name", "zje"), style);
}

void TF_Spxstj::setKhChartValue() {
    if (ui->stackCustomer->currentIndex() != 2) return;
    static const char* fields[] = {"zje", "xssl", "lr"};
    ChartStyle style;
    style.kind = ChartKind::Pie;
    style.axisTitle = ui->comShow->currentText();
    const int c = qBound(0, ui->comShow->currentIndex(), 2);
    ShowChart(ui->chartCustomer, ChartPointsFrom(list(CustomerGoods), "g_name", fields[c]), style);
}

int TF_Spxstj::shownList() const {
    switch (page()) {
    case 1:
        return ui->tabs1->currentIndex() <= 2 ? ui->tabs1->currentIndex() : -1;
    case 2:
        return Suppliers;
    default:
        return Customers;
    }
}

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
    if (page() == 1 && ui->tabs1->currentIndex() <= 1)
        i = ui->tabs1->currentIndex() == 0 ? Lines : Goods;
    else if (page() == 3 && ui->stackCustomer->currentIndex() < 2)
        i = ui->stackCustomer->currentIndex() == 0 ? CustomerLines : CustomerGoods;
    if (i < 0 || list(i).rowCount() == 0) return;
    const QString goods = FocusedText(listGrid(i), list(i), "g_sn");
    if (goods.isEmpty() || goods == QLatin1String("00000000")) return;
    // The analysis window takes the goods code and shows the goods name in its label.
    session().PickedKey = goods;
    WindowRegistry::get<TF_Spxstj_Fx>().nameLabel()->setText(FocusedText(listGrid(i), list(i), "g_name"));
    OpenMenuWindow(QStringLiteral("TF_Spxstj_Fx"));
    session().PickedKey.clear();
}

void TF_Spxstj::exportShown() {
    const int i = shownList();
    if (i >= 0) exportList(i);
}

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

bool TF_Spxstj::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        for (int i = 1; i <= 3; ++i)
            if (watched == findChild<QLineEdit*>(QStringLiteral("tClass%1").arg(i))) showClassPanel(i);
    }
    return TStatWindow::eventFilter(watched, e);
}

void TF_Spxstj::showClassPanel(int p) {
    m_classPage = p;
    ui->pnlClass->show();
    ui->treeClass->setFocus();
}

void TF_Spxstj::classChosen() {
    const GoodsClassTree* tree = GoodsClassTree::of(ui->treeClass);
    const GoodsClass* c = tree->current();
    if (!c) return;
    m_classSn[m_classPage - 1] = tree->currentSn();
    findChild<QLineEdit*>(QStringLiteral("tClass%1").arg(m_classPage))->setText(c->name);
    ui->pnlClass->hide();
    searchPage(m_classPage);
}

void TF_Spxstj::showPartyPanel(int p, bool filter) {
    const bool suppliers = p == 2;
    QLineEdit* box = suppliers ? ui->tSupplier : ui->tCustomer;
    filterPicker(suppliers ? m_supplierPick : m_customerPick, filter ? box->text() : QString());
    (suppliers ? ui->pnlSupplier : ui->pnlCustomer)->show();
}

void TF_Spxstj::partyPicked(int p) {
    const bool suppliers = p == 2;
    ListModel* pick = suppliers ? m_supplierPick : m_customerPick;
    QTableView* grid = suppliers ? ui->gridSupplierPick : ui->gridCustomerPick;
    const int r = FocusedRow(grid, *pick);
    if (r < 0) return;
    (suppliers ? m_supplierSn : m_customerSn) = pick->text(r, "sn");
    (suppliers ? ui->tSupplier : ui->tCustomer)->setText(pick->text(r, "name"));
    (suppliers ? ui->pnlSupplier : ui->pnlCustomer)->hide();
    searchPage(p);
}

void TF_Spxstj::allPartiesPicked(int p) {
    const bool suppliers = p == 2;
    (suppliers ? m_supplierSn : m_customerSn).clear();
    (suppliers ? ui->tSupplier : ui->tCustomer)->setText(suppliers ? kAllSuppliers : kAllCustomers);
    (suppliers ? ui->pnlSupplier : ui->pnlCustomer)->hide();
    searchPage(p);
}

void TF_Spxstj::openFilter() {
    auto& dlg = WindowRegistry::get<TF_Spxstj_Cx>();
    Modal().run(dlg);
    if (!dlg.confirmed()) return;
    m_filter = dlg.filter();
    m_filterCustomer = dlg.customerSn();
    m_filterWarehouse = dlg.warehouseSn();
    {
        const QSignalBlocker quiet(ui->comCk1);
        const int at = ui->comCk1->findText(dlg.warehouseText());
        if (at >= 0) ui->comCk1->setCurrentIndex(at);
    }
    btnSearch1Click();
    // The dialog forgets its customer when it opens again; so does the next search.
    m_filterCustomer.clear();
}

void TF_Spxstj::openAdvanced(int p) {
    TStatAdvancedQuery* dlg = p == 2 ? static_cast<TStatAdvancedQuery*>(&WindowRegistry::get<TF_Spxstj_Ghs>())
                                     : static_cast<TStatAdvancedQuery*>(&WindowRegistry::get<TF_Spxstj_Kh>());
    Modal().run(*dlg);
    m_adv[p - 2] = dlg->filter();
    searchPage(p);
}

// The filter dialog.

TF_Spxstj_Cx::TF_Spxstj_Cx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Spxstj_Cx) {
    ui->setupUi(this);
    m_customers = new ListModel(this);
    BindGrid(ui->gridCustomerPick, m_customers,
             SourceGridColumns({SourceColumn("sn", QStringLiteral("客户编号"), 80),
                                SourceColumn("name", QStringLiteral("客户名称"), 180)}));
    InstallSearchKeyFilter(ui->tCustomer);
    ui->tCustomer->installEventFilter(this);
    ui->comKind->addItems({QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单")});
    connect(ui->tCustomer, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_customerSn.clear();
        m_customers->setSearch(t.trimmed().toLower(), {"name", "jm", "sn"});
        ui->pnlCustomer->show();
    });
    connect(ui->btnPickOK, &QPushButton::clicked, this, [this] { pickCustomer(); });
    connect(ui->gridCustomerPick, &QTableView::doubleClicked, this, [this] { pickCustomer(); });
    connect(ui->btnPickExit, &QPushButton::clicked, ui->pnlCustomer, &QWidget::hide);
    connect(ui->btnOK, &QPushButton::clicked, this, [this] {
        m_confirmed = true;
        accept();
    });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ui->btnOK, ui->btnExit);
}

TF_Spxstj_Cx::~TF_Spxstj_Cx() {
    delete ui;
}

void TF_Spxstj_Cx::FormActivate() {
    m_confirmed = false;
    FillCombo(ui->comCk, SourceWarehouses(true));
    FillCombo(ui->comUser, SalesmanChoices());
    if (ui->comKind->currentIndex() < 0) ui->comKind->setCurrentIndex(0);
    const SourceRows rows = PartyPickerRows(false);
    m_customers->setRows(rows.fields, rows.rows);
    m_customers->setSearch(QString(), {"name"});
    m_customerSn.clear();
    ui->tCustomer->clear();
    ui->pnlCustomer->hide();
    ui->tCustomer->setFocus();
}

bool TF_Spxstj_Cx::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui->tCustomer && e->type() == QEvent::MouseButtonDblClick) ui->pnlCustomer->show();
    return TF_Base::eventFilter(watched, e);
}

void TF_Spxstj_Cx::pickCustomer() {
    const int r = FocusedRow(ui->gridCustomerPick, *m_customers);
    if (r < 0) return;
    m_customerSn = m_customers->text(r, "sn");
    ui->tCustomer->setText(m_customers->text(r, "name"));
    ui->pnlCustomer->hide();
}

QString TF_Spxstj_Cx::warehouseSn() const {
    return ComboCode(ui->comCk);
}

QString TF_Spxstj_Cx::warehouseText() const {
    return ui->comCk->currentText();
}

SalesFilter TF_Spxstj_Cx::filter() const {
    SalesFilter f;
    const int kind = ui->comKind->currentIndex();
    f.kind = kind == 1 ? QStringLiteral("xs") : kind == 2 ? QStringLiteral("xt") : QString();
    const QString user = ComboCode(ui->comUser);
    if (!user.isEmpty() && user != QLatin1String("-1")) f.salesman = user;
    return f;
}

// The advanced queries.

void TStatAdvancedQuery::setUp(QComboBox* zone, QComboBox* type, QAbstractButton* ok, QAbstractButton* exit,
                               bool suppliers) {
    m_zone = zone;
    m_type = type;
    m_suppliers = suppliers;
    // Either button just closes; the page takes the choices in any case.
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(exit, &QAbstractButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

void TStatAdvancedQuery::FormActivate() {
    FillCombo(m_zone, RegionChoices());
    FillCombo(m_type, PartyTypeChoices(m_suppliers));
}

PartyFilter TStatAdvancedQuery::filter() const {
    PartyFilter f;
    const QString zone = ComboCode(m_zone);
    const QString type = ComboCode(m_type);
    if (zone != QLatin1String("-1")) f.region = zone;
    if (type != QLatin1String("-1")) f.type = type;
    return f;
}

TF_Spxstj_Ghs::TF_Spxstj_Ghs(QWidget* parent) : TStatAdvancedQuery(parent), ui(new Ui::TF_Spxstj_Ghs) {
    ui->setupUi(this);
    setUp(ui->comZone, ui->comType, ui->btnOK, ui->btnExit, true);
}

TF_Spxstj_Ghs::~TF_Spxstj_Ghs() {
    delete ui;
}

TF_Spxstj_Kh::TF_Spxstj_Kh(QWidget* parent) : TStatAdvancedQuery(parent), ui(new Ui::TF_Spxstj_Kh) {
    ui->setupUi(this);
    setUp(ui->comZone, ui->comType, ui->btnOK, ui->btnExit, false);
}

TF_Spxstj_Kh::~TF_Spxstj_Kh() {
    delete ui;
}
