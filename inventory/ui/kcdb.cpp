/*
 * Runs the stock transfer window: an entry tab for a new document, a tab of pending documents and
 * a query tab. Lines come into the entry by scan or through the picker and are changed in the line
 * editor; each of these steps ends in reloadLines, which brings the grid up to date. The session's
 * SubModuleCode decides whether context() describes the entry or a pending document, so it has to
 * be right before the editor opens. A successful save starts the window afresh.
 */
#include "kcdb.h"
#include "ckxlh.h"
#include "clock.h"
#include "datemenu.h"
#include "datepresets.h"
#include "defaults.h"
#include "doclist.h"
#include "floatpanel.h"
#include "docreport.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "kcdb_add.h"
#include "kcdb_cx.h"
#include "kcdb_sele.h"
#include "listreport.h"
#include "menuregistry.h"
#include "rights.h"
#include "salescombos.h"
#include "session.h"
#include "settingscache.h"
#include "ui_kcdb.h"
#include "uikit.h"
#include "unapprovestock.h"
#include "user.h"
#include <QLabel>
#include <QMenu>
#include <QTableView>

using namespace inventory;

namespace {
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");
} // namespace

TF_Kcdb::TF_Kcdb(QWidget* parent)
    : TDocumentWindow(parent), ui(new Ui::TF_Kcdb), m_queryLines(new ListModel(this)) {
    ui->setupUi(this);
    for (auto*& m : m_query)
        m = new ListModel(this);
    m_queryGrids[0] = ui->gridCxDocs;
    m_queryGrids[1] = ui->gridCxSum;
    m_queryGrids[2] = ui->gridCxDetail;
    bindEntry(TransferTables(), ui->gldjh, ui->dateDb, ui->cxGrid1View, ui->tBarcode, ui->lblFooter1);
    setLineColumns(entryColumns());
    buildPendingPage();
    buildQueryPage();

    // The scan panel floats over the entry page at its left edge instead of taking a row of it.
    m_scanPanel = new FloatPanel(ui->pnlBarcode, ui->cxTab1);
    m_scanPanel->addGrip(ui->imgBarcode1);
    m_scanPanel->addGrip(ui->imgBarcode2);
    m_scanPanel->setCloseButton(ui->btnCloseBarcode);
    m_scanPanel->setMenuButton(ui->btnBarcodeMenu, QStringLiteral("隐藏条码输入面板(&Y)"));
    m_openEditor = m_scanPanel->addTick(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    m_scanPanel->setPlacement(0, 388, 150);
    InstallSearchKeyFilter(ui->tnote);
    bindKeys(ui->btnSave, ui->btnExit);
    onClick(ui->btnUser, &TF_Kcdb::btnUserClick);
    onClick(ui->btnAdd, &TF_Kcdb::btnAddClick);
    onClick(ui->btnModi, &TF_Kcdb::btnModiClick);
    onClick(ui->btnDele, &TF_Kcdb::btnDeleClick);
    onClick(ui->btnSave, &TF_Kcdb::btnSaveClick);
    onClick(ui->btnExit, [this] { close(); });
    auto* print = new QMenu(this);
    QAction* printDoc = print->addAction(QStringLiteral("打印单据(&W)"));
    QAction* previewDoc = print->addAction(QStringLiteral("预览单据(&X)"));
    onTriggered(printDoc, [this] { printEntry(false); });
    onTriggered(previewDoc, [this] { printEntry(true); });
    ui->btnPrint->setMenu(print);
    onSignal(ui->cxGrid1View, &QTableView::doubleClicked, [this] { btnModiClick(); });
    auto* entryMenu = new QMenu(this);
    onTriggered(entryMenu->addAction(QStringLiteral("增加商品(&W)")), &TF_Kcdb::btnAddClick);
    QAction* modi = entryMenu->addAction(QStringLiteral("修改商品(&X)"));
    QAction* dele = entryMenu->addAction(QStringLiteral("删除商品(&Y)"));
    onTriggered(modi, &TF_Kcdb::btnModiClick);
    onTriggered(dele, &TF_Kcdb::btnDeleClick);
    entryMenu->addAction(printDoc);
    entryMenu->addAction(previewDoc);
    QAction* panel = entryMenu->addAction(QString());
    onTriggered(panel, &TF_Kcdb::toggleBarcodePanel);
    // The menu offers what the page's buttons offer at that moment.
    connect(entryMenu, &QMenu::aboutToShow, this, [this, modi, dele, printDoc, previewDoc, panel] {
        for (QAction* a : {modi, dele, printDoc, previewDoc})
            a->setEnabled(hasLines());
        panel->setText(m_scanPanel->isShown() ? QStringLiteral("隐藏条码输入面板(&T)")
                                              : QStringLiteral("显示条码输入面板(&T)"));
    });
    AttachGridMenu(ui->cxGrid1View, entryMenu);
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this](int page) {
        if (page == 1) searchPending();
        if (page == 2) queryPageShown();
    });
    // Lets the handler picker send its list back to this window. The callback holds this, so the
    // destructor withdraws it under the same key; otherwise it would point at a destroyed window.
    SetHandlerHandBack("kcdb", [this](const ComboItems& handlers) {
        FillCombo(ui->comUser, handlers);
        if (handlers.current >= 0) ui->comUser->setCurrentIndex(handlers.current);
    });
}

TF_Kcdb::~TF_Kcdb() {
    SetHandlerHandBack("kcdb", nullptr);
    delete ui;
}

void TF_Kcdb::FormActivate() {
    Session& s = session();
    const bool fromAnalysis = s.OpenerCode == QLatin1String("yyfx");
    s.SubModuleCode = QStringLiteral("kcdb");
    ui->tnote->clear();
    m_filterOut.clear();
    m_filterIn.clear();
    m_filterUser.clear();
    fillHandlers(ui->comUser->currentText());
    FillOperatorWarehouses(ui->comCkOut);
    FillOperatorWarehouses(ui->comCkIn);
    const int def = ui->comCkOut->findText(GetDefaultWarehouseName());
    // The default warehouse if it is in the list, otherwise the first, and no choice in an empty
    // list.
    ui->comCkOut->setCurrentIndex(def >= 0 ? def : (ui->comCkOut->count() ? 0 : -1));
    // With two or more warehouses the second is preset, so when the source stands on the first the
    // two differ from the start.
    ui->comCkIn->setCurrentIndex(ui->comCkIn->count() > 1 ? 1 : (ui->comCkIn->count() ? 0 : -1));
    ui->comCkOut->setEnabled(true);
    ui->btnCxUncheck->setEnabled(HasRight("kcgl", 9));
    ui->btnCxPrint->setEnabled(SysParams().CanSeeCostPrice);
    newDocument(Clock::now().date());
    setLineColumns(lines().columns());
    m_pendingPage->activate();
    for (int t = 0; t < 3; ++t)
        ApplyColumnRules(m_queryGrids[t], *m_query[t]);
    ApplyColumnRules(ui->gridCxLines, *m_queryLines);
    m_scanPanel->show();
    ui->cxPage->setCurrentIndex(fromAnalysis ? 1 : 0);
    // setCurrentIndex fires nothing when the pending tab is already current, so the search is
    // started here as well.
    if (fromAnalysis) searchPending();
    ui->tBarcode->setFocus();
}

// Refills the handler box with the users whose u_kc is not 0 and chooses keep again. A name no
// longer in the list gives -1, which is no choice; an empty keep takes the first entry.
void TF_Kcdb::fillHandlers(const QString& keep) {
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_kc <> 0", "id", "u_sn");
    FillCombo(ui->comUser, users);
    // The first handler stands preset, as in the purchase and the sale, so a save is not first refused
    // for a handler nobody chose.
    ui->comUser->setCurrentIndex(keep.isEmpty() ? 0 : ui->comUser->findText(keep));
}

void TF_Kcdb::btnUserClick() {
    PickHandler(QStringLiteral("kcdb"));
}

SourceRows TF_Kcdb::entryLines(const QString& docNo) {
    return RowsOfQuery(EntryLines(docNo));
}

// Buttons that need a line vanish with the last one. The source warehouse is locked once a line
// exists, because lines are scanned and edited against that warehouse.
void TF_Kcdb::linesChanged() {
    const bool any = hasLines();
    ui->btnModi->setVisible(any);
    ui->btnDele->setVisible(any);
    ui->btnPrint->setVisible(any);
    ui->comCkOut->setEnabled(!any);
}

void TF_Kcdb::linesCopied(const QString& docNo) {
    if (docNo != this->docNo()) setDocNo(docNo);
    reloadLines();
    ui->comUser->setFocus();
}

// Describes the document a line editor works on. Under kcdbsh it is the pending row in focus, and
// with none the context comes back with its defaults; in other cases it is the entry on the first
// tab, with its number, source warehouse and date.
TransferContext TF_Kcdb::context() {
    TransferContext c;
    if (session().SubModuleCode == QLatin1String("kcdbsh")) {
        if (m_pendingPage->currentRow() < 0) return c;
        c.pending = true;
        c.docNo = m_pendingPage->currentNo();
        c.outWarehouse = m_pendingPage->currentText("ck_out");
        c.date = m_pendingPage->currentText("db_dbrq");
        return c;
    }
    c.docNo = docNo();
    c.outWarehouse = ComboCode(ui->comCkOut);
    c.date = dateText();
    return c;
}

// Adds a scanned item to the entry. A line id of 0 ends the scan early and leaves the text in the
// box. Otherwise the result may carry another document number, which is taken over before the
// reload so that the right lines are read.
void TF_Kcdb::scan(const QString& text) {
    ScanRequest r{text, ComboCode(ui->comCkOut), docNo(), dateText()};
    const ScanResult res = ScanTransferCode(r);
    refuse(res.outcome);
    if (res.lineId == 0) return;
    if (res.docNo != docNo()) setDocNo(res.docNo);
    reloadLines();
    const int row = lines().find("id", QString::number(res.lineId));
    if (row >= 0) ui->cxGrid1View->setCurrentIndex(lines().index(row, 1));
    ui->tBarcode->clear();
    if (m_openEditor->isChecked()) btnModiClick();
}

void TF_Kcdb::toggleBarcodePanel() {
    m_scanPanel->toggle();
    if (m_scanPanel->isShown()) ui->tBarcode->setFocus();
}

void TF_Kcdb::btnAddClick() {
    if (ui->comCkOut->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    // If kcdbsh still stood here, context() would describe the pending row instead of the entry.
    session().SubModuleCode = QStringLiteral("kcdb");
    TF_Kcdb_Add& picker = WindowRegistry::get<TF_Kcdb_Add>();
    picker.setOwner(this);
    Modal().run(picker);
    reloadLines();
}

// Opens the line editor on one row and returns when it closes. PickedKey has to be set before the
// run; afterwards both keys are cleared, including the ModuleCode that btnModiClick sets.
void TF_Kcdb::editLine(LineMode mode, qint64 rowId, const QString& goods) {
    Session& s = session();
    s.PickedKey = goods;
    const TransferContext c = context();
    TF_Kcdb_Sele& editor = WindowRegistry::get<TF_Kcdb_Sele>();
    editor.setTarget(mode, rowId, goods, c.outWarehouse);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Kcdb::btnModiClick() {
    if (!hasLines()) return;
    session().ModuleCode = QStringLiteral("kcdb");
    editLine(LineMode::Entry, currentLineValue("id").toLongLong(), currentLineValue("g_sn").toString());
    reloadLines();
}

void TF_Kcdb::btnDeleClick() {
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteTransferLine(currentLineValue("id").toLongLong());
    reloadLines();
}

// Takes the header from the widgets as they stand. Saving and printing share it, so a print-out
// shows choices not saved yet.
TransferHeader TF_Kcdb::header() const {
    TransferHeader h;
    h.docNo = docNo();
    h.outWarehouse = ComboCode(ui->comCkOut);
    h.inWarehouse = ComboCode(ui->comCkIn);
    h.outName = ui->comCkOut->currentText();
    h.inName = ui->comCkIn->currentText();
    h.userSn = ComboCode(ui->comUser);
    h.date = dateText();
    h.note = ui->tnote->text();
    return h;
}

void TF_Kcdb::btnSaveClick() {
    // The button is off during the save, so a second click can't start another one; it is on again
    // before a refusal is shown or the method returns early.
    ui->btnSave->setEnabled(false);
    const SaveResult r = SaveTransfer(header());
    ui->btnSave->setEnabled(true);
    refuse(r.outcome);
    if (!r.saved) return;
    // Reached after a successful save only; a refused document stays in the entry for correction.
    activateAgain();
}

void TF_Kcdb::printEntry(bool preview) {
    if (!hasLines()) return;
    if (ui->comCkOut->currentText() == ui->comCkIn->currentText()) {
        ShowInfo(QStringLiteral("调出仓库与调入仓库不能相同！"));
        return;
    }
    // A template named in the settings goes before the one from TransferTemplate().
    const QString tpl = SysParams().TransferTemplate.isEmpty() ? TransferTemplate() : SysParams().TransferTemplate;
    ShowEntryDocReport(this, tpl, EntryPrintVariables(header(), ui->comUser->currentText()), docNo(), "DB", preview);
}

// F2 does the main action of the tab on show: add goods, search the pending list or run the query.
// False for other keys tells the caller they were not used here.
bool TF_Kcdb::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    switch (ui->cxPage->currentIndex()) {
    case 0:
        ui->btnAdd->click();
        break;
    case 1:
        m_pendingPage->search();
        break;
    default:
        ui->btnCx->click();
        break;
    }
    return true;
}
