/*
 * Runs the purchase receipt window with an entry page, where lines are added, scanned and edited
 * under the current document number, and a page of pending receipts. FormActivate resets fields,
 * lists and rights and opens a new document; the handlers change lines through the entry routines
 * and then call reloadLines, and saving gathers the controls into a PurchaseHeader for
 * SavePurchase. The codes of supplier, contract and submodule are kept in the session, not in the
 * window, so the order in which they are set and cleared matters. The submodule code decides which
 * page's document context() describes.
 */
#include "cgjh.h"
#include "balances.h"
#include "clock.h"
#include "commonroutines.h"
#include "core/tmdy.h"
#include "dataaccess.h"
#include "defaults.h"
#include "docfields.h"
#include "docreport.h"
#include "floatpanel.h"
#include "gridmenu.h"
#include "menuregistry.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "stockcheck.h"
#include "supplierpanel.h"
#include "tips.h"
#include "ui_cgjh.h"
#include "uikit.h"
#include "user.h"
#include <QKeyEvent>
#include <QMenu>

using namespace purchasing;

namespace {
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");
// A plain function, so a column can hold it as its visibility rule and have the setting asked anew
// instead of keeping a value from construction time.
bool cost() {
    return SysParams().CanSeeCostPrice;
}
} // namespace

TF_Cgjh::TF_Cgjh(QWidget* parent)
    : TDocumentWindow(parent), ui(new Ui::TF_Cgjh) {
    ui->setupUi(this);
    bindEntry(PurchaseTables(), ui->gldjh, ui->dateCg, ui->cxGrid1View, ui->tBarcode, ui->lblFooter1);
    setLineColumns(lineColumns());
    buildSupplierPanel();
    buildPendingPage();
    buildPanels();
    // Comes after the panels, because buildMenus attaches its button and ticks to m_barcodePanel.
    buildMenus();
    for (QLineEdit* e : {ui->tghs, ui->tGhsKey, ui->tnote, ui->tsn2})
        InstallSearchKeyFilter(e);
    bindKeys(ui->btnSave, ui->btnExit);
    onClick(ui->btnAdd, &TF_Cgjh::btnAddClick);
    onClick(ui->btnNew, &TF_Cgjh::btnNewClick);
    onClick(ui->btnModi, &TF_Cgjh::btnModiClick);
    onClick(ui->btnDele, &TF_Cgjh::btnDeleClick);
    onClick(ui->btnSave, &TF_Cgjh::btnSaveClick);
    onClick(ui->btnPrint, &TF_Cgjh::btnPrintClick);
    onClick(ui->btnPreview, &TF_Cgjh::btnPreviewClick);
    onClick(ui->btnContract, &TF_Cgjh::btnContractClick);
    onClick(ui->btnDjbz, &TF_Cgjh::btnDjbzClick);
    onClick(ui->btnUser, &TF_Cgjh::btnUserClick);
    onClick(ui->btnExit, [this] { close(); });
    // The handler picker refills the handler combo and selects the employee chosen there.
    SetHandlerHandBack(QStringLiteral("jh"), [this](const ComboItems& items) {
        FillCombo(ui->comUser, items);
        // A negative current means that no employee was picked, and the selection is left as
        // FillCombo made it.
        if (items.current >= 0) ui->comUser->setCurrentIndex(items.current);
    });
    onSignal(ui->cxGrid1View, &QTableView::doubleClicked, [this] { btnModiClick(); });
}

TF_Cgjh::~TF_Cgjh() {
    // The stored callback captures this window, so it must be withdrawn before the window and its
    // ui are gone; a later call would reach a destroyed object.
    SetHandlerHandBack(QStringLiteral("jh"), nullptr);
    delete ui;
}

QList<ColumnSpec> TF_Cgjh::lineColumns() {
    const QString money = QStringLiteral("￥,0.00;￥-,0.00");
    const auto tax = [] { return CanSeePrice(SysParam("cs_hs"), "cj"); };
    // The discount columns need both conditions, since the price after discount would otherwise
    // show a cost the operator may not see.
    const auto discount = [] { return cost() && StrIsTrue(SysParam("cs_jhzk")); };
    // The id column is hidden but must stay: modifying, deleting and scanning find their line by
    // it. It must also stay first, as scan() puts the focus on column 1.
    return {
        {.field = "id", .caption = "id", .width = 40, .hidden = true},
        {.field = "g_sn",
         .caption = QStringLiteral("商品编号"),
         .width = 90,
         .footer = FooterKind::Count,
         .footerText = QStringLiteral("记录数：")},
        {.field = "g_name", .caption = QStringLiteral("商品名称"), .width = 150},
        {.field = "dw_name", .caption = QStringLiteral("单位"), .width = 50},
        {.field = "gg_name", .caption = QStringLiteral("规格型号"), .width = 80},
        {.field = "color_name", .caption = QStringLiteral("颜色"), .width = 60},
        {.field = "jh_dj", .caption = QStringLiteral("单价"), .width = 80, .format = money, .visible = cost},
        {.field = "jh_dzl",
         .caption = QStringLiteral("折扣"),
         .width = 60,
         .format = "0.0000",
         .visible = discount},
        {.field = "zhj",
         .caption = QStringLiteral("折后价"),
         .width = 80,
         .format = money,
         .visible = discount},
        {.field = "jh_sl",
         .caption = QStringLiteral("数量"),
         .width = 60,
         .format = "0.##",
         .footer = FooterKind::Sum,
         .footerText = QStringLiteral("数量：")},
        {.field = "jh_je",
         .caption = QStringLiteral("金额"),
         .width = 80,
         .format = money,
         .footer = FooterKind::Sum,
         .footerText = QStringLiteral("金额："),
         .visible = tax},
        {.field = "jh_tax", .caption = QStringLiteral("税率"), .width = 60, .format = "0.##", .visible = tax},
        {.field = "jh_taxdj",
         .caption = QStringLiteral("含税单价"),
         .width = 80,
         .format = money,
         .visible = tax},
        {.field = "jh_taxje",
         .caption = QStringLiteral("税额"),
         .width = 80,
         .format = money,
         .footer = FooterKind::Sum,
         .footerText = QStringLiteral("税额："),
         .visible = tax},
        {.field = "jh_zje",
         .caption = QStringLiteral("总金额"),
         .width = 90,
         .format = money,
         .footer = FooterKind::Sum,
         .footerText = QStringLiteral("总金额："),
         .visible = cost},
        {.field = "g_xlh", .caption = QStringLiteral("手机串号"), .width = 160}};
}

void TF_Cgjh::FormActivate() {
    // btnSaveClick leaves the button disabled after a successful save; each activation allows
    // saving again.
    ui->btnSave->setEnabled(true);
    Session& s = session();
    ui->tsn2->clear();
    const bool sourceNo = OnUnlessOff(SysParam("cs_ysdh"));
    ui->tsn2->setVisible(sourceNo);
    ui->lblSn2->setVisible(sourceNo);
    // While this code is "cgjhsh", context() answers for the pending page, so activation must set
    // it back to the entry page.
    s.SubModuleCode = QStringLiteral("cgjh");
    s.HandOverValue.clear();
    ui->tsfje->setText("0");
    ui->cxPage->setCurrentIndex(0);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->pnlGhs, ui->pnlShGhs, ui->pnlYhzh, ui->btnUser, ui->btnDjbz})
        w->hide();
    // The name shown here and the supplier code in the session below belong together, since
    // header() hands over both.
    ui->tghs->setText(GetDefaultSupplierName());
    ui->tghs->setModified(false);
    s.CurSupplierSn = GetDefaultSupplierSn();
    ui->tyfje->setText("0");
    ui->tnote->clear();
    ui->tfpno->clear();
    for (QLineEdit* e : {ui->tfpje, ui->tyf, ui->tbzf})
        e->setText("0");

    QDate date = Clock::now().date();
    // With cs_djrq "1" the date of the previous receipt is kept, unless the flag is "0" or the box
    // holds no date after 2000-01-01. The flag is cleared afterwards and so counts for one
    // activation only.
    if (SysParam("cs_djrq").trimmed() == QLatin1String("1")) {
        if (s.NewWindowDateFlag != QLatin1String("0") && ui->dateCg->date().isValid() &&
            ui->dateCg->date() > QDate(2000, 1, 1))
            date = ui->dateCg->date();
        s.NewWindowDateFlag.clear();
    }
    s.CurContractSn.clear();
    ui->lblContract->clear();
    s.ModuleCode.clear();

    // Read before the refill replaces the items, so that the handler chosen last can be selected
    // again.
    const QString previous = ui->comUser->currentText();
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_cg <> 0", "id", "u_sn");
    FillCombo(ui->comUser, users);
    SelectTextOrFirst(ui->comUser, previous);
    ui->comJsfs->clear();
    for (const auto& it : SettleComboItems("cg"))
        ui->comJsfs->addItem(it.first, it.second);
    // Clamped to the list: with 4 entries a setting of 7 selects the last one, index 3, and a
    // negative or unreadable setting selects index 0.
    ui->comJsfs->setCurrentIndex(
        std::max(0, std::min(SysParam("cs_activatets").toInt(), ui->comJsfs->count() - 1)));
    FillOperatorWarehouses(ui->comCk);
    SelectTextOrFirst(ui->comCk, GetDefaultWarehouseName());
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(ui->comYhzh, accounts);
    // Index -1 is Qt's "nothing selected" and is used when there are no accounts.
    ui->comYhzh->setCurrentIndex(ui->comYhzh->count() ? 0 : -1);
    reloadSuppliers();
    ui->chkZjrk->setChecked(false);
    // Visibility matters beyond the display: header() ignores the tick while the box is hidden.
    ui->chkZjrk->setVisible(StrIsTrue(SysParam("cs_sprk")));
    showRights();

    newDocument(date);
    // The same columns are set once more because rights and settings may have changed since the
    // constructor; their visibility rules are functions and can give a new answer.
    setLineColumns(lines().columns());
    m_pendingPage->activate();
    m_pendingPage->search();
    m_barcodePanel->show();
    ui->tBarcode->setFocus();
}

// What the operator's rights and the shop's settings show of the window.
void TF_Cgjh::showRights() {
    ui->btnNew->setVisible(HasRight("qtcz", 1));
    ui->btnGhsAdd->setVisible(HasRight("qtcz", 2));
    ui->btnGhsModi->setVisible(HasRight("qtcz", 2));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tyfje, ui->tsfje, ui->lblYfje, ui->lblSfje})
        w->setVisible(cost());
    const bool express = StrIsTrue(SysParam("cs_kddy"));
    // Hidden boxes are still read by header(). FormActivate has set freight and packing to 0
    // before this, so they add nothing while out of sight.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tyf, ui->tbzf, ui->lblYf, ui->lblBzf, ui->chkWfff})
        w->setVisible(express);
    // Set whether or not the box is shown, because header() reads it in both cases.
    ui->chkWfff->setChecked(SysParam("cs_djsh").trimmed() == QLatin1String("0"));
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tfpno, ui->tfpje, ui->lblFpno})
        w->setVisible(invoice);
    const bool contract = StrIsTrue(SysParam("cs_ht"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->btnContract, ui->lblContract, ui->btnShContract})
        w->setVisible(contract);
}

SourceRows TF_Cgjh::entryLines(const QString& docNo) {
    return RowsOfQuery(EntryLines(docNo));
}

void TF_Cgjh::linesChanged() {
    const bool any = hasLines();
    // Hiding the buttons is not enough, as the menu and a double click reach the same handlers;
    // these therefore test hasLines() themselves.
    for (QWidget* b : std::initializer_list<QWidget*>{ui->btnModi, ui->btnDele, ui->btnPrint, ui->btnPreview})
        b->setVisible(any);
    updateBottomJe();
}

void TF_Cgjh::updateBottomJe() {
    // The amount due comes from EntryPayable for the document number, not from the grid's footer
    // sums.
    const Decimal due = EntryPayable(docNo());
    ui->tyfje->setText(due.toString(2));
    // With cs_cgje "0" the paid amount follows the amount due at each change of the lines and
    // replaces what was typed there; with another value it is left alone.
    if (SysParam("cs_cgje").trimmed() == QLatin1String("0")) ui->tsfje->setText(due.toString(2));
}

PurchaseContext TF_Cgjh::context() {
    PurchaseContext c;
    if (session().SubModuleCode == QLatin1String("cgjhsh")) {
        // Without a selected row an empty context goes back, so a caller must expect an empty
        // docNo.
        if (m_pendingPage->currentRow() < 0) return c;
        c.pendingHeaderId = m_pendingPage->currentId();
        c.docNo = m_pendingPage->currentNo();
        c.warehouseSn = m_pendingPage->currentText("ck_sn");
        c.supplierSn = m_pendingPage->currentText("ghs_sn");
        c.date = m_pendingPage->currentText("j_jhrq");
        return c;
    }
    // pendingHeaderId keeps its default on this path, as the entry document is known by its number
    // only.
    c.docNo = docNo();
    c.warehouseSn = ComboCode(ui->comCk);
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
    // Clearing the box, reporting the outcome and having a line are three separate answers, so the
    // box can be cleared although nothing was added.
    if (res.clearBox) ui->tBarcode->clear();
    refuse(res.outcome);
    // A line id of 0 means there is no line to show, and the grid is left as it is.
    if (res.lineId == 0) return;
    // The scan may answer with another document number. It has to be taken over before the reload,
    // which would otherwise read the lines of the old one.
    if (res.docNo != docNo()) setDocNo(res.docNo);
    reloadLines();
    const int row = lines().find("id", QString::number(res.lineId));
    // Column 0 is the hidden id, so the goods code takes the focus. The row must be current before
    // the editor opens, because btnModiClick works on the current line.
    if (row >= 0) ui->cxGrid1View->setCurrentIndex(lines().index(row, 1));
    if (m_openEditor->isChecked()) btnModiClick();
}

// ---- entry page ----

void TF_Cgjh::btnAddClick() {
    // Checked before the form opens, since context() would have no warehouse code to give for a
    // new line.
    if (ui->comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    // Set before the form opens, so that context() describes the entry document even if the
    // pending page was used last.
    session().SubModuleCode = QStringLiteral("cgjh");
    show_Add_Form();
    reloadLines();
}

void TF_Cgjh::btnModiClick() {
    if (!hasLines()) return;
    editEntryLine(currentLineValue("id").toLongLong(), currentLineValue("g_sn").toString(),
                  QStringLiteral("cgjh"));
    // The editor's result is not asked for, so the lines are read again after a cancelled edit as
    // well.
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
    h.supplierText = ui->tghs->text();
    h.warehouseSn = ComboCode(ui->comCk);
    h.userSn = ComboCode(ui->comUser);
    h.date = dateText();
    h.paid = Decimal::fromString(ui->tsfje->text());
    // An empty list has index -1, which is handed over as 0.
    h.settle = std::max(0, ui->comJsfs->currentIndex());
    h.account = ui->comYhzh->currentText();
    h.note = ui->tnote->text();
    h.number2 = ui->tsn2->text();
    h.invoiceNo = ui->tfpno->text();
    h.invoiceAmount = Decimal::fromString(ui->tfpje->text());
    h.freight = Decimal::fromString(ui->tyf->text());
    h.packing = Decimal::fromString(ui->tbzf->text());
    h.shopPays = ui->chkWfff->isChecked();
    // isHidden() looks only at the box's own state. isVisible() would also be false whenever a
    // parent is not shown, and the tick would be lost.
    h.directIn = !ui->chkZjrk->isHidden() && ui->chkZjrk->isChecked();
    h.contractSn = session().CurContractSn;
    return h;
}

void TF_Cgjh::btnSaveClick() {
    const SaveResult r = SavePurchase(header());
    // The message comes first and saved is tested separately, so a message can be shown for a
    // receipt that was saved all the same.
    refuse(r.outcome);
    if (!r.saved) return;
    // Keeps a second click from saving the same receipt again until FormActivate enables the
    // button.
    ui->btnSave->setEnabled(false);
    // The contract now belongs to a saved receipt; were its code left in the session, FormClose
    // would delete it.
    session().CurContractSn.clear();
    if (StrIsTrue(SysParam("cs_djzddy"))) {
        Report rep;
        // Prints the stored receipt under the number SavePurchase returned, not the entry page,
        // which activateAgain is about to reset.
        PrepareStoredDocReport(rep, SysParams().PurchaseTemplate, r.docNo, "cgjh");
        rep.print();
    }
    activateAgain();
}

QList<QPair<QString, QString>> TF_Cgjh::entryPrintVariables() const {
    // Taken from the controls as they stand, because the receipt is not stored yet when it is
    // printed from the entry page.
    return EntryPrintVariables(header(), ui->comCk->currentText(), ui->comUser->currentText(),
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

void TF_Cgjh::btnExportClick() {
    if (!hasLines()) return;
    ExportGrid(this, ui->cxGrid1View, lines());
}

void TF_Cgjh::FormClose() {
    // A contract attached to a receipt that was never saved goes with it.
    if (!session().CurContractSn.isEmpty()) {
        DeleteContract(session().CurContractSn);
        // Cleared after the deletion, so closing again does not delete the same contract twice.
        session().CurContractSn.clear();
    }
}

void TF_Cgjh::keyPressEvent(QKeyEvent* e) {
    // The open supplier panel of the page shown takes its keys first.
    if (m_filterPanel->key(e->key()) || m_supplierPanel->key(e->key())) return;
    // Reached only when neither panel used the key. The filter panel is asked first, and the
    // supplier panel is not asked at all if that one takes it.
    TDocumentWindow::keyPressEvent(e);
}

bool TF_Cgjh::functionKey(int key) {
    if (key == Qt::Key_F2) {
        // The key follows the page: it adds a line on the entry page and repeats the search on the
        // pending page.
        if (ui->cxPage->currentIndex() == 0)
            ui->btnAdd->click();
        else
            m_pendingPage->search();
        return true;
    }
    if (key == Qt::Key_F9 && ui->cxPage->currentIndex() == 0) {
        // Without the right the button is hidden and nothing opens, yet the key still counts as
        // handled on the entry page.
        if (ui->btnNew->isVisible()) ui->btnNew->click();
        return true;
    }
    return false;
}

// The focused line's goods into the label queue: one label, when it carries a barcode and is not
// queued yet.
void TF_Cgjh::queueLineLabel() {
    if (!hasLines()) return;
    QueueGoodsLabel(currentLineValue("g_sn").toString());
    // Shown after the call in either case, so it does not tell whether a label was actually
    // queued.
    TF_Tips::Popup(QStringLiteral("商品条码添加操作执行完毕！"));
}

void TF_Cgjh::buildMenus() {
    m_entryMenu = new QMenu(this);
    onTriggered(m_entryMenu->addAction(QStringLiteral("新增商品(&V)")), &TF_Cgjh::btnAddClick);
    QAction* modi = m_entryMenu->addAction(QStringLiteral("修改商品(&W)"));
    onTriggered(modi, &TF_Cgjh::btnModiClick);
    QAction* dele = m_entryMenu->addAction(QStringLiteral("删除商品(&X)"));
    onTriggered(dele, &TF_Cgjh::btnDeleClick);
    QMenu* print = m_entryMenu->addMenu(QStringLiteral("打印单据(&Y)"));
    onTriggered(print->addAction(QStringLiteral("打印单据(&Y)")), &TF_Cgjh::btnPrintClick);
    onTriggered(print->addAction(QStringLiteral("预览单据(&Z)")), &TF_Cgjh::btnPreviewClick);
    // Created without text because its caption depends on the panel's state and is set each time
    // the menu opens.
    QAction* barcode = m_entryMenu->addAction(QString());
    onTriggered(barcode, &TF_Cgjh::toggleBarcodePanel);
    QAction* label = m_entryMenu->addAction(QStringLiteral("添加到条码打印(&T)"));
    onTriggered(label, &TF_Cgjh::queueLineLabel);
    // The actions are captured as pointers by value, since the local variables end with this
    // method while the menu, which owns the actions, lives on.
    connect(m_entryMenu, &QMenu::aboutToShow, this, [this, modi, dele, print, barcode, label] {
        const bool any = hasLines();
        // A submenu is greyed out through its menuAction(). Adding goods and the barcode panel
        // entry stay enabled, as neither needs a line.
        for (QAction* a : {modi, dele, print->menuAction(), label})
            a->setEnabled(any);
        barcode->setText(m_barcodePanel->isShown() ? QStringLiteral("隐藏条码输入面板(&Z)")
                                                   : QStringLiteral("显示条码输入面板(&Z)"));
    });
    AttachGridMenu(ui->cxGrid1View, m_entryMenu);

    // The barcode panel's own menu: closing it and the two options of the scan.
    m_barcodeMenu = m_barcodePanel->setMenuButton(ui->btnBarcodeMenu, QStringLiteral("隐藏条码输入面板(&X)"));
    m_barcodeMenu->setObjectName("popupBarcode");
    // Both ticks are read by scan(): this one goes along with the request, the next one opens the
    // editor on the scanned line.
    m_noRepeat = m_barcodePanel->addTick(QStringLiteral("同一条码不能重复添加商品(&Y)"));
    m_openEditor = m_barcodePanel->addTick(QStringLiteral("添加完商品后打开修改窗口(&Z)"));

    // The import and export menu is the context menu of "添加合同".
    m_importMenu = new QMenu(this);
    onTriggered(m_importMenu->addAction(QStringLiteral("从Excel导入采购进货单(&E)")),
                &TF_Cgjh::btnImportClick);
    onTriggered(m_importMenu->addAction(QStringLiteral("导出采购进货单到Excel(&X)")),
                &TF_Cgjh::btnExportClick);
    ui->btnContract->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position arrives in the button's coordinates, while popup() expects screen
    // coordinates.
    connect(ui->btnContract, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_importMenu->popup(ui->btnContract->mapToGlobal(p)); });
}
