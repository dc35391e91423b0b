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
#include "ui_xsth.h"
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
    : TDocumentWindow(parent), ui(new Ui::TF_Xsth), m_pendingCustomers(new ListModel(this)),
      m_customers(new ListModel(this)) {
    ui->setupUi(this);
    build();
}

TF_Xsth::~TF_Xsth() {
    SetHandlerHandBack(QStringLiteral("xsth"), nullptr);
    delete ui;
}

void TF_Xsth::build() {
    connect(ui->btnUser, &QPushButton::clicked, this, [this] {
        Guard([] { PickHandler(QStringLiteral("xsth")); });
    });
    // The salesman picker hands its refilled list back here.
    SetHandlerHandBack(QStringLiteral("xsth"), [this](const ComboItems& items) {
        FillCombo(ui->comUser, items);
        if (items.current >= 0) ui->comUser->setCurrentIndex(items.current);
    });
    connect(ui->btnYhzhClose, &QPushButton::clicked, ui->pnlYhzh, &QWidget::hide);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->tyfje, ui->tssje, ui->tkhName, ui->comCk, ui->comUser, ui->tnote})
        w->installEventFilter(this);
    BindGrid(ui->gridKh, m_customers,
             {{"kh_sn", QStringLiteral("编号"), 70},
              {"kh_name", QStringLiteral("客户名称"), 150},
              {"kh_lxr", QStringLiteral("联系人"), 70},
              {"kh_tele", QStringLiteral("联系电话"), 90},
              {"kh_address", QStringLiteral("联系地址"), 150}});

    const auto price = [] { return canSeeSalesPrice(); };
    const auto tax = [] { return CanSeePrice(SysParam("cs_hs"), "xs"); };
    const auto retail = [] { return StrIsTrue(SysParam("cs_lsj")); };
    ui->cxGrid1View->installEventFilter(this);
    bindEntry(ReturnTables(), ui->gldjh, ui->dateCg, ui->cxGrid1View, nullptr, ui->lblFooter1);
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

    // ---- pending page ----
    m_pendingPage = new TPendingPage(pendingSpec(), pendingHooks(), ui->cxPage);
    m_pendingPage->setObjectName("pagePending");
    ui->cxPage->addTab(m_pendingPage, QStringLiteral("待审核退货单"));
    // The page's customer parts, laid out in the form: the filter before the search box, its panel
    // under the search row.
    m_pendingPage->filterBar()->insertWidget(0, ui->pnlShFilter);
    m_pendingPage->panels()->addWidget(ui->pnlShKh);
    ui->pnlShKh->hide();
    BindGrid(ui->gridShKh, m_pendingCustomers,
             {{"kh_sn", QStringLiteral("编号"), 70},
              {"kh_name", QStringLiteral("客户名称"), 150},
              {"kh_tele", QStringLiteral("联系电话"), 90},
              {"kh_address", QStringLiteral("联系地址"), 150}});
    onClick(ui->btnShKhOK, &TF_Xsth::pendingCustomerOK);
    connect(ui->btnShKhExit, &QPushButton::clicked, ui->pnlShKh, &QWidget::hide);
    connect(ui->gridShKh, &QTableView::doubleClicked, this,
            [this] { Guard([this] { pendingCustomerOK(); }); });
    connect(ui->tGhsName, &QLineEdit::textEdited, this, [this](const QString& t) {
        ui->pnlShKh->show();
        ui->chkAllKh->setChecked(false);
        const QString key = PendingCustomerKey(t);
        m_pendingCustomers->setSearch(key, {"kh_name", "kh_jm", "kh_sn", "kh_tele", "kh_address"});
    });
    connect(ui->chkAllKh, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        ui->tGhsName->setText(QStringLiteral("全部客户"));
        ui->pnlShKh->hide();
        Guard([this] { searchPending(); });
    });
    m_pendingPage->searchWhenShownIn(ui->cxPage);

    for (QLineEdit* e : {ui->tkhName, ui->tKhKey, ui->tGhsName})
        InstallSearchKeyFilter(e);
    bindKeys(ui->btnSave, ui->btnExit);
    onClick(ui->btnAdd, &TF_Xsth::btnAddClick);
    onClick(ui->btnWhole, &TF_Xsth::btnWholeClick);
    onClick(ui->btnModi, &TF_Xsth::btnModiClick);
    onClick(ui->btnDele, &TF_Xsth::btnDeleClick);
    auto* printMenu = new QMenu(this);
    onTriggered(printMenu->addAction(QStringLiteral("打印单据(&W)")), &TF_Xsth::btnPrintClick);
    onTriggered(printMenu->addAction(QStringLiteral("预览单据(&X)")), &TF_Xsth::btnPreviewClick);
    ui->btnPrint->setMenu(printMenu);
    onClick(ui->btnSave, &TF_Xsth::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    onClick(ui->btnKh, &TF_Xsth::customerEdited);
    onClick(ui->btnKhOK, &TF_Xsth::btnKhOKClick);
    connect(ui->btnKhExit, &QPushButton::clicked, ui->pnlKh, &QWidget::hide);
    connect(ui->btnKhModi, &QPushButton::clicked, this, [this] {
        Guard([this] {
            const int r = currentRow(ui->gridKh, *m_customers);
            if (r < 0 || !HasRight("qtcz", 3)) return;
            TF_Khgl_Modi& form = WindowRegistry::get<TF_Khgl_Modi>();
            form.setParty(m_customers->text(r, "kh_sn"));
            Modal().run(form);
            reloadCustomers();
        });
    });
    connect(ui->tkhName, &QLineEdit::textEdited, this, [this] { Guard([this] { customerEdited(); }); });
    connect(ui->tKhKey, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_customers->setSearch(t, kCustomerSearch); });
    connect(ui->gridKh, &QTableView::doubleClicked, this, [this] { Guard([this] { btnKhOKClick(); }); });
    connect(ui->cxGrid1View, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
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
    ui->cxGrid1View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->cxGrid1View, &QWidget::customContextMenuRequested, this,
            [this, entryMenu](const QPoint& p) { entryMenu->popup(ui->cxGrid1View->viewport()->mapToGlobal(p)); });
}

void TF_Xsth::fillLists() {
    const QString previous = ui->comUser->currentText();
    ComboItems users;
    if (SysParam("cs_xsyh") == QLatin1String("1")) {
        FillSalesmanCombo(users, "u_name", "u_sn");
        FillCombo(ui->comUser, users);
    } else {
        FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_xs <> 0", "id", "u_sn");
        FillCombo(ui->comUser, users);
        ui->comUser->setCurrentIndex(previous.isEmpty() ? 0 : ui->comUser->findText(previous));
    }
    FillOperatorWarehouses(ui->comCk);
    const int w = ui->comCk->findText(GetDefaultWarehouseName());
    ui->comCk->setCurrentIndex(w >= 0 ? w : (ui->comCk->count() ? 0 : -1));
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(ui->comYhzh, accounts);
    ui->comYhzh->setCurrentIndex(accounts.size() > 0 ? 0 : -1);
}

void TF_Xsth::FormActivate() {
    ui->btnSave->setEnabled(true);
    Session& s = session();
    if (!(m_whole && !s.ReturnSourceDocNo.isEmpty())) {
        m_whole = false;
        ui->pnlKh->hide();
        ui->tkhName->setEnabled(true);
        ui->comCk->setEnabled(true);
        ui->btnKh->setVisible(true);
        ui->btnKh->setEnabled(true);
        ui->tkhName->setText(GetDefaultCustomerName());
        s.CurCustomerSn = GetDefaultCustomerSn();
        for (QLineEdit* e : {ui->tyfje, ui->tssje, ui->tfpje})
            e->setText("0");
        ui->tfpno->clear();
        ui->tnote->clear();
        fillLists();
        newDocument(Clock::now().date());
    } else {
        reloadLines();
    }
    s.SubModuleCode = QStringLiteral("xsth");
    ui->cxPage->setCurrentIndex(0);
    reloadCustomers();
    ui->pnlYhzh->hide();
    ui->btnUser->hide();
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->tfpno, ui->tfpje, ui->lblFpno, ui->lblFpje})
        w->setVisible(invoice);
    ui->btnKhModi->setVisible(HasRight("qtcz", 3));
    ui->tyfje->setVisible(canSeeSalesPrice());
    ui->tssje->setVisible(canSeeSalesPrice());
    setLineColumns(lines().columns());
    m_pendingPage->activate();
}

QSqlQuery TF_Xsth::entryLines(const QString& docNo) {
    return ReturnEntryLines(docNo);
}

void TF_Xsth::linesChanged() {
    const bool any = hasLines();
    ui->btnModi->setVisible(any);
    ui->btnDele->setVisible(any);
    ui->btnPrint->setVisible(any);
    ui->tkhName->setEnabled(!any && !m_whole);
    ui->comCk->setEnabled(!any && !m_whole);
    ui->btnKh->setEnabled(!any && !m_whole);
    if (m_whole) return; // the amounts are the sale's
    const Decimal due = ReturnEntryDue(docNo());
    ui->tyfje->setText(due.toString(2));
    if (SysParam("cs_xsje") == QLatin1String("0")) ui->tssje->setText(due.toString(2));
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
    c.warehouseSn = ComboCode(ui->comCk);
    c.customerSn = session().CurCustomerSn;
    c.date = dateText();
    return c;
}

void TF_Xsth::customerEdited() {
    session().CurCustomerSn.clear();
    ui->pnlKh->show();
    m_customers->setSearch(ui->tkhName->text(), kCustomerSearch);
}

void TF_Xsth::btnKhOKClick() {
    const int r = currentRow(ui->gridKh, *m_customers);
    if (r < 0) return;
    ui->tkhName->setText(m_customers->text(r, "kh_name"));
    session().CurCustomerSn = m_customers->text(r, "kh_sn");
    ui->pnlKh->hide();
    if (SysParam("cs_xsyh") == QLatin1String("1")) {
        ComboItems users;
        FillSalesmanCombo(users, "u_name", "u_sn");
        FillCombo(ui->comUser, users);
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
    if (ui->comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (ui->tkhName->text().trimmed().isEmpty() || session().CurCustomerSn.isEmpty()) {
        ShowInfo(QStringLiteral("请选择客户！"));
        return;
    }
    session().SubModuleCode = QStringLiteral("xsth");
    WindowRegistry::showModal<TF_Xsth_Add>();
    reloadLines();
    ui->comUser->setFocus();
}

void TF_Xsth::btnWholeClick() {
    if (ui->comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (hasLines()) {
        ShowInfo(QStringLiteral("请先保存本次的退货单据！"));
        return;
    }
    if (ui->tkhName->text().trimmed().isEmpty()) {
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
    ui->tyfje->setText(fill.due.toString(2));
    ui->tssje->setText(fill.refund.toString(2));
    ui->tnote->setText(fill.note);
    ui->tkhName->setText(fill.customerName);
    session().CurCustomerSn = fill.customerSn;
    ui->tfpno->setText(fill.invoiceNo);
    ui->tfpje->setText(fill.invoiceAmount.toString(2));
    ui->comCk->setCurrentIndex(ui->comCk->findText(fill.warehouseName));
    ui->comUser->setCurrentIndex(ui->comUser->findText(fill.userName));
    ui->comYhzh->setCurrentIndex(ui->comYhzh->count() ? 0 : -1);
    ui->btnKh->setVisible(false);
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
    h.customerText = ui->tkhName->text();
    h.warehouseSn = ComboCode(ui->comCk);
    h.userSn = ComboCode(ui->comUser);
    h.date = dateText();
    h.refund = Decimal::fromString(ui->tssje->text());
    h.note = ui->tnote->text();
    h.invoiceNo = ui->tfpno->text();
    h.invoiceAmount = Decimal::fromString(ui->tfpje->text());
    h.account = ui->comYhzh->currentText();
    if (m_whole) h.wholeSource = session().ReturnSourceDocNo;
    const ReturnSaveResult r = SaveReturn(h);
    refuse(r.outcome);
    if (!r.saved) return;
    ui->btnSave->setEnabled(false);
    m_whole = false;
    session().ReturnSourceDocNo.clear();
    activateAgain();
}

QList<QPair<QString, QString>> TF_Xsth::entryPrintVariables() const {
    ReturnHeader h;
    h.customerSn = session().CurCustomerSn;
    h.customerText = ui->tkhName->text();
    h.date = dateText();
    h.note = ui->tnote->text();
    h.refund = Decimal::fromString(ui->tssje->text());
    return ReturnPrintVariables(h, ui->comCk->currentText(), ui->comUser->currentText(),
                                Decimal::fromString(ui->tyfje->text()));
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
        const bool amount = watched == ui->tyfje || watched == ui->tssje;
        if (amount && OnUnlessOff(SysParam("cs_xjyh")))
            ui->pnlYhzh->show();
        else if (!amount)
            ui->pnlYhzh->hide();
        // The salesman picker is offered while the salesman list has the focus.
        ui->btnUser->setVisible(watched == ui->comUser);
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
    if (ui->pnlKh->isVisible()) {
        switch (e->key()) {
        case Qt::Key_F5:
            Guard([this] { btnKhOKClick(); });
            return;
        case Qt::Key_F2:
            ui->tKhKey->setFocus();
            return;
        case Qt::Key_Escape:
            ui->pnlKh->hide();
            return;
        default:
            break;
        }
    }
    if (ui->pnlShKh->isVisible() && (e->key() == Qt::Key_F5 || e->key() == Qt::Key_Escape)) {
        if (e->key() == Qt::Key_F5)
            Guard([this] { pendingCustomerOK(); });
        else
            ui->pnlShKh->hide();
        return;
    }
    TDocumentWindow::keyPressEvent(e);
}

bool TF_Xsth::functionKey(int key) {
    if (key == Qt::Key_F2) {
        findChild<QPushButton*>(ui->cxPage->currentIndex() == 0 ? "btnAdd" : "btnSearch")->click();
        return true;
    }
    if (key == Qt::Key_F7) {
        ui->btnWhole->click();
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
    h.list = [this](const QString& key) { return PendingReturns(ui->tGhsName->text(), key); };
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
    const int r = currentRow(ui->gridShKh, *m_pendingCustomers);
    if (r < 0) return;
    ui->tGhsName->setText(m_pendingCustomers->text(r, "kh_name"));
    ui->pnlShKh->hide();
    searchPending();
}

void TF_Xsth::searchPending() {
    m_pendingPage->search();
}
