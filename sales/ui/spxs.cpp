/*
 * Takes one sale at a time from entry to saving. Activation resets the session codes, refills the
 * combos and opens a new document. Lines then come from a scan or the modal pickers and editors,
 * and context() tells where they belong according to SubModuleCode. linesChanged keeps the
 * buttons, the warehouse lock and the amounts in step with the lines. Saving gathers the widgets
 * in header(), hands them to SaveSale and activates the window again. Session fields such as
 * PickedKey and OpenerCode are set before a dialog runs and cleared afterwards.
 */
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
#include "gridmenu.h"
#include "khgl.h"
#include "menuregistry.h"
#include "onlinepay.h"
#include "rights.h"
#include "salescombos.h"
#include "salesgrids.h"
#include "session.h"
#include "settingscache.h"
#include "spxs_add.h"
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
        {ui->tkhName, ui->btnKh, ui->pnlKh, ui->gridKh, ui->btnKhOK, ui->btnKhExit, ui->comUser, ui->tKhKey},
        CustomerSearchFields(), false, this);
    bindEntry(SalesTables(), ui->gldjh, ui->dateCg, ui->cxGrid1View, ui->tBarcode, ui->lblFooter1);
    // Visibility is given as a function, not a value, so it can be asked again when rights or
    // settings change.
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
    buildPendingPage();
    buildMenus();
    buildLinks();
    addOnlinePayButton();
    installMoreCommands();
    InstallSearchKeyFilter(ui->tkhName);
    InstallSearchKeyFilter(ui->tKhKey);
    // m_pendingCustomer starts as null, so the builders above have to run first.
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
    onSignal(ui->cxGrid1View, &QTableView::doubleClicked, [this] { btnModiClick(); });
    connect(ui->tssje, &QLineEdit::textEdited, this, [] {});
}

TF_Spxs::~TF_Spxs() {
    delete ui;
}

void TF_Spxs::FormActivate() {
    // btnSaveClick disables the button after a successful save. Enabling it stands before the
    // early return so that it also happens on the way back from a print.
    ui->btnSave->setEnabled(true);
    // btnPrintClick sets "1". The next activation only resets the flag and leaves, because the
    // rest of this method would replace the sale being entered with a new one.
    if (m_printReturn == QLatin1String("1")) {
        m_printReturn = QStringLiteral("0");
        return;
    }
    Session& s = session();
    // context() reads this code; "spxssh" would send lines to the pending page.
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
    // With this setting the date already shown is kept for the next sale, unless the flag is "0"
    // or the date is not after 2000-01-01. With 2024-03-05 in the box and an empty flag the new
    // sale gets 2024-03-05; with "0" it gets today. The flag is used up by one activation.
    if (SysParam("cs_djrq") == QLatin1String("1")) {
        if (s.NewWindowDateFlag != QLatin1String("0") && ui->dateCg->date().isValid() &&
            ui->dateCg->date() > QDate(2000, 1, 1))
            date = ui->dateCg->date();
        s.NewWindowDateFlag.clear();
    }
    s.HandOverValue.clear();
    // header() copies this into the sale, so a leftover value would tie the new sale to an earlier
    // contract.
    s.CurContractSn.clear();
    s.ModuleCode.clear();

    ComboItems users;
    // Read before the refill, because FillCombo clears the box.
    const QString previous = ui->comUser->currentText();
    if (SysParam("cs_xsyh") == QLatin1String("1")) {
        FillSalesmanCombo(users, "u_name", "u_sn");
        FillCombo(ui->comUser, users);
    } else {
        FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_xs <> 0", "id", "u_sn");
        FillCombo(ui->comUser, users);
        const int i = ui->comUser->findText(previous);
        // Without a previous name the first salesman is taken. A previous name that is no longer
        // in the list leaves nothing chosen.
        ui->comUser->setCurrentIndex(previous.isEmpty() ? 0 : i);
    }
    ui->comJsfs->clear();
    // header() stores the index of the chosen entry, not its data, so the order of these items is
    // part of what a saved sale means.
    for (const auto& it : SettleComboItems("xs"))
        ui->comJsfs->addItem(it.first, it.second);
    // A setting that is empty or not a number converts to 0 and selects the first entry.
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
    // Cleared on activation, so a tick does not carry over to the next sale.
    ui->chkZjck->setChecked(false);
    ui->chkZjck->setVisible(StrIsTrue(SysParam("cs_spck")));
    const bool express = StrIsTrue(SysParam("cs_kddy"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tyf, ui->tbzf, ui->lblYf, ui->lblBzf, ui->chkWfff})
        w->setVisible(express);
    // Ticked unless the setting is exactly "0", so an empty setting ticks it too.
    ui->chkWfff->setChecked(SysParam("cs_djsh") != QLatin1String("0"));
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tfpno, ui->tfpje, ui->lblFpno, ui->lblFpje})
        w->setVisible(invoice);
    ui->tyfje->setVisible(canSeeSalesPrice());
    ui->tssje->setVisible(canSeeSalesPrice());
    activateLinks();
    // The button is created by addOnlinePayButton in the constructor.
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
    // The default warehouse may be absent from the operator's list. Then the first one is taken,
    // or none when the list is empty.
    ui->comCk->setCurrentIndex(i >= 0 ? i : (ui->comCk->count() ? 0 : -1));
    ui->comCk->setEnabled(true);
}

SourceRows TF_Spxs::entryLines(const QString& docNo) {
    return RowsOfQuery(EntryLines(docNo));
}

void TF_Spxs::linesChanged() {
    // setButtons: the warehouse is locked while the sale has lines.
    const bool any = hasLines();
    ui->btnModi->setVisible(any);
    ui->btnDele->setVisible(any);
    ui->btnPrint->setVisible(any);
    ui->comCk->setEnabled(!any);
    // Without lines the customer can be chosen again. With lines these two widgets are left in the
    // state they have.
    if (!any) {
        ui->tkhName->setEnabled(true);
        ui->btnKh->setEnabled(true);
    }
    const Decimal due = EntryReceivable(docNo());
    ui->tyfje->setText(due.toString(2));
    // Unless the setting is "1", the received amount follows the total and a typed amount is
    // overwritten: when a new line raises the total from 100.00 to 120.50, both boxes show 120.50.
    if (SysParam("cs_xsje") != QLatin1String("1")) ui->tssje->setText(due.toString(2));
}

void TF_Spxs::updateBottomJe() {
    reloadLines();
}

SalesContext TF_Spxs::context() {
    // The pending page supplies its own document; any other code falls through to the widgets of
    // the entry page.
    if (session().SubModuleCode == QLatin1String("spxssh")) return PendingContext(*m_pendingPage, "ls_xsrq");
    return EntryPageContext(*ui, docNo(), dateText());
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
    // Line id 0 means that there is no line to show, so the grid and the number stay unchanged.
    if (res.lineId == 0) return;
    // The line may have been stored under another number than the one shown. The number is taken
    // over before the reload so that the reload finds the line.
    if (res.docNo != docNo()) setDocNo(res.docNo);
    reloadLines();
    const int row = lines().find("id", QString::number(res.lineId));
    // Column 1 is used because column 0 holds the hidden id. The row must be current before
    // btnModiClick, which edits the current line.
    if (row >= 0) ui->cxGrid1View->setCurrentIndex(lines().index(row, 1));
    if (ui->chkOpenEditor->isChecked()) btnModiClick();
}

void TF_Spxs::btnKhAddClick() {
    if (!HasRight("qtcz", 3)) return;
    ListModel& customers = m_customerPanel->list();
    Session& s = session();
    s.OpenerCode = QStringLiteral("xs");
    // Emptied first, so that an "xs9" found after the dialog was set while it ran and is not left
    // from before.
    s.ContextCode.clear();
    WindowRegistry::showModal<TF_Khgl_Add>();
    s.OpenerCode.clear();
    m_customerPanel->reload();
    // The customer just added is the newest of the list; it is taken at once, as "确定" would.
    if (s.ContextCode == QLatin1String("xs9") && customers.loadedCount() > 0) {
        // loadedValue also reaches rows that the search filter hides, so the new customer is found
        // even when the filter does not match.
        const QString added = customers.loadedValue(customers.loadedCount() - 1, "kh_sn").toString();
        // A hidden row cannot be selected; the search is dropped and the row is looked up again
        // below, as row numbers have changed.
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
    // The index is -1 when no row is current, and then there is no customer to edit.
    if (r < 0 || r >= m_customerPanel->list().rowCount()) return;
    TF_Khgl_Modi& form = WindowRegistry::get<TF_Khgl_Modi>();
    form.setParty(m_customerPanel->list().text(r, "kh_sn"));
    Modal().run(form);
    m_customerPanel->reload();
}

void TF_Spxs::btnDjbzClick() {
    session().OpenerCode = QStringLiteral("xs");
    TF_Djbz& remarks = WindowRegistry::get<TF_Djbz>();
    // Accepting without a chosen remark keeps the note already typed.
    if (Modal().run(remarks) == QDialog::Accepted && !remarks.chosen().isEmpty())
        ui->tnote->setText(remarks.chosen());
    session().OpenerCode.clear();
}

void TF_Spxs::btnAddClick() {
    if (ui->comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    // Set again here because the pending page may have left its own code, and the picker's lines
    // would then go there.
    session().SubModuleCode = QStringLiteral("spxs");
    WindowRegistry::showModal<TF_Spxs_Add>();
    reloadLines();
}

// The caller sets ModuleCode and this method clears it after the dialog, so callers must set it
// anew for another edit. A gift line gets its own editor, which is run through the same base type
// and target.
void TF_Spxs::editLine(LineMode mode, qint64 rowId, const QString& goods) {
    Session& s = session();
    s.PickedKey = goods;
    // Taken before the dialog runs, so the target holds the warehouse and customer as they were
    // when the editor was opened.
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
    // The question is asked only when there is a line to delete.
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteEntryLine(currentLineValue("id").toLongLong());
    reloadLines();
}

SaleHeader TF_Spxs::header() const {
    SaleHeader h;
    ReadEntryHeader(*ui, h, docNo(), dateText());
    h.received = Decimal::fromString(ui->tssje->text());
    // No choice gives index -1, which is stored as 0, the first settlement entry.
    h.settle = std::max(0, ui->comJsfs->currentIndex());
    h.number2 = ui->tsn2->text();
    h.freight = Decimal::fromString(ui->tyf->text());
    h.packing = Decimal::fromString(ui->tbzf->text());
    h.shopPays = ui->chkWfff->isChecked();
    // A tick counts only while the box is visible, so a hidden option cannot influence the sale.
    h.directOut = ui->chkZjck->isVisible() && ui->chkZjck->isChecked();
    h.contractSn = session().CurContractSn;
    return h;
}

void TF_Spxs::btnSaveClick() {
    const SaveResult r = SaveSale(header());
    refuse(r.outcome);
    // After a failed save the entries stay as they are and the button remains enabled for another
    // try.
    if (!r.saved) return;
    // Stops a second click from saving the same sale again; FormActivate enables the button.
    ui->btnSave->setEnabled(false);
    // The contract now belongs to a saved sale. Left here, it would be deleted by FormClose.
    session().CurContractSn.clear();
    if (StrIsTrue(SysParam("cs_djzddy"))) {
        Report rep;
        // Uses the number the save returned, not the one shown in the window.
        PrepareStoredDocReport(rep, SysParams().SalesTemplate, r.docNo, "spxs");
        rep.print();
    }
    activateAgain();
}

QList<QPair<QString, QString>> TF_Spxs::entryPrintVariables() const {
    // Built from the widgets and not from a stored header, since the sale may not have been saved
    // yet.
    return EntryPrintVariables(header(), ui->comCk->currentText(), ui->comUser->currentText(),
                               EntryReceivable(docNo()));
}

void TF_Spxs::btnPrintClick() {
    if (!hasLines()) return;
    // Tells the next FormActivate to keep the current sale.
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
    // The customer panel sees the key first; only keys it does not take reach the document window.
    if (m_customerPanel->panelKey(e->key())) return;
    TDocumentWindow::keyPressEvent(e);
}

bool TF_Spxs::functionKey(int key) {
    // While the panel is open both keys are consumed even if the button is hidden for lack of
    // rights, so they never trigger anything behind the panel.
    if (ui->pnlKh->isVisible() && (key == Qt::Key_F8 || key == Qt::Key_F9)) {
        QPushButton* b = key == Qt::Key_F8 ? ui->btnKhAdd : ui->btnKhModi;
        if (b->isVisible()) b->click();
        return true;
    }
    // Without a configured online payment the button is hidden and F6 is reported as not handled.
    if (key == Qt::Key_F6 && m_btnWxfk->isVisible()) {
        m_btnWxfk->click();
        return true;
    }
    if (key == Qt::Key_F2) {
        // The same key adds a line on the entry page and starts the search on the other page.
        if (ui->cxPage->currentIndex() == 0)
            ui->btnAdd->click();
        else
            m_pendingPage->search();
        return true;
    }
    return false;
}

void TF_Spxs::toggleBarcodePanel() {
    // isHidden tells whether the box itself was hidden. isVisible would also be false when only a
    // parent is not shown.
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
    m_entryMenu = new QMenu(this);
    m_entryMenu->addActions({ui->actAdd, ui->actModi, ui->actDele});
    QMenu* print = m_entryMenu->addMenu(QStringLiteral("打印单据(&Y)"));
    print->addActions({ui->actPrint, ui->actPreview});
    m_entryMenu->addActions({ui->actBarcodePanel, ui->actLabel});
    onTriggered(ui->actAdd, &TF_Spxs::btnAddClick);
    onTriggered(ui->actModi, &TF_Spxs::btnModiClick);
    onTriggered(ui->actDele, &TF_Spxs::btnDeleClick);
    onTriggered(ui->actPrint, &TF_Spxs::btnPrintClick);
    onTriggered(ui->actPreview, &TF_Spxs::btnPreviewClick);
    onTriggered(ui->actBarcodePanel, &TF_Spxs::toggleBarcodePanel);
    onTriggered(ui->actLabel, &TF_Spxs::queueLineLabel);
    // The state is worked out when the menu opens, so linesChanged need not maintain it. The print
    // submenu is disabled as a whole through its menu action.
    onSignal(m_entryMenu, &QMenu::aboutToShow, [this, print] {
        const bool any = hasLines();
        for (QAction* a : {ui->actLabel, ui->actModi, ui->actDele, print->menuAction()})
            a->setEnabled(any);
        ui->actBarcodePanel->setText(ui->tBarcode->isHidden() ? QStringLiteral("显示条码输入面板(&Z)")
                                                              : QStringLiteral("隐藏条码输入面板(&Z)"));
    });
    AttachGridMenu(ui->cxGrid1View, m_entryMenu);
}
