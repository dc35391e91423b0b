#include "spxs.h"
#include "core/tmdy.h"
#include "tips.h"
#include "balances.h"
#include "clock.h"
#include "customerpanel.h"
#include "commonroutines.h"
#include "core/spxs_gift.h"
#include "core/spxs_sele.h"
#include "dataaccess.h"
#include "defaults.h"
#include "djbz.h"
#include "docreport.h"
#include "khgl.h"
#include "menuregistry.h"
#include "modidatexs.h"
#include "onlinepay.h"
#include "rights.h"
#include "salescombos.h"
#include "salesgrids.h"
#include "session.h"
#include "settingscache.h"
#include "spxs_add.h"
#include "spxs_check.h"
#include "spxs_sele.h"
#include "spxs_sele2.h"
#include "ui_spxs.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

using namespace sales;

namespace {
bool canSeeSalesPrice() {
    return SysParams().CanSeeSalesPrice;
}
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");
} // namespace

TF_Spxs::TF_Spxs(QWidget* parent) : TDocumentWindow(parent), ui(new Ui::TF_Spxs) {
    ui->setupUi(this);
    m_customerPanel = new TCustomerPanel(
        {ui->tkhName, ui->btnKh, ui->pnlKh, ui->gridKh, ui->btnKhOK, ui->btnKhExit, ui->comUser},
        {"kh_name", "kh_jm", "kh_sn", "kh_tele", "kh_lxr", "kh_address"}, false, this);
    bindEntry(SalesTables(), ui->gldjh, ui->dateCg, ui->cxGrid1View, ui->tBarcode, ui->lblFooter1);
    const auto price = [] { return canSeeSalesPrice(); };
    setLineColumns({
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_name", QStringLiteral("商品名称"), 160},
        {"gg_name", QStringLiteral("规格型号"), 90},
        {"color_name", QStringLiteral("颜色"), 60},
        {"dw_name", QStringLiteral("单位"), 50},
        {"ls_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, price},
        {"ls_dzl",
         QStringLiteral("打折率"),
         60,
         "0.0000",
         FooterKind::None,
         {},
         {},
         [] { return canSeeSalesPrice() && StrIsTrue(SysParam("cs_jhzk")); }},
        {"ls_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
        {"ls_je",
         QStringLiteral("金额"),
         80,
         kMoney,
         FooterKind::None,
         {},
         {},
         [] { return CanSeePrice(SysParam("cs_hs"), "xs"); }},
        {"ls_zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         price},
        {"ls_lsj",
         QStringLiteral("零售价"),
         80,
         kMoney,
         FooterKind::None,
         {},
         {},
         [] { return StrIsTrue(SysParam("cs_lsj")); }},
        {"g_xlh", QStringLiteral("串号"), 160},
    });
    const auto express = [] { return StrIsTrue(SysParam("cs_kddy")); };
    const auto contract = [] { return StrIsTrue(SysParam("cs_ht")); };
    const QList<ColumnSpec> pendingColumns{
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"ls_xsrq", QStringLiteral("开单日期"), 90},
        {"kh_name", QStringLiteral("客户名称"), 140},
        {"ck_name", QStringLiteral("仓库名称"), 90},
        {"ls_yfje",
         QStringLiteral("应收金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("应收金额："),
         {},
         price},
        {"ls_sfje",
         QStringLiteral("实收金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("实收金额："),
         {},
         price},
        {"ls_yhje",
         QStringLiteral("优惠金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("优惠金额："),
         {},
         price},
        {"wfje",
         QStringLiteral("欠款金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("欠款金额："),
         {},
         price},
        {"ls_kmmc", QStringLiteral("付款方式"), 80},
        {"ls_yf", QStringLiteral("运费"), 70, "0.00", FooterKind::None, {}, {}, express},
        {"ls_bzf", QStringLiteral("包装费"), 70, "0.00", FooterKind::None, {}, {}, express},
        {"ls_yffs", QStringLiteral("付费方式"), 80, "", FooterKind::None, {}, {}, express},
        {"ht_sn", QStringLiteral("合同编号"), 100, "", FooterKind::None, {}, {}, contract},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"gl_djh2", QStringLiteral("原始单号"), 90},
        {"ls_note", QStringLiteral("备注"), 120}};
    const auto cost = [] { return SysParams().CanSeeCostPrice; };
    const QList<ColumnSpec> pendingLineColumns{
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_name", QStringLiteral("商品名称"), 150},
        {"gg_name", QStringLiteral("规格型号"), 80},
        {"color_name", QStringLiteral("颜色"), 60},
        {"dw_name", QStringLiteral("单位"), 50},
        {"ls_cbj", QStringLiteral("成本价"), 80, kMoney, FooterKind::None, {}, {}, cost},
        {"ls_lsj", QStringLiteral("零售价"), 80, kMoney, FooterKind::None, {}, {}, price},
        {"ls_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, price},
        {"ls_dzl", QStringLiteral("打折率"), 60, "0.0000", FooterKind::None, {}, {}, price},
        {"ls_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
        {"ls_zcb",
         QStringLiteral("总成本"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总成本："),
         {},
         cost},
        {"ls_je", QStringLiteral("金额"), 80, kMoney, FooterKind::Sum, QStringLiteral("金额："), {}, price},
        {"ls_tax", QStringLiteral("税率"), 60, "0.##", FooterKind::None, {}, {}, price},
        {"ls_taxdj", QStringLiteral("含税单价"), 80, kMoney, FooterKind::None, {}, {}, price},
        {"ls_taxje",
         QStringLiteral("税额"),
         80,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("税额："),
         {},
         price},
        {"ls_zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         price},
        {"g_xlh", QStringLiteral("串号"), 150}};
    buildPendingPage(pendingColumns, pendingLineColumns);
    buildMenus();
    buildLinks();
    addOnlinePayButton();
    installMoreCommands();
    InstallSearchKeyFilter(ui->tkhName);
    InstallSearchKeyFilter(ui->tKhKey);
    InstallSearchKeyFilter(m_pendingCustomer);
    bindKeys(ui->btnSave, ui->btnExit);
    onClick(ui->btnAdd, &TF_Spxs::btnAddClick);
    onClick(ui->btnModi, &TF_Spxs::btnModiClick);
    onClick(ui->btnDele, &TF_Spxs::btnDeleClick);
    onClick(ui->btnSave, &TF_Spxs::btnSaveClick);
    onClick(ui->btnPrint, &TF_Spxs::btnPrintClick);
    onClick(ui->btnPreview, &TF_Spxs::btnPreviewClick);
    onClick(ui->btnExit, &TF_Spxs::btnExitClick);
    onClick(ui->btnDjbz, &TF_Spxs::btnDjbzClick);
    onClick(ui->btnKhAdd, &TF_Spxs::btnKhAddClick);
    onClick(ui->btnKhModi, &TF_Spxs::btnKhModiClick);
    connect(ui->tKhKey, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_customerPanel->list().setSearch(t, {"kh_name", "kh_jm", "kh_sn", "kh_tele", "kh_lxr", "kh_address"});
    });
    connect(ui->cxGrid1View, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    connect(ui->tssje, &QLineEdit::textEdited, this, [] {});
}

TF_Spxs::~TF_Spxs() {
    delete ui;
}

void TF_Spxs::FormActivate() {
    ui->btnSave->setEnabled(true);
    if (m_printReturn == QLatin1String("1")) {
        m_printReturn = QStringLiteral("0");
        return;
    }
    Session& s = session();
    s.SubModuleCode = QStringLiteral("spxs");
    ui->tsn2->clear();
    ui->tsn2->setVisible(OnUnlessOff(SysParam("cs_ysdh")));
    ui->pnlKh->hide();
    ui->cxPage->setCurrentIndex(0);
    ui->tkhName->setEnabled(true);
    ui->btnKh->setEnabled(true);
    ui->tkhName->setText(GetDefaultCustomerName());
    s.CurCustomerSn = GetDefaultCustomerSn();
    ui->tyfje->setText("0");
    ui->tssje->setText("0");
    ui->tfpje->setText("0");
    ui->tyf->setText("0");
    ui->tbzf->setText("0");
    ui->tnote->clear();
    ui->tfpno->clear();
    QDate date = Clock::now().date();
    if (SysParam("cs_djrq") == QLatin1String("1")) {
        if (s.NewWindowDateFlag != QLatin1String("0") && ui->dateCg->date().isValid() &&
            ui->dateCg->date() > QDate(2000, 1, 1))
            date = ui->dateCg->date();
        s.NewWindowDateFlag.clear();
    }
    s.HandOverValue.clear();
    s.CurContractSn.clear();
    s.ModuleCode.clear();

    ComboItems users;
    const QString previous = ui->comUser->currentText();
    if (SysParam("cs_xsyh") == QLatin1String("1")) {
        FillSalesmanCombo(users, "u_name", "u_sn");
        FillCombo(ui->comUser, users);
    } else {
        FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_xs <> 0", "id", "u_sn");
        FillCombo(ui->comUser, users);
        const int i = ui->comUser->findText(previous);
        ui->comUser->setCurrentIndex(previous.isEmpty() ? 0 : i);
    }
    ui->comJsfs->clear();
    for (const auto& it : SettleComboItems("xs"))
        ui->comJsfs->addItem(it.first, it.second);
    ui->comJsfs->setCurrentIndex(SysParam("cs_activatets").toInt());
    fillWarehouses();
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(ui->comYhzh, accounts);
    ui->comYhzh->setCurrentIndex(accounts.size() > 0 ? 0 : -1);
    const bool cash = OnUnlessOff(SysParam("cs_xjyh"));
    ui->comYhzh->setVisible(cash);
    ui->lblYhzh->setVisible(cash);
    m_customerPanel->reload();
    ui->btnKhAdd->setVisible(HasRight("qtcz", 3));
    ui->btnKhModi->setVisible(HasRight("qtcz", 3));

    m_printReturn = QStringLiteral("0");
    ui->chkZjck->setChecked(false);
    ui->chkZjck->setVisible(StrIsTrue(SysParam("cs_spck")));
    const bool express = StrIsTrue(SysParam("cs_kddy"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tyf, ui->tbzf, ui->lblYf, ui->lblBzf, ui->chkWfff})
        w->setVisible(express);
    ui->chkWfff->setChecked(SysParam("cs_djsh") != QLatin1String("0"));
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tfpno, ui->tfpje, ui->lblFpno, ui->lblFpje})
        w->setVisible(invoice);
    ui->tyfje->setVisible(canSeeSalesPrice());
    ui->tssje->setVisible(canSeeSalesPrice());
    activateLinks();
    m_btnWxfk->setVisible(onlinepay::OnlinePaymentConfigured());

    newDocument(date);
    setLineColumns(lines().columns());
    m_pendingPage->activate();
    searchPending();
    ui->tBarcode->setFocus();
}

void TF_Spxs::fillWarehouses() {
    FillOperatorWarehouses(ui->comCk);
    const int i = ui->comCk->findText(GetDefaultWarehouseName());
    ui->comCk->setCurrentIndex(i >= 0 ? i : (ui->comCk->count() ? 0 : -1));
    ui->comCk->setEnabled(true);
}

QSqlQuery TF_Spxs::entryLines(const QString& docNo) {
    return EntryLines(docNo);
}

void TF_Spxs::linesChanged() {
    // setButtons: the warehouse is locked while the sale has lines.
    const bool any = hasLines();
    ui->btnModi->setVisible(any);
    ui->btnDele->setVisible(any);
    ui->btnPrint->setVisible(any);
    ui->comCk->setEnabled(!any);
    if (!any) {
        ui->tkhName->setEnabled(true);
        ui->btnKh->setEnabled(true);
    }
    const Decimal due = EntryReceivable(docNo());
    ui->tyfje->setText(due.toString(2));
    if (SysParam("cs_xsje") != QLatin1String("1")) ui->tssje->setText(due.toString(2));
}

void TF_Spxs::updateBottomJe() {
    reloadLines();
}

SalesContext TF_Spxs::context() {
    SalesContext c;
    if (session().SubModuleCode == QLatin1String("spxssh")) {
        if (m_pendingPage->currentRow() < 0) return c;
        c.pendingHeaderId = m_pendingPage->currentId();
        c.docNo = m_pendingPage->currentNo();
        c.warehouseSn = m_pendingPage->currentText("ck_sn");
        c.customerSn = m_pendingPage->currentText("kh_sn");
        c.date = m_pendingPage->currentText("ls_xsrq");
        return c;
    }
    c.docNo = docNo();
    c.warehouseSn = ComboCode(ui->comCk);
    c.customerSn = session().CurCustomerSn;
    c.date = dateText();
    return c;
}

void TF_Spxs::scan(const QString& text) {
    ScanRequest r;
    r.text = text;
    r.warehouseSn = ComboCode(ui->comCk);
    r.customerSn = session().CurCustomerSn;
    r.docNo = docNo();
    r.date = dateText();
    r.noRepeat = ui->chkNoRepeat->isChecked();
    const ScanResult res = ScanBarcode(r);
    if (res.clearBox) ui->tBarcode->clear();
    refuse(res.outcome);
    if (res.lineId == 0) return;
    if (res.docNo != docNo()) setDocNo(res.docNo);
    reloadLines();
    const int row = lines().find("id", QString::number(res.lineId));
    if (row >= 0) ui->cxGrid1View->setCurrentIndex(lines().index(row, 1));
    if (ui->chkOpenEditor->isChecked()) btnModiClick();
}

void TF_Spxs::btnKhAddClick() {
    if (!HasRight("qtcz", 3)) return;
    ListModel& customers = m_customerPanel->list();
    Session& s = session();
    s.OpenerCode = QStringLiteral("xs");
    s.ContextCode.clear();
    WindowRegistry::showModal<TF_Khgl_Add>();
    s.OpenerCode.clear();
    m_customerPanel->reload();
    // The customer just added is the newest of the list; it is taken at once, as "确定" would.
    if (s.ContextCode == QLatin1String("xs9") && customers.loadedCount() > 0) {
        const QString added = customers.loadedValue(customers.loadedCount() - 1, "kh_sn").toString();
        if (customers.find("kh_sn", added) < 0) {
            ui->tKhKey->clear();
            customers.setSearch({}, {});
        }
        const int r = customers.find("kh_sn", added);
        if (r >= 0) ui->gridKh->setCurrentIndex(customers.index(r, 0));
        m_customerPanel->take();
    }
    s.ContextCode.clear();
}

void TF_Spxs::btnKhModiClick() {
    if (!HasRight("qtcz", 3)) return;
    const int r = ui->gridKh->currentIndex().row();
    if (r < 0 || r >= m_customerPanel->list().rowCount()) return;
    TF_Khgl_Modi& form = WindowRegistry::get<TF_Khgl_Modi>();
    form.setParty(m_customerPanel->list().text(r, "kh_sn"));
    Modal().run(form);
    m_customerPanel->reload();
}

void TF_Spxs::btnDjbzClick() {
    session().OpenerCode = QStringLiteral("xs");
    TF_Djbz& remarks = WindowRegistry::get<TF_Djbz>();
    if (Modal().run(remarks) == QDialog::Accepted && !remarks.chosen().isEmpty())
        ui->tnote->setText(remarks.chosen());
    session().OpenerCode.clear();
}

void TF_Spxs::btnAddClick() {
    if (ui->comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    session().SubModuleCode = QStringLiteral("spxs");
    WindowRegistry::showModal<TF_Spxs_Add>();
    reloadLines();
}

void TF_Spxs::editLine(LineMode mode, qint64 rowId, const QString& goods) {
    Session& s = session();
    s.PickedKey = goods;
    const SalesContext c = context();
    TF_Spxs_Sele& editor =
        IsGiftLine(rowId) ? WindowRegistry::get<TF_Spxs_Sele2>() : WindowRegistry::get<TF_Spxs_Sele>();
    editor.setTarget({mode, goods, c.warehouseSn, c.customerSn, rowId});
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Spxs::btnModiClick() {
    if (!hasLines()) return;
    session().ModuleCode = QStringLiteral("spxs");
    editLine(LineMode::Entry, currentLineValue("id").toLongLong(), currentLineValue("g_sn").toString());
    reloadLines();
}

void TF_Spxs::btnDeleClick() {
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteEntryLine(currentLineValue("id").toLongLong());
    reloadLines();
}

SaleHeader TF_Spxs::header() const {
    SaleHeader h;
    h.docNo = docNo();
    h.customerSn = session().CurCustomerSn;
    h.customerText = ui->tkhName->text();
    h.warehouseSn = ComboCode(ui->comCk);
    h.userSn = ComboCode(ui->comUser);
    h.date = dateText();
    h.received = Decimal::fromString(ui->tssje->text());
    h.settle = std::max(0, ui->comJsfs->currentIndex());
    h.account = ui->comYhzh->currentText();
    h.note = ui->tnote->text();
    h.number2 = ui->tsn2->text();
    h.invoiceNo = ui->tfpno->text();
    h.invoiceAmount = Decimal::fromString(ui->tfpje->text());
    h.freight = Decimal::fromString(ui->tyf->text());
    h.packing = Decimal::fromString(ui->tbzf->text());
    h.shopPays = ui->chkWfff->isChecked();
    h.directOut = ui->chkZjck->isVisible() && ui->chkZjck->isChecked();
    h.contractSn = session().CurContractSn;
    return h;
}

void TF_Spxs::btnSaveClick() {
    const SaveResult r = SaveSale(header());
    refuse(r.outcome);
    if (!r.saved) return;
    ui->btnSave->setEnabled(false);
    session().CurContractSn.clear();
    if (StrIsTrue(SysParam("cs_djzddy"))) {
        Report rep;
        PrepareStoredDocReport(rep, SysParams().SalesTemplate, r.docNo, "spxs");
        rep.print();
    }
    activateAgain();
}

QList<QPair<QString, QString>> TF_Spxs::entryPrintVariables() const {
    return EntryPrintVariables(header(), ui->comCk->currentText(), ui->comUser->currentText(),
                               EntryReceivable(docNo()));
}

void TF_Spxs::btnPrintClick() {
    if (!hasLines()) return;
    m_printReturn = QStringLiteral("1");
    ShowEntryDocReport(this, SysParams().SalesTemplate, entryPrintVariables(), docNo(), "XS", false);
}

void TF_Spxs::btnPreviewClick() {
    if (!hasLines()) return;
    ShowEntryDocReport(this, SysParams().SalesTemplate, entryPrintVariables(), docNo(), "XS", true);
}

void TF_Spxs::FormClose() {
    // A contract attached to a sale that was never saved goes with it.
    if (!session().CurContractSn.isEmpty()) {
        DeleteContract(session().CurContractSn);
        session().CurContractSn.clear();
    }
}

void TF_Spxs::keyPressEvent(QKeyEvent* e) {
    if (ui->pnlKh->isVisible()) {
        switch (e->key()) {
        case Qt::Key_F5:
            Guard([this] { m_customerPanel->take(); });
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
    TDocumentWindow::keyPressEvent(e);
}

bool TF_Spxs::functionKey(int key) {
    if (ui->pnlKh->isVisible() && (key == Qt::Key_F8 || key == Qt::Key_F9)) {
        QPushButton* b = key == Qt::Key_F8 ? ui->btnKhAdd : ui->btnKhModi;
        if (b->isVisible()) b->click();
        return true;
    }
    if (key == Qt::Key_F6 && m_btnWxfk->isVisible()) {
        m_btnWxfk->click();
        return true;
    }
    if (key == Qt::Key_F2) {
        if (ui->cxPage->currentIndex() == 0)
            ui->btnAdd->click();
        else
            m_pendingPage->search();
        return true;
    }
    return false;
}

void TF_Spxs::toggleBarcodePanel() {
    const bool show = ui->tBarcode->isHidden();
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->label_19, ui->tBarcode, ui->chkNoRepeat, ui->chkOpenEditor})
        w->setVisible(show);
    if (show) ui->tBarcode->setFocus();
}

// The focused line's goods into the label queue: one label, when it carries a barcode and is not
// queued yet.
void TF_Spxs::queueLineLabel() {
    if (!hasLines()) return;
    QueueGoodsLabel(currentLineValue("g_sn").toString());
    TF_Tips::Popup(QStringLiteral("商品条码添加操作执行完毕！"));
}

void TF_Spxs::buildMenus() {
    const auto item = [this](QMenu* m, const QString& text, void (TF_Spxs::*slot)()) {
        QAction* a = m->addAction(text);
        connect(a, &QAction::triggered, this, [this, slot] { Guard([&] { (this->*slot)(); }); });
        return a;
    };
    const auto page = [this](QMenu* m, const QString& text, void (TPendingPage::*action)()) {
        QAction* a = m->addAction(text);
        connect(a, &QAction::triggered, this, [this, action] { Guard([&] { (m_pendingPage->*action)(); }); });
        return a;
    };
    const auto popupOn = [this](QTableView* grid, QMenu* menu) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [grid, menu](const QPoint& p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
    };

    m_entryMenu = new QMenu(this);
    item(m_entryMenu, QStringLiteral("增加商品(&V)"), &TF_Spxs::btnAddClick);
    QAction* modi = item(m_entryMenu, QStringLiteral("修改商品(&W)"), &TF_Spxs::btnModiClick);
    QAction* dele = item(m_entryMenu, QStringLiteral("删除商品(&X)"), &TF_Spxs::btnDeleClick);
    QMenu* print = m_entryMenu->addMenu(QStringLiteral("打印单据(&Y)"));
    item(print, QStringLiteral("打印单据(&X)"), &TF_Spxs::btnPrintClick);
    item(print, QStringLiteral("预览单据(&Z)"), &TF_Spxs::btnPreviewClick);
    QAction* barcode = item(m_entryMenu, QString(), &TF_Spxs::toggleBarcodePanel);
    QAction* label = item(m_entryMenu, QStringLiteral("添加到条码打印(&T)"), &TF_Spxs::queueLineLabel);
    connect(m_entryMenu, &QMenu::aboutToShow, this, [this, modi, dele, print, barcode, label] {
        const bool any = hasLines();
        label->setEnabled(any);
        modi->setEnabled(any);
        dele->setEnabled(any);
        print->menuAction()->setEnabled(any);
        barcode->setText(ui->tBarcode->isHidden() ? QStringLiteral("显示条码输入面板(&Z)")
                                                  : QStringLiteral("隐藏条码输入面板(&Z)"));
    });
    popupOn(ui->cxGrid1View, m_entryMenu);

    m_pendingLinesMenu = new QMenu(this);
    QList<QAction*> lineItems{
        page(m_pendingLinesMenu, QStringLiteral("增加商品(&X)"), &TPendingPage::addLine),
        page(m_pendingLinesMenu, QStringLiteral("修改商品(&Y)"), &TPendingPage::changeLine),
        page(m_pendingLinesMenu, QStringLiteral("删除商品(&Z)"), &TPendingPage::deleteLine)};
    const QPushButton* add = m_pendingPage->findChild<QPushButton*>("btnShAdd");
    connect(m_pendingLinesMenu, &QMenu::aboutToShow, this, [add, lineItems] {
        for (QAction* a : lineItems)
            a->setEnabled(add->isEnabled());
    });
    popupOn(m_pendingPage->linesGrid(), m_pendingLinesMenu);
}

QColor SaleStateDelegate::textColour(const QModelIndex& index) const {
    return index.data(Qt::DisplayRole).toString() == kUnapprovedText ? QColor(Qt::red) : QColor();
}

void SaleStateDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor c = textColour(index);
    if (!c.isValid()) return;
    option->palette.setColor(QPalette::Text, c);
    option->palette.setColor(QPalette::HighlightedText, c);
}

// ---- pending page ----

void TF_Spxs::buildPendingPage(const QList<ColumnSpec>& columns, const QList<ColumnSpec>& lineColumns) {
    PendingPageSpec s;
    s.kind = QStringLiteral("XS");
    s.docColumns = columns;
    s.lineColumns = lineColumns;
    s.keyCaption = QStringLiteral("请输入单据相关信息进行查询：");
    s.listTitle = QStringLiteral("销售审核单据清单");
    s.listColumns = {{"gl_djh", QStringLiteral("单据号")},    {"ls_xsrq", QStringLiteral("开单日期")},
                     {"kh_name", QStringLiteral("客户名称")}, {"ck_name", QStringLiteral("仓库")},
                     {"ls_yfje", QStringLiteral("应收金额")}, {"ls_sfje", QStringLiteral("实收金额")},
                     {"u_name", QStringLiteral("经办人")},    {"a_name", QStringLiteral("操作员")},
                     {"gl_djh2", QStringLiteral("原始单号")}};
    s.listMoney = {"ls_yfje", "ls_sfje"};
    s.moneyFormat = kMoney;
    s.objectNames = {{"btnShSerials", "btnShSerial"}};
    using Action = PendingPageSpec::Action;
    s.menu = {{Action::Approve, QStringLiteral("单据审核(&W)")},
              {Action::View, QStringLiteral("查看单据(&X)")},
              {Action::DeleteDoc, QStringLiteral("删除单据(&Y)")},
              {Action::Redate, QStringLiteral("更改日期(&Z)")},
              {Action::Export, QStringLiteral("导出Excel表(&E)")}};

    PendingPageHooks h;
    h.list = [this](const QString& key) { return PendingSales(m_pendingCustomer->text(), key); };
    h.lines = [](qint64 id, const QString&) { return PendingLines(id); };
    h.approveDialog = [this](int row) {
        // Created for each use and destroyed after it.
        TF_Spxs_Check check(this);
        check.setSale(m_pendingPage->list(), row);
        Modal().run(check);
    };
    // The approval itself refuses what a stocktake holds back.
    h.approve = [this](int row) { return CheckDj(m_pendingPage->list().text(row, "gl_djh")); };
    h.deleteDoc = DeletePendingSale;
    h.redateDialog = [this](int row) {
        TF_ModiDateXs& dlg = WindowRegistry::get<TF_ModiDateXs>();
        dlg.setSale(m_pendingPage->list(), row);
        Modal().run(dlg);
    };
    h.view = [this](qint64 id) {
        // The preview closing does not reset the entry page.
        m_printReturn = QStringLiteral("1");
        PreviewStoredDoc(PendingDocNo(id), this);
        m_printReturn = QStringLiteral("0");
    };
    h.addLine = [](qint64) {
        session().SubModuleCode = QStringLiteral("spxssh");
        WindowRegistry::showModal<TF_Spxs_Add>();
        session().SubModuleCode = QStringLiteral("spxs");
    };
    h.changeLine = [this](qint64, int r) {
        const ListModel& lines = m_pendingPage->lines();
        session().ModuleCode = QStringLiteral("spxs_modish");
        session().SubModuleCode = QStringLiteral("spxssh");
        editLine(LineMode::Pending, lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        session().SubModuleCode = QStringLiteral("spxs");
    };
    h.deleteLine = DeletePendingLine;
    h.linesChanged = UpdatePendingAmounts;
    h.focused = [this](int r) {
        if (m_lblShKh) m_lblShKh->setText(r < 0 ? QString() : m_pendingPage->list().text(r, "kh_name"));
    };
    h.canApprove = [] { return HasRight("xsgl", 7); };
    h.canPrintList = [] { return canSeeSalesPrice(); };

    m_pendingPage = new TPendingPage(s, h, ui->cxTab2);
    m_pendingPage->setObjectName("pagePending");
    ui->layout_26->addWidget(m_pendingPage);
    m_pendingPage->grid()->setItemDelegate(new SaleStateDelegate(m_pendingPage->grid()));
    m_pendingPage->linesGrid()->setItemDelegate(new SaleStateDelegate(m_pendingPage->linesGrid()));
    // The customer filter before the search box, the focused sale's customer over its lines.
    m_pendingCustomer = new QLineEdit(m_pendingPage);
    m_pendingCustomer->setObjectName("tGhsName");
    m_pendingPage->filterBar()->insertWidget(0, new QLabel(QStringLiteral("客户名称："), m_pendingPage));
    m_pendingPage->filterBar()->insertWidget(1, m_pendingCustomer);
    m_lblShKh = new QLabel(m_pendingPage);
    m_lblShKh->setObjectName("lblShKh");
    m_pendingPage->linesBar()->insertWidget(0, new QLabel(QStringLiteral("客户名称："), m_pendingPage));
    m_pendingPage->linesBar()->insertWidget(1, m_lblShKh);
}

void TF_Spxs::searchPending() {
    m_pendingPage->search();
}

qint64 TF_Spxs::currentPendingId() const {
    return m_pendingPage->currentId();
}

void TF_Spxs::setShspList() {
    m_pendingPage->showFocusedLines();
}

void TF_Spxs::updateCheckShdjYfje() {
    const qint64 id = currentPendingId();
    if (id == 0) return;
    UpdatePendingAmounts(id);
    m_pendingPage->searchKeeping(id);
}
