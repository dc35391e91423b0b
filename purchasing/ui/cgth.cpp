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
#include "ui_cgth.h"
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
} // namespace

TF_Cgth::TF_Cgth(QWidget* parent)
    : TDocumentWindow(parent), ui(new Ui::TF_Cgth), m_suppliers(new ListModel(this)),
      m_pendingSuppliers(new ListModel(this)) {
    ui->setupUi(this);
    build();
    buildMenus();
}

TF_Cgth::~TF_Cgth() {
    SetHandlerHandBack(QStringLiteral("th"), nullptr);
    delete ui;
}

void TF_Cgth::build() {
    bindEntry(PurchaseReturnTables(), ui->jsn, ui->dateTh, ui->cxGrid1View, nullptr, ui->lblFooter1);
    setLineColumns(lineColumns(false));
    BindGrid(ui->gridGhs, m_suppliers,
             {{"ghs_sn", QStringLiteral("编号"), 70},
              {"ghs_name", QStringLiteral("供货商名称"), 150},
              {"ghs_lxr", QStringLiteral("联系人"), 70},
              {"ghs_tele", QStringLiteral("联系电话"), 90},
              {"ghs_address", QStringLiteral("联系地址"), 150}});
    connect(ui->btnYhzhClose, &QPushButton::clicked, ui->pnlYhzh, &QWidget::hide);
    onClick(ui->btnGhsOK, &TF_Cgth::btnGhsOKClick);
    onClick(ui->btnGhsModi, &TF_Cgth::btnGhsModiClick);
    connect(ui->btnGhsExit, &QPushButton::clicked, ui->pnlGhs, &QWidget::hide);
    connect(ui->gridGhs, &QTableView::doubleClicked, this, [this] { Guard([this] { btnGhsOKClick(); }); });
    // A typed name is not a supplier: the return needs one picked from the panel.
    connect(ui->tghs, &QLineEdit::textEdited, this, [this] { Guard([this] { supplierEdited(); }); });
    connect(ui->tGhsKey, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_suppliers->setSearch(t.trimmed(), kSupplierSearch); });
    onClick(ui->btnGhs, &TF_Cgth::supplierEdited);
    onClick(ui->btnAdd, &TF_Cgth::btnAddClick);
    onClick(ui->btnWhole, &TF_Cgth::btnWholeClick);
    onClick(ui->btnModi, &TF_Cgth::btnModiClick);
    onClick(ui->btnDele, &TF_Cgth::btnDeleClick);
    onClick(ui->btnSave, &TF_Cgth::btnSaveClick);
    onClick(ui->btnUser, &TF_Cgth::btnUserClick);
    onClick(ui->btnDjbz, &TF_Cgth::btnDjbzClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->cxGrid1View, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    bindKeys(ui->btnSave, ui->btnExit);
    // The employee picker refills the employee list and selects the one chosen there.
    SetHandlerHandBack(QStringLiteral("th"), [this](const ComboItems& items) {
        FillCombo(ui->comUser, items);
        if (items.current >= 0) ui->comUser->setCurrentIndex(items.current);
    });
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tsfje, ui->tyfje, ui->tghs, ui->comCk, ui->comUser,
                                                      ui->dateTh, ui->tnote, ui->cxGrid1View})
        w->installEventFilter(this);

    // ---- pending page ----
    m_pendingPage = new TPendingPage(pendingSpec(), pendingHooks(), ui->cxPage);
    m_pendingPage->setObjectName("pagePending");
    ui->cxPage->addTab(m_pendingPage, QStringLiteral("待审核退货单"));
    // The page's supplier parts, laid out in the form: the filter before the search box, its panel
    // under the search row, the focused return's supplier over its lines.
    m_pendingPage->filterBar()->insertWidget(0, ui->pnlShFilter);
    m_pendingPage->panels()->addWidget(ui->pnlShGhs);
    m_pendingPage->linesBar()->insertWidget(0, ui->pnlShParty);
    BindGrid(ui->gridShGhs, m_pendingSuppliers,
             {{"ghs_sn", QStringLiteral("编号"), 70},
              {"ghs_name", QStringLiteral("供货商名称"), 150},
              {"ghs_lxr", QStringLiteral("联系人"), 70},
              {"ghs_tele", QStringLiteral("联系电话"), 90}});
    onClick(ui->btnShGhsOK, &TF_Cgth::btnShGhsOKClick);
    connect(ui->btnShGhsExit, &QPushButton::clicked, ui->pnlShGhs, &QWidget::hide);
    connect(ui->btnShGhs, &QPushButton::clicked, ui->pnlShGhs, &QWidget::show);
    connect(ui->gridShGhs, &QTableView::doubleClicked, this, [this] { Guard([this] { btnShGhsOKClick(); }); });
    m_pendingPage->searchWhenShownIn(ui->cxPage);
    for (QLineEdit* e : {ui->tghs, ui->tGhsKey, ui->tnote, ui->tShGhs})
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
    h.list = [this](const QString& key) { return PendingReturns(ui->tShGhs->text(), key); };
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
        // Also run while the page is being made, before the window holds it.
        if (m_pendingPage) ui->lblShGhs->setText(r < 0 ? QString() : m_pendingPage->list().text(r, "ghs_name"));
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
    ui->cxGrid1View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->cxGrid1View, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_entryMenu->popup(ui->cxGrid1View->viewport()->mapToGlobal(p)); });
    auto* printButton = new QMenu(this);
    onTriggered(printButton->addAction(QStringLiteral("打印单据(&W)")), &TF_Cgth::btnPrintClick);
    onTriggered(printButton->addAction(QStringLiteral("预览单据(&X)")), &TF_Cgth::btnPreviewClick);
    ui->btnPrint->setMenu(printButton);
}

void TF_Cgth::startDocument() {
    Session& s = session();
    ui->pnlGhs->hide();
    ui->pnlYhzh->hide();
    ui->btnGhs->show();
    ui->tghs->setEnabled(true);
    ui->comCk->setEnabled(true);
    ui->tghs->setText(GetDefaultSupplierName());
    s.CurSupplierSn = GetDefaultSupplierSn();
    ui->tyfje->setText("0");
    ui->tsfje->setText("0");
    ui->tfpno->clear();
    ui->tfpje->setText("0");
    ui->tnote->clear();
    const QString previous = ui->comUser->currentText();
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_cg <> 0", "id", "u_sn");
    FillCombo(ui->comUser, users);
    SelectTextOrFirst(ui->comUser, previous);
    FillOperatorWarehouses(ui->comCk);
    SelectTextOrFirst(ui->comCk, GetDefaultWarehouseName());
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(ui->comYhzh, accounts);
    ui->comYhzh->setCurrentIndex(ui->comYhzh->count() ? 0 : -1);
}

void TF_Cgth::FormActivate() {
    ui->btnSave->setEnabled(true);
    // Shown for the whole-document return just staged: the page stays as filled.
    if (std::exchange(m_keepStaged, false)) return;
    Session& s = session();
    // A whole-document return has filled the header and the lines: only a fresh return starts anew.
    const bool whole = !m_wholeSource.isEmpty();
    if (!whole) startDocument();
    s.SubModuleCode = QStringLiteral("cgth");
    ui->cxPage->setCurrentIndex(0);
    ui->pnlShGhs->hide();
    ui->btnUser->hide();
    ui->btnDjbz->hide();
    reloadSuppliers();

    ui->btnGhsModi->setVisible(HasRight("qtcz", 2));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tyfje, ui->tsfje})
        w->setVisible(cost());
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->tfpno, ui->tfpje, ui->lblFpno, ui->lblFpje})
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
    for (QWidget* b : std::initializer_list<QWidget*>{ui->btnModi, ui->btnDele, ui->btnPrint})
        b->setVisible(any);
    ui->comCk->setEnabled(!any);
    ui->tghs->setEnabled(!any);
    ui->btnGhs->setVisible(!any);
    updateBottomJe();
}

void TF_Cgth::updateBottomJe() {
    const Decimal due = ReturnEntryDue(docNo());
    ui->tyfje->setText(due.toString());
    if (SysParam("cs_cgje").trimmed() == QLatin1String("0")) ui->tsfje->setText(due.toString());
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
    c.warehouseSn = ComboCode(ui->comCk);
    c.supplierSn = session().CurSupplierSn;
    c.date = dateText();
    return c;
}

// ---- supplier and account panels ----

void TF_Cgth::supplierEdited() {
    // The typed text names no supplier until one is picked.
    if (ui->tghs->isModified()) session().CurSupplierSn.clear();
    ui->pnlGhs->show();
    ui->tGhsKey->blockSignals(true);
    ui->tGhsKey->clear();
    ui->tGhsKey->blockSignals(false);
    m_suppliers->setSearch(ui->tghs->text().trimmed(), kSupplierSearch);
}

void TF_Cgth::btnGhsOKClick() {
    if (m_suppliers->rowCount() == 0) return;
    const int r = std::max(0, FocusedRow(ui->gridGhs, *m_suppliers));
    ui->tghs->setText(m_suppliers->text(r, "ghs_name"));
    ui->tghs->setModified(false);
    session().CurSupplierSn = m_suppliers->text(r, "ghs_sn");
    ui->pnlGhs->hide();
}

void TF_Cgth::btnGhsModiClick() {
    if (!HasRight("qtcz", 2) || m_suppliers->rowCount() == 0) return;
    const int r = std::max(0, FocusedRow(ui->gridGhs, *m_suppliers));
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
        if (watched == ui->tsfje) {
            const QString cash = SysParam("cs_xjyh").trimmed();
            if (cash != QLatin1String("0") && cash.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0)
                ui->pnlYhzh->show();
        } else if (watched != ui->tyfje) {
            ui->pnlYhzh->hide();
        }
        // The employee and remarks pickers are offered while their field has the focus.
        if (watched != ui->tyfje && watched != ui->tsfje) {
            ui->btnUser->setVisible(watched == ui->comUser);
            ui->btnDjbz->setVisible(watched == ui->tnote);
        }
    }
    return TDocumentWindow::eventFilter(watched, event);
}

void TF_Cgth::btnUserClick() {
    PickHandler(QStringLiteral("th"));
}

void TF_Cgth::btnDjbzClick() {
    Session& s = session();
    s.OpenerCode = QStringLiteral("th");
    TF_Djbz& remarks = WindowRegistry::get<TF_Djbz>();
    if (Modal().run(remarks) == QDialog::Accepted && !remarks.chosen().isEmpty())
        ui->tnote->setText(remarks.chosen().left(100));
    s.OpenerCode.clear();
}

// ---- entry page ----

void TF_Cgth::btnAddClick() {
    // A typed name that was never picked names no supplier: the goods offered depend on it.
    if (ui->tghs->text().trimmed().isEmpty() || session().CurSupplierSn.isEmpty()) {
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
    if (ui->tghs->text().trimmed().isEmpty()) return no(QStringLiteral("请选择供货商！"));
    if (ui->comCk->count() == 0) return no(QStringLiteral("请选择仓库！"));
    if (ui->comUser->count() == 0) return no(QStringLiteral("请选择经办人！"));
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
    h.supplierText = ui->tghs->text();
    h.warehouseSn = ComboCode(ui->comCk);
    h.userSn = ComboCode(ui->comUser);
    h.date = dateText();
    h.received = Decimal::fromString(ui->tsfje->text());
    h.account = ui->comYhzh->currentText();
    h.note = ui->tnote->text();
    h.invoiceNo = ui->tfpno->text();
    h.invoiceAmount = Decimal::fromString(ui->tfpje->text());
    h.wholeSource = m_wholeSource;
    return h;
}

void TF_Cgth::btnSaveClick() {
    const DocSaveResult r = SavePurchaseReturn(header());
    refuse(r.outcome);
    if (!r.saved) return;
    ui->btnSave->setEnabled(false);
    m_wholeSource.clear();
    activateAgain();
}

QList<QPair<QString, QString>> TF_Cgth::entryPrintVariables() const {
    return ReturnPrintVariables(header(), ui->comCk->currentText(), ui->comUser->currentText(),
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
    if (ui->cxPage->currentIndex() == 1 && ui->pnlShGhs->isVisible()) {
        if (e->key() == Qt::Key_F5) {
            Guard([this] { btnShGhsOKClick(); });
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            ui->pnlShGhs->hide();
            return;
        }
    }
    if (ui->cxPage->currentIndex() == 0 && ui->pnlGhs->isVisible()) {
        switch (e->key()) {
        case Qt::Key_F5:
            Guard([this] { btnGhsOKClick(); });
            return;
        case Qt::Key_F9:
            if (ui->btnGhsModi->isVisible()) Guard([this] { btnGhsModiClick(); });
            return;
        case Qt::Key_F2:
            ui->tGhsKey->setFocus();
            return;
        case Qt::Key_Escape:
            ui->pnlGhs->hide();
            return;
        default:
            break;
        }
    }
    // F5 saves the entry page whichever page is shown.
    if (e->key() == Qt::Key_F5 && ui->btnSave->isEnabled()) {
        Guard([this] { btnSaveClick(); });
        return;
    }
    TDocumentWindow::keyPressEvent(e);
}

bool TF_Cgth::functionKey(int key) {
    if (key == Qt::Key_F2) {
        Guard([this] {
            if (ui->cxPage->currentIndex() == 0)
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
    const int r = std::max(0, FocusedRow(ui->gridShGhs, *m_pendingSuppliers));
    ui->tShGhs->setText(m_pendingSuppliers->text(r, "ghs_name"));
    ui->pnlShGhs->hide();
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
    ui->tyfje->setText(fill.due.toString(2));
    ui->tsfje->setText(fill.received.toString(2));
    ui->tnote->setText(fill.note);
    ui->tghs->setText(fill.supplierName);
    session().CurSupplierSn = fill.supplierSn;
    ui->tfpno->setText(fill.invoiceNo);
    ui->tfpje->setText(fill.invoiceAmount.toString(2));
    ui->comCk->setCurrentIndex(ui->comCk->findText(fill.warehouseName));
    const int user = ui->comUser->findText(fill.userName);
    if (user >= 0) ui->comUser->setCurrentIndex(user);
    ui->comYhzh->setCurrentIndex(ui->comYhzh->count() ? 0 : -1);
    ui->pnlGhs->hide();
    return o;
}
