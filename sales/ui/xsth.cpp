/*
 * Runs the entry page of one customer return: the header is chosen, goods lines are added singly
 * or copied from a whole sale, and saving starts the next empty document. The lines are stored
 * under the document number and changed there by the picker and the line editor, so the commands
 * reload them afterwards, and linesChanged then adjusts buttons, locks and amounts. m_whole
 * together with the session's ReturnSourceDocNo marks a whole-document return; the two are set and
 * cleared as a pair around saving and closing. The session's SubModuleCode decides whether picker
 * and editor work for the entry page or for a pending return.
 */
#include "xsth.h"
#include "clock.h"
#include "core/pendingdocs.h"
#include "core/spxs.h"
#include "customerpanel.h"
#include "defaults.h"
#include "docreport.h"
#include "formkit.h"
#include "gridmenu.h"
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
#include "xsth_sele.h"
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>

using namespace sales;
using namespace formkit;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");
// Used for the price columns and for the two amount fields, so that they appear and disappear
// together.
bool canSeeSalesPrice() {
    return SysParams().CanSeeSalesPrice;
}
} // namespace

TF_Xsth::TF_Xsth(QWidget* parent)
    : TDocumentWindow(parent), ui(new Ui::TF_Xsth), m_pendingCustomers(new ListModel(this)) {
    ui->setupUi(this);
    build();
}

TF_Xsth::~TF_Xsth() {
    // The function registered in build() captures this window. It has to be withdrawn before the
    // widgets go, or the salesman picker would call into a destroyed object.
    SetHandlerHandBack(QStringLiteral("xsth"), nullptr);
    delete ui;
}

void TF_Xsth::build() {
    onClick(ui->btnUser, [] { PickHandler(QStringLiteral("xsth")); });
    // The salesman picker hands its refilled list back here.
    SetHandlerHandBack(QStringLiteral("xsth"), [this](const ComboItems& items) {
        FillCombo(ui->comUser, items);
        // A negative index means the picker named no salesman; the selection is then left as
        // FillCombo made it.
        if (items.current >= 0) ui->comUser->setCurrentIndex(items.current);
    });
    connect(ui->btnYhzhClose, &QPushButton::clicked, ui->pnlYhzh, &QWidget::hide);
    // These fields report their focus to eventFilter, which shows or hides the account panel and
    // the salesman button.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->tyfje, ui->tssje, ui->tkhName, ui->comCk, ui->comUser, ui->tnote})
        w->installEventFilter(this);
    m_customerPanel = new TCustomerPanel(
        {ui->tkhName, ui->btnKh, ui->pnlKh, ui->gridKh, ui->btnKhOK, ui->btnKhExit, ui->comUser, ui->tKhKey},
        CustomerSearchFields(), false, this);

    // The conditions are functions, not values, so rights and settings can be asked again after
    // the window has been built; FormActivate relies on this.
    const auto price = [] { return canSeeSalesPrice(); };
    const auto tax = [] { return CanSeePrice(SysParam("cs_hs"), "xs"); };
    const auto retail = [] { return StrIsTrue(SysParam("cs_lsj")); };
    ui->cxGrid1View->installEventFilter(this);
    bindEntry(ReturnTables(), ui->gldjh, ui->dateCg, ui->cxGrid1View, nullptr, ui->lblFooter1);
    // The id column is the key of the stored line: btnModiClick and btnDeleClick read it through
    // currentLineValue, so it must stay in the list even though it means nothing to the user.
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

    buildPendingPage();

    for (QLineEdit* e : {ui->tkhName, ui->tKhKey, ui->tGhsName})
        InstallSearchKeyFilter(e);
    bindKeys(ui->btnSave, ui->btnExit);
    onClick(ui->btnAdd, &TF_Xsth::btnAddClick);
    onClick(ui->btnWhole, &TF_Xsth::btnWholeClick);
    onClick(ui->btnModi, &TF_Xsth::btnModiClick);
    onClick(ui->btnDele, &TF_Xsth::btnDeleClick);
    auto* printMenu = new QMenu(this);
    printMenu->addActions({ui->actPrint, ui->actPreview});
    onTriggered(ui->actPrint, &TF_Xsth::btnPrintClick);
    onTriggered(ui->actPreview, &TF_Xsth::btnPreviewClick);
    ui->btnPrint->setMenu(printMenu);
    onClick(ui->btnSave, &TF_Xsth::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    onClick(ui->btnKhModi, &TF_Xsth::btnKhModiClick);
    onSignal(ui->cxGrid1View, &QTableView::doubleClicked, [this] { btnModiClick(); });
    auto* entryMenu = new QMenu(this);
    entryMenu->setObjectName("popupEntry");
    entryMenu->addActions({ui->actAdd, ui->actModi, ui->actDele, ui->actPrintDoc, ui->actPreviewDoc});
    onTriggered(ui->actAdd, &TF_Xsth::btnAddClick);
    onTriggered(ui->actModi, &TF_Xsth::btnModiClick);
    onTriggered(ui->actDele, &TF_Xsth::btnDeleClick);
    onTriggered(ui->actPrintDoc, &TF_Xsth::btnPrintClick);
    onTriggered(ui->actPreviewDoc, &TF_Xsth::btnPreviewClick);
    // The state is set each time the menu opens, since lines come and go. Adding stays available
    // on an empty document; changing, deleting and printing need a line.
    onSignal(entryMenu, &QMenu::aboutToShow, [this] {
        for (QAction* a : {ui->actModi, ui->actDele, ui->actPrintDoc, ui->actPreviewDoc})
            a->setEnabled(hasLines());
    });
    AttachGridMenu(ui->cxGrid1View, entryMenu);
}

// Runs for each new document. The salesman's name is read before the list is refilled, because
// refilling replaces the entries it was chosen from.
void TF_Xsth::fillLists() {
    const QString previous = ui->comUser->currentText();
    ComboItems users;
    // With "1" the list comes from FillSalesmanCombo together with its selection. Otherwise the
    // users with a nonzero u_xs are listed and the previous salesman is selected again.
    if (SysParam("cs_xsyh") == QLatin1String("1")) {
        FillSalesmanCombo(users, "u_name", "u_sn");
        FillCombo(ui->comUser, users);
    } else {
        FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_xs <> 0", "id", "u_sn");
        FillCombo(ui->comUser, users);
        // The first time there is no previous name and entry 0 is taken. If the name has since
        // left the list, findText gives -1 and no salesman is selected.
        ui->comUser->setCurrentIndex(previous.isEmpty() ? 0 : ui->comUser->findText(previous));
    }
    FillOperatorWarehouses(ui->comCk);
    const int w = ui->comCk->findText(GetDefaultWarehouseName());
    // If the default warehouse is not among, say, three listed ones, findText gives -1 and entry 0
    // is taken. An empty list gives -1, which btnAddClick and btnWholeClick turn away by the
    // count.
    ui->comCk->setCurrentIndex(w >= 0 ? w : (ui->comCk->count() ? 0 : -1));
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(ui->comYhzh, accounts);
    ui->comYhzh->setCurrentIndex(accounts.size() > 0 ? 0 : -1);
}

void TF_Xsth::FormActivate() {
    ui->btnSave->setEnabled(true);
    Session& s = session();
    // Both marks must be present to keep the header that takeWholeReturn filled before the window
    // was shown. In every other case the page starts over with defaults and a new document, and a
    // lone m_whole is dropped.
    if (!(m_whole && !s.ReturnSourceDocNo.isEmpty())) {
        m_whole = false;
        ui->pnlKh->hide();
        ui->tkhName->setEnabled(true);
        ui->comCk->setEnabled(true);
        ui->btnKh->setVisible(true);
        ui->btnKh->setEnabled(true);
        ui->tkhName->setText(GetDefaultCustomerName());
        // Name and code of the customer are set together, because btnAddClick demands both.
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
    // Picker and editor find their target through this code. It is set again on each activation
    // because work on a pending return uses "xsthsh".
    s.SubModuleCode = QStringLiteral("xsth");
    ui->cxPage->setCurrentIndex(0);
    reloadCustomers();
    ui->pnlYhzh->hide();
    // The button appears only while the salesman list has the focus; see eventFilter.
    ui->btnUser->hide();
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->tfpno, ui->tfpje, ui->lblFpno, ui->lblFpje})
        w->setVisible(invoice);
    ui->btnKhModi->setVisible(HasRight("qtcz", 3));
    ui->tyfje->setVisible(canSeeSalesPrice());
    ui->tssje->setVisible(canSeeSalesPrice());
    // Setting the same columns again makes their conditions count anew, so a changed right or
    // setting shows without rebuilding the window.
    setLineColumns(lines().columns());
    m_pendingPage->activate();
}

SourceRows TF_Xsth::entryLines(const QString& docNo) {
    return RowsOfQuery(ReturnEntryLines(docNo));
}

void TF_Xsth::linesChanged() {
    const bool any = hasLines();
    ui->btnModi->setVisible(any);
    ui->btnDele->setVisible(any);
    ui->btnPrint->setVisible(any);
    // Lines are entered for one customer and one warehouse, so both are locked from the first line
    // on and freed when the last is deleted. A whole return keeps them locked even without lines.
    ui->tkhName->setEnabled(!any && !m_whole);
    ui->comCk->setEnabled(!any && !m_whole);
    ui->btnKh->setEnabled(!any && !m_whole);
    if (m_whole) return; // the amounts are the sale's
    const Decimal due = ReturnEntryDue(docNo());
    ui->tyfje->setText(due.toString(2));
    // With "0" the refund follows the amount due: lines worth 120.5 put "120.50" into both fields,
    // replacing what was typed. With any other value the refund stays as entered.
    if (SysParam("cs_xsje") == QLatin1String("0")) ui->tssje->setText(due.toString(2));
}

// The single place that tells picker and editor where they work. Whoever opens them must set
// SubModuleCode first, or lines would be aimed at the wrong document.
ReturnContext TF_Xsth::context() {
    if (session().SubModuleCode == QLatin1String("xsthsh")) return PendingContext(*m_pendingPage, "th_xsrq");
    return EntryPageContext(*ui, docNo(), dateText());
}

void TF_Xsth::btnKhModiClick() {
    const int r = currentRow(ui->gridKh, m_customerPanel->list());
    if (r < 0 || !HasRight("qtcz", 3)) return;
    TF_Khgl_Modi& form = WindowRegistry::get<TF_Khgl_Modi>();
    // The party has to be set before the dialog runs. The lists are reloaded afterwards however
    // the dialog ended.
    form.setParty(m_customerPanel->list().text(r, "kh_sn"));
    Modal().run(form);
    reloadCustomers();
}

void TF_Xsth::reloadCustomers() {
    m_customerPanel->reload();
    // The pending page has its own customer list, so the query is opened a second time for it. The
    // slot is closed only after load has read the rows.
    QuerySlot& again = OpenCustomerList();
    m_pendingCustomers->load(again.query());
    again.close();
}

void TF_Xsth::btnAddClick() {
    if (ui->comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    // A name typed without choosing a customer leaves the code empty, and a code can outlive a
    // cleared name, so both are tested.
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
    // A whole return copies the sale's lines under the number shown here, which would mix them
    // with lines already entered.
    if (hasLines()) {
        ShowInfo(QStringLiteral("请先保存本次的退货单据！"));
        return;
    }
    if (ui->tkhName->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择客户！"));
        return;
    }
    // The query may be the very window that opened this one through its own whole-return command.
    // It is still visible underneath then, so it is not opened a second time.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TF_Xsdjcx") && w->isVisible()) {
            ShowInfo(QStringLiteral("“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！"));
            return;
        }
    // This code makes the query hand the chosen document to this window and close, instead of
    // opening a return window itself. It is cleared afterwards so that the query behaves normally
    // when opened from elsewhere.
    session().ModuleCode = QStringLiteral("xsth");
    OpenMenuWindow(QStringLiteral("TF_Xsdjcx"));
    session().ModuleCode.clear();
    reloadLines();
}

// Called by the query before takeWholeReturn. Customer, amounts and note are left alone here
// because that call overwrites them.
void TF_Xsth::freshDocument() {
    m_whole = false;
    fillLists();
    newDocument(Clock::now().date());
}

void TF_Xsth::takeWholeReturn(const WholeReturnFill& fill) {
    // Must be set before reloadLines() below: linesChanged would otherwise replace the sale's
    // amounts with those computed from the lines.
    m_whole = true;
    session().ReturnSourceDocNo = fill.saleNo;
    ui->tyfje->setText(fill.due.toString(2));
    ui->tssje->setText(fill.refund.toString(2));
    ui->tnote->setText(fill.note);
    ui->tkhName->setText(fill.customerName);
    session().CurCustomerSn = fill.customerSn;
    ui->tfpno->setText(fill.invoiceNo);
    ui->tfpje->setText(fill.invoiceAmount.toString(2));
    // Warehouse and salesman are matched by their shown names, so the lists must have been filled
    // before; a name that is not listed leaves the box without a selection.
    ui->comCk->setCurrentIndex(ui->comCk->findText(fill.warehouseName));
    ui->comUser->setCurrentIndex(ui->comUser->findText(fill.userName));
    ui->comYhzh->setCurrentIndex(ui->comYhzh->count() ? 0 : -1);
    // The customer is the sale's and cannot be picked anew. FormActivate shows the button again
    // for the next ordinary document.
    ui->btnKh->setVisible(false);
    reloadLines();
}

// Takes warehouse and customer from context(), so it works for either page. The caller sets
// ModuleCode beforehand; it is cleared here together with the picked goods once the editor closes.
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

// Saving and printing both read the page through this method, so the printed header agrees with
// what would be saved. The source number is passed on only for a whole return.
ReturnHeader TF_Xsth::header() const {
    ReturnHeader h;
    ReadEntryHeader(*ui, h, docNo(), dateText());
    h.refund = Decimal::fromString(ui->tssje->text());
    if (m_whole) h.wholeSource = session().ReturnSourceDocNo;
    return h;
}

void TF_Xsth::btnSaveClick() {
    const ReturnSaveResult r = SaveReturn(header());
    // The outcome is reported first, whether or not the document was saved; saved alone decides
    // what follows. After a failure the page keeps its contents for correction.
    refuse(r.outcome);
    if (!r.saved) return;
    // Blocks a second save of the same document until FormActivate enables the button again.
    ui->btnSave->setEnabled(false);
    // Both marks go before the new activation, since FormActivate would otherwise keep the header
    // of the document just saved.
    m_whole = false;
    session().ReturnSourceDocNo.clear();
    activateAgain();
}

QList<QPair<QString, QString>> TF_Xsth::entryPrintVariables() const {
    return ReturnPrintVariables(header(), ui->comCk->currentText(), ui->comUser->currentText(),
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
        // With the setting off, focus on an amount leaves the panel as it is, which is hidden
        // since the activation. Focus on another watched widget, the line grid included, hides it.
        if (amount && OnUnlessOff(SysParam("cs_xjyh")))
            ui->pnlYhzh->show();
        else if (!amount)
            ui->pnlYhzh->hide();
        // The salesman picker is offered while the salesman list has the focus.
        ui->btnUser->setVisible(watched == ui->comUser);
    }
    // Events are only observed here and still go on to the base class.
    return TDocumentWindow::eventFilter(watched, event);
}

bool TF_Xsth::FormCloseQuery() {
    // The base decides first, because saveFromClose may save during the question and header() then
    // still needs the source number. A refused close also keeps the whole return intact.
    const bool close = TDocumentWindow::FormCloseQuery();
    if (close) {
        m_whole = false;
        session().ReturnSourceDocNo.clear();
    }
    return close;
}

void TF_Xsth::keyPressEvent(QKeyEvent* e) {
    // Open customer panels get the key first, this page's own before the pending page's. Otherwise
    // Escape would go to the window instead of closing just the panel.
    if (m_customerPanel->panelKey(e->key())) return;
    if (ui->pnlShKh->isVisible() && (e->key() == Qt::Key_F5 || e->key() == Qt::Key_Escape)) {
        if (e->key() == Qt::Key_F5)
            ui->btnShKhOK->click();
        else
            ui->pnlShKh->hide();
        return;
    }
    TDocumentWindow::keyPressEvent(e);
}

bool TF_Xsth::functionKey(int key) {
    if (key == Qt::Key_F2) {
        // Page 0 is the entry page, where F2 adds goods; on the other page it searches. Going
        // through click() means that a disabled button also disables its key.
        findChild<QPushButton*>(ui->cxPage->currentIndex() == 0 ? "btnAdd" : "btnSearch")->click();
        return true;
    }
    if (key == Qt::Key_F7) {
        ui->btnWhole->click();
        return true;
    }
    return false;
}
