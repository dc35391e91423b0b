/*
 * Runs stocktakes through three tabs: entering a new count, working on pending documents, and
 * querying approved ones, where approval can also be cancelled. Entry lines are stored under the
 * current document number as they are picked, and saving hands the header over and starts the next
 * document. The picker and the line editor serve both entry and pending documents, so the
 * session's SubModuleCode tells context() which one is meant: "kcpd_wsh" for the selected pending
 * document, otherwise the entry page. Code that sets it to "kcpd_wsh" must put "kcpd" back
 * afterwards.
 */
#include "kcpd.h"
#include "clock.h"
#include "datemenu.h"
#include "defaults.h"
#include "docreport.h"
#include "docvars.h"
#include "gridcolumns.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "kcpd_add.h"
#include "kcpd_sele.h"
#include "listreport.h"
#include "menuregistry.h"
#include "rights.h"
#include "salescombos.h"
#include "session.h"
#include "ui_kcpd.h"
#include "uikit.h"
#include "unapprove.h"
#include "unapprovestock.h"
#include "user.h"
#include <QLabel>
#include <QMenu>

using namespace inventory;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kQty = QStringLiteral("0.##");
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");

// The same right governs approving on the pending page and cancelling approval on the query page.
bool mayApprove() {
    return HasRight("kcgl", 10);
}

// The counted, held and differing quantities, summed in the footers.
QList<ColumnSpec> quantityColumns() {
    return {{"pd_sl", QStringLiteral("盘点数量"), 70, kQty, FooterKind::Sum, QStringLiteral("盘点数量：")},
            {"kc_sl", QStringLiteral("库存数量"), 70, kQty, FooterKind::Sum, QStringLiteral("库存数量：")},
            {"cysl", QStringLiteral("差异数量"), 70, kQty, FooterKind::Sum, QStringLiteral("差异数量：")}};
}

// The number and date that lead the document lists.
QList<ColumnSpec> numberColumns() {
    return {{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"pd_rq", QStringLiteral("盘点日期"), 90}};
}
// The warehouse, the operator and the approval of the approved lists.
QList<ColumnSpec> approvalColumns() {
    return {{"ck_name", QStringLiteral("仓库名称"), 90},
            {"a_name", QStringLiteral("操作员"), 70},
            {"pd_checker", QStringLiteral("审核人"), 70},
            {"pd_chkrq", QStringLiteral("审核日期"), 90}};
}

// The line columns of the pending page (with the number) and of the query page (without).
QList<ColumnSpec> lineColumns(bool withNumber) {
    // The id is read back by the changeLine hook and g_xlh by btnCxSerialClick, so both columns
    // must stay in the model even where the operator has no use for them.
    QList<ColumnSpec> c{{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true}};
    if (withNumber) c.append({"gl_djh", QStringLiteral("单据号"), 120});
    c.append({{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"color_name", QStringLiteral("颜色"), 60},
              {"dw_name", QStringLiteral("单位"), 50}});
    c += quantityColumns();
    c.append(
        {{"pd_dj", QStringLiteral("核算单价"), 80, kMoney},
         {"pd_zje", QStringLiteral("盈亏金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("盈亏金额：")},
         {"g_xlh", QStringLiteral("手机串号"), 150, "", FooterKind::None, {}, {}, {}, true}});
    return c;
}
} // namespace

// The three list models are children of the window and are destroyed with it; ui is the only
// member deleted by hand.
TF_Kcpd::TF_Kcpd(QWidget* parent)
    : TDocumentWindow(parent), ui(new Ui::TF_Kcpd), m_docs(new ListModel(this)),
      m_detail(new ListModel(this)), m_queryLines(new ListModel(this)) {
    ui->setupUi(this);
    bindEntry(StocktakeTables(), ui->gldjh, ui->dateDb, ui->cxGrid1View, nullptr, ui->lblFooter1);
    setLineColumns(
        {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
         {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"g_name", QStringLiteral("商品名称"), 160},
         {"dw_name", QStringLiteral("单位"), 50},
         {"gg_name", QStringLiteral("规格型号"), 90},
         {"color_name", QStringLiteral("颜色"), 60},
         {"pd_sl", QStringLiteral("盘点数量"), 70, kQty, FooterKind::Sum, QStringLiteral("盘点数量：")},
         {"kc_sl", QStringLiteral("库存数量"), 70, kQty, FooterKind::Sum, QStringLiteral("库存数量：")},
         {"g_xlh", QStringLiteral("手机串号"), 160}});
    wireEntryPage();
    buildPendingPage();
    wireQueryPage();
    bindKeys(ui->btnSave, ui->btnExit);

    // Connected after the pages are built, because the handler works on m_pendingPage.
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this](int page) {
        if (page == 1) searchPendingAnew();
        if (page == 2) {
            ui->tCxKey->clear();
            // Checking a radio button that is already checked emits nothing, so the search is
            // started directly in that case. Otherwise the toggled handler from wireQueryPage
            // starts it, and either way it runs once.
            if (ui->rbDocs->isChecked())
                searchQuery();
            else
                ui->rbDocs->setChecked(true);
        }
    });
    // The key must equal the one btnUser passes to PickHandler, or the picked handler would not
    // come back to this window. A negative current leaves the selection to FillCombo.
    SetHandlerHandBack("kcpd", [this](const ComboItems& handlers) {
        FillCombo(ui->comUser, handlers);
        if (handlers.current >= 0) ui->comUser->setCurrentIndex(handlers.current);
    });
}

TF_Kcpd::~TF_Kcpd() {
    delete ui;
}

void TF_Kcpd::wireEntryPage() {
    InstallSearchKeyFilter(ui->tnote);
    onClick(ui->btnUser, [] { PickHandler(QStringLiteral("kcpd")); });
    onClick(ui->btnAdd, &TF_Kcpd::btnAddClick);
    onClick(ui->btnModi, &TF_Kcpd::btnModiClick);
    onClick(ui->btnDele, &TF_Kcpd::btnDeleClick);
    onClick(ui->btnPrint, &TF_Kcpd::btnPrintClick);
    onClick(ui->btnSave, &TF_Kcpd::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    onSignal(ui->cxGrid1View, &QTableView::doubleClicked, [this] { btnModiClick(); });
    // The handler picker's button shows while the handler choice has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus on the button itself leaves it visible, otherwise clicking it would hide it. A
        // null widget, as when the application loses the focus, and widgets outside this window
        // change nothing.
        if (now == ui->comUser)
            ui->btnUser->show();
        else if (now && now != ui->btnUser && isAncestorOf(now))
            ui->btnUser->hide();
    });
}

// Describes the pending page in two parts: the spec holds its columns, texts and menu, and the
// hooks do the stocktake work. Several hooks receive a document id but ignore it and use the
// number of the current row, because the stocktake functions they call work by document number.
void TF_Kcpd::buildPendingPage() {
    PendingPageSpec s;
    s.kind = QStringLiteral("PD");
    s.docColumns = {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true}};
    s.docColumns += numberColumns() + quantityColumns();
    s.docColumns += QList<ColumnSpec>{{"ck_name", QStringLiteral("仓库名称"), 90},
                                      {"a_name", QStringLiteral("操作员"), 70},
                                      {"pd_note", QStringLiteral("备注"), 150}};
    s.lineColumns = lineColumns(true);
    s.keyCaption = QStringLiteral("单据编号：");
    s.note = QStringLiteral("说明：“待审核”的盘点单只有变成“已审核”状态后，才会使库存量发生变化。"
                            "“已审核”状态的单据不允许再修改，“待审核”的单据允许修改");
    s.approveQuestion = QStringLiteral("您确定要审核当前选中的单据吗！");
    s.objectNames = {{"tchkKey", "tShKey"}, {"btnSearch", "btnShSearch"}, {"btnShSerials", "btnShSerial"}};
    // Approved from the list's menu only.
    s.hiddenButtons = {"btnShCheck"};
    using Action = PendingPageSpec::Action;
    s.menu = {{Action::View, QStringLiteral("查看单据(&X)")},
              {Action::DeleteDoc, QStringLiteral("删除单据(&Y)")},
              {Action::Approve, QStringLiteral("审核单据(&Z)")}};

    PendingPageHooks h;
    h.list = [](const QString& key) { return PendingStocktakes(key); };
    h.lines = [](qint64, const QString& no) { return StocktakeLines(no); };
    // The hook gets a row of the list, while approval needs the document id stored in that row.
    h.approve = [this](int r) { return ApproveStocktake(m_pendingPage->list().value(r, "id").toLongLong()); };
    // One question for all and the refusals in one message.
    h.approveAll = [this] {
        if (!AskYesNo(QStringLiteral(
                "您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
            return;
        const ListModel& list = m_pendingPage->list();
        // Ids and numbers are copied out before approval, so the batch does not depend on the
        // list, which is read again afterwards.
        QList<QPair<qint64, QString>> headers;
        for (int r = 0; r < list.rowCount(); ++r)
            headers.append({list.value(r, "id").toLongLong(), list.text(r, "gl_djh")});
        const QString refusals = ApproveAllPending(headers);
        // Searching before the message lets the operator read the refusals with the refreshed list
        // behind them.
        m_pendingPage->search();
        if (!refusals.isEmpty()) ShowInfo(refusals);
    };
    h.canApprove = [] { return mayApprove(); };
    h.deleteDoc = [this](qint64) {
        DeletePendingStocktake(m_pendingPage->currentNo());
        return Outcome::success();
    };
    h.redate = [](const QString& no, const QString& newNo, const QDate& date) {
        return RedatePendingStocktake(no, newNo, DateText(date));
    };
    h.view = [this](qint64) {
        // A count without lines has nothing to show.
        if (m_pendingPage->lines().rowCount() > 0) PreviewStoredDoc(m_pendingPage->currentNo(), this);
    };
    // Passing true makes the picker add to the selected pending document instead of the entry
    // page.
    h.addLine = [this](qint64) { openPicker(true); };
    h.changeLine = [this](qint64, int r) {
        const ListModel& lines = m_pendingPage->lines();
        // Both codes must be set before editCount: it calls context(), which takes the warehouse
        // from the pending document only under "kcpd_wsh". editCount clears ModuleCode itself but
        // leaves SubModuleCode, so that is restored here.
        session().ModuleCode = QStringLiteral("kcpd_modi2");
        session().SubModuleCode = QStringLiteral("kcpd_wsh");
        editCount(CountMode::Pending, lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        session().SubModuleCode = QStringLiteral("kcpd");
    };
    h.deleteLine = [this](qint64, qint64 lineId) {
        DeletePendingCount(m_pendingPage->currentNo(), lineId);
        // The list is read again either way: a document gone with its last line drops out of it.
        return true;
    };
    h.linesChanged = [this](qint64) { UpdateStocktakeTotals(m_pendingPage->currentNo()); };
    h.printList = [this] {
        ListReportSpec spec;
        spec.title = QStringLiteral("待审核库存盘点单");
        spec.footerLines = {QStringLiteral("记录数：") + QString::number(m_pendingPage->list().rowCount())};
        ListReportFromView(*m_pendingPage->grid(), spec).preview(this);
    };

    makePendingPage(s, h, ui->cxTab2);
    ui->layoutPending->addWidget(m_pendingPage);
    m_pendingPage->linesBar()->insertWidget(0, new QLabel(QStringLiteral("单据详细信息："), m_pendingPage));
}

// Sets up two alternative lists, one row per document or one row per counted line, plus a lower
// grid with the lines of the selected document. Both lists carry gl_djh, which btnCxViewClick
// relies on.
void TF_Kcpd::wireQueryPage() {
    BindGrid(ui->gridCxDocs, m_docs,
             numberColumns() + quantityColumns() + approvalColumns() +
                 QList<ColumnSpec>{{"pd_note", QStringLiteral("备注"), 150}});
    QList<ColumnSpec> detail = numberColumns();
    detail += QList<ColumnSpec>{{"g_sn", QStringLiteral("商品编号"), 90},
                                {"g_name", QStringLiteral("商品名称"), 150},
                                {"dw_name", QStringLiteral("单位"), 50},
                                {"gg_name", QStringLiteral("规格型号"), 80},
                                {"color_name", QStringLiteral("颜色"), 60}};
    detail += quantityColumns();
    detail += QList<ColumnSpec>{
        {"pd_dj", QStringLiteral("核算单价"), 80, kMoney},
        {"pd_zje", QStringLiteral("盈亏金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("盈亏金额：")}};
    BindGrid(ui->gridCxDetail, m_detail, detail + approvalColumns());
    BindGrid(ui->gridCxLines, m_queryLines, lineColumns(false));

    // Choosing a date preset searches at once, while editing the dates by hand waits for the
    // search button or F2.
    ui->btnDate->setMenu(DatePresetMenu(this, ui->date1, ui->date2, [this] { searchQuery(); }));
    ui->btnDate->setPopupMode(QToolButton::InstantPopup);
    InstallSearchKeyFilter(ui->tCxKey);
    onClick(ui->btnCx, &TF_Kcpd::searchQuery);
    onClick(ui->btnCxView, &TF_Kcpd::btnCxViewClick);
    onClick(ui->btnCxUncheck, &TF_Kcpd::btnCxUncheckClick);
    onClick(ui->btnCxBatch, &TF_Kcpd::btnCxBatchClick);
    onClick(ui->btnCxPrint, &TF_Kcpd::btnCxPrintClick);
    onClick(ui->btnCxExport, [this] {
        // Exports whichever list is showing, and does nothing when it is empty.
        ListModel& m = detailView() ? *m_detail : *m_docs;
        if (m.rowCount() > 0) ExportGrid(this, detailView() ? ui->gridCxDetail : ui->gridCxDocs, m);
    });
    onClick(ui->btnCxSerial, &TF_Kcpd::btnCxSerialClick);
    connect(ui->btnCxExit, &QPushButton::clicked, this, &QDialog::close);
    for (QRadioButton* rb : {ui->rbDocs, ui->rbDetail})
        onSignal(rb, &QRadioButton::toggled, [this](bool on) {
            // Switching views toggles both buttons, one off and one on; reacting only to the one
            // turned on gives a single search.
            if (on) searchQuery();
        });
    // A view gets a new selection model whenever its model is set, so this connection has to come
    // after BindGrid and would be lost if the grid were bound to another model later.
    onSignal(ui->gridCxDocs->selectionModel(), &QItemSelectionModel::currentRowChanged,
             [this] { showQueryLines(); });
    for (QTableView* g : {ui->gridCxDocs, ui->gridCxDetail})
        onSignal(g, &QTableView::doubleClicked, [this] { btnCxViewClick(); });
    auto* menu = new QMenu(this);
    onTriggered(menu->addAction(QStringLiteral("查看单据(&Y)")), &TF_Kcpd::btnCxViewClick);
    QAction* cancel = menu->addAction(QStringLiteral("取消审核(&Z)"));
    onTriggered(cancel, &TF_Kcpd::btnCxUncheckClick);
    // One menu serves both grids, so whether cancelling is allowed is decided each time it opens:
    // only in the document view and only with the approval right.
    connect(menu, &QMenu::aboutToShow, this,
            [this, cancel] { cancel->setEnabled(!detailView() && mayApprove()); });
    for (QTableView* g : {ui->gridCxDocs, ui->gridCxDetail})
        AttachGridMenu(g, menu);
}

// Resets the window to an empty new document on the entry tab. The handler goes back to the first
// entry, the note is emptied and the query dates return to the current month, but the chosen
// warehouse is kept when it is still offered.
void TF_Kcpd::FormActivate() {
    Session& s = session();
    s.SubModuleCode = QStringLiteral("kcpd");
    ui->btnSave->setEnabled(true);
    ui->tnote->clear();
    fillHandlers();
    const QString keep = ui->comCk->currentText();
    FillOperatorWarehouses(ui->comCk);
    // Tries the warehouse chosen before, then the default one, then the first in the list; -1
    // remains only when the list is empty. If A was chosen but is no longer offered and the
    // default is B, B is selected.
    int w = ui->comCk->findText(keep.isEmpty() ? GetDefaultWarehouseName() : keep);
    if (w < 0) w = ui->comCk->findText(GetDefaultWarehouseName());
    ui->comCk->setCurrentIndex(w >= 0 ? w : (ui->comCk->count() ? 0 : -1));
    const QDate today = Clock::now().date();
    // The query starts as the month to date: on the 17th it covers the 1st to the 17th.
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    const bool approve = mayApprove();
    ui->btnCxUncheck->setEnabled(approve);
    ui->btnCxBatch->setEnabled(approve);
    m_pendingPage->activate();
    // Must come before the delete and the reload below, because both work on the number that
    // docNo() returns from here on.
    newDocument(today);
    // Leftovers of an abandoned entry under the new number go.
    DeleteOperatorLines(StocktakeTables(), docNo());
    reloadLines();
    ui->cxPage->setCurrentIndex(0);
}

// Offers only users whose u_kc is not 0 and selects the first one, or nothing when there are none.
void TF_Kcpd::fillHandlers() {
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_kc <> 0", "id", "u_sn");
    FillCombo(ui->comUser, users);
    ui->comUser->setCurrentIndex(ui->comUser->count() > 0 ? 0 : -1);
}

SourceRows TF_Kcpd::entryLines(const QString& docNo) {
    return RowsOfQuery(StocktakeEntryLines(docNo));
}

// Brings the page in step with its lines. The warehouse is locked while there are any, because
// context() gives it to the picker and the editor and header() gives it to the save; a change in
// between would count in one warehouse and save under another.
void TF_Kcpd::linesChanged() {
    const bool any = hasLines();
    ui->btnModi->setVisible(any);
    ui->btnDele->setVisible(any);
    ui->btnPrint->setVisible(any);
    ui->comCk->setEnabled(!any);
    const CountTotals t = EntryTotals(docNo());
    ui->lblKcsl->setText(t.held.toString());
    ui->lblPdsl->setText(t.counted.toString());
}

// Tells the picker and the editor which document, warehouse and date they work on. On the pending
// side these come from the selected row, not from the entry fields; without a selected row the
// context stays at its defaults, with pending not set here.
StocktakeContext TF_Kcpd::context() {
    StocktakeContext c;
    if (session().SubModuleCode == QLatin1String("kcpd_wsh")) {
        const int r = m_pendingPage->currentRow();
        if (r < 0) return c;
        c.pending = true;
        c.docNo = m_pendingPage->currentNo();
        c.warehouse = m_pendingPage->currentText("ck_sn");
        c.date = m_pendingPage->currentText("pd_rq");
        return c;
    }
    c.docNo = docNo();
    c.warehouse = ComboCode(ui->comCk);
    c.date = dateText();
    return c;
}

// Lines copied into a pending document do not touch the entry page. For an entry, a different
// number is adopted first, since reloading by the old number would not show the copied lines.
void TF_Kcpd::linesCopied(const QString& docNo, bool pending) {
    if (pending) return;
    if (docNo != this->docNo()) setDocNo(docNo);
    reloadLines();
}

void TF_Kcpd::openPicker(bool pending) {
    // Has to hold for as long as the picker runs, because context() reads it at the moment it is
    // asked; it goes back to "kcpd" once the picker has closed.
    session().SubModuleCode = pending ? QStringLiteral("kcpd_wsh") : QStringLiteral("kcpd");
    TF_Kcpd_Add& picker = WindowRegistry::get<TF_Kcpd_Add>();
    picker.setOwner(this);
    Modal().run(picker);
    session().SubModuleCode = QStringLiteral("kcpd");
}

void TF_Kcpd::btnAddClick() {
    if (ui->comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    openPicker(false);
    // Reloaded however the picker was closed, since lines may already have been stored under the
    // document number.
    reloadLines();
}

// Opens the line editor for an entry or pending line. The caller sets ModuleCode, and
// SubModuleCode too for a pending line, beforehand; ModuleCode and PickedKey are cleared
// afterwards so that they do not leak into the next window.
void TF_Kcpd::editCount(CountMode mode, qint64 rowId, const QString& goods) {
    Session& s = session();
    s.PickedKey = goods;
    const StocktakeContext c = context();
    TF_Kcpd_Sele& editor = WindowRegistry::get<TF_Kcpd_Sele>();
    editor.setTarget(mode, rowId, goods, c.warehouse);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

// Leaves SubModuleCode alone and relies on it standing at "kcpd", as FormActivate sets it and the
// pending paths restore it.
void TF_Kcpd::btnModiClick() {
    if (!hasLines()) return;
    session().ModuleCode = QStringLiteral("kcpd");
    editCount(CountMode::Entry, currentLineValue("id").toLongLong(), currentLineValue("g_sn").toString());
    reloadLines();
}

void TF_Kcpd::btnDeleClick() {
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    // Entry lines are removed by goods number within the document, unlike pending lines, which go
    // by line id.
    DeleteEntryGoods(docNo(), currentLineValue("g_sn").toString());
    reloadLines();
}

StocktakeHeader TF_Kcpd::header() const {
    // Filled by position, so the order must match the fields of StocktakeHeader.
    return {docNo(), ComboCode(ui->comCk), ComboCode(ui->comUser), dateText(), ui->tnote->text()};
}

void TF_Kcpd::btnSaveClick() {
    // Disabled during the save so that a second click cannot store the same count again; it comes
    // back whether or not the save succeeds.
    ui->btnSave->setEnabled(false);
    const StocktakeSave r = SaveStocktake(header());
    ui->btnSave->setEnabled(true);
    // The outcome is passed on even when the document was saved, so r.saved alone decides whether
    // a new document is started. After a failed save the entry stays as it is.
    refuse(r.outcome);
    if (!r.saved) return;
    activateAgain();
}

void TF_Kcpd::btnPrintClick() {
    if (!hasLines()) return;
    const QString quote = QStringLiteral("'");
    // The variables are handed over as quoted text, so the note abc arrives as 'abc'.
    ShowEntryDocReport(this, QStringLiteral("kcpdd"),
                       {{QStringLiteral("jhDate"), quote + dateText() + quote},
                        {QStringLiteral("Note"), quote + ui->tnote->text().trimmed() + quote}},
                       docNo(), "PD", true);
}

// F2 follows the open tab: it adds goods on the entry page, lists pending documents anew on the
// second and searches anew on the third. Returning false leaves other keys unhandled here.
bool TF_Kcpd::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    const int page = ui->cxPage->currentIndex();
    if (page == 0) {
        ui->btnAdd->click();
    } else if (page == 1) {
        searchPendingAnew();
    } else {
        ui->tCxKey->clear();
        searchQuery();
    }
    return true;
}

// The key is emptied first so that an old filter does not narrow the list.
void TF_Kcpd::searchPendingAnew() {
    m_pendingPage->keyEdit()->clear();
    m_pendingPage->search();
}

// ---- query page ----

bool TF_Kcpd::detailView() const {
    return ui->rbDetail->isChecked();
}

// Shows a message when the answer is no, so it is meant as a guard at the start of an action, not
// as a plain query like detailView().
bool TF_Kcpd::onDocsTable() const {
    if (detailView()) ShowInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    return !detailView();
}

// Reloads the query page for the chosen view, dates and key. The key is matched differently per
// view, by goods in the detail view and by document number in the document view, which is why its
// caption changes along with the grids.
void TF_Kcpd::searchQuery() {
    const bool detail = detailView();
    ui->gridCxDocs->setVisible(!detail);
    ui->gridCxDetail->setVisible(detail);
    ui->gridCxLines->setVisible(!detail);
    ui->lblCxKey->setText(detail ? QStringLiteral("商品名称编号：") : QStringLiteral("单据编号信息："));
    const QString from = DateText(ui->date1->date()), to = DateText(ui->date2->date());
    ListModel& m = detail ? *m_detail : *m_docs;
    QSqlQuery q = detail ? ApprovedStocktakeDetail(from, to, ui->tCxKey->text())
                         : ApprovedStocktakes(from, to, ui->tCxKey->text());
    m.load(q);
    FocusFirstRow(detail ? ui->gridCxDetail : ui->gridCxDocs, m);
    ui->lblFooterCx->setText(GridFooterText(m));
    // Called directly as well as by the row signal, because an empty result or the detail view
    // must clear the lower grid even when no row change is reported.
    showQueryLines();
}

void TF_Kcpd::showQueryLines() {
    const int r = FocusedRow(ui->gridCxDocs, *m_docs);
    if (detailView() || r < 0) {
        m_queryLines->clearRows();
        return;
    }
    QSqlQuery q = StocktakeLines(m_docs->text(r, "gl_djh"));
    m_queryLines->load(q);
    FocusFirstRow(ui->gridCxLines, *m_queryLines);
}

void TF_Kcpd::btnCxViewClick() {
    ListModel& m = detailView() ? *m_detail : *m_docs;
    const int r = FocusedRow(detailView() ? ui->gridCxDetail : ui->gridCxDocs, m);
    if (r >= 0) PreviewStoredDoc(m.text(r, "gl_djh"), this);
}

void TF_Kcpd::btnCxUncheckClick() {
    if (!onDocsTable()) return;
    const int r = FocusedRow(ui->gridCxDocs, *m_docs);
    if (r < 0) return;
    // The result comes back through the session, so it is cleared first; a success left from an
    // earlier document would otherwise cause a needless search after a cancelled attempt.
    session().UnapproveResult.clear();
    UnapproveStocktakeDoc(m_docs->text(r, "gl_djh"));
    if (session().UnapproveResult == kUnapproveOk) searchQuery();
}

// Ignores the selected row: the batch call decides which documents it covers, and the list is only
// read again when it reports that it ran.
void TF_Kcpd::btnCxBatchClick() {
    if (!onDocsTable()) return;
    if (m_docs->rowCount() == 0 || !mayApprove()) return;
    if (UnapproveDocsAfterLastStocktake().ran) searchQuery();
}

void TF_Kcpd::btnCxPrintClick() {
    const bool detail = detailView();
    ListModel& m = detail ? *m_detail : *m_docs;
    if (m.rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = detail ? QStringLiteral("库存盘点明细表") : QStringLiteral("库存盘点单据表");
    spec.headerLines = {QStringLiteral("查询日期：'") + DateText(ui->date1->date()) +
                        QStringLiteral("' 至 '") + DateText(ui->date2->date()) + QStringLiteral("'")};
    spec.footerLines = {QStringLiteral("记录数：") + QString::number(m.rowCount())};
    QHash<int, QString> totals;
    // Totals are keyed by column position, which differs between the views: pd_sl is the third
    // column of the document list but the eighth of the detail list, so it is looked up in the
    // model being printed.
    for (const char* f : {"pd_sl", "kc_sl", "cysl"})
        totals.insert(m.columnOf(QLatin1String(f)), FormatNumber(m.sum(QLatin1String(f)), kQty));
    ListReportFromView(detail ? *ui->gridCxDetail : *ui->gridCxDocs, spec, totals).preview(this);
}

// Takes the serials from the line already loaded in the lower grid, so it does nothing in the
// detail view, where that grid is empty.
void TF_Kcpd::btnCxSerialClick() {
    const int r = FocusedRow(ui->gridCxLines, *m_queryLines);
    if (r < 0) return;
    OpenLineSerials(m_queryLines->text(r, "g_sn"), m_queryLines->text(r, "g_xlh"));
}
