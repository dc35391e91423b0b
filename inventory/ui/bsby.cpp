/*
 * Runs the entry and pending pages of the loss and overflow window, and builds the shared frame
 * its query page uses. The constructor wires all three pages, and each activation then resets the
 * entry page to a new loss document. Goods are added through a modal picker and changed in a modal
 * line editor. Both learn which document they serve from codes left in the session: context()
 * reads SubModuleCode and describes either the entry document or the current pending one. Code
 * that opens these dialogs therefore has to set the codes first and, once the dialog closes, read
 * the lines again.
 */
#include "bsby.h"
#include "bsby_cx.h"
#include "bsby_sele.h"
#include "clock.h"
#include "datemenu.h"
#include "datepresets.h"
#include "defaults.h"
#include "doclist.h"
#include "docreport.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "listreport.h"
#include "menuregistry.h"
#include "oplog.h"
#include "pendingpage.h"
#include "picklists.h"
#include "rights.h"
#include "salescombos.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
#include "unapprovestock.h"
#include "ui_bsby.h"
#include "user.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

using namespace inventory;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kQty = QStringLiteral("0.00;-0.00");
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");

// The column lists take this function itself, not its result, so the right is asked for when a
// column is evaluated and not when the list is built.
bool seeCost() {
    return SysParams().CanSeeCostPrice;
}

QString kindWord(Adjust k) {
    return k == Adjust::Loss ? QStringLiteral("报损") : QStringLiteral("报溢");
}
} // namespace

// Price and total amount are tied to seeCost, while the quantity column stays open to operators
// without that right.
QList<ColumnSpec> TF_Bsby::lineColumns() {
    return {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
            {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"g_name", QStringLiteral("商品名称"), 150},
            {"gc_name", QStringLiteral("商品类别"), 80},
            {"dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, seeCost},
            {"sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
            {"zje",
             QStringLiteral("总金额"),
             90,
             kMoney,
             FooterKind::Sum,
             QStringLiteral("总金额："),
             {},
             seeCost},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格型号"), 80},
            {"color_name", QStringLiteral("颜色"), 60},
            {"note", QStringLiteral("备注"), 120},
            {"g_xlh", QStringLiteral("手机串号"), 150}};
}

// The order of the steps matters. The query models and the three arrays must be filled before
// wireQueryPage() binds them, and the pending page must exist before the tab signal is connected,
// because that handler uses it.
TF_Bsby::TF_Bsby(QWidget* parent) : TDocumentWindow(parent), ui(new Ui::TF_Bsby), m_queryLines(new ListModel(this)) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("TF_Bsby"));
    InstallAdjustSteps();
    // The reference to the pointer makes each new model land in the array itself. The window is
    // the models' parent and deletes them.
    for (auto*& m : m_query)
        m = new ListModel(this);
    // The index is the table number that queryTable() returns: 0 for documents, 1 for totals, 2
    // for detail. Buttons, grids and models are all addressed with it, so the three arrays must
    // keep the same order.
    m_views[0] = ui->rbDocs;
    m_views[1] = ui->rbSum;
    m_views[2] = ui->rbDetail;
    m_queryGrids[0] = ui->gridCxDocs;
    m_queryGrids[1] = ui->gridCxSum;
    m_queryGrids[2] = ui->gridCxDetail;
    wireEntryPage();
    buildPendingPage();
    wireQueryPage();

    // The loss tables are only the starting point; kindChanged() replaces them with those of the
    // chosen kind on every activation and every switch of the combo.
    bindEntry(AdjustKindOf(Adjust::Loss).tables, ui->gldjh, ui->dateCg, ui->cxGrid1View, nullptr, ui->lblFooter1);
    setLineColumns(
        {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
         {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"g_name", QStringLiteral("商品名称"), 160},
         {"dw_name", QStringLiteral("单位"), 50},
         {"gg_name", QStringLiteral("规格型号"), 90},
         {"color_name", QStringLiteral("颜色"), 60},
         {"dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, seeCost},
         {"sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
         {"zje",
          QStringLiteral("总金额"),
          90,
          kMoney,
          FooterKind::Sum,
          QStringLiteral("总金额："),
          {},
          seeCost},
         {"note", QStringLiteral("备注"), 120},
         {"g_xlh", QStringLiteral("手机串号"), 160}});
    bindKeys(ui->btnSave, ui->btnExit);
    // Page 1 is the pending list and page 2 the query. The old search key is emptied before the
    // pending search, so that the list does not open narrowed by a forgotten key. Page 0 keeps its
    // state when the operator comes back to it.
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this](int page) {
        if (page == 1) {
            m_pendingPage->keyEdit()->clear();
            searchPending();
        }
        if (page == 2) queryPageShown();
    });
    // Registered under the same code that btnUserClick() passes to PickHandler(). A negative
    // current index means that no handler was chosen, and the selection is then left as
    // FillCombo() made it.
    SetHandlerHandBack("bsby", [this](const ComboItems& handlers) {
        FillCombo(ui->comUser, handlers);
        if (handlers.current >= 0) ui->comUser->setCurrentIndex(handlers.current);
    });
}

TF_Bsby::~TF_Bsby() {
    // The registered function captures this window and writes to its combo, so it has to be
    // withdrawn before the widgets are deleted.
    SetHandlerHandBack("bsby", nullptr);
    delete ui;
}

void TF_Bsby::wireEntryPage() {
    InstallSearchKeyFilter(ui->tnote);
    onClick(ui->btnUser, &TF_Bsby::btnUserClick);
    onClick(ui->btnAdd, &TF_Bsby::btnAddClick);
    onClick(ui->btnModi, &TF_Bsby::btnModiClick);
    onClick(ui->btnDele, &TF_Bsby::btnDeleClick);
    onClick(ui->btnSave, &TF_Bsby::btnSaveClick);
    onClick(ui->btnExit, [this] { close(); });
    onSignal(ui->comDjlx, &QComboBox::currentIndexChanged, [this] { kindChanged(); });
    auto* print = new QMenu(this);
    onTriggered(print->addAction(QStringLiteral("打印单据(&W)")), [this] { printEntry(false); });
    onTriggered(print->addAction(QStringLiteral("预览单据(&X)")), [this] { printEntry(true); });
    ui->btnPrint->setMenu(print);
    onSignal(ui->cxGrid1View, &QTableView::doubleClicked, [this] { btnModiClick(); });
    auto* entryMenu = new QMenu(this);
    onTriggered(entryMenu->addAction(QStringLiteral("增加商品(&W)")), &TF_Bsby::btnAddClick);
    QAction* modi = entryMenu->addAction(QStringLiteral("修改商品(&X)"));
    QAction* dele = entryMenu->addAction(QStringLiteral("删除商品(&Y)"));
    onTriggered(modi, &TF_Bsby::btnModiClick);
    onTriggered(dele, &TF_Bsby::btnDeleClick);
    QMenu* printSub = entryMenu->addMenu(QStringLiteral("打印单据(&Z)"));
    onTriggered(printSub->addAction(QStringLiteral("打印单据(&Y)")), [this] { printEntry(false); });
    onTriggered(printSub->addAction(QStringLiteral("预览单据(&Z)")), [this] { printEntry(true); });
    // The state is worked out each time the menu opens. Without lines there is nothing to change,
    // delete or print, so these entries are greyed and only adding remains. Disabling the
    // submenu's own action blocks both print entries at once.
    connect(entryMenu, &QMenu::aboutToShow, this, [this, modi, dele, printSub] {
        for (QAction* a : {modi, dele, printSub->menuAction()})
            a->setEnabled(hasLines());
    });
    AttachGridMenu(ui->cxGrid1View, entryMenu);
}

void TF_Bsby::buildPendingPage() {
    // The specification says what the page shows, and the hooks do the work on documents. Losses
    // and overflows share this list, so a hook must not ask kind(), which belongs to the entry
    // page; it derives the kind from the document number with AdjustKindOfNo().
    PendingPageSpec s;
    s.kind = QStringLiteral("BS");
    s.kindsByNumber = true; // losses and overflows in one list
    s.dateField = QStringLiteral("rq");
    s.docColumns = {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"rq", QStringLiteral("开单日期"), 90},
        {"kind_name", QStringLiteral("单据类型"), 80},
        {"ck_name", QStringLiteral("仓库"), 90},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"note", QStringLiteral("备注"), 150},
        {"ck_sn", "ck_sn", 40, "", FooterKind::None, {}, {}, {}, true}};
    s.lineColumns = lineColumns();
    s.keyCaption = QStringLiteral("请输入单据号或备注信息查询：");
    s.note =
        QStringLiteral("说明：“待审核”的报损报溢单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                       "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");
    s.approveQuestion = QStringLiteral("您确定要审核当前选中的单据吗！");
    s.objectNames = {{"tchkKey", "tShKey"}, {"btnSearch", "btnShSearch"}, {"btnShSerials", "btnShSerial"}};
    // Approved from the list's menu only.
    s.hiddenButtons = {"btnShCheck"};
    s.menu = {{PendingPageSpec::Action::Approve, QStringLiteral("审核单据(&Y)")},
              {PendingPageSpec::Action::DeleteDoc, QStringLiteral("删除单据(&Z)")}};

    PendingPageHooks h;
    h.list = [](const QString& key) { return PendingAdjusts(key); };
    h.lines = [](qint64, const QString& no) { return AdjustLines(no); };
    // Number and id are both read from row r, so the kind and the document that is approved belong
    // together.
    h.approve = [this](int r) {
        const ListModel& list = m_pendingPage->list();
        return ApproveAdjust(AdjustKindOfNo(list.text(r, "gl_djh")).kind, list.value(r, "id").toLongLong());
    };
    // The id handed in is not used; the document is found by the number of the page's current row.
    h.deleteDoc = [this](qint64) {
        DeletePendingAdjust(m_pendingPage->currentNo());
        return Outcome::success();
    };
    h.redate = [](const QString& no, const QString& newNo, const QDate& date) {
        return RedatePendingAdjust(no, newNo, DateText(date));
    };
    // While the picker is open, "bsby_sh" makes context() return the current pending document
    // instead of the entry page's. The picker asks for it when it is activated, so the code must
    // be set before the dialog runs, and it is put back afterwards for the entry page.
    h.addLine = [this](qint64) {
        session().SubModuleCode = QStringLiteral("bsby_sh");
        TF_Bsby_Add& picker = WindowRegistry::get<TF_Bsby_Add>();
        picker.setOwner(this);
        Modal().run(picker);
        session().SubModuleCode = QStringLiteral("bsby");
    };
    // The line's goods and id come from row r, but the warehouse comes from the document row, in
    // the column ck_sn. Only SubModuleCode is put back here, because editLine() clears ModuleCode
    // itself.
    h.changeLine = [this](qint64, int r) {
        const QString no = m_pendingPage->currentNo();
        const ListModel& lines = m_pendingPage->lines();
        session().ModuleCode = QStringLiteral("bsby_sh");
        session().SubModuleCode = QStringLiteral("bsby_sh");
        editLine(AdjustKindOfNo(no).kind, LineMode::Pending, lines.value(r, "id").toLongLong(),
                 lines.text(r, "g_sn"), m_pendingPage->currentText("ck_sn"));
        session().SubModuleCode = QStringLiteral("bsby");
    };
    h.deleteLine = [this](qint64, qint64 lineId) {
        DeletePendingAdjustLine(m_pendingPage->currentNo(), lineId);
        // The list is read again either way: a document gone with its last line drops out of it.
        return true;
    };
    h.printList = [this] {
        ListReportSpec spec;
        spec.title = QStringLiteral("待审核报损报溢单");
        spec.headerLines = {QStringLiteral("打印时间：") + NowText()};
        spec.footerLines = {QStringLiteral("单据数：") + QString::number(m_pendingPage->list().rowCount())};
        ListReportFromView(*m_pendingPage->grid(), spec).preview(this);
    };

    s.showFocusedNo = true;
    // The hooks capture the window and look up m_pendingPage when they run, not when they are
    // written, which is why they can be defined above before the page exists.
    makePendingPage(s, h, ui->cxTab2);
    ui->layPending->addWidget(m_pendingPage);
}

// Any index other than 1 counts as a loss, including -1 when nothing is selected.
Adjust TF_Bsby::kind() const {
    return ui->comDjlx->currentIndex() == 1 ? Adjust::Overflow : Adjust::Loss;
}

void TF_Bsby::FormActivate() {
    Session& s = session();
    // The opener's code is read once and then cleared, so the jump to the pending page happens for
    // this activation only and not the next time the window is shown.
    const bool fromAnalysis = s.OpenerCode == QLatin1String("yyfx");
    s.OpenerCode.clear();
    s.SubModuleCode = QStringLiteral("bsby");
    ui->tnote->clear();
    // The current text is passed on so that the same handler stays selected from one document to
    // the next.
    fillHandlers(ui->comUser->currentText());
    FillOperatorWarehouses(ui->comCk);
    // findText() gives -1 when the default warehouse is not among those the operator may use. The
    // first entry is taken then, or no entry at all if the list is empty.
    const int def = ui->comCk->findText(GetDefaultWarehouseName());
    ui->comCk->setCurrentIndex(def >= 0 ? def : (ui->comCk->count() ? 0 : -1));
    ui->comCk->setEnabled(true);
    {
        // Going from overflow back to loss would otherwise run kindChanged() through the signal
        // and again through the call below. The call itself is needed, because an index that is
        // already 0 sends no signal.
        const QSignalBlocker b(ui->comDjlx);
        ui->comDjlx->setCurrentIndex(0);
    }
    ui->comDjlx->setEnabled(true);
    kindChanged();
    ui->btnCxUncheck->setEnabled(HasRight("kcgl", 11));
    // btnCxPrintClick() tests the same right again, so the two conditions should be changed
    // together.
    ui->btnCxPrint->setEnabled(seeCost());
    setLineColumns(lines().columns());
    m_pendingPage->activate();
    for (int t = 0; t < 3; ++t)
        ApplyColumnRules(m_queryGrids[t], *m_query[t]);
    ApplyColumnRules(ui->gridCxLines, *m_queryLines);
    ui->cxPage->setCurrentIndex(fromAnalysis ? 1 : 0);
    // The tab signal is sent only when the page really changes. If the pending page was already in
    // front, nothing would search it, so the search is called here as well.
    if (fromAnalysis) searchPending();
}

// The tables are switched before newDocument(), so that the new document is started in those of
// the chosen kind. A switch by the operator meets an entry page without lines, because
// linesChanged() locks the combo as soon as there are some.
void TF_Bsby::kindChanged() {
    const AdjustKind& a = AdjustKindOf(kind());
    ui->lblTitle->setText(a.title);
    ui->lblDate->setText(kindWord(a.kind) + QStringLiteral("日期："));
    setEntryTables(a.tables);
    newDocument(Clock::now().date());
}

// Offers the users whose u_kc is not 0 and selects the name to keep. If that name is empty or no
// longer listed, index 0 is used, and -1 if there are no users.
void TF_Bsby::fillHandlers(const QString& keep) {
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_kc <> 0", "id", "u_sn");
    FillCombo(ui->comUser, users);
    const int i = keep.isEmpty() ? -1 : ui->comUser->findText(keep);
    ui->comUser->setCurrentIndex(i >= 0 ? i : (ui->comUser->count() ? 0 : -1));
}

void TF_Bsby::btnUserClick() {
    PickHandler(QStringLiteral("bsby"));
}

SourceRows TF_Bsby::entryLines(const QString& docNo) {
    return RowsOfQuery(AdjustEntryLines(kind(), docNo));
}

// The existing lines belong to the tables of one kind and the stock of one warehouse, so both
// combos are locked while any line remains. Deleting the last line opens them again.
void TF_Bsby::linesChanged() {
    const bool any = hasLines();
    ui->btnModi->setVisible(any);
    ui->btnDele->setVisible(any);
    ui->btnPrint->setVisible(any);
    ui->comDjlx->setEnabled(!any);
    ui->comCk->setEnabled(!any);
}

// Copying the picked goods can return another number than the one shown. It is taken over before
// the reload, which fetches lines by document number. The parameter hides the method of the same
// name, hence this->docNo().
void TF_Bsby::linesCopied(const QString& docNo) {
    if (docNo != this->docNo()) setDocNo(docNo);
    reloadLines();
}

// The caller's SubModuleCode decides which document is described. With "bsby_sh" but no current
// row the default context is returned: a loss with an empty number and warehouse, and pending
// false.
AdjustContext TF_Bsby::context() {
    AdjustContext c;
    if (session().SubModuleCode == QLatin1String("bsby_sh")) {
        if (m_pendingPage->currentRow() < 0) return c;
        c.pending = true;
        c.docNo = m_pendingPage->currentNo();
        c.kind = AdjustKindOfNo(c.docNo).kind;
        c.warehouse = m_pendingPage->currentText("ck_sn");
        c.date = m_pendingPage->currentText("rq");
        return c;
    }
    c.kind = kind();
    c.docNo = docNo();
    c.warehouse = ComboCode(ui->comCk);
    c.date = dateText();
    return c;
}

void TF_Bsby::btnAddClick() {
    // The picker lists goods by warehouse, so without one there would be nothing to choose from.
    if (ui->comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    session().SubModuleCode = QStringLiteral("bsby");
    TF_Bsby_Add& picker = WindowRegistry::get<TF_Bsby_Add>();
    picker.setOwner(this);
    Modal().run(picker);
    reloadLines();
}

// The caller sets ModuleCode before the call, and this method clears it together with PickedKey
// once the editor has closed. The target has to be set before the editor runs.
void TF_Bsby::editLine(Adjust k, LineMode mode, qint64 rowId, const QString& goods,
                       const QString& warehouse) {
    Session& s = session();
    s.PickedKey = goods;
    TF_Bsby_Sele& editor = WindowRegistry::get<TF_Bsby_Sele>();
    editor.setTarget(k, mode, rowId, goods, warehouse);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Bsby::btnModiClick() {
    // The buttons are hidden without lines, but a double click on the empty grid still arrives
    // here.
    if (!hasLines()) return;
    session().ModuleCode = QStringLiteral("bsby");
    editLine(kind(), LineMode::Entry, currentLineValue("id").toLongLong(),
             currentLineValue("g_sn").toString(), ComboCode(ui->comCk));
    reloadLines();
}

void TF_Bsby::btnDeleClick() {
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteAdjustLine(kind(), currentLineValue("id").toLongLong());
    reloadLines();
}

// Also runs when the window is closed with saving, through saveFromClose(). The button is disabled
// during the save so that a second click cannot post the document twice. If nothing was saved, the
// method returns before activateAgain() and the entered data stay for another try.
void TF_Bsby::btnSaveClick() {
    ui->btnSave->setEnabled(false);
    AdjustHeader h;
    h.kind = kind();
    h.docNo = docNo();
    h.warehouse = ComboCode(ui->comCk);
    h.userSn = ComboCode(ui->comUser);
    h.date = dateText();
    h.note = ui->tnote->text();
    const SaveResult r = SaveAdjust(h);
    ui->btnSave->setEnabled(true);
    refuse(r.outcome);
    if (!r.saved) return;
    activateAgain();
}

// Operators without the cost right get the form "bsby2" instead of "bsby"; both receive the same
// values.
void TF_Bsby::printEntry(bool preview) {
    if (!hasLines()) return;
    const AdjustKind& a = AdjustKindOf(kind());
    // Values are data, printed as given (no quotes around them). The printer dialog does not show
    // this window again, so the entry page is not reset behind it.
    ShowEntryDocReport(this, seeCost() ? QStringLiteral("bsby") : QStringLiteral("bsby2"),
                       {{"title", a.title + QStringLiteral("单")},
                        {"jhDate", dateText()},
                        {"aName", session().CurOperName},
                        {"ckName", ui->comCk->currentText()},
                        {"uName", ui->comUser->currentText()},
                        {"dNote", ui->tnote->text().trimmed()}},
                       docNo(), a.code, preview);
}

// F2 means add on the entry page, search on the pending page and query on the last one. Using
// click() respects the button's state: a disabled button does nothing. True tells the caller that
// the key has been used.
bool TF_Bsby::functionKey(int key) {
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

// ---- pending page ----

void TF_Bsby::searchPending() {
    m_pendingPage->search();
}
