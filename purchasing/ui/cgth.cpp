/*
 * Runs the purchase return window: an entry page for a new return and a second page for pending
 * ones. Lines are added, edited or deleted through other windows and re-read with reloadLines, and
 * linesChanged then adapts the header, buttons and amounts. Saving passes everything from header()
 * to SavePurchaseReturn and starts the next document. Alternatively takeWholeReturn stages a
 * complete receipt, whose number stays in m_wholeSource until the return is saved or the window
 * closed. The session's SubModuleCode decides which page context() describes, and its ModuleCode
 * tells who opened a window.
 */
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
#include "supplierpanel.h"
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
// Given to the columns as a function, not as a value, so the right is looked up when a column's
// visibility is decided and not when the column list is built.
bool cost() {
    return SysParams().CanSeeCostPrice;
}
bool taxCols() {
    return CanSeePrice(SysParam("cs_hs"), "cj");
}
} // namespace

// Builds the line columns, with the document number after the id when withNumber is set. The id
// must stay in the list, because editing and deleting read it from the current line.
QList<ColumnSpec> TF_Cgth::lineColumns(bool withNumber) {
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

TF_Cgth::TF_Cgth(QWidget* parent)
    : TDocumentWindow(parent), ui(new Ui::TF_Cgth) {
    ui->setupUi(this);
    build();
    buildMenus();
}

TF_Cgth::~TF_Cgth() {
    // The hand-back set in build() captures this window. It is removed before the window goes, or
    // a later employee pick would call into a destroyed object.
    SetHandlerHandBack(QStringLiteral("th"), nullptr);
    delete ui;
}

void TF_Cgth::build() {
    // Tells the base class which tables, number field, date, grid and footer make up the entry
    // page.
    bindEntry(PurchaseReturnTables(), ui->jsn, ui->dateTh, ui->cxGrid1View, nullptr, ui->lblFooter1);
    setLineColumns(lineColumns(false));
    connect(ui->btnYhzhClose, &QPushButton::clicked, ui->pnlYhzh, &QWidget::hide);
    // A typed name is not a supplier: the return needs one taken from the panel.
    m_supplierPanel = new TSupplierPanel({.name = ui->tghs,
                                          .open = ui->btnGhs,
                                          .panel = ui->pnlGhs,
                                          .grid = ui->gridGhs,
                                          .ok = ui->btnGhsOK,
                                          .close = ui->btnGhsExit,
                                          .key = ui->tGhsKey,
                                          .modify = ui->btnGhsModi},
                                         {.trimTyped = true, .clearKey = true}, this);
    m_supplierPanel->onChanged([this] { reloadSuppliers(); });
    onClick(ui->btnAdd, &TF_Cgth::btnAddClick);
    onClick(ui->btnWhole, &TF_Cgth::btnWholeClick);
    onClick(ui->btnModi, &TF_Cgth::btnModiClick);
    onClick(ui->btnDele, &TF_Cgth::btnDeleClick);
    onClick(ui->btnSave, &TF_Cgth::btnSaveClick);
    onClick(ui->btnUser, &TF_Cgth::btnUserClick);
    onClick(ui->btnDjbz, &TF_Cgth::btnDjbzClick);
    onClick(ui->btnExit, [this] { close(); });
    onSignal(ui->cxGrid1View, &QTableView::doubleClicked, [this] { btnModiClick(); });
    bindKeys(ui->btnSave, ui->btnExit);
    // The employee picker refills the employee list and selects the one chosen there.
    SetHandlerHandBack(QStringLiteral("th"), [this](const ComboItems& items) {
        FillCombo(ui->comUser, items);
        if (items.current >= 0) ui->comUser->setCurrentIndex(items.current);
    });
    // Focus changes on these widgets reach eventFilter, which shows or hides the account panel and
    // the two picker buttons. A field left out of this list would leave them as they were when it
    // gets the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tsfje, ui->tyfje, ui->tghs, ui->comCk, ui->comUser,
                                                      ui->dateTh, ui->tnote, ui->cxGrid1View})
        w->installEventFilter(this);

    buildPendingPage();
    for (QLineEdit* e : {ui->tghs, ui->tGhsKey, ui->tnote, ui->tShGhs})
        InstallSearchKeyFilter(e);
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
    // The items that need a line are switched as the menu opens, so nothing has to update them
    // when lines come and go. Printing is a submenu and is disabled through its menu action.
    connect(m_entryMenu, &QMenu::aboutToShow, this, [this, modi, dele, print] {
        const bool any = hasLines();
        modi->setEnabled(any);
        dele->setEnabled(any);
        print->menuAction()->setEnabled(any);
    });
    ui->cxGrid1View->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as the grid the position is relative to the viewport, so it is mapped
    // from there. Mapping from the grid itself would shift the menu by the header's size.
    connect(ui->cxGrid1View, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_entryMenu->popup(ui->cxGrid1View->viewport()->mapToGlobal(p)); });
    auto* printButton = new QMenu(this);
    onTriggered(printButton->addAction(QStringLiteral("打印单据(&W)")), &TF_Cgth::btnPrintClick);
    onTriggered(printButton->addAction(QStringLiteral("预览单据(&X)")), &TF_Cgth::btnPreviewClick);
    ui->btnPrint->setMenu(printButton);
}

// Puts the header back to its defaults for a fresh return. It is not called while a whole return
// is staged, whose header it would overwrite.
void TF_Cgth::startDocument() {
    Session& s = session();
    ui->pnlGhs->hide();
    ui->pnlYhzh->hide();
    ui->btnGhs->show();
    ui->tghs->setEnabled(true);
    ui->comCk->setEnabled(true);
    // Name and code are set together: the field shows the name, while the lines and the saved
    // header use CurSupplierSn.
    ui->tghs->setText(GetDefaultSupplierName());
    s.CurSupplierSn = GetDefaultSupplierSn();
    ui->tyfje->setText("0");
    ui->tsfje->setText("0");
    ui->tfpno->clear();
    ui->tfpje->setText("0");
    ui->tnote->clear();
    // The employee's name is remembered before the list is refilled, so the next return starts
    // with the same employee if still listed. The warehouse goes back to the default instead.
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

// Prepares the page in one of two ways: a fresh return with default header and new number, or a
// staged whole return whose header and lines are kept. It also runs after each save.
void TF_Cgth::FormActivate() {
    // Saving disables this button, so each activation enables it again, even one that returns just
    // below. The flag tested there is read and cleared in one step and therefore spares a single
    // activation only.
    ui->btnSave->setEnabled(true);
    // Shown for the whole-document return just staged: the page stays as filled.
    if (std::exchange(m_keepStaged, false)) return;
    Session& s = session();
    // A whole-document return has filled the header and the lines: only a fresh return starts anew.
    const bool whole = !m_wholeSource.isEmpty();
    if (!whole) startDocument();
    // Makes context() read the entry page; with "cgthsh" it would read the pending page's current
    // row.
    s.SubModuleCode = QStringLiteral("cgth");
    ui->cxPage->setCurrentIndex(0);
    ui->pnlShGhs->hide();
    ui->btnUser->hide();
    ui->btnDjbz->hide();
    reloadSuppliers();

    ui->btnGhsModi->setVisible(HasRight("qtcz", 2));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tyfje, ui->tsfje})
        w->setVisible(cost());
    // The invoice number and amount, with their labels, appear only when the setting cs_kp is on.
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->tfpno, ui->tfpje, ui->lblFpno, ui->lblFpje})
        w->setVisible(invoice);

    // A staged whole return keeps its number, since its lines are filed under it. In the other
    // case a new document dated today is begun.
    if (whole && !docNo().isEmpty())
        reloadLines();
    else
        newDocument(Clock::now().date());
    // Applies the present columns once more, so that their visibility follows the rights and
    // settings valid now.
    setLineColumns(lines().columns());
    m_pendingPage->activate();
}

SourceRows TF_Cgth::entryLines(const QString& docNo) {
    return RowsOfQuery(ReturnEntryLines(docNo));
}

// Lines belong to one supplier and one warehouse, so both are locked while a line exists; deleting
// the last line releases them.
void TF_Cgth::linesChanged() {
    const bool any = hasLines();
    for (QWidget* b : std::initializer_list<QWidget*>{ui->btnModi, ui->btnDele, ui->btnPrint})
        b->setVisible(any);
    ui->comCk->setEnabled(!any);
    ui->tghs->setEnabled(!any);
    ui->btnGhs->setVisible(!any);
    updateBottomJe();
}

// Shows the amount due from the lines. With cs_cgje at "0" the received amount follows it: a due
// of 120.5 puts 120.5 in both fields. With another value the received amount is left alone.
void TF_Cgth::updateBottomJe() {
    const Decimal due = ReturnEntryDue(docNo());
    ui->tyfje->setText(due.toString());
    if (SysParam("cs_cgje").trimmed() == QLatin1String("0")) ui->tsfje->setText(due.toString());
}

// Describes the document that a line editor works on. On the pending page everything comes from
// the current row, and without a row the context comes back unfilled. On the entry page it comes
// from the header fields and the session's supplier.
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

void TF_Cgth::reloadSuppliers() {
    // The entry page and the pending filter each have a supplier panel of their own, so a change
    // made through one must be reloaded in both.
    m_supplierPanel->reload();
    m_filterPanel->reload();
}

ListModel& TF_Cgth::suppliers() {
    return m_supplierPanel->list();
}

// Arranges the page by focus. The received amount may open the account panel, the amount due
// leaves it as it is, and another watched field closes it. The two amount fields also leave the
// picker buttons unchanged.
bool TF_Cgth::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == ui->tsfje) {
            const QString cash = SysParam("cs_xjyh").trimmed();
            // Only "0" and "False" in upper or lower case turn the panel off; another value shows
            // it.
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
    // The filter only watches: the event still goes to the base class, so the fields keep their
    // normal focus handling.
    return TDocumentWindow::eventFilter(watched, event);
}

// The result comes back through the hand-back registered in build(), so the code must be the same
// "th" there and here.
void TF_Cgth::btnUserClick() {
    PickHandler(QStringLiteral("th"));
}

// A chosen remark replaces the text and is cut to 100 characters. Cancelling or an empty choice
// keeps what was typed. OpenerCode is set only while the remarks window runs.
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
    // Set again because the session may still name the pending page, in which case context() would
    // describe that document instead of this one.
    session().SubModuleCode = QStringLiteral("cgth");
    WindowRegistry::showModal<TF_Cgth_Add>();
    reloadLines();
}

// Opens the line editor for one line. The module code selects the editor's mode, while the
// document comes from context() and so depends on SubModuleCode. Callers reload the lines
// themselves afterwards.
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

// Opens the in/return query so that a whole receipt can be chosen. It needs an empty entry page, a
// supplier name, a warehouse and an employee, and each check ends the method with its own message.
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
    // While OpenMenuWindow runs, this code tells takeWholeReturn that the request came from this
    // page. It then neither activates the page anew nor marks the next activation to be skipped.
    s.ModuleCode = QStringLiteral("cgth");
    OpenMenuWindow(QStringLiteral("TF_Jthcx"));
    s.ModuleCode.clear();
    reloadLines();
}

// Collects the entry page for saving and printing. Warehouse and employee go in as codes, the
// account as its displayed text. wholeSource is empty for a return entered line by line.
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

// The outcome's message and the saved flag are separate, and only the flag decides whether the
// page moves on. After a failed save the input stays in place and the button stays enabled.
void TF_Cgth::btnSaveClick() {
    const DocSaveResult r = SavePurchaseReturn(header());
    refuse(r.outcome);
    if (!r.saved) return;
    ui->btnSave->setEnabled(false);
    // Must come before the reactivation: FormActivate would otherwise take the saved document for
    // a staged whole return and skip startDocument.
    m_wholeSource.clear();
    activateAgain();
}

// Combines the header as it stands on the page with the displayed warehouse and employee names,
// and an amount due calculated from the lines. Printing and preview share it, so both show the
// same values.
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

// The receipt is forgotten only when the window really closes. If closing is refused, the staged
// lines remain and still need their source number when saved.
bool TF_Cgth::FormCloseQuery() {
    const bool close = TDocumentWindow::FormCloseQuery();
    if (close) m_wholeSource.clear();
    return close;
}

// A key goes to the pending filter's panel, then to the entry page's supplier panel, then to F5,
// and last to the base class. The first to take it ends the search, so an open panel can use a key
// that otherwise saves.
void TF_Cgth::keyPressEvent(QKeyEvent* e) {
    // The open supplier panel of the page shown takes its keys first.
    if (m_filterPanel->key(e->key()) || m_supplierPanel->key(e->key())) return;
    // F5 saves the entry page whichever page is shown.
    if (e->key() == Qt::Key_F5 && ui->btnSave->isEnabled()) {
        Guard([this] { btnSaveClick(); });
        return;
    }
    TDocumentWindow::keyPressEvent(e);
}

// F2 adds goods on the entry page and searches on the pending page. Returning false leaves other
// keys to the caller.
bool TF_Cgth::functionKey(int key) {
    if (key == Qt::Key_F2) {
        if (ui->cxPage->currentIndex() == 0)
            btnAddClick();
        else
            searchPending();
        return true;
    }
    return false;
}

// ---- whole-document return, staged by the in/return query ----

Outcome TF_Cgth::takeWholeReturn(const QString& receiptNo) {
    // Without the code set by btnWholeClick the request comes from outside, so the page is
    // activated first. That gives it a fresh header and number before the lines are checked and
    // the receipt is staged.
    if (session().ModuleCode != QLatin1String("cgth")) FormActivate();
    // Lines the operator left on the entry page would go back with the receipt.
    if (hasLines()) return Outcome::refuse(QStringLiteral("请先保存本次的退货单据！"));
    PurchaseWholeReturn fill;
    // Runs before a field is touched, so a refused receipt leaves the header as it was and
    // m_wholeSource unset.
    const Outcome o = PreparePurchaseWholeReturn(receiptNo, ownDocNo(), fill);
    if (!o.ok) return o;
    m_wholeSource = receiptNo;
    // For a request from outside, the window is activated once more when shown. The flag makes
    // that activation return early, so the amounts and header filled in below survive.
    m_keepStaged = session().ModuleCode != QLatin1String("cgth");
    // The lines first: the amounts shown are the receipt's, not those the lines add up to.
    reloadLines();
    // updateBottomJe writes these same two fields when the lines change, so setting them any
    // earlier would lose the receipt's figures.
    ui->tyfje->setText(fill.due.toString(2));
    ui->tsfje->setText(fill.received.toString(2));
    ui->tnote->setText(fill.note);
    ui->tghs->setText(fill.supplierName);
    // Set along with the name above, because saving and context() take the supplier from the
    // session and not from the text field.
    session().CurSupplierSn = fill.supplierSn;
    ui->tfpno->setText(fill.invoiceNo);
    ui->tfpje->setText(fill.invoiceAmount.toString(2));
    // A warehouse missing from the list gives index -1 and so no selection. An employee who is not
    // found leaves the present selection in place.
    ui->comCk->setCurrentIndex(ui->comCk->findText(fill.warehouseName));
    const int user = ui->comUser->findText(fill.userName);
    if (user >= 0) ui->comUser->setCurrentIndex(user);
    ui->comYhzh->setCurrentIndex(ui->comYhzh->count() ? 0 : -1);
    ui->pnlGhs->hide();
    return o;
}
