/*
 * Runs the borrowing window: a tab for a new borrowing, one for pending borrowings and one for
 * queries. Lines are added and edited in separate dialogs, which learn their document from
 * context(). That choice hangs on session().SubModuleCode: "khjhsh" means the focused pending
 * borrowing, any other value the entry page. So the code is set before a dialog opens and cleared
 * or put back afterwards, and the lines of the entry page are then read again. FormActivate()
 * brings the tabs back to their starting state, and a successful save activates the window again
 * for the next borrowing.
 */
#include "khjhgl.h"
#include "clock.h"
#include "customerpanel.h"
#include "defaults.h"
#include "khjhgl_add.h"
#include "khjhgl_sele.h"
#include "pendingpage.h"
#include "menuregistry.h"
#include "picklists.h"
#include "report.h"
#include "salescombos.h"
#include "session.h"
#include "settingscache.h"
#include "ui_khjhgl.h"
#include "ui_khjhgl_query.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>

using namespace sales;

namespace {
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");
const QString kQty = QStringLiteral("0.##");
} // namespace

TF_Khjhgl::TF_Khjhgl(QWidget* parent)
    : TDocumentWindow(parent), ui(new Ui::TF_Khjhgl), uiQuery(new Ui::TF_Khjhgl_Query), m_docs(new ListModel(this)),
      m_docLines(new ListModel(this)), m_details(new ListModel(this)), m_cxCustomers(new ListModel(this)) {
    ui->setupUi(this);
    // The query page is a form of its own, appended behind the other tabs. The tab handler and
    // keyPressEvent() count on it having index 2.
    auto* queryPage = new QWidget(ui->cxPage);
    uiQuery->setupUi(queryPage);
    ui->cxPage->addTab(queryPage, QStringLiteral("借货查询"));
    // The last part, key, stays null because this panel has no separate search box. The typed text
    // is trimmed and looked for in three fields, not in the six of CustomerSearchFields().
    m_customerPanel = new TCustomerPanel(
        {ui->tkhName, ui->btnKh, ui->pnlKh, ui->gridKh, ui->btnKhOK, ui->btnKhExit, ui->comUser},
        {"kh_name", "kh_jm", "kh_sn"}, true, this);
    bindEntry(BorrowTables(), ui->gldjh, ui->dateCg, ui->cxGrid1View, nullptr, ui->lblFooter1);
    // The id column is what btnModiClick() and btnDeleClick() use to name the stored line, so it
    // has to stay in the list.
    setLineColumns({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                    {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
                    {"g_name", QStringLiteral("商品名称"), 160},
                    {"dw_name", QStringLiteral("单位"), 50},
                    {"gg_name", QStringLiteral("规格型号"), 90},
                    {"color_name", QStringLiteral("颜色"), 60},
                    {"jh_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
                    {"g_xlh", QStringLiteral("手机串号"), 200}});
    // Both lists need their id column: the approve hook reads the document's id from the first,
    // the changeLine hook the line's id from the second.
    buildPendingPage({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                   {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
                   {"jh_rq", QStringLiteral("借货日期"), 90},
                   {"kh_name", QStringLiteral("客户名称"), 140},
                   {"ck_name", QStringLiteral("仓库"), 90},
                   {"u_name", QStringLiteral("经办人"), 70},
                   {"a_name", QStringLiteral("操作员"), 70},
                   {"jh_note", QStringLiteral("备注"), 150}},
                  {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                   {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
                   {"g_sn", QStringLiteral("商品编号"), 90},
                   {"g_name", QStringLiteral("商品名称"), 150},
                   {"dw_name", QStringLiteral("单位"), 50},
                   {"gg_name", QStringLiteral("规格型号"), 80},
                   {"jh_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
                   {"a_name", QStringLiteral("操作员"), 70},
                   {"g_xlh", QStringLiteral("手机串号"), 180}});
    wireQueryPage();
    for (QLineEdit* e : {ui->tkhName, uiQuery->tCxKh, uiQuery->tCxKey})
        InstallSearchKeyFilter(e);
    bindKeys(ui->btnSave, ui->btnExit);
    onClick(ui->btnAdd, &TF_Khjhgl::btnAddClick);
    onClick(ui->btnModi, &TF_Khjhgl::btnModiClick);
    onClick(ui->btnDele, &TF_Khjhgl::btnDeleClick);
    onClick(ui->btnPrint, &TF_Khjhgl::btnPrintClick);
    onClick(ui->btnSave, &TF_Khjhgl::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QWidget::close);
    onSignal(ui->cxGrid1View, &QTableView::doubleClicked, [this] { btnModiClick(); });

    // Each visit to the pending or query tab clears its key text and searches again, so the rows
    // are current. The entry tab is left alone and keeps what was typed.
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this](int page) {
        if (page == 1) {
            m_pendingPage->keyEdit()->clear();
            searchPending();
        } else if (page == 2) {
            // The query starts with the current month up to today: opened on the 17th, it covers
            // the 1st to the 17th.
            uiQuery->date1->setDate(QDate(Clock::now().date().year(), Clock::now().date().month(), 1));
            uiQuery->date2->setDate(Clock::now().date());
            uiQuery->tCxKey->clear();
            searchQuery();
        }
    });
}

TF_Khjhgl::~TF_Khjhgl() {
    // These objects only hold pointers to the widgets; the widgets themselves are deleted by their
    // Qt parents.
    delete uiQuery;
    delete ui;
}

void TF_Khjhgl::FormActivate() {
    Session& s = session();
    {
        // Going back to the first tab here is not a choice of the user, so currentChanged stays
        // silent. The braces end the blocking at once, and later tab changes are answered again.
        const QSignalBlocker quiet(ui->cxPage);
        ui->cxPage->setCurrentIndex(0);
    }
    ui->pnlKh->hide();
    uiQuery->pnlCxKh->hide();
    ui->tnote->clear();
    m_pendingPage->keyEdit()->clear();
    m_pendingPage->activate();
    uiQuery->tCxKey->clear();
    // Number and name are set as a pair. The number is what gets saved, the box is what the
    // operator sees and what is printed.
    s.CurCustomerSn = GetDefaultCustomerSn();
    ui->tkhName->setText(GetDefaultCustomerName());
    // Read before the combo is filled again, because the refill replaces the entries.
    const QString previous = ui->comUser->currentText();
    if (SysParam("cs_xsyh") == QLatin1String("1")) {
        ComboItems users;
        FillSalesmanCombo(users, "u_name", "u_sn");
        FillCombo(ui->comUser, users);
        // With salesmen chosen by customer nobody is preselected; the operator has to pick one.
        ui->comUser->setCurrentIndex(-1);
    } else {
        FillSalesmen(ui->comUser);
        // The salesman of the last document is kept. If he is no longer in the list, findText()
        // gives -1 and nobody is selected; with no previous one the first entry is taken.
        ui->comUser->setCurrentIndex(previous.isEmpty() ? 0 : ui->comUser->findText(previous));
    }
    FillOperatorWarehouses(ui->comCk);
    const int wh = ui->comCk->findText(GetDefaultWarehouseName());
    // If the default warehouse is not among, say, three offered, the first is selected. With none
    // offered the index is -1, and btnAddClick() refuses to add lines.
    ui->comCk->setCurrentIndex(wh >= 0 ? wh : (ui->comCk->count() ? 0 : -1));
    ui->comCk->setEnabled(true);
    m_customerPanel->reload();
    // The query page has its own customer model, so filtering there does not disturb the list of
    // the entry panel.
    QuerySlot& customers = OpenCustomerList();
    m_cxCustomers->load(customers.query());
    customers.close();
    resetQuery();
    newDocument(Clock::now().date());
}

void TF_Khjhgl::linesChanged() {
    const bool any = hasLines();
    ui->btnModi->setVisible(any);
    ui->btnDele->setVisible(any);
    ui->btnPrint->setVisible(any);
    // The dialogs get the warehouse from context() and saving takes it from header(). Locking the
    // combo while there are lines keeps the two from drifting apart.
    ui->comCk->setEnabled(!any);
}

BorrowContext TF_Khjhgl::context() {
    BorrowContext c;
    if (session().SubModuleCode == QLatin1String("khjhsh")) {
        // pendingHeaderId is 0 here as for the entry page, so it is the empty docNo that tells
        // there is no focused borrowing.
        if (m_pendingPage->currentRow() < 0) return c;
        c.pendingHeaderId = m_pendingPage->currentId();
        c.docNo = m_pendingPage->currentNo();
        // Warehouse and customer come from the pending document, not from the boxes of the entry
        // page, which may show something else.
        c.warehouseSn = m_pendingPage->currentText("ck_sn");
        c.customerSn = m_pendingPage->currentText("kh_sn");
        c.date = m_pendingPage->currentText("jh_rq");
        return c;
    }
    c.docNo = docNo();
    c.warehouseSn = ComboCode(ui->comCk);
    c.customerSn = session().CurCustomerSn;
    c.date = dateText();
    return c;
}

// The customer is the one picked, not the text of the box: a name typed but not taken gives an
// empty number, because the customer panel clears it at each edit.
BorrowHeader TF_Khjhgl::header() const {
    return {docNo(), session().CurCustomerSn, ComboCode(ui->comCk), ComboCode(ui->comUser), dateText(),
            ui->tnote->text()};
}

// ---- entry page ----

void TF_Khjhgl::btnAddClick() {
    if (ui->comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    session().SubModuleCode = QStringLiteral("khjh");
    WindowRegistry::showModal<TF_Khjhgl_Add>();
    session().SubModuleCode.clear();
    // The dialog's result is not asked for; the lines are read again however it was closed.
    reloadLines();
}

// SubModuleCode must be set by the caller beforehand, since context() depends on it. ModuleCode
// and PickedKey are cleared here, but SubModuleCode is left to the caller, as the entry page
// clears it and the pending page sets it back to "khjh".
void TF_Khjhgl::editLine(BorrowLineTarget target, qint64 rowId, const QString& goods) {
    Session& s = session();
    s.PickedKey = goods;
    const BorrowContext c = context();
    TF_Khjhgl_Sele& dlg = WindowRegistry::get<TF_Khjhgl_Sele>();
    // The target has to be handed over before the dialog runs: it says which stored line is edited
    // and for which warehouse and customer.
    dlg.setTarget(target, rowId, goods, c.warehouseSn, c.customerSn);
    Modal().run(dlg);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Khjhgl::btnModiClick() {
    // A double click on the empty grid also gets here, past the hidden button.
    if (!hasLines()) return;
    session().ModuleCode = QStringLiteral("khjh");
    session().SubModuleCode = QStringLiteral("khjh");
    editLine(BorrowLineTarget::Entry, currentLineValue("id").toLongLong(), currentLineValue("g_sn").toString());
    session().SubModuleCode.clear();
    reloadLines();
}

void TF_Khjhgl::btnDeleClick() {
    // The check for lines comes first, so an empty grid does not bring up the question.
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteBorrowEntryLine(currentLineValue("id").toLongLong());
    reloadLines();
}

// The heading is taken from the controls because the borrowing is not saved yet. previewStored()
// prints with the same template but gets the heading by document number.
void TF_Khjhgl::btnPrintClick() {
    if (!hasLines()) return;
    Report rep;
    rep.loadTemplate(QStringLiteral("khjh"));
    for (const auto& v :
         BorrowEntryPrintVariables(header(), ui->tkhName->text(), ui->comCk->currentText(), ui->comUser->currentText()))
        rep.setVariable(v.first, v.second);
    QSqlQuery lines = BorrowPrintLines(docNo());
    rep.setDataSet(kDocLinesSet, lines);
    rep.preview(this);
}

void TF_Khjhgl::btnSaveClick() {
    const BorrowSaveResult r = SaveBorrowing(header());
    refuse(r.outcome);
    // Only a saved borrowing makes room for the next one; after a refusal the entered values stay
    // for correction.
    if (r.saved) activateAgain();
}

// ---- pending page ----

void TF_Khjhgl::buildPendingPage(const QList<ColumnSpec>& columns, const QList<ColumnSpec>& lineColumns) {
    PendingPageSpec s;
    s.kind = QStringLiteral("JH");
    s.docColumns = columns;
    s.lineColumns = lineColumns;
    s.keyCaption = QStringLiteral("请输入客户/单据号/备注/仓库信息进行查询：");
    s.approveQuestion = QStringLiteral("您确定要审核当前选中的单据吗！");
    // One approved meanwhile by someone else is simply skipped.
    s.approveAllQuietText = kAlreadyApprovedText;
    s.objectNames = {{"btnShSerials", "btnShXlh"}};
    // Approved from the list's menu only.
    s.hiddenButtons = {"btnShCheck"};
    using Action = PendingPageSpec::Action;
    s.menu = {{Action::Approve, QStringLiteral("审核单据(&X)")},
              {Action::View, QStringLiteral("查看单据(&Y)")},
              {Action::DeleteDoc, QStringLiteral("删除单据(&Z)")}};

    // The hooks differ in what they are given. approve and focused get a row of the document list
    // and changeLine a row of the line list, while lines and view get the id of a document. Mixing
    // up row and id would address another record.
    PendingPageHooks h;
    h.list = [](const QString& key) { return PendingBorrowings(key); };
    h.lines = [](qint64 id, const QString&) { return PendingBorrowLines(id); };
    h.approve = [this](int r) { return ApproveBorrowing(m_pendingPage->list().value(r, "id").toLongLong()); };
    h.deleteDoc = DeletePendingBorrowing;
    h.view = [this](qint64 id) { previewStored(BorrowDocNo(id)); };
    // The id passed in is not used: with "khjhsh" set, context() finds the focused borrowing by
    // itself.
    h.addLine = [](qint64) {
        session().SubModuleCode = QStringLiteral("khjhsh");
        WindowRegistry::showModal<TF_Khjhgl_Add>();
        // Any code but "khjhsh" turns context() back to the entry page. If this were left out,
        // lines added there later would go to the pending borrowing.
        session().SubModuleCode = QStringLiteral("khjh");
    };
    h.changeLine = [this](qint64, int r) {
        const ListModel& lines = m_pendingPage->lines();
        // ModuleCode differs here from the "khjh" of the entry page; editLine() clears it when the
        // dialog is done.
        session().ModuleCode = QStringLiteral("khjh_modish");
        session().SubModuleCode = QStringLiteral("khjhsh");
        editLine(BorrowLineTarget::Pending, lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        session().SubModuleCode = QStringLiteral("khjh");
    };
    h.deleteLine = DeletePendingBorrowLine;
    h.focused = [this](int r) {
        // The label is made only after the page, so a focus reported while the page is being built
        // has nowhere to go yet.
        if (!m_lblShKh) return;
        const ListModel& list = m_pendingPage->list();
        // With no focused borrowing (r below 0) only the caption remains, so the label does not
        // keep the name of a row that is gone.
        m_lblShKh->setText(QStringLiteral("客户借货明细：") +
                           (r < 0 ? QString() : list.text(r, "kh_name") + " " + list.text(r, "gl_djh")));
    };

    // The hooks were written before m_pendingPage is set here. That works because they capture
    // this and read the member only when called.
    makePendingPage(s, h, ui->cxTab2);
    ui->layout_9->addWidget(m_pendingPage);
    // The focused borrowing's customer and number over its lines.
    m_lblShKh = new QLabel(m_pendingPage);
    m_lblShKh->setObjectName("lblShKh");
    m_pendingPage->linesBar()->insertWidget(0, m_lblShKh);
    // Asked for once more now that the label exists, so that it gets its first text.
    m_pendingPage->showFocusedLines();
}

ListModel& TF_Khjhgl::pendingList() {
    return m_pendingPage->list();
}

ListModel& TF_Khjhgl::pendingLines() {
    return m_pendingPage->lines();
}

QMenu* TF_Khjhgl::pendingMenu() const {
    return m_pendingPage->menu();
}

void TF_Khjhgl::previewStored(const QString& docNo) {
    Report rep;
    rep.loadTemplate(QStringLiteral("khjh"));
    for (const auto& v : BorrowPrintVariables(docNo))
        rep.setVariable(v.first, v.second);
    QSqlQuery lines = BorrowPrintLines(docNo);
    rep.setDataSet(kDocLinesSet, lines);
    rep.preview(this);
}

void TF_Khjhgl::searchPending() {
    m_pendingPage->search();
}

void TF_Khjhgl::setShspList() {
    m_pendingPage->showFocusedLines();
}

// ---- keys ----

void TF_Khjhgl::keyPressEvent(QKeyEvent* e) {
    // An open customer panel gets its keys before the window does. Otherwise Esc and F5 would go
    // to the base class while the operator is still choosing.
    if (uiQuery->pnlCxKh->isVisible() && ui->cxPage->currentIndex() == 2) {
        if (e->key() == Qt::Key_Escape) {
            uiQuery->pnlCxKh->hide();
            return;
        }
        if (e->key() == Qt::Key_F5) {
            // This handler is called directly and not through a button's signal, so it is wrapped
            // in Guard here.
            Guard([this] { btnCxKhOKClick(); });
            return;
        }
    }
    // Only F5 is taken for the entry page's panel; its other keys go on to the base class.
    if (ui->pnlKh->isVisible() && ui->cxPage->currentIndex() == 0 && e->key() == Qt::Key_F5) {
        Guard([this] { m_customerPanel->take(); });
        return;
    }
    TDocumentWindow::keyPressEvent(e);
}

bool TF_Khjhgl::functionKey(int key) {
    // False hands the key back to the caller as not used.
    if (key != Qt::Key_F2) return false;
    switch (ui->cxPage->currentIndex()) {
    case 0:
        // click() does nothing on a disabled button, so the key can do no more than the mouse.
        ui->btnAdd->click();
        break;
    case 1:
        m_pendingPage->search();
        break;
    default:
        uiQuery->btnCxSearch->click();
        break;
    }
    return true;
}
