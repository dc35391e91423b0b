#include "cgjh.h"
#include "core/tmdy.h"
#include "tips.h"
#include "balances.h"
#include "clock.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "defaults.h"
#include "djbz.h"
#include "docfields.h"
#include "docreport.h"
#include "ghsgl.h"
#include "menuregistry.h"
#include "pendingapproval.h"
#include "pendinglist.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "spxxgl_add.h"
#include "stockcheck.h"
#include "uikit.h"
#include "user.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace purchasing;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");
bool cost() {
    return SysParams().CanSeeCostPrice;
}
bool taxCols() {
    return CanSeePrice(SysParam("cs_hs"), "cj");
}
bool discountCols() {
    return cost() && StrIsTrue(SysParam("cs_jhzk"));
}
// The columns both line grids show.
QList<ColumnSpec> lineColumns() {
    return {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_name", QStringLiteral("商品名称"), 150},
        {"dw_name", QStringLiteral("单位"), 50},
        {"gg_name", QStringLiteral("规格型号"), 80},
        {"color_name", QStringLiteral("颜色"), 60},
        {"jh_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, cost},
        {"jh_dzl", QStringLiteral("折扣"), 60, "0.0000", FooterKind::None, {}, {}, discountCols},
        {"zhj", QStringLiteral("折后价"), 80, kMoney, FooterKind::None, {}, {}, discountCols},
        {"jh_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
        {"jh_je", QStringLiteral("金额"), 80, kMoney, FooterKind::Sum, QStringLiteral("金额："), {}, taxCols},
        {"jh_tax", QStringLiteral("税率"), 60, "0.##", FooterKind::None, {}, {}, taxCols},
        {"jh_taxdj", QStringLiteral("含税单价"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
        {"jh_taxje",
         QStringLiteral("税额"),
         80,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("税额："),
         {},
         taxCols},
        {"jh_zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         cost},
        {"g_xlh", QStringLiteral("手机串号"), 160}};
}
template <class W> W* named(QHash<QString, QWidget*>& all, QWidget* parent, const QString& name) {
    W* w = new W(parent);
    w->setObjectName(name);
    all.insert(name, w);
    return w;
}
} // namespace

TF_Cgjh::TF_Cgjh(QWidget* parent)
    : TDocumentWindow(parent), m_pendingSuppliers(new ListModel(this)), m_pending(new ListModel(this)),
      m_pendingLines(new ListModel(this)), m_suppliers(new ListModel(this)) {
    setObjectName("TF_Cgjh");
    setWindowTitle(QStringLiteral("采购进货"));
    resize(1000, 680);
    buildPages();
    bindEntry(PurchaseTables(), m_number, m_date, m_grid, m_barcode, m_footer);
    setLineColumns(lineColumns());
    BindGrid(m_supplierGrid, m_suppliers,
             {{"ghs_sn", QStringLiteral("编号"), 70},
              {"ghs_name", QStringLiteral("供货商名称"), 150},
              {"ghs_lxr", QStringLiteral("联系人"), 70},
              {"ghs_tele", QStringLiteral("联系电话"), 90},
              {"ghs_address", QStringLiteral("联系地址"), 150}});
    const auto express = [] { return StrIsTrue(SysParam("cs_kddy")); };
    BindGrid(m_pendingGrid, m_pending,
             {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
              {"zt", QStringLiteral("状态"), 60},
              {"j_sn", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"j_jhrq", QStringLiteral("开单日期"), 90},
              {"ghs_name", QStringLiteral("供货商"), 140},
              {"ck_name", QStringLiteral("仓库名称"), 90},
              {"j_yfje",
               QStringLiteral("应付金额"),
               90,
               kMoney,
               FooterKind::Sum,
               QStringLiteral("应付金额："),
               {},
               cost},
              {"j_sfje",
               QStringLiteral("实付金额"),
               90,
               kMoney,
               FooterKind::Sum,
               QStringLiteral("实付金额："),
               {},
               cost},
              {"j_yhje",
               QStringLiteral("优惠金额"),
               90,
               kMoney,
               FooterKind::Sum,
               QStringLiteral("优惠金额："),
               {},
               cost},
              {"wfje",
               QStringLiteral("欠款金额"),
               90,
               kMoney,
               FooterKind::Sum,
               QStringLiteral("欠款金额："),
               {},
               cost},
              {"j_kmmc", QStringLiteral("付款方式"), 80},
              {"j_yf", QStringLiteral("运费"), 70, "0.00", FooterKind::None, {}, {}, express},
              {"j_bzf", QStringLiteral("包装费"), 70, "0.00", FooterKind::None, {}, {}, express},
              {"j_yffs", QStringLiteral("付费方式"), 80, "", FooterKind::None, {}, {}, express},
              {"ht_sn",
               QStringLiteral("合同编号"),
               100,
               "",
               FooterKind::None,
               {},
               {},
               [] { return StrIsTrue(SysParam("cs_ht")); }},
              {"u_name", QStringLiteral("经办人"), 70},
              {"a_name", QStringLiteral("操作员"), 70},
              {"j_sn2",
               QStringLiteral("原始单号"),
               90,
               "",
               FooterKind::None,
               {},
               {},
               [] { return StrIsTrue(SysParam("cs_ysdh")); }},
              {"j_note", QStringLiteral("备注"), 120}});
    BindGrid(m_pendingLinesGrid, m_pendingLines, lineColumns());
    BindGrid(m_pendingSupplierGrid, m_pendingSuppliers,
             {{"ghs_sn", QStringLiteral("编号"), 70},
              {"ghs_name", QStringLiteral("供货商名称"), 150},
              {"ghs_lxr", QStringLiteral("联系人"), 70},
              {"ghs_tele", QStringLiteral("联系电话"), 90}});
    connect(m_pending, &ListModel::viewChanged, this, &TF_Cgjh::refreshPendingFooters);
    connect(m_pendingLines, &ListModel::viewChanged, this, &TF_Cgjh::refreshPendingFooters);
    for (QLineEdit* e : {m_supplier, m_supplierKey, m_note, m_number2, m_pendingSupplier, m_pendingKey})
        InstallSearchKeyFilter(e);
    buildMenus();
    auto btn = [this](const char* n) { return static_cast<QPushButton*>(m_named.value(n)); };
    bindKeys(btn("btnSave"), btn("btnExit"));
    onClick(btn("btnAdd"), &TF_Cgjh::btnAddClick);
    onClick(btn("btnNew"), &TF_Cgjh::btnNewClick);
    onClick(btn("btnModi"), &TF_Cgjh::btnModiClick);
    onClick(btn("btnDele"), &TF_Cgjh::btnDeleClick);
    onClick(btn("btnSave"), &TF_Cgjh::btnSaveClick);
    onClick(btn("btnPrint"), &TF_Cgjh::btnPrintClick);
    onClick(btn("btnPreview"), &TF_Cgjh::btnPreviewClick);
    onClick(btn("btnContract"), &TF_Cgjh::btnContractClick);
    onClick(btn("btnDjbz"), &TF_Cgjh::btnDjbzClick);
    onClick(btn("btnUser"), &TF_Cgjh::btnUserClick);
    // The handler picker refills the handler combo and selects the employee chosen there.
    SetHandlerHandBack(QStringLiteral("jh"), [this](const ComboItems& items) {
        FillCombo(m_user, items);
        m_user->setCurrentIndex(items.current);
    });
    connect(btn("btnExit"), &QPushButton::clicked, this, &QWidget::close);
    onClick(btn("btnGhs"), &TF_Cgjh::supplierEdited);
    onClick(btn("btnGhsOK"), &TF_Cgjh::btnGhsOKClick);
    onClick(btn("btnGhsAdd"), &TF_Cgjh::btnGhsAddClick);
    onClick(btn("btnGhsModi"), &TF_Cgjh::btnGhsModiClick);
    onClick(btn("btnSearch"), &TF_Cgjh::searchPending);
    onClick(btn("btnShAdd"), &TF_Cgjh::btnShAddClick);
    onClick(btn("btnShModi"), &TF_Cgjh::btnShModiClick);
    onClick(btn("btnShDele"), &TF_Cgjh::btnShDeleClick);
    onClick(btn("btnShCheck"), &TF_Cgjh::btnShCheckClick);
    onClick(btn("btnShAll"), &TF_Cgjh::btnShAllClick);
    onClick(btn("btnShView"), &TF_Cgjh::btnShViewClick);
    onClick(btn("btnShDelDoc"), &TF_Cgjh::btnShDelDocClick);
    onClick(btn("btnShModiDate"), &TF_Cgjh::btnShModiDateClick);
    onClick(btn("btnShExport"), &TF_Cgjh::btnShExportClick);
    connect(btn("btnShExit"), &QPushButton::clicked, this, &QWidget::close);
    onClick(btn("btnShPrint"), &TF_Cgjh::btnShPrintClick);
    onClick(btn("btnShContract"), &TF_Cgjh::btnShContractClick);
    onClick(btn("btnShSerials"), &TF_Cgjh::btnShSerialsClick);
    connect(btn("btnGhsExit"), &QPushButton::clicked, m_supplierPanel, &QWidget::hide);
    connect(btn("btnShGhsExit"), &QPushButton::clicked, m_pendingSupplierPanel, &QWidget::hide);
    onClick(btn("btnShGhsOK"), &TF_Cgjh::btnShGhsOKClick);
    onClick(btn("btnShGhs"), &TF_Cgjh::pendingSupplierEdited);
    connect(m_pendingSupplier, &QLineEdit::textEdited, this,
            [this] { Guard([this] { pendingSupplierEdited(); }); });
    connect(m_allSuppliers, &QCheckBox::toggled, this,
            [this](bool on) { Guard([&] { allSuppliersToggled(on); }); });
    connect(m_pendingSupplierGrid, &QTableView::doubleClicked, this,
            [this] { Guard([this] { btnShGhsOKClick(); }); });
    // A typed name is not a supplier: the receipt needs one picked from the panel.
    connect(m_supplier, &QLineEdit::textEdited, this, [this] { Guard([this] { supplierEdited(); }); });
    connect(m_supplierKey, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_suppliers->setSearch(t, {"ghs_name", "ghs_jm", "ghs_sn", "ghs_tele", "ghs_address"});
    });
    connect(m_supplierGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnGhsOKClick(); }); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    connect(m_pendingGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guard([this] { setShspList(); }); });
    connect(m_pendingLinesGrid, &QTableView::doubleClicked, this,
            [this] { Guard([this] { btnShModiClick(); }); });
    connect(m_pendingGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnShViewClick(); }); });
}

void TF_Cgjh::buildPages() {
    auto& n = m_named;
    auto* top = new QVBoxLayout(this);
    m_page = named<QTabWidget>(n, this, "cxPage");
    top->addWidget(m_page);
    auto label = [](QWidget* p, const QString& t) { return new QLabel(t, p); };
    auto button = [&n](QWidget* p, const char* name, const QString& t) {
        auto* b = named<QPushButton>(n, p, name);
        b->setText(t);
        b->setAutoDefault(false);
        return b;
    };

    // ---- entry page ----
    auto* entry = new QWidget(m_page);
    m_page->addTab(entry, QStringLiteral("采购进货"));
    auto* v = new QVBoxLayout(entry);
    auto* head = new QGridLayout;
    v->addLayout(head);
    head->addWidget(label(entry, QStringLiteral("供货商：")), 0, 0);
    m_supplier = named<QLineEdit>(n, entry, "tghs");
    m_supplier->setMaxLength(32);
    head->addWidget(m_supplier, 0, 1);
    head->addWidget(button(entry, "btnGhs", "..."), 0, 2);
    head->addWidget(label(entry, QStringLiteral("收货仓库：")), 0, 3);
    m_warehouse = named<QComboBox>(n, entry, "comCk");
    head->addWidget(m_warehouse, 0, 4);
    head->addWidget(label(entry, QStringLiteral("收货日期：")), 0, 5);
    m_date = named<QDateEdit>(n, entry, "dateCg");
    m_date->setCalendarPopup(true);
    head->addWidget(m_date, 0, 6);
    head->addWidget(label(entry, QStringLiteral("单号")), 0, 7);
    m_number = named<QLabel>(n, entry, "gldjh");
    m_number->setStyleSheet("color: red; font-weight: bold;");
    head->addWidget(m_number, 0, 8);

    m_supplierPanel = named<QWidget>(n, entry, "pnlGhs");
    auto* sp = new QVBoxLayout(m_supplierPanel);
    auto* spRow = new QHBoxLayout;
    sp->addLayout(spRow);
    spRow->addWidget(label(m_supplierPanel, QStringLiteral("查找供货商(F2)：")));
    m_supplierKey = named<QLineEdit>(n, m_supplierPanel, "tGhsKey");
    spRow->addWidget(m_supplierKey);
    spRow->addWidget(button(m_supplierPanel, "btnGhsAdd", QStringLiteral("添加供货商(F8)")));
    spRow->addWidget(button(m_supplierPanel, "btnGhsModi", QStringLiteral("修改(F9)")));
    spRow->addWidget(button(m_supplierPanel, "btnGhsOK", QStringLiteral("确定(F5)")));
    spRow->addWidget(button(m_supplierPanel, "btnGhsExit", QStringLiteral("退出(Esc)")));
    m_supplierGrid = named<QTableView>(n, m_supplierPanel, "gridGhs");
    sp->addWidget(m_supplierGrid);
    v->addWidget(m_supplierPanel);

    auto* tools = new QHBoxLayout;
    v->addLayout(tools);
    tools->addWidget(button(entry, "btnAdd", QStringLiteral("老商品添加(F2)")));
    tools->addWidget(button(entry, "btnNew", QStringLiteral("新商品添加(F9)")));
    tools->addWidget(button(entry, "btnModi", QStringLiteral("修改")));
    tools->addWidget(button(entry, "btnDele", QStringLiteral("删除")));
    tools->addWidget(button(entry, "btnPrint", QStringLiteral("打印")));
    tools->addWidget(button(entry, "btnPreview", QStringLiteral("预览")));
    tools->addWidget(button(entry, "btnContract", QStringLiteral("添加合同")));
    m_contractLabel = named<QLabel>(n, entry, "lblContract");
    tools->addWidget(m_contractLabel);
    tools->addStretch();

    m_grid = named<QTableView>(n, entry, "cxGrid1View");
    v->addWidget(m_grid);
    m_footer = named<QLabel>(n, entry, "lblFooter1");
    v->addWidget(m_footer);

    m_barcodePanel = named<QWidget>(n, entry, "pnlBarcode");
    auto* bar = new QHBoxLayout(m_barcodePanel);
    bar->addWidget(label(m_barcodePanel, QStringLiteral("条码：")));
    m_barcode = named<QLineEdit>(n, m_barcodePanel, "tBarcode");
    bar->addWidget(m_barcode);
    m_noRepeat = named<QCheckBox>(n, m_barcodePanel, "chkNoRepeat");
    m_noRepeat->setText(QStringLiteral("同一条码不能重复添加商品(&Y)"));
    bar->addWidget(m_noRepeat);
    m_openEditor = named<QCheckBox>(n, m_barcodePanel, "chkOpenEditor");
    m_openEditor->setText(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    bar->addWidget(m_openEditor);
    bar->addStretch();
    v->addWidget(m_barcodePanel);

    auto* foot = new QGridLayout;
    v->addLayout(foot);
    foot->addWidget(label(entry, QStringLiteral("应付金额：")), 0, 0);
    m_payable = named<QLineEdit>(n, entry, "tyfje");
    m_payable->setReadOnly(true);
    foot->addWidget(m_payable, 0, 1);
    foot->addWidget(label(entry, QStringLiteral("实付金额：")), 0, 2);
    m_paid = named<QLineEdit>(n, entry, "tsfje");
    m_paid->setMaxLength(10);
    foot->addWidget(m_paid, 0, 3);
    m_settle = named<QComboBox>(n, entry, "comJsfs");
    m_settle->setSizeAdjustPolicy(QComboBox::AdjustToContents); // "余款记入往来账" whole
    foot->addWidget(m_settle, 0, 4);
    foot->addWidget(named<QLabel>(n, entry, "lblYhzh"), 0, 5);
    static_cast<QLabel*>(n.value("lblYhzh"))->setText(QStringLiteral("同时选择付款账户："));
    m_account = named<QComboBox>(n, entry, "comYhzh");
    foot->addWidget(m_account, 0, 6);
    foot->addWidget(label(entry, QStringLiteral("经办人：")), 1, 0);
    m_user = named<QComboBox>(n, entry, "comUser");
    auto* userBox = new QHBoxLayout;
    userBox->addWidget(m_user);
    userBox->addWidget(button(entry, "btnUser", "..."));
    foot->addLayout(userBox, 1, 1);
    foot->addWidget(named<QLabel>(n, entry, "lblSn2"), 1, 2);
    static_cast<QLabel*>(n.value("lblSn2"))->setText(QStringLiteral("原始单号："));
    m_number2 = named<QLineEdit>(n, entry, "tsn2");
    m_number2->setMaxLength(16);
    foot->addWidget(m_number2, 1, 3);
    foot->addWidget(label(entry, QStringLiteral("备         注：")), 1, 4);
    m_note = named<QLineEdit>(n, entry, "tnote");
    m_note->setMaxLength(100);
    foot->addWidget(m_note, 1, 5);
    foot->addWidget(button(entry, "btnDjbz", "..."), 1, 6);
    foot->addWidget(named<QLabel>(n, entry, "lblFpno"), 2, 0);
    static_cast<QLabel*>(n.value("lblFpno"))->setText(QStringLiteral("发票号："));
    m_invoiceNo = named<QLineEdit>(n, entry, "tfpno");
    m_invoiceNo->setMaxLength(32);
    foot->addWidget(m_invoiceNo, 2, 1);
    m_invoiceAmount = named<QLineEdit>(n, entry, "tfpje");
    foot->addWidget(m_invoiceAmount, 2, 2);
    foot->addWidget(named<QLabel>(n, entry, "lblYf"), 2, 3);
    static_cast<QLabel*>(n.value("lblYf"))->setText(QStringLiteral("运         费："));
    m_freight = named<QLineEdit>(n, entry, "tyf");
    foot->addWidget(m_freight, 2, 4);
    foot->addWidget(named<QLabel>(n, entry, "lblBzf"), 2, 5);
    static_cast<QLabel*>(n.value("lblBzf"))->setText(QStringLiteral("包   装   费："));
    m_packing = named<QLineEdit>(n, entry, "tbzf");
    foot->addWidget(m_packing, 2, 6);
    m_shopPays = named<QCheckBox>(n, entry, "chkWfff");
    m_shopPays->setText(QStringLiteral("我方付费"));
    foot->addWidget(m_shopPays, 3, 0);
    m_directIn = named<QCheckBox>(n, entry, "chkZjrk");
    m_directIn->setText(QStringLiteral("本单商品直接入库"));
    foot->addWidget(m_directIn, 3, 1);
    auto* save = new QHBoxLayout;
    v->addLayout(save);
    save->addStretch();
    save->addWidget(button(entry, "btnSave", QStringLiteral("保存(F5)")));
    save->addWidget(button(entry, "btnExit", QStringLiteral("退出(Esc)")));

    // ---- pending page ----
    auto* pending = new QWidget(m_page);
    m_page->addTab(pending, QStringLiteral("待审核采购单"));
    auto* pv = new QVBoxLayout(pending);
    pv->addWidget(label(pending, QStringLiteral("说明：“待审核”的采购单只有变成“已审核”状态后，"
                                                "才能使库存量、账务等信息发生变化。“已审核”状态"
                                                "的单据不允许再修改，“待审核”的允许修改。")));
    auto* search = new QHBoxLayout;
    pv->addLayout(search);
    search->addWidget(label(pending, QStringLiteral("供货商名称：")));
    m_pendingSupplier = named<QLineEdit>(n, pending, "tGhsName");
    search->addWidget(m_pendingSupplier);
    search->addWidget(label(pending, QStringLiteral("请输入单据相关信息进行查询：")));
    m_pendingKey = named<QLineEdit>(n, pending, "tchkKey");
    search->addWidget(m_pendingKey);
    search->addWidget(button(pending, "btnShGhs", "..."));
    m_allSuppliers = named<QCheckBox>(n, pending, "chkAllGhs");
    m_allSuppliers->setText(QStringLiteral("查询全部供货商"));
    search->addWidget(m_allSuppliers);
    search->addWidget(button(pending, "btnSearch", QStringLiteral("查询(F2)")));
    m_pendingSupplierPanel = named<QWidget>(n, pending, "pnlShGhs");
    auto* psp = new QVBoxLayout(m_pendingSupplierPanel);
    m_pendingSupplierGrid = named<QTableView>(n, m_pendingSupplierPanel, "gridShGhs");
    psp->addWidget(m_pendingSupplierGrid);
    auto* pspButtons = new QHBoxLayout;
    psp->addLayout(pspButtons);
    pspButtons->addStretch();
    pspButtons->addWidget(button(m_pendingSupplierPanel, "btnShGhsOK", QStringLiteral("确定(F5)")));
    pspButtons->addWidget(button(m_pendingSupplierPanel, "btnShGhsExit", QStringLiteral("退出(Esc)")));
    pv->addWidget(m_pendingSupplierPanel);
    m_pendingGrid = named<QTableView>(n, pending, "cxGrid2View");
    pv->addWidget(m_pendingGrid);
    m_pendingFooter = named<QLabel>(n, pending, "lblFooter2");
    pv->addWidget(m_pendingFooter);
    auto* party = new QHBoxLayout;
    pv->addLayout(party);
    party->addWidget(label(pending, QStringLiteral("供货商名称：")));
    m_pendingParty = named<QLabel>(n, pending, "lblShGhs");
    party->addWidget(m_pendingParty);
    party->addStretch();
    m_pendingLinesGrid = named<QTableView>(n, pending, "cxGrid3View");
    pv->addWidget(m_pendingLinesGrid);
    m_pendingLinesFooter = named<QLabel>(n, pending, "lblFooter3");
    pv->addWidget(m_pendingLinesFooter);
    auto* pb = new QHBoxLayout;
    pv->addLayout(pb);
    pb->addWidget(button(pending, "btnShAdd", QStringLiteral("新增商品")));
    pb->addWidget(button(pending, "btnShModi", QStringLiteral("修改商品")));
    pb->addWidget(button(pending, "btnShDele", QStringLiteral("删除商品")));
    pb->addWidget(button(pending, "btnShCheck", QStringLiteral("单据审核")));
    pb->addWidget(button(pending, "btnShAll", QStringLiteral("审核全部")));
    pb->addWidget(button(pending, "btnShView", QStringLiteral("查看单据")));
    pb->addWidget(button(pending, "btnShDelDoc", QStringLiteral("删除单据")));
    pb->addWidget(button(pending, "btnShModiDate", QStringLiteral("修改")));
    pb->addWidget(button(pending, "btnShExport", QStringLiteral("导出")));
    pb->addWidget(button(pending, "btnShPrint", QStringLiteral("打印")));
    pb->addWidget(button(pending, "btnShContract", QStringLiteral("查看合同")));
    pb->addWidget(button(pending, "btnShSerials", QStringLiteral("查看串号")));
    pb->addStretch();
    pb->addWidget(button(pending, "btnShExit", QStringLiteral("退出")));
}

void TF_Cgjh::FormActivate() {
    m_named.value("btnSave")->setEnabled(true);
    Session& s = session();
    m_number2->clear();
    const bool sourceNo = OnUnlessOff(SysParam("cs_ysdh"));
    m_number2->setVisible(sourceNo);
    m_named.value("lblSn2")->setVisible(sourceNo);
    s.SubModuleCode = QStringLiteral("cgjh");
    m_barcodePanel->show();
    s.HandOverValue.clear();
    m_paid->setText("0");
    m_page->setCurrentIndex(0);
    m_supplierPanel->hide();
    m_pendingSupplierPanel->hide();
    m_supplier->setText(GetDefaultSupplierName());
    s.CurSupplierSn = GetDefaultSupplierSn();
    m_payable->setText("0");
    m_note->clear();
    m_invoiceNo->clear();
    m_invoiceAmount->setText("0");
    m_freight->setText("0");
    m_packing->setText("0");

    QDate date = Clock::now().date();
    if (SysParam("cs_djrq").trimmed() == QLatin1String("1")) {
        if (s.NewWindowDateFlag != QLatin1String("0") && m_date->date().isValid() &&
            m_date->date() > QDate(2000, 1, 1))
            date = m_date->date();
        s.NewWindowDateFlag.clear();
    }
    s.CurContractSn.clear();
    m_contractLabel->clear();
    s.ModuleCode.clear();

    const QString previous = m_user->currentText();
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_cg <> 0", "id", "u_sn");
    FillCombo(m_user, users);
    SelectTextOrFirst(m_user, previous);
    m_settle->clear();
    for (const auto& it : SettleComboItems("cg"))
        m_settle->addItem(it.first, it.second);
    m_settle->setCurrentIndex(
        std::max(0, std::min(SysParam("cs_activatets").toInt(), m_settle->count() - 1)));
    FillOperatorWarehouses(m_warehouse);
    SelectTextOrFirst(m_warehouse, GetDefaultWarehouseName());
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(m_account, accounts);
    m_account->setCurrentIndex(m_account->count() ? 0 : -1);
    const bool cash = OnUnlessOff(SysParam("cs_xjyh"));
    m_account->setVisible(cash);
    m_named.value("lblYhzh")->setVisible(cash);
    reloadSuppliers();

    m_directIn->setChecked(false);
    m_directIn->setVisible(StrIsTrue(SysParam("cs_sprk")));
    m_named.value("btnNew")->setVisible(HasRight("qtcz", 1));
    m_named.value("btnGhsAdd")->setVisible(HasRight("qtcz", 2));
    m_named.value("btnGhsModi")->setVisible(HasRight("qtcz", 2));
    m_named.value("btnShAll")->setEnabled(HasRight("cggl", 6));
    m_named.value("btnShCheck")->setEnabled(HasRight("cggl", 6));
    m_named.value("btnShModiDate")->setEnabled(HasRight("qtcz", 8));
    m_payable->setVisible(cost());
    m_paid->setVisible(cost());
    const bool express = StrIsTrue(SysParam("cs_kddy"));
    for (const char* w : {"tyf", "tbzf", "lblYf", "lblBzf", "chkWfff"})
        m_named.value(w)->setVisible(express);
    m_shopPays->setChecked(SysParam("cs_djsh").trimmed() == QLatin1String("0"));
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (const char* w : {"tfpno", "tfpje", "lblFpno"})
        m_named.value(w)->setVisible(invoice);
    const bool contract = StrIsTrue(SysParam("cs_ht"));
    m_named.value("btnContract")->setVisible(contract);
    m_named.value("btnShContract")->setVisible(contract);
    m_named.value("btnShPrint")->setEnabled(cost());
    m_contractLabel->setVisible(contract);

    newDocument(date);
    setLineColumns(lines().columns());
    ApplyColumnRules(m_pendingGrid, *m_pending);
    ApplyColumnRules(m_pendingLinesGrid, *m_pendingLines);
    searchPending();
    m_barcode->setFocus();
}

QSqlQuery TF_Cgjh::entryLines(const QString& docNo) {
    return EntryLines(docNo);
}

void TF_Cgjh::linesChanged() {
    const bool any = hasLines();
    for (const char* b : {"btnModi", "btnDele", "btnPrint", "btnPreview"})
        m_named.value(b)->setVisible(any);
    updateBottomJe();
}

void TF_Cgjh::updateBottomJe() {
    const Decimal due = EntryPayable(docNo());
    m_payable->setText(due.toString(2));
    if (SysParam("cs_cgje").trimmed() == QLatin1String("0")) m_paid->setText(due.toString(2));
}

PurchaseContext TF_Cgjh::context() {
    PurchaseContext c;
    if (session().SubModuleCode == QLatin1String("cgjhsh")) {
        const int r = m_pendingGrid->currentIndex().row();
        if (r < 0 || r >= m_pending->rowCount()) return c;
        c.pendingHeaderId = m_pending->value(r, "id").toLongLong();
        c.docNo = m_pending->text(r, "j_sn");
        c.warehouseSn = m_pending->text(r, "ck_sn");
        c.supplierSn = m_pending->text(r, "ghs_sn");
        c.date = m_pending->text(r, "j_jhrq");
        return c;
    }
    c.docNo = docNo();
    c.warehouseSn = ComboCode(m_warehouse);
    c.supplierSn = session().CurSupplierSn;
    c.date = dateText();
    return c;
}

void TF_Cgjh::scan(const QString& text) {
    ScanRequest r;
    r.text = text;
    r.docNo = docNo();
    r.date = dateText();
    r.noRepeat = m_noRepeat->isChecked();
    const ScanResult res = ScanBarcode(r);
    if (res.clearBox) m_barcode->clear();
    refuse(res.outcome);
    if (res.lineId == 0) return;
    if (res.docNo != docNo()) setDocNo(res.docNo);
    reloadLines();
    const int row = lines().find("id", QString::number(res.lineId));
    if (row >= 0) m_grid->setCurrentIndex(lines().index(row, 1));
    if (m_openEditor->isChecked()) btnModiClick();
}

void TF_Cgjh::supplierEdited() {
    session().CurSupplierSn.clear();
    m_supplierPanel->show();
    m_suppliers->setSearch(m_supplier->text(), {"ghs_name", "ghs_jm", "ghs_sn", "ghs_tele", "ghs_address"});
}

void TF_Cgjh::btnGhsOKClick() {
    if (m_suppliers->rowCount() == 0) return;
    const int r = std::max(0, m_supplierGrid->currentIndex().row());
    m_supplier->setText(m_suppliers->text(r, "ghs_name"));
    session().CurSupplierSn = m_suppliers->text(r, "ghs_sn");
    m_supplierPanel->hide();
}

void TF_Cgjh::reloadSuppliers() {
    // Both lists hold only the suppliers this operator may deal with.
    QuerySlot& suppliers = OpenSupplierListForOperator();
    m_suppliers->load(suppliers.query());
    suppliers.close();
    QuerySlot& again = OpenSupplierListForOperator();
    m_pendingSuppliers->load(again.query());
    again.close();
}

// ---- pending page's supplier filter ----

void TF_Cgjh::pendingSupplierEdited() {
    m_allSuppliers->blockSignals(true);
    m_allSuppliers->setChecked(false);
    m_allSuppliers->blockSignals(false);
    m_pendingSupplierPanel->show();
    QString key = m_pendingSupplier->text().trimmed();
    if (key == QStringLiteral("全部供货商") || key == QStringLiteral("当前供货商")) key.clear();
    m_pendingSuppliers->setSearch(key, {"ghs_name", "ghs_jm", "ghs_sn", "ghs_tele", "ghs_address"});
}

void TF_Cgjh::btnShGhsOKClick() {
    if (m_pendingSuppliers->rowCount() == 0) return;
    const int r = std::max(0, m_pendingSupplierGrid->currentIndex().row());
    m_pendingSupplier->setText(m_pendingSuppliers->text(r, "ghs_name"));
    m_pendingSupplierPanel->hide();
    searchPending();
}

void TF_Cgjh::allSuppliersToggled(bool on) {
    if (!on) return;
    m_pendingSupplier->setText(QStringLiteral("全部供货商"));
    m_pendingSupplierPanel->hide();
    searchPending();
}

void TF_Cgjh::btnGhsAddClick() {
    if (!HasRight("qtcz", 2)) return;
    WindowRegistry::showModal<TF_Ghsgl_Add>();
    reloadSuppliers();
}

void TF_Cgjh::btnGhsModiClick() {
    if (!HasRight("qtcz", 2)) return;
    const int r = m_supplierGrid->currentIndex().row();
    if (r < 0 || r >= m_suppliers->rowCount()) return;
    TF_Ghsgl_Modi& form = WindowRegistry::get<TF_Ghsgl_Modi>();
    form.setParty(m_suppliers->text(r, "ghs_sn"));
    Modal().run(form);
    reloadSuppliers();
}

void TF_Cgjh::btnDjbzClick() {
    session().OpenerCode = QStringLiteral("jh");
    TF_Djbz& remarks = WindowRegistry::get<TF_Djbz>();
    if (Modal().run(remarks) == QDialog::Accepted && !remarks.chosen().isEmpty())
        m_note->setText(remarks.chosen());
    session().OpenerCode.clear();
}

void TF_Cgjh::btnUserClick() {
    session().OpenerCode = QStringLiteral("jh");
    WindowRegistry::showModal<TF_User2>();
    session().OpenerCode.clear();
}

void TF_Cgjh::btnAddClick() {
    if (m_warehouse->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    session().SubModuleCode = QStringLiteral("cgjh");
    show_Add_Form();
    reloadLines();
}

void TF_Cgjh::btnNewClick() {
    if (!HasRight("qtcz", 1)) return;
    Session& s = session();
    s.PickedKey.clear();
    WindowRegistry::showModal<TF_Spxxgl_Add>();
    if (!s.PickedKey.isEmpty()) {
        // The new line goes under a number of the operator's own.
        ownDocNo();
        editEntryLine(0, s.PickedKey, QStringLiteral("cgjh_new"));
    }
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadLines();
}

void TF_Cgjh::btnModiClick() {
    if (!hasLines()) return;
    editEntryLine(currentLineValue("id").toLongLong(), currentLineValue("g_sn").toString(),
                  QStringLiteral("cgjh"));
    reloadLines();
}

void TF_Cgjh::btnDeleClick() {
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteEntryLine(currentLineValue("id").toLongLong());
    reloadLines();
}

PurchaseHeader TF_Cgjh::header() const {
    PurchaseHeader h;
    h.docNo = docNo();
    h.supplierSn = session().CurSupplierSn;
    h.supplierText = m_supplier->text();
    h.warehouseSn = ComboCode(m_warehouse);
    h.userSn = ComboCode(m_user);
    h.date = dateText();
    h.paid = Decimal::fromString(m_paid->text());
    h.settle = std::max(0, m_settle->currentIndex());
    h.account = m_account->currentText();
    h.note = m_note->text();
    h.number2 = m_number2->text();
    h.invoiceNo = m_invoiceNo->text();
    h.invoiceAmount = Decimal::fromString(m_invoiceAmount->text());
    h.freight = Decimal::fromString(m_freight->text());
    h.packing = Decimal::fromString(m_packing->text());
    h.shopPays = m_shopPays->isChecked();
    h.directIn = !m_directIn->isHidden() && m_directIn->isChecked();
    h.contractSn = session().CurContractSn;
    return h;
}

void TF_Cgjh::btnSaveClick() {
    const SaveResult r = SavePurchase(header());
    refuse(r.outcome);
    if (!r.saved) return;
    m_named.value("btnSave")->setEnabled(false);
    session().CurContractSn.clear();
    if (StrIsTrue(SysParam("cs_djzddy"))) {
        Report rep;
        PrepareStoredDocReport(rep, SysParams().PurchaseTemplate, r.docNo, "cgjh");
        rep.print();
    }
    activateAgain();
}

QList<QPair<QString, QString>> TF_Cgjh::entryPrintVariables() const {
    return EntryPrintVariables(header(), m_warehouse->currentText(), m_user->currentText(),
                               EntryPayable(docNo()));
}

void TF_Cgjh::btnPrintClick() {
    if (!hasLines()) return;
    // The printer dialog leaves the entry page as it is: no activation follows it.
    ShowEntryDocReport(this, SysParams().PurchaseTemplate, entryPrintVariables(), docNo(), "CJ", false);
}

void TF_Cgjh::btnPreviewClick() {
    if (!hasLines()) return;
    ShowEntryDocReport(this, SysParams().PurchaseTemplate, entryPrintVariables(), docNo(), "CJ", true);
}

void TF_Cgjh::btnContractClick() {
    Session& s = session();
    s.ModuleCode = s.CurContractSn.isEmpty() ? QStringLiteral("cgddadd") : QStringLiteral("modi");
    if (s.CurContractSn.isEmpty()) m_contractLabel->clear();
    s.HandOverValue = m_user->currentText(); // the new contract's employee
    OpenMenuWindow(QStringLiteral("TF_Htgl_Sele"));
    s.HandOverValue.clear();
    if (!s.CurContractSn.isEmpty()) m_contractLabel->setText(QStringLiteral("合同编号：") + s.CurContractSn);
    s.ModuleCode.clear();
}

void TF_Cgjh::btnExportClick() {
    if (!hasLines()) return;
    ExportGrid(this, m_grid, lines());
}

void TF_Cgjh::FormClose() {
    // A contract attached to a receipt that was never saved goes with it.
    if (!session().CurContractSn.isEmpty()) {
        DeleteContract(session().CurContractSn);
        session().CurContractSn.clear();
    }
}

void TF_Cgjh::keyPressEvent(QKeyEvent* e) {
    if (m_pendingSupplierPanel->isVisible() && m_page->currentIndex() == 1) {
        if (e->key() == Qt::Key_F5) {
            Guard([this] { btnShGhsOKClick(); });
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            m_pendingSupplierPanel->hide();
            return;
        }
    }
    if (m_supplierPanel->isVisible()) {
        switch (e->key()) {
        case Qt::Key_F5:
            Guard([this] { btnGhsOKClick(); });
            return;
        case Qt::Key_F2:
            m_supplierKey->setFocus();
            return;
        case Qt::Key_Escape:
            m_supplierPanel->hide();
            return;
        default:
            break;
        }
    }
    TDocumentWindow::keyPressEvent(e);
}

bool TF_Cgjh::functionKey(int key) {
    if (m_supplierPanel->isVisible() && (key == Qt::Key_F8 || key == Qt::Key_F9)) {
        auto* b = static_cast<QPushButton*>(m_named.value(key == Qt::Key_F8 ? "btnGhsAdd" : "btnGhsModi"));
        if (b->isVisible()) b->click();
        return true;
    }
    if (key == Qt::Key_F2) {
        static_cast<QPushButton*>(m_named.value(m_page->currentIndex() == 0 ? "btnAdd" : "btnSearch"))
            ->click();
        return true;
    }
    if (key == Qt::Key_F9 && m_page->currentIndex() == 0) {
        auto* b = static_cast<QPushButton*>(m_named.value("btnNew"));
        if (b->isVisible()) b->click();
        return true;
    }
    return false;
}

void TF_Cgjh::toggleBarcodePanel() {
    const bool show = m_barcodePanel->isHidden();
    m_barcodePanel->setVisible(show);
    if (show) m_barcode->setFocus();
}

// The focused line's goods into the label queue: one label, when it carries a barcode and is not
// queued yet.
void TF_Cgjh::queueLineLabel() {
    if (!hasLines()) return;
    QueueGoodsLabel(currentLineValue("g_sn").toString());
    TF_Tips::Popup(QStringLiteral("商品条码添加操作执行完毕！"));
}

void TF_Cgjh::buildMenus() {
    const auto item = [this](QMenu* m, const QString& text, void (TF_Cgjh::*slot)()) {
        QAction* a = m->addAction(text);
        connect(a, &QAction::triggered, this, [this, slot] { Guard([&] { (this->*slot)(); }); });
        return a;
    };
    m_entryMenu = new QMenu(this);
    item(m_entryMenu, QStringLiteral("新增商品(&V)"), &TF_Cgjh::btnAddClick);
    QAction* modi = item(m_entryMenu, QStringLiteral("修改商品(&W)"), &TF_Cgjh::btnModiClick);
    QAction* dele = item(m_entryMenu, QStringLiteral("删除商品(&X)"), &TF_Cgjh::btnDeleClick);
    QMenu* print = m_entryMenu->addMenu(QStringLiteral("打印单据(&Y)"));
    item(print, QStringLiteral("打印单据(&Y)"), &TF_Cgjh::btnPrintClick);
    item(print, QStringLiteral("预览单据(&Z)"), &TF_Cgjh::btnPreviewClick);
    QAction* barcode = item(m_entryMenu, QString(), &TF_Cgjh::toggleBarcodePanel);
    QAction* label = item(m_entryMenu, QStringLiteral("添加到条码打印(&T)"), &TF_Cgjh::queueLineLabel);
    connect(m_entryMenu, &QMenu::aboutToShow, this, [this, modi, dele, print, barcode, label] {
        const bool any = hasLines();
        label->setEnabled(any);
        modi->setEnabled(any);
        dele->setEnabled(any);
        print->menuAction()->setEnabled(any);
        barcode->setText(m_barcodePanel->isHidden() ? QStringLiteral("显示条码输入面板(&Z)")
                                                    : QStringLiteral("隐藏条码输入面板(&Z)"));
    });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_entryMenu->popup(m_grid->viewport()->mapToGlobal(p)); });

    m_pendingMenu = new QMenu(this);
    QAction* check = item(m_pendingMenu, QStringLiteral("单据审核(&W)"), &TF_Cgjh::btnShCheckClick);
    item(m_pendingMenu, QStringLiteral("查看单据(&X)"), &TF_Cgjh::btnShViewClick);
    item(m_pendingMenu, QStringLiteral("删除单据(&Y)"), &TF_Cgjh::btnShDelDocClick);
    QAction* date = item(m_pendingMenu, QStringLiteral("更改日期(&Z)"), &TF_Cgjh::btnShModiDateClick);
    item(m_pendingMenu, QStringLiteral("导出Excel表(&E)"), &TF_Cgjh::btnShExportClick);
    connect(m_pendingMenu, &QMenu::aboutToShow, this, [check, date] {
        check->setEnabled(HasRight("cggl", 6));
        date->setEnabled(HasRight("qtcz", 8));
    });
    m_pendingGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pendingGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (m_pending->rowCount() > 0) m_pendingMenu->popup(m_pendingGrid->viewport()->mapToGlobal(p));
    });
    m_pendingLinesMenu = new QMenu(this);
    QList<QAction*> lineItems{
        item(m_pendingLinesMenu, QStringLiteral("增加商品(&X)"), &TF_Cgjh::btnShAddClick),
        item(m_pendingLinesMenu, QStringLiteral("修改商品(&Y)"), &TF_Cgjh::btnShModiClick),
        item(m_pendingLinesMenu, QStringLiteral("删除商品(&Z)"), &TF_Cgjh::btnShDeleClick)};
    connect(m_pendingLinesMenu, &QMenu::aboutToShow, this, [this, lineItems] {
        for (QAction* a : lineItems)
            a->setEnabled(m_named.value("btnShAdd")->isEnabled());
    });
    m_pendingLinesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pendingLinesGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        m_pendingLinesMenu->popup(m_pendingLinesGrid->viewport()->mapToGlobal(p));
    });

    // The import and export menu is the context menu of "添加合同".
    m_importMenu = new QMenu(this);
    item(m_importMenu, QStringLiteral("从Excel导入采购进货单(&E)"), &TF_Cgjh::btnImportClick);
    item(m_importMenu, QStringLiteral("导出采购进货单到Excel(&X)"), &TF_Cgjh::btnExportClick);
    QWidget* contract = m_named.value("btnContract");
    contract->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(contract, &QWidget::customContextMenuRequested, this,
            [this, contract](const QPoint& p) { m_importMenu->popup(contract->mapToGlobal(p)); });
}

// ---- pending page ----

void TF_Cgjh::refreshPendingFooters() {
    m_pendingFooter->setText(GridFooterText(*m_pending));
    m_pendingLinesFooter->setText(GridFooterText(*m_pendingLines));
}

void TF_Cgjh::searchPending() {
    QSqlQuery q = PendingPurchases(m_pendingSupplier->text(), m_pendingKey->text());
    m_pending->load(q);
    if (m_pending->rowCount() > 0) m_pendingGrid->setCurrentIndex(m_pending->index(0, 1));
    setShspList();
}

qint64 TF_Cgjh::currentPendingId() const {
    if (m_pending->rowCount() == 0) return 0;
    const int r = m_pendingGrid->currentIndex().row();
    return m_pending->value(r >= 0 ? r : 0, "id").toLongLong();
}

void TF_Cgjh::setShspList() {
    const qint64 id = currentPendingId();
    const bool any = id != 0;
    if (!any) {
        m_pendingParty->clear();
        m_pendingLines->clearRows();
    } else {
        QSqlQuery q = PendingLines(id);
        m_pendingLines->load(q);
        m_pendingParty->setText(
            m_pending->text(std::max(0, m_pendingGrid->currentIndex().row()), "ghs_name"));
        if (m_pendingLines->rowCount() > 0 && !m_pendingLinesGrid->currentIndex().isValid())
            m_pendingLinesGrid->setCurrentIndex(m_pendingLines->index(0, 1));
    }
    const bool lines = m_pendingLines->rowCount() > 0;
    for (const char* b : {"btnShAdd", "btnShModi", "btnShDele"})
        m_named.value(b)->setEnabled(any && lines);
}

void TF_Cgjh::updateCheckShdjYfje() {
    const qint64 id = currentPendingId();
    if (id == 0) return;
    UpdatePendingAmounts(id);
    searchPending();
    const int r = m_pending->find("id", QString::number(id));
    if (r >= 0) m_pendingGrid->setCurrentIndex(m_pending->index(r, 1));
    setShspList();
}

void TF_Cgjh::btnShDeleClick() {
    if (m_pendingLines->rowCount() == 0 || !AskYesNo(kDeleteLineText)) return;
    const int r = std::max(0, m_pendingLinesGrid->currentIndex().row());
    if (DeletePendingLine(currentPendingId(), m_pendingLines->value(r, "id").toLongLong()))
        searchPending();
    else
        updateCheckShdjYfje();
}

void TF_Cgjh::btnShAllClick() {
    if (m_pending->rowCount() == 0 || !HasRight("cggl", 6)) return;
    ApproveAllListed(*m_pending, "j_sn", QStringLiteral("CJ"));
    searchPending();
}

void TF_Cgjh::btnShViewClick() {
    const qint64 id = currentPendingId();
    if (id == 0) return;
    PreviewStoredDoc(PendingDocNo(id), this);
}

void TF_Cgjh::btnShDelDocClick() {
    if (deletePendingDocument(currentPendingId(), DeletePendingPurchase)) searchPending();
}

void TF_Cgjh::btnShPrintClick() {
    if (m_pending->rowCount() == 0) return;
    PendingListReport(*m_pending, *m_pendingGrid, QStringLiteral("采购审核单据清单"),
                      {{"j_sn", QStringLiteral("单据号")},
                       {"j_jhrq", QStringLiteral("开单日期")},
                       {"ghs_name", QStringLiteral("供货商")},
                       {"ck_name", QStringLiteral("仓库")},
                       {"j_yfje", QStringLiteral("应付金额")},
                       {"j_sfje", QStringLiteral("实付金额")},
                       {"u_name", QStringLiteral("经办人")},
                       {"a_name", QStringLiteral("操作员")},
                       {"j_sn2", QStringLiteral("原始单号")}},
                      {"j_yfje", "j_sfje"}, kMoney)
        .preview(this);
}

// The contract and serial viewers belong to the contract and stock windows; they read what they
// show from the hand-over fields and open only once registered.
void TF_Cgjh::btnShContractClick() {
    if (m_pending->rowCount() == 0) return;
    const QString contract = m_pending->text(std::max(0, m_pendingGrid->currentIndex().row()), "ht_sn");
    if (contract.isEmpty()) return;
    // As the sale hands a contract to its viewer.
    session().ContextCode = contract;
    OpenMenuWindow(QStringLiteral("TF_Htgl_Chakan"));
    session().ContextCode = QStringLiteral("1");
}

void TF_Cgjh::btnShSerialsClick() {
    if (m_pendingLines->rowCount() == 0) return;
    const int r = std::max(0, m_pendingLinesGrid->currentIndex().row());
    OpenLineSerials(m_pendingLines->text(r, "g_sn"), m_pendingLines->text(r, "g_xlh"));
}

void TF_Cgjh::btnShExportClick() {
    if (m_pending->rowCount() == 0) return;
    ExportGrid(this, m_pendingGrid, *m_pending);
}
