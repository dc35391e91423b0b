#include "cgth.h"
#include "cgth_add.h"
#include "cgth_check.h"
#include "cgth_sele.h"
#include "clock.h"
#include "commonroutines.h"
#include "core/jthcx.h"
#include "dataaccess.h"
#include "defaults.h"
#include "djbz.h"
#include "docfields.h"
#include "docreport.h"
#include "ghsgl.h"
#include "menuregistry.h"
#include "pendingpage.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "stockcheck.h"
#include "uikit.h"
#include "user.h"
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <utility>

using namespace purchasing;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");
const QStringList kSupplierSearch{"ghs_name", "ghs_jm", "ghs_sn", "ghs_tele", "ghs_address"};
bool cost() {
    return SysParams().CanSeeCostPrice;
}
bool taxCols() {
    return CanSeePrice(SysParam("cs_hs"), "cj");
}
QList<ColumnSpec> lineColumns(bool withNumber) {
    QList<ColumnSpec> c{{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true}};
    if (withNumber) c.append({"gl_djh", QStringLiteral("单据号"), 110});
    c += QList<ColumnSpec>{
        {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_name", QStringLiteral("商品名称"), 150},
        {"gg_name", QStringLiteral("规格型号"), 80},
        {"dw_name", QStringLiteral("单位"), 50},
        {"color_name", QStringLiteral("颜色"), 60},
        {"th_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, cost},
        {"th_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
        {"th_je", QStringLiteral("金额"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
        {"th_tax", QStringLiteral("税率"), 60, "0.##", FooterKind::None, {}, {}, taxCols},
        {"th_taxdj", QStringLiteral("含税单价"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
        {"th_taxje", QStringLiteral("税额"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
        {"th_zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         cost},
        {"g_xlh", QStringLiteral("串号"), 160}};
    return c;
}
QLabel* label(QWidget* p, const QString& t) {
    return new QLabel(t, p);
}
} // namespace

TF_Cgth::TF_Cgth(QWidget* parent)
    : TDocumentWindow(parent), m_suppliers(new ListModel(this)), m_pendingSuppliers(new ListModel(this)) {
    setObjectName("TF_Cgth");
    setWindowTitle(QStringLiteral("采购退货"));
    build();
    buildMenus();
}

TF_Cgth::~TF_Cgth() {
    SetHandlerHandBack(QStringLiteral("th"), nullptr);
}

void TF_Cgth::build() {
    auto* root = new QVBoxLayout(this);
    m_page = NamedWidget<QTabWidget>(this, "cxPage");
    root->addWidget(m_page);

    // ---- entry page ----
    auto* entry = new QWidget(m_page);
    m_page->addTab(entry, QStringLiteral("采购退货"));
    auto* ev = new QVBoxLayout(entry);
    auto* head = new QGridLayout;
    ev->addLayout(head);
    m_number = NamedWidget<QLabel>(entry, "jsn");
    m_date = NamedWidget<QDateEdit>(entry, "dateTh");
    m_date->setDisplayFormat("yyyy-MM-dd");
    m_supplier = NamedWidget<QLineEdit>(entry, "tghs");
    m_supplier->setMaxLength(32);
    m_supplier->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    m_btnGhs = NamedButton(entry, "btnGhs", "...");
    m_warehouse = NamedWidget<QComboBox>(entry, "comCk");
    m_user = NamedWidget<QComboBox>(entry, "comUser");
    m_btnUser = NamedButton(entry, "btnUser", "...");
    m_note = NamedWidget<QLineEdit>(entry, "tnote");
    m_note->setMaxLength(100);
    m_btnDjbz = NamedButton(entry, "btnDjbz", "...");
    m_due = NamedWidget<QLineEdit>(entry, "tyfje");
    m_due->setReadOnly(true);
    m_received = NamedWidget<QLineEdit>(entry, "tsfje");
    m_invoiceNo = NamedWidget<QLineEdit>(entry, "tfpno");
    m_invoiceNo->setMaxLength(32);
    m_invoiceAmount = NamedWidget<QLineEdit>(entry, "tfpje");
    head->addWidget(label(entry, QStringLiteral("单据号：")), 0, 0);
    head->addWidget(m_number, 0, 1);
    head->addWidget(label(entry, QStringLiteral("退货日期：")), 0, 3);
    head->addWidget(m_date, 0, 4);
    head->addWidget(label(entry, QStringLiteral("供货商：")), 1, 0);
    head->addWidget(m_supplier, 1, 1);
    head->addWidget(m_btnGhs, 1, 2);
    head->addWidget(label(entry, QStringLiteral("出货仓库：")), 1, 3);
    head->addWidget(m_warehouse, 1, 4);
    head->addWidget(label(entry, QStringLiteral("经办人：")), 2, 0);
    head->addWidget(m_user, 2, 1);
    head->addWidget(m_btnUser, 2, 2);
    head->addWidget(label(entry, QStringLiteral("备         注：")), 2, 3);
    head->addWidget(m_note, 2, 4);
    head->addWidget(m_btnDjbz, 2, 5);
    head->addWidget(label(entry, QStringLiteral("应收金额：")), 3, 0);
    head->addWidget(m_due, 3, 1);
    head->addWidget(label(entry, QStringLiteral("实收金额：")), 3, 3);
    head->addWidget(m_received, 3, 4);
    auto* fpLabel = label(entry, QStringLiteral("发票号："));
    fpLabel->setObjectName("lblFpno");
    head->addWidget(fpLabel, 4, 0);
    head->addWidget(m_invoiceNo, 4, 1);
    auto* fpjeLabel = label(entry, QStringLiteral("发票金额："));
    fpjeLabel->setObjectName("lblFpje");
    head->addWidget(fpjeLabel, 4, 3);
    head->addWidget(m_invoiceAmount, 4, 4);

    // The refund account is offered while the amount received is being entered.
    m_accountPanel = NamedWidget<QWidget>(entry, "pnlYhzh");
    auto* ap = new QHBoxLayout(m_accountPanel);
    ap->setContentsMargins(0, 0, 0, 0);
    ap->addWidget(label(m_accountPanel, QStringLiteral("同时选择收款账户：")));
    m_account = NamedWidget<QComboBox>(m_accountPanel, "comYhzh");
    ap->addWidget(m_account);
    QPushButton* closeAccounts = NamedButton(m_accountPanel, "btnYhzhClose", QStringLiteral("X"));
    ap->addWidget(closeAccounts);
    connect(closeAccounts, &QPushButton::clicked, m_accountPanel, &QWidget::hide);
    head->addWidget(m_accountPanel, 5, 3, 1, 3);

    m_supplierPanel = NamedWidget<QWidget>(entry, "pnlGhs");
    auto* sv = new QVBoxLayout(m_supplierPanel);
    auto* sk = new QHBoxLayout;
    sv->addLayout(sk);
    sk->addWidget(label(m_supplierPanel, QStringLiteral("查找供货商(F2)：")));
    m_supplierKey = NamedWidget<QLineEdit>(m_supplierPanel, "tGhsKey");
    sk->addWidget(m_supplierKey);
    m_btnGhsModi = NamedButton(m_supplierPanel, "btnGhsModi", QStringLiteral("修改(F9)"));
    QPushButton* ghsOK = NamedButton(m_supplierPanel, "btnGhsOK", QStringLiteral("确定(F5)"));
    QPushButton* ghsExit = NamedButton(m_supplierPanel, "btnGhsExit", QStringLiteral("退出(Esc)"));
    sk->addWidget(m_btnGhsModi);
    sk->addWidget(ghsOK);
    sk->addWidget(ghsExit);
    m_supplierGrid = NamedWidget<QTableView>(m_supplierPanel, "gridGhs");
    BindGrid(m_supplierGrid, m_suppliers,
             {{"ghs_sn", QStringLiteral("编号"), 70},
              {"ghs_name", QStringLiteral("供货商名称"), 150},
              {"ghs_lxr", QStringLiteral("联系人"), 70},
              {"ghs_tele", QStringLiteral("联系电话"), 90},
              {"ghs_address", QStringLiteral("联系地址"), 150}});
    sv->addWidget(m_supplierGrid);
    ev->addWidget(m_supplierPanel);
    onClick(ghsOK, &TF_Cgth::btnGhsOKClick);
    onClick(m_btnGhsModi, &TF_Cgth::btnGhsModiClick);
    connect(ghsExit, &QPushButton::clicked, m_supplierPanel, &QWidget::hide);
    connect(m_supplierGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnGhsOKClick(); }); });
    // A typed name is not a supplier: the return needs one picked from the panel.
    connect(m_supplier, &QLineEdit::textEdited, this, [this] { Guard([this] { supplierEdited(); }); });
    connect(m_supplierKey, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_suppliers->setSearch(t.trimmed(), kSupplierSearch); });
    onClick(m_btnGhs, &TF_Cgth::supplierEdited);

    m_grid = NamedWidget<QTableView>(entry, "cxGrid1View");
    ev->addWidget(m_grid);
    m_footer = NamedWidget<QLabel>(entry, "lblFooter1");
    ev->addWidget(m_footer);
    bindEntry(PurchaseReturnTables(), m_number, m_date, m_grid, nullptr, m_footer);
    setLineColumns(lineColumns(false));
    auto* eb = new QHBoxLayout;
    QPushButton* add = NamedButton(entry, "btnAdd", QStringLiteral("添加商品(F2)"));
    QPushButton* whole = NamedButton(entry, "btnWhole", QStringLiteral("整单退货"));
    m_btnModi = NamedButton(entry, "btnModi", QStringLiteral("修改"));
    m_btnDele = NamedButton(entry, "btnDele", QStringLiteral("删除"));
    m_btnPrint = NamedButton(entry, "btnPrint", QStringLiteral("打印"));
    m_btnSave = NamedButton(entry, "btnSave", QStringLiteral("保存(F5)"));
    QPushButton* exit = NamedButton(entry, "btnExit", QStringLiteral("退出(Esc)"));
    for (QPushButton* b : {add, whole, m_btnModi, m_btnDele, m_btnPrint, m_btnSave, exit})
        eb->addWidget(b);
    ev->addLayout(eb);
    onClick(add, &TF_Cgth::btnAddClick);
    onClick(whole, &TF_Cgth::btnWholeClick);
    onClick(m_btnModi, &TF_Cgth::btnModiClick);
    onClick(m_btnDele, &TF_Cgth::btnDeleClick);
    onClick(m_btnSave, &TF_Cgth::btnSaveClick);
    onClick(m_btnUser, &TF_Cgth::btnUserClick);
    onClick(m_btnDjbz, &TF_Cgth::btnDjbzClick);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    bindKeys(m_btnSave, exit);
    // The employee picker refills the employee list and selects the one chosen there.
    SetHandlerHandBack(QStringLiteral("th"), [this](const ComboItems& items) {
        FillCombo(m_user, items);
        if (items.current >= 0) m_user->setCurrentIndex(items.current);
    });
    for (QWidget* w : std::initializer_list<QWidget*>{m_received, m_due, m_supplier, m_warehouse, m_user,
                                                      m_date, m_note, m_grid})
        w->installEventFilter(this);

    // ---- pending page ----
    m_pendingPage = new TPendingPage(pendingSpec(), pendingHooks(), m_page);
    m_pendingPage->setObjectName("pagePending");
    m_page->addTab(m_pendingPage, QStringLiteral("待审核退货单"));
    // The supplier filter before the search box, its panel under the search row.
    QWidget* pending = m_pendingPage;
    m_pendingSupplier = NamedWidget<QLineEdit>(pending, "tShGhs");
    QPushButton* pickSupplier = NamedButton(pending, "btnShGhs", "...");
    QBoxLayout* filter = m_pendingPage->filterBar();
    filter->insertWidget(0, label(pending, QStringLiteral("供货商名称：")));
    filter->insertWidget(1, m_pendingSupplier);
    filter->insertWidget(2, pickSupplier);
    m_pendingSupplierPanel = NamedWidget<QWidget>(pending, "pnlShGhs");
    auto* psp = new QVBoxLayout(m_pendingSupplierPanel);
    m_pendingSupplierGrid = NamedWidget<QTableView>(m_pendingSupplierPanel, "gridShGhs");
    BindGrid(m_pendingSupplierGrid, m_pendingSuppliers,
             {{"ghs_sn", QStringLiteral("编号"), 70},
              {"ghs_name", QStringLiteral("供货商名称"), 150},
              {"ghs_lxr", QStringLiteral("联系人"), 70},
              {"ghs_tele", QStringLiteral("联系电话"), 90}});
    psp->addWidget(m_pendingSupplierGrid);
    auto* pspButtons = new QHBoxLayout;
    psp->addLayout(pspButtons);
    pspButtons->addStretch();
    QPushButton* shGhsOK = NamedButton(m_pendingSupplierPanel, "btnShGhsOK", QStringLiteral("确定(F5)"));
    QPushButton* shGhsExit = NamedButton(m_pendingSupplierPanel, "btnShGhsExit", QStringLiteral("退出(Esc)"));
    pspButtons->addWidget(shGhsOK);
    pspButtons->addWidget(shGhsExit);
    m_pendingPage->panels()->addWidget(m_pendingSupplierPanel);
    onClick(shGhsOK, &TF_Cgth::btnShGhsOKClick);
    connect(shGhsExit, &QPushButton::clicked, m_pendingSupplierPanel, &QWidget::hide);
    connect(pickSupplier, &QPushButton::clicked, m_pendingSupplierPanel, &QWidget::show);
    connect(m_pendingSupplierGrid, &QTableView::doubleClicked, this,
            [this] { Guard([this] { btnShGhsOKClick(); }); });
    // The focused return's supplier over its lines.
    m_pendingParty = NamedWidget<QLabel>(pending, "lblShGhs");
    m_pendingPage->linesBar()->insertWidget(0, label(pending, QStringLiteral("供货商：")));
    m_pendingPage->linesBar()->insertWidget(1, m_pendingParty);
    m_pendingPage->searchWhenShownIn(m_page);
    for (QLineEdit* e : {m_supplier, m_supplierKey, m_note, m_pendingSupplier})
        InstallSearchKeyFilter(e);
}

PendingPageSpec TF_Cgth::pendingSpec() {
    PendingPageSpec s;
    s.kind = QStringLiteral("CT");
    s.docColumns = {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"th_thrq", QStringLiteral("开单日期"), 90},
        {"ghs_name", QStringLiteral("供货商"), 140},
        {"ck_name", QStringLiteral("仓库名称"), 90},
        {"th_yfje", QStringLiteral("应付金额"), 90, kMoney, FooterKind::None, {}, {}, cost},
        {"th_sfje", QStringLiteral("实付金额"), 90, kMoney, FooterKind::None, {}, {}, cost},
        {"th_kmmc", QStringLiteral("付款方式"), 80},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"th_note", QStringLiteral("备注"), 120}};
    s.lineColumns = lineColumns(true);
    s.keyCaption = QStringLiteral("请输入单据相关信息进行查询：");
    s.note =
        QStringLiteral("说明：\n“待审核”的退货单只有变成“已审核”状态后，\n才能使库存量、账务等信息发生变化。"
                       "“已审核”状态\n的单据不允许再修改，“待审核”的允许修改。");
    s.listTitle = QStringLiteral("采购退货审核单据清单");
    s.listColumns = {{"gl_djh", QStringLiteral("单据号")},    {"th_thrq", QStringLiteral("开单日期")},
                     {"ghs_name", QStringLiteral("供货商")},  {"ck_name", QStringLiteral("仓库")},
                     {"th_yfje", QStringLiteral("应付金额")}, {"th_sfje", QStringLiteral("实付金额")},
                     {"u_name", QStringLiteral("经办人")},    {"a_name", QStringLiteral("操作员")},
                     {"th_kmmc", QStringLiteral("付款方式")}};
    s.listMoney = {"th_yfje", "th_sfje"};
    s.moneyFormat = kMoney;
    return s;
}

PendingPageHooks TF_Cgth::pendingHooks() {
    PendingPageHooks h;
    h.list = [this](const QString& key) { return PendingReturns(m_pendingSupplier->text(), key); };
    h.lines = [](qint64 id, const QString&) { return PendingReturnLines(id); };
    h.approveDialog = [this](int row) {
        // Created for each use and destroyed after it.
        TF_Cgth_Check check(this);
        check.setReturn(m_pendingPage->list(), row);
        Modal().run(check);
    };
    h.deleteDoc = DeletePendingReturn;
    h.redate = RedatePendingReturn;
    h.addLine = [](qint64) {
        session().SubModuleCode = QStringLiteral("cgthsh");
        WindowRegistry::showModal<TF_Cgth_Add>();
        session().SubModuleCode = QStringLiteral("cgth");
    };
    h.changeLine = [this](qint64, int r) {
        session().SubModuleCode = QStringLiteral("cgthsh");
        const ListModel& lines = m_pendingPage->lines();
        editLine(QStringLiteral("cgth_modish"), lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        session().SubModuleCode = QStringLiteral("cgth");
    };
    h.deleteLine = DeletePendingReturnLine;
    h.linesChanged = UpdatePendingReturnAmounts;
    h.focused = [this](int r) {
        if (m_pendingParty)
            m_pendingParty->setText(r < 0 ? QString() : m_pendingPage->list().text(r, "ghs_name"));
    };
    h.canRedate = [] { return HasRight("qtcz", 8); };
    return h;
}

void TF_Cgth::buildMenus() {
    m_entryMenu = new QMenu(this);
    onTriggered(m_entryMenu->addAction(QStringLiteral("增加商品(&W)")), &TF_Cgth::btnAddClick);
    QAction* modi = m_entryMenu->addAction(QStringLiteral("修改商品(&X)"));
    onTriggered(modi, &TF_Cgth::btnModiClick);
    QAction* dele = m_entryMenu->addAction(QStringLiteral("删除商品(&Y)"));
    onTriggered(dele, &TF_Cgth::btnDeleClick);
    QMenu* print = m_entryMenu->addMenu(QStringLiteral("打印单据(&Z)"));
    onTriggered(print->addAction(QStringLiteral("打印单据(&Y)")), &TF_Cgth::btnPrintClick);
    onTriggered(print->addAction(QStringLiteral("预览单据(&Z)")), &TF_Cgth::btnPreviewClick);
    connect(m_entryMenu, &QMenu::aboutToShow, this, [this, modi, dele, print] {
        const bool any = hasLines();
        modi->setEnabled(any);
        dele->setEnabled(any);
        print->menuAction()->setEnabled(any);
    });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_entryMenu->popup(m_grid->viewport()->mapToGlobal(p)); });
    auto* printButton = new QMenu(this);
    onTriggered(printButton->addAction(QStringLiteral("打印单据(&W)")), &TF_Cgth::btnPrintClick);
    onTriggered(printButton->addAction(QStringLiteral("预览单据(&X)")), &TF_Cgth::btnPreviewClick);
    m_btnPrint->setMenu(printButton);
}

void TF_Cgth::startDocument() {
    Session& s = session();
    m_supplierPanel->hide();
    m_accountPanel->hide();
    m_btnGhs->show();
    m_supplier->setEnabled(true);
    m_warehouse->setEnabled(true);
    m_supplier->setText(GetDefaultSupplierName());
    s.CurSupplierSn = GetDefaultSupplierSn();
    m_due->setText("0");
    m_received->setText("0");
    m_invoiceNo->clear();
    m_invoiceAmount->setText("0");
    m_note->clear();
    const QString previous = m_user->currentText();
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_cg <> 0", "id", "u_sn");
    FillCombo(m_user, users);
    SelectTextOrFirst(m_user, previous);
    FillOperatorWarehouses(m_warehouse);
    SelectTextOrFirst(m_warehouse, GetDefaultWarehouseName());
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(m_account, accounts);
    m_account->setCurrentIndex(m_account->count() ? 0 : -1);
}

void TF_Cgth::FormActivate() {
    m_btnSave->setEnabled(true);
    // Shown for the whole-document return just staged: the page stays as filled.
    if (std::exchange(m_keepStaged, false)) return;
    Session& s = session();
    // A whole-document return has filled the header and the lines: only a fresh return starts anew.
    const bool whole = !m_wholeSource.isEmpty();
    if (!whole) startDocument();
    s.SubModuleCode = QStringLiteral("cgth");
    m_page->setCurrentIndex(0);
    m_pendingSupplierPanel->hide();
    m_btnUser->hide();
    m_btnDjbz->hide();
    reloadSuppliers();

    m_btnGhsModi->setVisible(HasRight("qtcz", 2));
    for (QWidget* w : std::initializer_list<QWidget*>{m_due, m_received})
        w->setVisible(cost());
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_invoiceNo, m_invoiceAmount, findChild<QLabel*>("lblFpno"), findChild<QLabel*>("lblFpje")})
        w->setVisible(invoice);

    if (whole && !docNo().isEmpty())
        reloadLines();
    else
        newDocument(Clock::now().date());
    setLineColumns(lines().columns());
    m_pendingPage->activate();
}

QSqlQuery TF_Cgth::entryLines(const QString& docNo) {
    return ReturnEntryLines(docNo);
}

void TF_Cgth::linesChanged() {
    const bool any = hasLines();
    for (QWidget* b : std::initializer_list<QWidget*>{m_btnModi, m_btnDele, m_btnPrint})
        b->setVisible(any);
    m_warehouse->setEnabled(!any);
    m_supplier->setEnabled(!any);
    m_btnGhs->setVisible(!any);
    updateBottomJe();
}

void TF_Cgth::updateBottomJe() {
    const Decimal due = ReturnEntryDue(docNo());
    m_due->setText(due.toString());
    if (SysParam("cs_cgje").trimmed() == QLatin1String("0")) m_received->setText(due.toString());
}

ReturnContext TF_Cgth::context() {
    ReturnContext c;
    if (session().SubModuleCode == QLatin1String("cgthsh")) {
        if (m_pendingPage->currentRow() < 0) return c;
        c.pending = true;
        c.docNo = m_pendingPage->currentNo();
        c.warehouseSn = m_pendingPage->currentText("ck_sn");
        c.supplierSn = m_pendingPage->currentText("ghs_sn");
        c.date = m_pendingPage->currentText("th_thrq");
        return c;
    }
    c.docNo = docNo();
    c.warehouseSn = ComboCode(m_warehouse);
    c.supplierSn = session().CurSupplierSn;
    c.date = dateText();
    return c;
}

// ---- supplier and account panels ----

void TF_Cgth::supplierEdited() {
    // The typed text names no supplier until one is picked.
    if (m_supplier->isModified()) session().CurSupplierSn.clear();
    m_supplierPanel->show();
    m_supplierKey->blockSignals(true);
    m_supplierKey->clear();
    m_supplierKey->blockSignals(false);
    m_suppliers->setSearch(m_supplier->text().trimmed(), kSupplierSearch);
}

void TF_Cgth::btnGhsOKClick() {
    if (m_suppliers->rowCount() == 0) return;
    const int r = std::max(0, FocusedRow(m_supplierGrid, *m_suppliers));
    m_supplier->setText(m_suppliers->text(r, "ghs_name"));
    m_supplier->setModified(false);
    session().CurSupplierSn = m_suppliers->text(r, "ghs_sn");
    m_supplierPanel->hide();
}

void TF_Cgth::btnGhsModiClick() {
    if (!HasRight("qtcz", 2) || m_suppliers->rowCount() == 0) return;
    const int r = std::max(0, FocusedRow(m_supplierGrid, *m_suppliers));
    TF_Ghsgl_Modi& form = WindowRegistry::get<TF_Ghsgl_Modi>();
    form.setParty(m_suppliers->text(r, "ghs_sn"));
    Modal().run(form);
    reloadSuppliers();
}

void TF_Cgth::reloadSuppliers() {
    // Both lists hold only the suppliers this operator may deal with.
    QuerySlot& suppliers = OpenSupplierListForOperator();
    m_suppliers->load(suppliers.query());
    suppliers.close();
    QuerySlot& again = OpenSupplierListForOperator();
    m_pendingSuppliers->load(again.query());
    again.close();
}

bool TF_Cgth::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_received) {
            const QString cash = SysParam("cs_xjyh").trimmed();
            if (cash != QLatin1String("0") && cash.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0)
                m_accountPanel->show();
        } else if (watched != m_due) {
            m_accountPanel->hide();
        }
        // The employee and remarks pickers are offered while their field has the focus.
        if (watched != m_due && watched != m_received) {
            m_btnUser->setVisible(watched == m_user);
            m_btnDjbz->setVisible(watched == m_note);
        }
    }
    return TDocumentWindow::eventFilter(watched, event);
}

void TF_Cgth::btnUserClick() {
    Session& s = session();
    s.OpenerCode = QStringLiteral("th");
    WindowRegistry::showModal<TF_User2>();
    s.OpenerCode.clear();
}

void TF_Cgth::btnDjbzClick() {
    Session& s = session();
    s.OpenerCode = QStringLiteral("th");
    TF_Djbz& remarks = WindowRegistry::get<TF_Djbz>();
    if (Modal().run(remarks) == QDialog::Accepted && !remarks.chosen().isEmpty())
        m_note->setText(remarks.chosen().left(100));
    s.OpenerCode.clear();
}

// ---- entry page ----

void TF_Cgth::btnAddClick() {
    // A typed name that was never picked names no supplier: the goods offered depend on it.
    if (m_supplier->text().trimmed().isEmpty() || session().CurSupplierSn.isEmpty()) {
        ShowInfo(QStringLiteral("请选择供货商！"));
        return;
    }
    session().SubModuleCode = QStringLiteral("cgth");
    WindowRegistry::showModal<TF_Cgth_Add>();
    reloadLines();
}

void TF_Cgth::editLine(const QString& moduleCode, qint64 lineId, const QString& goods) {
    Session& s = session();
    s.ModuleCode = moduleCode;
    s.PickedKey = goods;
    ReturnLineTarget t;
    t.mode = ReturnLineModeFromCode(moduleCode);
    t.goodsSn = goods;
    t.context = context();
    t.rowId = lineId;
    TF_Cgth_Sele& editor = WindowRegistry::get<TF_Cgth_Sele>();
    editor.setTarget(t);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Cgth::btnModiClick() {
    if (!hasLines()) return;
    editLine(QStringLiteral("cgth"), currentLineValue("id").toLongLong(),
             currentLineValue("g_sn").toString());
    reloadLines();
}

void TF_Cgth::btnDeleClick() {
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteReturnEntryLine(currentLineValue("id").toLongLong());
    reloadLines();
}

void TF_Cgth::btnWholeClick() {
    const auto no = [this](const QString& text) { ShowInfo(text); };
    if (hasLines()) return no(QStringLiteral("请先保存本次的退货单据！"));
    if (m_supplier->text().trimmed().isEmpty()) return no(QStringLiteral("请选择供货商！"));
    if (m_warehouse->count() == 0) return no(QStringLiteral("请选择仓库！"));
    if (m_user->count() == 0) return no(QStringLiteral("请选择经办人！"));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TF_Jthcx") && w->isVisible())
            return no(QStringLiteral("“进退货查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！"));
    Session& s = session();
    s.ModuleCode = QStringLiteral("cgth");
    OpenMenuWindow(QStringLiteral("TF_Jthcx"));
    s.ModuleCode.clear();
    reloadLines();
}

PurchaseReturnHeader TF_Cgth::header() const {
    PurchaseReturnHeader h;
    h.docNo = docNo();
    h.supplierSn = session().CurSupplierSn;
    h.supplierText = m_supplier->text();
    h.warehouseSn = ComboCode(m_warehouse);
    h.userSn = ComboCode(m_user);
    h.date = dateText();
    h.received = Decimal::fromString(m_received->text());
    h.account = m_account->currentText();
    h.note = m_note->text();
    h.invoiceNo = m_invoiceNo->text();
    h.invoiceAmount = Decimal::fromString(m_invoiceAmount->text());
    h.wholeSource = m_wholeSource;
    return h;
}

void TF_Cgth::btnSaveClick() {
    const DocSaveResult r = SavePurchaseReturn(header());
    refuse(r.outcome);
    if (!r.saved) return;
    m_btnSave->setEnabled(false);
    m_wholeSource.clear();
    activateAgain();
}

QList<QPair<QString, QString>> TF_Cgth::entryPrintVariables() const {
    return ReturnPrintVariables(header(), m_warehouse->currentText(), m_user->currentText(),
                                ReturnEntryDue(docNo()));
}

void TF_Cgth::btnPrintClick() {
    if (!hasLines()) return;
    // The printer dialog leaves the entry page as it is.
    ShowEntryDocReport(this, SysParams().PurchaseReturnTemplate, entryPrintVariables(), docNo(), "CT", false);
}

void TF_Cgth::btnPreviewClick() {
    if (!hasLines()) return;
    ShowEntryDocReport(this, SysParams().PurchaseReturnTemplate, entryPrintVariables(), docNo(), "CT", true);
}

bool TF_Cgth::FormCloseQuery() {
    const bool close = TDocumentWindow::FormCloseQuery();
    if (close) m_wholeSource.clear();
    return close;
}

void TF_Cgth::keyPressEvent(QKeyEvent* e) {
    if (m_page->currentIndex() == 1 && m_pendingSupplierPanel->isVisible()) {
        if (e->key() == Qt::Key_F5) {
            Guard([this] { btnShGhsOKClick(); });
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            m_pendingSupplierPanel->hide();
            return;
        }
    }
    if (m_page->currentIndex() == 0 && m_supplierPanel->isVisible()) {
        switch (e->key()) {
        case Qt::Key_F5:
            Guard([this] { btnGhsOKClick(); });
            return;
        case Qt::Key_F9:
            if (m_btnGhsModi->isVisible()) Guard([this] { btnGhsModiClick(); });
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
    // F5 saves the entry page whichever page is shown.
    if (e->key() == Qt::Key_F5 && m_btnSave->isEnabled()) {
        Guard([this] { btnSaveClick(); });
        return;
    }
    TDocumentWindow::keyPressEvent(e);
}

bool TF_Cgth::functionKey(int key) {
    if (key == Qt::Key_F2) {
        Guard([this] {
            if (m_page->currentIndex() == 0)
                btnAddClick();
            else
                searchPending();
        });
        return true;
    }
    return false;
}

// ---- pending page ----

void TF_Cgth::searchPending() {
    m_pendingPage->search();
}

void TF_Cgth::setShspList() {
    m_pendingPage->showFocusedLines();
}

void TF_Cgth::btnShGhsOKClick() {
    if (m_pendingSuppliers->rowCount() == 0) return;
    const int r = std::max(0, FocusedRow(m_pendingSupplierGrid, *m_pendingSuppliers));
    m_pendingSupplier->setText(m_pendingSuppliers->text(r, "ghs_name"));
    m_pendingSupplierPanel->hide();
    searchPending();
}

// ---- whole-document return, staged by the in/return query ----

Outcome TF_Cgth::takeWholeReturn(const QString& receiptNo) {
    if (session().ModuleCode != QLatin1String("cgth")) FormActivate();
    // Lines the operator left on the entry page would go back with the receipt.
    if (hasLines()) return Outcome::refuse(QStringLiteral("请先保存本次的退货单据！"));
    PurchaseWholeReturn fill;
    const Outcome o = PreparePurchaseWholeReturn(receiptNo, ownDocNo(), fill);
    if (!o.ok) return o;
    m_wholeSource = receiptNo;
    m_keepStaged = session().ModuleCode != QLatin1String("cgth");
    // The lines first: the amounts shown are the receipt's, not those the lines add up to.
    reloadLines();
    m_due->setText(fill.due.toString(2));
    m_received->setText(fill.received.toString(2));
    m_note->setText(fill.note);
    m_supplier->setText(fill.supplierName);
    session().CurSupplierSn = fill.supplierSn;
    m_invoiceNo->setText(fill.invoiceNo);
    m_invoiceAmount->setText(fill.invoiceAmount.toString(2));
    m_warehouse->setCurrentIndex(m_warehouse->findText(fill.warehouseName));
    const int user = m_user->findText(fill.userName);
    if (user >= 0) m_user->setCurrentIndex(user);
    m_account->setCurrentIndex(m_account->count() ? 0 : -1);
    m_supplierPanel->hide();
    return o;
}
