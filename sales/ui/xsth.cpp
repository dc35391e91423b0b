#include "xsth.h"
#include "clock.h"
#include "core/pendingdocs.h"
#include "core/spxs.h"
#include "defaults.h"
#include "docreport.h"
#include "formkit.h"
#include "khgl.h"
#include "menuregistry.h"
#include "picklists.h"
#include "rights.h"
#include "salescombos.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
#include "user.h"
#include "xsth_add.h"
#include "xsth_check.h"
#include "xsth_sele.h"
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>

using namespace sales;
using namespace formkit;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");
bool canSeeSalesPrice() {
    return SysParams().CanSeeSalesPrice;
}
const QStringList kCustomerSearch{"kh_name", "kh_jm", "kh_sn", "kh_tele", "kh_lxr", "kh_address"};
} // namespace

TF_Xsth::TF_Xsth(QWidget* parent)
    : TDocumentWindow(parent), m_pendingCustomers(new ListModel(this)), m_customers(new ListModel(this)) {
    setObjectName("TF_Xsth");
    setWindowTitle(QStringLiteral("顾客退货"));
    build();
}

TF_Xsth::~TF_Xsth() {
    SetHandlerHandBack(QStringLiteral("xsth"), nullptr);
}

void TF_Xsth::build() {
    auto* root = new QVBoxLayout(this);
    m_pages = named<QTabWidget>(this, "cxPage");
    root->addWidget(m_pages);

    // ---- entry page ----
    auto* entry = new QWidget;
    m_pages->addTab(entry, QStringLiteral("销售退货"));
    auto* ev = new QVBoxLayout(entry);
    auto* head = new QGridLayout;
    ev->addLayout(head);
    m_number = label(entry, QString(), "gldjh");
    m_date = named<QDateEdit>(entry, "dateCg");
    m_customer = edit(entry, "tkhName");
    m_customer->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    m_btnKh = button(entry, "btnKh", QStringLiteral("..."));
    m_warehouse = named<QComboBox>(entry, "comCk");
    m_user = named<QComboBox>(entry, "comUser");
    m_note = edit(entry, "tnote");
    m_note->setMaxLength(100);
    m_due = edit(entry, "tyfje", true);
    m_refund = edit(entry, "tssje");
    m_invoiceNo = edit(entry, "tfpno");
    m_invoiceAmount = edit(entry, "tfpje");
    m_account = named<QComboBox>(entry, "comYhzh");
    head->addWidget(label(entry, QStringLiteral("单据号：")), 0, 0);
    head->addWidget(m_number, 0, 1);
    head->addWidget(label(entry, QStringLiteral("退货日期：")), 0, 2);
    head->addWidget(m_date, 0, 3);
    head->addWidget(label(entry, QStringLiteral("客户名称：")), 1, 0);
    head->addWidget(m_customer, 1, 1);
    head->addWidget(m_btnKh, 1, 2);
    head->addWidget(label(entry, QStringLiteral("仓库名称：")), 1, 3);
    head->addWidget(m_warehouse, 1, 4);
    head->addWidget(label(entry, QStringLiteral("经办人：")), 2, 0);
    head->addWidget(m_user, 2, 1);
    QPushButton* pickUser = button(entry, "btnUser", QStringLiteral("..."));
    head->addWidget(pickUser, 2, 2);
    connect(pickUser, &QPushButton::clicked, this, [this] {
        Guard([this] {
            Session& s = session();
            s.OpenerCode = QStringLiteral("xsth");
            WindowRegistry::showModal<TF_User2>();
            s.OpenerCode.clear();
        });
    });
    // The salesman picker hands its refilled list back here.
    SetHandlerHandBack(QStringLiteral("xsth"), [this](const ComboItems& items) {
        FillCombo(m_user, items);
        if (items.current >= 0) m_user->setCurrentIndex(items.current);
    });
    head->addWidget(label(entry, QStringLiteral("备         注：")), 2, 3);
    head->addWidget(m_note, 2, 4);
    head->addWidget(label(entry, QStringLiteral("应收金额：")), 3, 0);
    head->addWidget(m_due, 3, 1);
    head->addWidget(label(entry, QStringLiteral("实收金额：")), 3, 3);
    head->addWidget(m_refund, 3, 4);
    head->addWidget(label(entry, QStringLiteral("发票号："), "lblFpno"), 4, 0);
    head->addWidget(m_invoiceNo, 4, 1);
    head->addWidget(label(entry, QStringLiteral("发票金额："), "lblFpje"), 4, 3);
    head->addWidget(m_invoiceAmount, 4, 4);
    m_accountPanel = named<QWidget>(entry, "pnlYhzh");
    auto* ap = new QHBoxLayout(m_accountPanel);
    ap->setContentsMargins(0, 0, 0, 0);
    ap->addWidget(label(m_accountPanel, QStringLiteral("同时选择付款账户："), "lblYhzh"));
    m_account->setParent(m_accountPanel);
    ap->addWidget(m_account);
    QPushButton* closeAccounts = button(m_accountPanel, "btnYhzhClose", QStringLiteral("X"));
    ap->addWidget(closeAccounts);
    connect(closeAccounts, &QPushButton::clicked, m_accountPanel, &QWidget::hide);
    head->addWidget(m_accountPanel, 5, 0, 1, 3);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_due, m_refund, m_customer, m_warehouse, m_user, m_note})
        w->installEventFilter(this);

    m_customerPanel = named<QWidget>(entry, "pnlKh");
    auto* kv = new QVBoxLayout(m_customerPanel);
    m_customerKey = edit(m_customerPanel, "tKhKey");
    kv->addWidget(m_customerKey);
    m_customerGrid = grid(m_customerPanel, "gridKh", m_customers,
                          {{"kh_sn", QStringLiteral("编号"), 70},
                           {"kh_name", QStringLiteral("客户名称"), 150},
                           {"kh_lxr", QStringLiteral("联系人"), 70},
                           {"kh_tele", QStringLiteral("联系电话"), 90},
                           {"kh_address", QStringLiteral("联系地址"), 150}});
    kv->addWidget(m_customerGrid);
    auto* kb = new QHBoxLayout;
    QPushButton* khOK = button(m_customerPanel, "btnKhOK", QStringLiteral("确定(F5)"));
    QPushButton* khModi = button(m_customerPanel, "btnKhModi", QStringLiteral("修改(F9)"));
    QPushButton* khExit = button(m_customerPanel, "btnKhExit", QStringLiteral("退出(Esc)"));
    kb->addWidget(khOK);
    kb->addWidget(khModi);
    kb->addWidget(khExit);
    kv->addLayout(kb);
    ev->addWidget(m_customerPanel);

    const auto price = [] { return canSeeSalesPrice(); };
    const auto tax = [] { return CanSeePrice(SysParam("cs_hs"), "xs"); };
    const auto retail = [] { return StrIsTrue(SysParam("cs_lsj")); };
    m_grid = named<QTableView>(entry, "cxGrid1View");
    m_grid->installEventFilter(this);
    ev->addWidget(m_grid);
    m_footer1 = label(entry, QString(), "lblFooter1");
    ev->addWidget(m_footer1);
    bindEntry(ReturnTables(), m_number, m_date, m_grid, nullptr, m_footer1);
    setLineColumns({
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_name", QStringLiteral("商品名称"), 160},
        {"gg_name", QStringLiteral("规格型号"), 90},
        {"color_name", QStringLiteral("颜色"), 60},
        {"dw_name", QStringLiteral("单位"), 50},
        {"th_dj", QStringLiteral("退货单价"), 80, kMoney, FooterKind::None, {}, {}, price},
        {"th_tax", QStringLiteral("税率"), 60, "0.##", FooterKind::None, {}, {}, tax},
        {"th_taxdj", QStringLiteral("含税单价"), 80, kMoney, FooterKind::None, {}, {}, tax},
        {"th_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
        {"th_je", QStringLiteral("金额"), 80, kMoney, FooterKind::None, {}, {}, tax},
        {"th_taxje", QStringLiteral("税额"), 80, kMoney, FooterKind::None, {}, {}, tax},
        {"th_zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         price},
        {"th_lsj", QStringLiteral("零售价"), 80, kMoney, FooterKind::None, {}, {}, retail},
        {"g_kc", QStringLiteral("库存"), 60, "0.##"},
        {"g_xlh", QStringLiteral("串号"), 160},
    });
    auto* eb = new QHBoxLayout;
    QPushButton* add = button(entry, "btnAdd", QStringLiteral("添加商品(F2)"));
    QPushButton* whole = button(entry, "btnWhole", QStringLiteral("整单退货(F7)"));
    m_btnModi = button(entry, "btnModi", QStringLiteral("修改"));
    m_btnDele = button(entry, "btnDele", QStringLiteral("删除"));
    m_btnPrint = button(entry, "btnPrint", QStringLiteral("打印"));
    m_btnSave = button(entry, "btnSave", QStringLiteral("保存(F5)"));
    QPushButton* exit = button(entry, "btnExit", QStringLiteral("退出(Esc)"));
    for (QPushButton* b : {add, whole, m_btnModi, m_btnDele, m_btnPrint, m_btnSave, exit})
        eb->addWidget(b);
    ev->addLayout(eb);

    // ---- pending page ----
    m_pendingPage = new TPendingPage(pendingSpec(), pendingHooks(), m_pages);
    m_pendingPage->setObjectName("pagePending");
    m_pages->addTab(m_pendingPage, QStringLiteral("待审核退货单"));
    // The customer filter before the search box, its panel under the search row.
    QWidget* pending = m_pendingPage;
    m_pendingCustomer = edit(pending, "tGhsName");
    m_pendingPage->filterBar()->insertWidget(0, label(pending, QStringLiteral("客户：")));
    m_pendingPage->filterBar()->insertWidget(1, m_pendingCustomer);
    m_pendingPanel = named<QWidget>(pending, "pnlShKh");
    auto* ppv = new QVBoxLayout(m_pendingPanel);
    auto* allCustomers = named<QCheckBox>(m_pendingPanel, "chkAllKh");
    allCustomers->setText(QStringLiteral("查询全部客户"));
    ppv->addWidget(allCustomers);
    m_pendingCustomerGrid = grid(m_pendingPanel, "gridShKh", m_pendingCustomers,
                                 {{"kh_sn", QStringLiteral("编号"), 70},
                                  {"kh_name", QStringLiteral("客户名称"), 150},
                                  {"kh_tele", QStringLiteral("联系电话"), 90},
                                  {"kh_address", QStringLiteral("联系地址"), 150}});
    ppv->addWidget(m_pendingCustomerGrid);
    auto* ppb = new QHBoxLayout;
    QPushButton* shKhOK = button(m_pendingPanel, "btnShKhOK", QStringLiteral("确定(F5)"));
    QPushButton* shKhExit = button(m_pendingPanel, "btnShKhExit", QStringLiteral("退出(Esc)"));
    ppb->addWidget(shKhOK);
    ppb->addWidget(shKhExit);
    ppv->addLayout(ppb);
    m_pendingPanel->hide();
    m_pendingPage->panels()->addWidget(m_pendingPanel);
    onClick(shKhOK, &TF_Xsth::pendingCustomerOK);
    connect(shKhExit, &QPushButton::clicked, m_pendingPanel, &QWidget::hide);
    connect(m_pendingCustomerGrid, &QTableView::doubleClicked, this,
            [this] { Guard([this] { pendingCustomerOK(); }); });
    connect(m_pendingCustomer, &QLineEdit::textEdited, this, [this, allCustomers](const QString& t) {
        m_pendingPanel->show();
        allCustomers->setChecked(false);
        const QString key = PendingCustomerKey(t);
        m_pendingCustomers->setSearch(key, {"kh_name", "kh_jm", "kh_sn", "kh_tele", "kh_address"});
    });
    connect(allCustomers, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        m_pendingCustomer->setText(QStringLiteral("全部客户"));
        m_pendingPanel->hide();
        Guard([this] { searchPending(); });
    });
    m_pendingPage->searchWhenShownIn(m_pages);

    for (QLineEdit* e : {m_customer, m_customerKey, m_pendingCustomer})
        InstallSearchKeyFilter(e);
    bindKeys(m_btnSave, exit);
    onClick(add, &TF_Xsth::btnAddClick);
    onClick(whole, &TF_Xsth::btnWholeClick);
    onClick(m_btnModi, &TF_Xsth::btnModiClick);
    onClick(m_btnDele, &TF_Xsth::btnDeleClick);
    auto* printMenu = new QMenu(this);
    onTriggered(printMenu->addAction(QStringLiteral("打印单据(&W)")), &TF_Xsth::btnPrintClick);
    onTriggered(printMenu->addAction(QStringLiteral("预览单据(&X)")), &TF_Xsth::btnPreviewClick);
    m_btnPrint->setMenu(printMenu);
    onClick(m_btnSave, &TF_Xsth::btnSaveClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    onClick(m_btnKh, &TF_Xsth::customerEdited);
    onClick(khOK, &TF_Xsth::btnKhOKClick);
    connect(khExit, &QPushButton::clicked, m_customerPanel, &QWidget::hide);
    connect(khModi, &QPushButton::clicked, this, [this] {
        Guard([this] {
            const int r = currentRow(m_customerGrid, *m_customers);
            if (r < 0 || !HasRight("qtcz", 3)) return;
            TF_Khgl_Modi& form = WindowRegistry::get<TF_Khgl_Modi>();
            form.setParty(m_customers->text(r, "kh_sn"));
            Modal().run(form);
            reloadCustomers();
        });
    });
    connect(m_customer, &QLineEdit::textEdited, this, [this] { Guard([this] { customerEdited(); }); });
    connect(m_customerKey, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_customers->setSearch(t, kCustomerSearch); });
    connect(m_customerGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnKhOKClick(); }); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    auto* entryMenu = new QMenu(this);
    entryMenu->setObjectName("popupEntry");
    onTriggered(entryMenu->addAction(QStringLiteral("增加商品(&W)")), &TF_Xsth::btnAddClick);
    QAction* modi = entryMenu->addAction(QStringLiteral("修改商品(&X)"));
    onTriggered(modi, &TF_Xsth::btnModiClick);
    QAction* dele = entryMenu->addAction(QStringLiteral("删除商品(&Y)"));
    onTriggered(dele, &TF_Xsth::btnDeleClick);
    QAction* printDoc = entryMenu->addAction(QStringLiteral("打印单据(&Y)"));
    onTriggered(printDoc, &TF_Xsth::btnPrintClick);
    QAction* previewDoc = entryMenu->addAction(QStringLiteral("预览单据(&Z)"));
    onTriggered(previewDoc, &TF_Xsth::btnPreviewClick);
    connect(entryMenu, &QMenu::aboutToShow, this, [this, modi, dele, printDoc, previewDoc] {
        for (QAction* a : {modi, dele, printDoc, previewDoc})
            a->setEnabled(hasLines());
    });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, entryMenu](const QPoint& p) { entryMenu->popup(m_grid->viewport()->mapToGlobal(p)); });
}

void TF_Xsth::fillLists() {
    const QString previous = m_user->currentText();
    ComboItems users;
    if (SysParam("cs_xsyh") == QLatin1String("1")) {
        FillSalesmanCombo(users, "u_name", "u_sn");
        FillCombo(m_user, users);
    } else {
        FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_xs <> 0", "id", "u_sn");
        FillCombo(m_user, users);
        m_user->setCurrentIndex(previous.isEmpty() ? 0 : m_user->findText(previous));
    }
    FillOperatorWarehouses(m_warehouse);
    const int w = m_warehouse->findText(GetDefaultWarehouseName());
    m_warehouse->setCurrentIndex(w >= 0 ? w : (m_warehouse->count() ? 0 : -1));
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(m_account, accounts);
    m_account->setCurrentIndex(accounts.size() > 0 ? 0 : -1);
}

void TF_Xsth::FormActivate() {
    m_btnSave->setEnabled(true);
    Session& s = session();
    if (!(m_whole && !s.ReturnSourceDocNo.isEmpty())) {
        m_whole = false;
        m_customerPanel->hide();
        m_customer->setEnabled(true);
        m_warehouse->setEnabled(true);
        m_btnKh->setVisible(true);
        m_btnKh->setEnabled(true);
        m_customer->setText(GetDefaultCustomerName());
        s.CurCustomerSn = GetDefaultCustomerSn();
        for (QLineEdit* e : {m_due, m_refund, m_invoiceAmount})
            e->setText("0");
        m_invoiceNo->clear();
        m_note->clear();
        fillLists();
        newDocument(Clock::now().date());
    } else {
        reloadLines();
    }
    s.SubModuleCode = QStringLiteral("xsth");
    m_pages->setCurrentIndex(0);
    reloadCustomers();
    m_accountPanel->hide();
    findChild<QPushButton*>("btnUser")->hide();
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_invoiceNo, m_invoiceAmount, findChild<QLabel*>("lblFpno"), findChild<QLabel*>("lblFpje")})
        w->setVisible(invoice);
    findChild<QPushButton*>("btnKhModi")->setVisible(HasRight("qtcz", 3));
    m_due->setVisible(canSeeSalesPrice());
    m_refund->setVisible(canSeeSalesPrice());
    setLineColumns(lines().columns());
    m_pendingPage->activate();
}

QSqlQuery TF_Xsth::entryLines(const QString& docNo) {
    return ReturnEntryLines(docNo);
}

void TF_Xsth::linesChanged() {
    const bool any = hasLines();
    m_btnModi->setVisible(any);
    m_btnDele->setVisible(any);
    m_btnPrint->setVisible(any);
    m_customer->setEnabled(!any && !m_whole);
    m_warehouse->setEnabled(!any && !m_whole);
    m_btnKh->setEnabled(!any && !m_whole);
    if (m_whole) return; // the amounts are the sale's
    const Decimal due = ReturnEntryDue(docNo());
    m_due->setText(due.toString(2));
    if (SysParam("cs_xsje") == QLatin1String("0")) m_refund->setText(due.toString(2));
}

ReturnContext TF_Xsth::context() {
    ReturnContext c;
    if (session().SubModuleCode == QLatin1String("xsthsh")) {
        if (m_pendingPage->currentRow() < 0) return c;
        c.pendingHeaderId = m_pendingPage->currentId();
        c.docNo = m_pendingPage->currentNo();
        c.warehouseSn = m_pendingPage->currentText("ck_sn");
        c.customerSn = m_pendingPage->currentText("kh_sn");
        c.date = m_pendingPage->currentText("th_xsrq");
        return c;
    }
    c.docNo = docNo();
    c.warehouseSn = ComboCode(m_warehouse);
    c.customerSn = session().CurCustomerSn;
    c.date = dateText();
    return c;
}

void TF_Xsth::customerEdited() {
    session().CurCustomerSn.clear();
    m_customerPanel->show();
    m_customers->setSearch(m_customer->text(), kCustomerSearch);
}

void TF_Xsth::btnKhOKClick() {
    const int r = currentRow(m_customerGrid, *m_customers);
    if (r < 0) return;
    m_customer->setText(m_customers->text(r, "kh_name"));
    session().CurCustomerSn = m_customers->text(r, "kh_sn");
    m_customerPanel->hide();
    if (SysParam("cs_xsyh") == QLatin1String("1")) {
        ComboItems users;
        FillSalesmanCombo(users, "u_name", "u_sn");
        FillCombo(m_user, users);
    }
}

void TF_Xsth::reloadCustomers() {
    QuerySlot& customers = OpenCustomerList();
    m_customers->load(customers.query());
    customers.close();
    QuerySlot& again = OpenCustomerList();
    m_pendingCustomers->load(again.query());
    again.close();
}

void TF_Xsth::btnAddClick() {
    if (m_warehouse->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (m_customer->text().trimmed().isEmpty() || session().CurCustomerSn.isEmpty()) {
        ShowInfo(QStringLiteral("请选择客户！"));
        return;
    }
    session().SubModuleCode = QStringLiteral("xsth");
    WindowRegistry::showModal<TF_Xsth_Add>();
    reloadLines();
    m_user->setFocus();
}

void TF_Xsth::btnWholeClick() {
    if (m_warehouse->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (hasLines()) {
        ShowInfo(QStringLiteral("请先保存本次的退货单据！"));
        return;
    }
    if (m_customer->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择客户！"));
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TF_Xsdjcx") && w->isVisible()) {
            ShowInfo(QStringLiteral("“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！"));
            return;
        }
    session().ModuleCode = QStringLiteral("xsth");
    OpenMenuWindow(QStringLiteral("TF_Xsdjcx"));
    session().ModuleCode.clear();
    reloadLines();
}

void TF_Xsth::freshDocument() {
    m_whole = false;
    fillLists();
    newDocument(Clock::now().date());
}

void TF_Xsth::takeWholeReturn(const WholeReturnFill& fill) {
    m_whole = true;
    session().ReturnSourceDocNo = fill.saleNo;
    m_due->setText(fill.due.toString(2));
    m_refund->setText(fill.refund.toString(2));
    m_note->setText(fill.note);
    m_customer->setText(fill.customerName);
    session().CurCustomerSn = fill.customerSn;
    m_invoiceNo->setText(fill.invoiceNo);
    m_invoiceAmount->setText(fill.invoiceAmount.toString(2));
    m_warehouse->setCurrentIndex(m_warehouse->findText(fill.warehouseName));
    m_user->setCurrentIndex(m_user->findText(fill.userName));
    m_account->setCurrentIndex(m_account->count() ? 0 : -1);
    m_btnKh->setVisible(false);
    reloadLines();
}

void TF_Xsth::editLine(LineMode mode, qint64 rowId, const QString& goods) {
    Session& s = session();
    s.PickedKey = goods;
    const ReturnContext c = context();
    TF_Xsth_Sele& editor = WindowRegistry::get<TF_Xsth_Sele>();
    editor.setTarget({mode, goods, c.warehouseSn, c.customerSn, rowId});
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Xsth::btnModiClick() {
    if (!hasLines()) return;
    session().ModuleCode = QStringLiteral("xsth");
    editLine(LineMode::Entry, currentLineValue("id").toLongLong(), currentLineValue("g_sn").toString());
    reloadLines();
}

void TF_Xsth::btnDeleClick() {
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteReturnEntryLine(currentLineValue("id").toLongLong());
    reloadLines();
}

void TF_Xsth::btnSaveClick() {
    ReturnHeader h;
    h.docNo = docNo();
    h.customerSn = session().CurCustomerSn;
    h.customerText = m_customer->text();
    h.warehouseSn = ComboCode(m_warehouse);
    h.userSn = ComboCode(m_user);
    h.date = dateText();
    h.refund = Decimal::fromString(m_refund->text());
    h.note = m_note->text();
    h.invoiceNo = m_invoiceNo->text();
    h.invoiceAmount = Decimal::fromString(m_invoiceAmount->text());
    h.account = m_account->currentText();
    if (m_whole) h.wholeSource = session().ReturnSourceDocNo;
    const ReturnSaveResult r = SaveReturn(h);
    refuse(r.outcome);
    if (!r.saved) return;
    m_btnSave->setEnabled(false);
    m_whole = false;
    session().ReturnSourceDocNo.clear();
    activateAgain();
}

QList<QPair<QString, QString>> TF_Xsth::entryPrintVariables() const {
    ReturnHeader h;
    h.customerSn = session().CurCustomerSn;
    h.customerText = m_customer->text();
    h.date = dateText();
    h.note = m_note->text();
    h.refund = Decimal::fromString(m_refund->text());
    return ReturnPrintVariables(h, m_warehouse->currentText(), m_user->currentText(),
                                Decimal::fromString(m_due->text()));
}

void TF_Xsth::btnPreviewClick() {
    if (!hasLines()) return;
    ShowEntryDocReport(this, SysParams().SalesReturnTemplate, entryPrintVariables(), docNo(), "XT", true);
}

void TF_Xsth::btnPrintClick() {
    if (!hasLines()) return;
    // The printer dialog leaves the entry page as it is: no activation follows it.
    ShowEntryDocReport(this, SysParams().SalesReturnTemplate, entryPrintVariables(), docNo(), "XT", false);
}

bool TF_Xsth::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const bool amount = watched == m_due || watched == m_refund;
        if (amount && OnUnlessOff(SysParam("cs_xjyh")))
            m_accountPanel->show();
        else if (!amount)
            m_accountPanel->hide();
        // The salesman picker is offered while the salesman list has the focus.
        findChild<QPushButton*>("btnUser")->setVisible(watched == m_user);
    }
    return TDocumentWindow::eventFilter(watched, event);
}

bool TF_Xsth::FormCloseQuery() {
    const bool close = TDocumentWindow::FormCloseQuery();
    if (close) {
        m_whole = false;
        session().ReturnSourceDocNo.clear();
    }
    return close;
}

void TF_Xsth::keyPressEvent(QKeyEvent* e) {
    if (m_customerPanel->isVisible()) {
        switch (e->key()) {
        case Qt::Key_F5:
            Guard([this] { btnKhOKClick(); });
            return;
        case Qt::Key_F2:
            m_customerKey->setFocus();
            return;
        case Qt::Key_Escape:
            m_customerPanel->hide();
            return;
        default:
            break;
        }
    }
    if (m_pendingPanel->isVisible() && (e->key() == Qt::Key_F5 || e->key() == Qt::Key_Escape)) {
        if (e->key() == Qt::Key_F5)
            Guard([this] { pendingCustomerOK(); });
        else
            m_pendingPanel->hide();
        return;
    }
    TDocumentWindow::keyPressEvent(e);
}

bool TF_Xsth::functionKey(int key) {
    if (key == Qt::Key_F2) {
        findChild<QPushButton*>(m_pages->currentIndex() == 0 ? "btnAdd" : "btnSearch")->click();
        return true;
    }
    if (key == Qt::Key_F7) {
        findChild<QPushButton*>("btnWhole")->click();
        return true;
    }
    return false;
}

PendingPageSpec TF_Xsth::pendingSpec() {
    const auto price = [] { return canSeeSalesPrice(); };
    const auto retail = [] { return StrIsTrue(SysParam("cs_lsj")); };
    const auto cost = [] { return SysParams().CanSeeCostPrice; };
    PendingPageSpec s;
    s.kind = QStringLiteral("XT");
    s.docColumns = {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"th_xsrq", QStringLiteral("开单日期"), 90},
        {"kh_name", QStringLiteral("客户名称"), 140},
        {"ck_name", QStringLiteral("仓库名称"), 90},
        {"th_yfje", QStringLiteral("应付金额"), 90, kMoney, FooterKind::None, {}, {}, price},
        {"th_sfje", QStringLiteral("实付金额"), 90, kMoney, FooterKind::None, {}, {}, price},
        {"wfje", QStringLiteral("欠款金额"), 90, kMoney, FooterKind::None, {}, {}, price},
        {"th_jsfs", QStringLiteral("结算方式"), 70},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"th_note", QStringLiteral("备注"), 120}};
    s.lineColumns = {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_name", QStringLiteral("商品名称"), 150},
        {"gg_name", QStringLiteral("规格型号"), 80},
        {"color_name", QStringLiteral("颜色"), 60},
        {"dw_name", QStringLiteral("单位"), 50},
        {"th_cbj", QStringLiteral("成本价"), 80, kMoney, FooterKind::None, {}, {}, cost},
        {"th_lsj", QStringLiteral("零售价"), 80, kMoney, FooterKind::None, {}, {}, retail},
        {"th_dj", QStringLiteral("退货单价"), 80, kMoney, FooterKind::None, {}, {}, price},
        {"th_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
        {"th_zcb", QStringLiteral("总成本"), 90, kMoney, FooterKind::None, {}, {}, cost},
        {"th_zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         price},
        {"g_xlh", QStringLiteral("串号"), 150}};
    s.note = QStringLiteral(
        "说明：\n“待审核”的退货单不会使库存变化，\n不影响帐务，且允许修改。“已审核”的单据会影响\n"
        "帐务，且不允许修改。");
    s.listTitle = QStringLiteral("销售退货待审核单据清单");
    s.listColumns = {{"gl_djh", QStringLiteral("单据号")},    {"th_xsrq", QStringLiteral("开单日期")},
                     {"kh_name", QStringLiteral("客户名称")}, {"ck_name", QStringLiteral("仓库名称")},
                     {"th_yfje", QStringLiteral("应付金额")}, {"th_sfje", QStringLiteral("实付金额")},
                     {"wfje", QStringLiteral("欠款金额")},    {"u_name", QStringLiteral("经办人")},
                     {"a_name", QStringLiteral("操作员")},    {"th_note", QStringLiteral("备注")}};
    s.listMoney = {"th_yfje", "th_sfje"};
    s.moneyFormat = kMoney;
    return s;
}

PendingPageHooks TF_Xsth::pendingHooks() {
    PendingPageHooks h;
    h.list = [this](const QString& key) { return PendingReturns(m_pendingCustomer->text(), key); };
    h.lines = [](qint64 id, const QString&) { return PendingReturnLines(id); };
    h.approveDialog = [this](int row) {
        // Created for each use and destroyed after it.
        TF_Xsth_Check check(this);
        check.setReturn(m_pendingPage->list(), row);
        Modal().run(check);
    };
    h.deleteDoc = DeletePendingReturn;
    h.addLine = [](qint64) {
        session().SubModuleCode = QStringLiteral("xsthsh");
        WindowRegistry::showModal<TF_Xsth_Add>();
        session().SubModuleCode = QStringLiteral("xsth");
    };
    h.changeLine = [this](qint64, int r) {
        session().ModuleCode = QStringLiteral("xsth_modish");
        session().SubModuleCode = QStringLiteral("xsthsh");
        const ListModel& lines = m_pendingPage->lines();
        editLine(LineMode::Pending, lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        session().SubModuleCode = QStringLiteral("xsth");
    };
    h.deleteLine = DeletePendingReturnLine;
    h.linesChanged = UpdatePendingReturnAmounts;
    h.canPrintList = [] { return canSeeSalesPrice(); };
    return h;
}

// ---- pending page ----

void TF_Xsth::pendingCustomerOK() {
    const int r = currentRow(m_pendingCustomerGrid, *m_pendingCustomers);
    if (r < 0) return;
    m_pendingCustomer->setText(m_pendingCustomers->text(r, "kh_name"));
    m_pendingPanel->hide();
    searchPending();
}

void TF_Xsth::searchPending() {
    m_pendingPage->search();
}
