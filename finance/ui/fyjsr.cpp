/*
 * Runs the expense and income entries: one dialog class with two forms for entering and changing
 * them, and a window with a page of pending entries and a page of statistics. The window tells the
 * dialog its mode through session().ModuleCode, and for a change also the id, before running it
 * modally; the dialog fills itself in FormActivate, saves through the core and reports by
 * savedNo(). The pending page is a TPendingPage driven by hooks, while the statistics page
 * switches between a detail and a summary list. After each change the list concerned is searched
 * again.
 */
#include "fyjsr.h"
#include "clock.h"
#include "datemenu.h"
#include "dept.h"
#include "docfields.h"
#include "financelist.h"
#include "fylx.h"
#include "gridkit.h"
#include "pendingpage.h"
#include "rights.h"
#include "session.h"
#include "ui_fyjsr.h"
#include "ui_fyjsr_add.h"
#include "ui_fyjsr_add1.h"
#include "uikit.h"
#include "voucherprint.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A current position beyond the filled items leaves the box without a choice instead of on a wrong
// item.
void fill(QComboBox* box, const ComboItems& items) {
    FillCombo(box, items);
    box->setCurrentIndex(items.current < box->count() ? items.current : -1);
}

QDate firstOfMonth() {
    const QDate today = Clock::now().date();
    return QDate(today.year(), today.month(), 1);
}

// The one money column is summed at the foot of the report; the period is printed as given and
// does not filter the rows again.
Report entryListReport(const ListModel& list, const QTableView& grid, const QString& title, const QDate& from,
                       const QDate& to, const QList<QPair<QString, QString>>& columns, const QString& money) {
    return FinanceListReport(
        list, grid, title,
        {QStringLiteral("统计日期：") + DateText(from) + QStringLiteral(" 至 ") + DateText(to),
         QStringLiteral("打印日期：") + NowText()},
        columns, {money});
}

// Shared by the prints of the pending entries and of the detail list, so both lists must have
// these fields. The amount stands second because the first column carries the caption of the sums.
const QList<QPair<QString, QString>> kEntryPrintColumns{
    {"fy_rq", QStringLiteral("日期")},    {"fy_je", QStringLiteral("金额")},
    {"u_name", QStringLiteral("经办人")}, {"fy_note", QStringLiteral("备注")},
    {"a_name", QStringLiteral("操作员")}, {"de_name", QStringLiteral("部门")},
    {"fy_sc", QStringLiteral("摘要")}};
} // namespace

// ---- entry dialogs ----

TFyjsrDialog::TFyjsrDialog(EntryKind kind, QWidget* parent) : TRecordDialog(parent), m_kind(kind) {}

TFyjsrDialog::~TFyjsrDialog() = default;

// The same code registers the hand-back in bindFields and is put into OpenerCode before the
// department window opens; the two uses have to agree for the list to return to the right dialog.
QString TFyjsrDialog::openerCode() const {
    return m_kind == EntryKind::Expense ? QStringLiteral("fyjsr_add") : QStringLiteral("fyjsr_add1");
}

// Called by the derived constructors after setupUi, since the widgets do not exist while the
// constructor of this base class runs.
void TFyjsrDialog::bindFields(const Fields& f) {
    m_f = f;
    bindButtons(f.ok, f.exit);
    onClick(f.ok, &TFyjsrDialog::btnOKClick);
    onClick(f.print, &TFyjsrDialog::btnPrintClick);
    onClick(f.typeButton, &TFyjsrDialog::btnLxClick);
    connect(f.exit, &QPushButton::clicked, this, [this] { reject(); });
    // activated fires on a choice by the user only, so filling the box or setting its index in
    // code never opens the department window.
    onSignal(f.dept, QOverload<int>::of(&QComboBox::activated), [this](int i) { deptChosen(i); });
    InstallSearchKeyFilter(f.note);
    // The department list hands its refilled list back here, the department focused there chosen.
    SetDeptHandBack(openerCode(), [box = QPointer<QComboBox>(f.dept)](const ComboItems& items) {
        // The callback may outlive the dialog; the QPointer is null once the box is destroyed, and
        // the list is then ignored.
        if (box) fill(box, items);
    });
}

void TFyjsrDialog::fillTypes() {
    fill(m_f.type, EntryTypeItems(m_kind));
}

// Prepares the dialog for one run. The saved number is cleared first, so that a number found
// afterwards belongs to this run and not to an earlier one. The boxes are filled before a stored
// entry is read, because its values are then looked up among their items.
void TFyjsrDialog::FormActivate() {
    m_savedNo.clear();
    m_approved = false;
    fillTypes();
    fill(m_f.user, EntryHandlerItems());
    fill(m_f.account, EntryAccountItems());
    fill(m_f.dept, EntryDeptItems());
    // "fy_modi" means changing the entry m_id, which setEntry has to supply beforehand; another
    // code means a new entry.
    m_modi = session().ModuleCode == QLatin1String("fy_modi");
    if (m_modi) {
        const StoredEntry e = ReadEntry(m_id);
        // findText gives -1 for a stored name no longer in the list, which leaves the box without
        // a choice.
        m_f.user->setCurrentIndex(m_f.user->findText(e.userName));
        m_f.dept->setCurrentIndex(m_f.dept->findText(e.deptName));
        m_f.account->setCurrentIndex(m_f.account->findText(e.account));
        m_f.type->setCurrentIndex(m_f.type->findText(e.type));
        m_f.note->setText(e.note);
        // Only the day is parsed: "2024-05-17 08:30:00" is cut to "2024-05-17", as the format
        // would not match with the time behind it.
        m_f.date->setDate(QDate::fromString(e.date.left(10), kDateFormat));
        m_f.amount->setValue(e.entered().toDouble());
    } else {
        m_f.note->clear();
        m_f.amount->setValue(0);
        m_f.date->setDate(Clock::now().date());
    }
    m_f.amount->setFocus();
}

bool TFyjsrDialog::functionKey(int key) {
    if (key != Qt::Key_F4) return false;
    m_f.print->click();
    return true;
}

EntryInput TFyjsrDialog::input() const {
    EntryInput in;
    in.kind = m_kind;
    in.date = m_f.date->date().toString(kDateFormat);
    // With no item chosen the type goes out empty, whatever text the box may show.
    in.type = m_f.type->currentIndex() < 0 ? QString() : m_f.type->currentText();
    in.userSn = ComboCode(m_f.user);
    in.deptSn = ComboCode(m_f.dept);
    in.account = m_f.account->currentText();
    // The double of the spin box goes through text with two decimals, so 12.3 becomes exactly
    // 12.30 and no binary fraction reaches the Decimal.
    in.amount = Decimal::fromString(QString::number(m_f.amount->value(), 'f', 2));
    in.note = m_f.note->text();
    return in;
}

// Built from the widgets and not from the stored entry, so a voucher can be previewed before
// saving.
VoucherInput TFyjsrDialog::voucher() const {
    return EntryDialogVoucher(input(), m_f.user->currentText());
}

// Saves by changing or adding, and closes the dialog only when there is a saved entry. Otherwise
// it stays open with the input as typed.
void TFyjsrDialog::btnOKClick() {
    const EntryInput in = input();
    if (m_modi) {
        if (!refuse(ModifyEntry(m_id, in))) return;
        // The number is read back by id, as savedNo() has to be filled for a changed entry too.
        m_savedNo = ReadEntry(m_id).docNo;
    } else {
        const EntryResult r = AddEntry(in);
        // A refused approval on saving leaves the entry saved and pending.
        refuse(r.outcome);
        // The number and not the outcome decides here: an empty one means that nothing was saved.
        if (r.docNo.isEmpty()) return;
        m_savedNo = r.docNo;
        m_approved = r.approved;
    }
    // The number is also left in ModuleCode for the opener. It overwrites the mode, so TF_Fyjsr
    // clears it after the run.
    session().ModuleCode = m_savedNo;
    accept();
}

void TFyjsrDialog::btnPrintClick() {
    PreviewVoucher(voucher(), this);
}

void TFyjsrDialog::btnLxClick() {
    // These codes are those for the type window and differ from openerCode(), which serves the
    // department window.
    session().OpenerCode = m_kind == EntryKind::Expense ? QStringLiteral("add") : QStringLiteral("add1");
    WindowRegistry::showModal<TF_Fylx>();
    session().OpenerCode.clear();
    // The types may have been edited meanwhile. Refilling also replaces the choice made before by
    // the one EntryTypeItems names.
    fillTypes();
}

void TFyjsrDialog::deptChosen(int index) {
    if (m_f.dept->itemText(index) != kNewDept) return;
    // The item for a new department is no department, so it must not stay chosen if the window
    // hands no list back.
    m_f.dept->setCurrentIndex(-1);
    // ModuleCode is kept across the modal window and put back, whatever is set in it meanwhile.
    const QString module = session().ModuleCode;
    session().OpenerCode = openerCode();
    WindowRegistry::showModal<TF_Dept>();
    session().OpenerCode.clear();
    session().ModuleCode = module;
}

TF_Fyjsr_Add::TF_Fyjsr_Add(QWidget* parent)
    : TFyjsrDialog(EntryKind::Expense, parent), ui(new Ui::TF_Fyjsr_Add) {
    ui->setupUi(this);
    // The widgets are matched to Fields by position. Several are combo boxes, so swapping the
    // user, account and department would still compile.
    bindFields({ui->comLx, ui->btnLx, ui->edtAmount, ui->comUser, ui->comAccount, ui->comDept, ui->dtpDate,
                ui->edtNote, ui->btnOK, ui->btnPrint, ui->btnExit});
}

TF_Fyjsr_Add::~TF_Fyjsr_Add() {
    delete ui;
}

TF_Fyjsr_Add1::TF_Fyjsr_Add1(QWidget* parent)
    : TFyjsrDialog(EntryKind::Income, parent), ui(new Ui::TF_Fyjsr_Add1) {
    ui->setupUi(this);
    bindFields({ui->comLx, ui->btnLx, ui->edtAmount, ui->comUser, ui->comAccount, ui->comDept, ui->dtpDate,
                ui->edtNote, ui->btnOK, ui->btnPrint, ui->btnExit});
}

TF_Fyjsr_Add1::~TF_Fyjsr_Add1() {
    delete ui;
}

// ---- the window ----

TF_Fyjsr::TF_Fyjsr(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Fyjsr) {
    ui->setupUi(this);
    InstallEntryKinds();
    // Creates m_pending, which pendingSearch uses without a check; it therefore comes before the
    // date menu and the page signal that lead there.
    buildPendingPage();
    ui->btnDate1->setMenu(DatePresetMenu(this, ui->date1, ui->date2, [this] { pendingSearch(); }));
    ui->btnDate1->setPopupMode(QToolButton::InstantPopup);

    bindPeriod(ui->date3, ui->date4, ui->btnDate2);
    // The detail list is added first and the summary second, which gives them the indexes 0 and 1
    // used by statSearch and btnExport2Click. The sources with an empty filter serve for the
    // columns only; statFilter() is read at each query.
    addList(
        ui->gridDetail, EntryDetailSource({}).gridColumns(),
        [this](const SourceParams& p) { return EntryDetailSource(statFilter()).fetch(p); },
        ui->lblFooterDetail);
    addList(
        ui->gridSummary, EntrySummarySource({}).gridColumns(),
        [this](const SourceParams& p) { return EntrySummarySource(statFilter()).fetch(p); },
        ui->lblFooterSummary);

    onClick(ui->btnAddFy, &TF_Fyjsr::btnAddFyClick);
    onClick(ui->btnAddSr, &TF_Fyjsr::btnAddSrClick);
    onClick(ui->btnModi, &TF_Fyjsr::btnModiClick);
    onClick(ui->btnSearch2, &TF_Fyjsr::statSearch);
    onClick(ui->btnUnCheck, &TF_Fyjsr::btnUnCheckClick);
    onClick(ui->btnView2, &TF_Fyjsr::btnView2Click);
    onClick(ui->btnPrint2, &TF_Fyjsr::btnPrint2Click);
    onClick(ui->btnExport2, &TF_Fyjsr::btnExport2Click);
    connect(ui->btnExit2, &QPushButton::clicked, this, &QWidget::close);
    // A switch toggles both buttons, one off and one on; reacting only to the one turned on gives
    // a single query.
    for (QRadioButton* rb : {ui->rbSummary, ui->rbDetail})
        onSignal(rb, &QRadioButton::toggled, [this](bool on) {
            if (on) modeChanged();
        });
    onSignal(ui->cxPage, &QTabWidget::currentChanged,
             [this](int page) { page == 0 ? pendingSearch() : statSearch(); });

    m_statMenu = new QMenu(this);
    m_statMenu->setObjectName("popupStat");
    QAction* uncheck = m_statMenu->addAction(QStringLiteral("取消审核(&Z)"));
    uncheck->setObjectName("actUnCheck");
    onTriggered(uncheck, &TF_Fyjsr::btnUnCheckClick);
    ui->gridDetail->setContextMenuPolicy(Qt::CustomContextMenu);
    // Without rows no menu opens. The point comes in coordinates of the viewport, not of the grid
    // with its header, so it is mapped from there.
    connect(ui->gridDetail, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (detailList().rowCount() > 0) m_statMenu->popup(ui->gridDetail->viewport()->mapToGlobal(p));
    });
}

TF_Fyjsr::~TF_Fyjsr() {
    delete ui;
}

// Sets up the page for the pending entries: the spec holds its texts and buttons, the hooks bring
// its actions back to this window and the core. The hooks capture this, so the page must not
// outlive the window; it is parented to a tab of it.
void TF_Fyjsr::buildPendingPage() {
    PendingPageSpec s;
    s.kind = QStringLiteral("FY");
    s.kindsByNumber = true;
    s.docColumns = PendingEntryColumns();
    s.keyCaption = QStringLiteral("单号/类型/备注：");
    s.approveQuestion = QStringLiteral("您确定要审核当前信息吗！");
    s.deleteQuestion = QStringLiteral("您确定要删除该信息吗！");
    s.captions = {{"btnShCheck", QStringLiteral("审核")}, {"btnShDelDoc", QStringLiteral("删除")}};
    s.hiddenButtons = {"btnShAll"};
    s.objectNames = {{"btnShCheck", "btnCheck"}, {"btnShDelDoc", "btnDele"},   {"btnShView", "btnView"},
                     {"btnShPrint", "btnPrint"}, {"btnShExport", "btnExport"}, {"btnShExit", "btnExit"},
                     {"btnSearch", "btnSearch1"}};
    using Action = PendingPageSpec::Action;
    s.menu = {{Action::Approve, QStringLiteral("审核(&Z)")}};

    PendingPageHooks h;
    // The page supplies only the search key; pendingFilter adds the dates, type and department of
    // this window.
    h.list = [this](const QString& key) { return PendingEntries(pendingFilter(key)); };
    h.approve = [this](int r) {
        // Approval is handed a row and takes the document number from it, while the delete and
        // view hooks are handed an id.
        const Outcome o = ApproveEntry(pendingList().text(r, "gl_djh"));
        ApprovalOutcome a;
        a.ok = o.ok;
        a.text = o.text;
        a.caption = o.caption;
        return a;
    };
    h.canApprove = [] { return HasRight(kEntryRightColumn, kEntryApprovePosition); };
    // DeleteEntry wants the document number, so the entry is read first to get it from the id.
    h.deleteDoc = [this](qint64 id) { return DeleteEntry(ReadEntry(id).docNo); };
    h.view = [this](qint64 id) { PreviewVoucher(StoredEntryVoucher(id), this); };
    h.printList = [this] { printPending(); };

    m_pending = new TPendingPage(s, h, ui->tabPending);
    m_pending->setObjectName("pagePending");
    ui->layPending->addWidget(m_pending);
    // The filter and button panels come from the form of this window and are moved to the front of
    // the bars of the page.
    m_pending->filterBar()->insertWidget(0, ui->pnlFilter1);
    m_pending->buttonsBar()->insertWidget(0, ui->pnlOwnButtons);
    // A double click edits the entry rather than showing its voucher.
    disconnect(m_pending->grid(), &QTableView::doubleClicked, m_pending, nullptr);
    onSignal(m_pending->grid(), &QTableView::doubleClicked, [this] { btnModiClick(); });
}

ListModel& TF_Fyjsr::pendingList() {
    return m_pending->list();
}

bool TF_Fyjsr::summaryShown() const {
    return ui->rbSummary->isChecked();
}

EntryFilter TF_Fyjsr::pendingFilter(const QString& key) const {
    return {ui->date1->date().toString(kDateFormat), ui->date2->date().toString(kDateFormat),
            ui->comLx1->currentText(), ComboCode(ui->comDept1), key};
}

// The key stays empty, as the statistics page has no search text.
EntryFilter TF_Fyjsr::statFilter() const {
    return {ui->date3->date().toString(kDateFormat), ui->date4->date().toString(kDateFormat),
            ui->comLx2->currentText(), ComboCode(ui->comDept2), QString()};
}

void TF_Fyjsr::FormActivate() {
    TStatWindow::FormActivate();
    for (QDateEdit* d : {ui->date1, ui->date3})
        d->setDate(firstOfMonth());
    for (QDateEdit* d : {ui->date2, ui->date4})
        d->setDate(Clock::now().date());
    // The boxes are filled before the searches below, whose filters read the chosen type and
    // department.
    for (QComboBox* c : {ui->comLx1, ui->comLx2})
        fill(c, EntryTypeFilterItems());
    for (QComboBox* c : {ui->comDept1, ui->comDept2})
        fill(c, EntryDeptFilterItems());
    m_pending->activate();
    const bool may = HasRight(kEntryRightColumn, kEntryApprovePosition);
    ui->btnUnCheck->setEnabled(may);
    // Counts on 取消审核 being the first action of the menu.
    m_statMenu->actions().first()->setEnabled(may);
    {
        // Without the blocker the change of page would start statSearch here, and modeChanged
        // below would query a second time.
        const QSignalBlocker quiet(ui->cxPage);
        ui->cxPage->setCurrentIndex(1);
    }
    {
        // Blocked for the same reason. If the button is already checked no signal would come at
        // all, so modeChanged is called outright.
        const QSignalBlocker quiet(ui->rbDetail);
        ui->rbDetail->setChecked(true);
    }
    modeChanged();
    pendingSearch();
}

bool TF_Fyjsr::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    ui->cxPage->currentIndex() == 0 ? pendingSearch() : statSearch();
    return true;
}

void TF_Fyjsr::pendingSearch() {
    m_pending->search();
}

void TF_Fyjsr::statSearch() {
    queryList(summaryShown() ? 1 : 0);
}

// Shows one grid with its footer, hides the other and queries only the visible list, which may
// have missed changes of the filter.
void TF_Fyjsr::modeChanged() {
    const bool summary = summaryShown();
    ui->gridSummary->setVisible(summary);
    ui->lblFooterSummary->setVisible(summary);
    ui->gridDetail->setVisible(!summary);
    ui->lblFooterDetail->setVisible(!summary);
    statSearch();
}

void TF_Fyjsr::addEntry(EntryKind kind) {
    session().ModuleCode = QStringLiteral("fy_add");
    session().HandOverFlag.clear();
    // The cast is needed because the two dialogs are sibling classes; with one side as the base,
    // the other converts to it.
    TFyjsrDialog& d = kind == EntryKind::Expense
                          ? static_cast<TFyjsrDialog&>(WindowRegistry::get<TF_Fyjsr_Add>())
                          : WindowRegistry::get<TF_Fyjsr_Add1>();
    Modal().run(d);
    // savedNo() is empty when nothing was saved, and the flag then stays cleared.
    if (!d.savedNo().isEmpty()) session().HandOverFlag = QStringLiteral("ok");
    session().ModuleCode.clear();
    pendingSearch();
}

void TF_Fyjsr::btnAddFyClick() {
    addEntry(EntryKind::Expense);
}

void TF_Fyjsr::btnAddSrClick() {
    addEntry(EntryKind::Income);
}

void TF_Fyjsr::btnModiClick() {
    const qint64 id = m_pending->currentId();
    if (id == 0) return;
    const StoredEntry e = ReadEntry(id);
    // Entries with another flag cannot be changed here and are passed over without a message.
    if (e.flag != QLatin1String("1") && e.flag != QLatin1String("2")) return;
    session().ModuleCode = QStringLiteral("fy_modi");
    TFyjsrDialog& d = e.kind() == EntryKind::Expense
                          ? static_cast<TFyjsrDialog&>(WindowRegistry::get<TF_Fyjsr_Add>())
                          : WindowRegistry::get<TF_Fyjsr_Add1>();
    // The id must be set before the run, as FormActivate reads the entry by it.
    d.setEntry(id);
    Modal().run(d);
    session().ModuleCode.clear();
    // Searches again with the id of the changed entry, so that its row can be found in the new
    // list.
    m_pending->searchKeeping(id);
}

void TF_Fyjsr::btnUnCheckClick() {
    // The right is tested again besides disabling the button and the menu action. Summary rows are
    // refused because they hold totals and not single entries.
    if (summaryShown() || !HasRight(kEntryRightColumn, kEntryApprovePosition)) return;
    const int r = FocusedRow(ui->gridDetail, detailList());
    if (r < 0) return;
    // Rows other documents wrote stay under their documents: the core refuses them without a word.
    refuse(UnapproveEntry(detailList().text(r, "gl_djh")));
    statSearch();
}

void TF_Fyjsr::btnView2Click() {
    if (summaryShown()) return;
    // A negative row means that there is no entry to show.
    const int r = FocusedRow(ui->gridDetail, detailList());
    if (r >= 0) PreviewVoucher(StoredEntryVoucher(detailList().value(r, "id").toLongLong()), this);
}

void TF_Fyjsr::printPending() {
    entryListReport(pendingList(), *m_pending->grid(), QStringLiteral("待审核费用及收入明细表"),
                    ui->date1->date(), ui->date2->date(), kEntryPrintColumns, "fy_je")
        .preview(this);
}

// Prints the list now shown, with the dates as they stand in the widgets; an empty list opens no
// preview.
void TF_Fyjsr::btnPrint2Click() {
    if (summaryShown()) {
        if (summaryList().rowCount() == 0) return;
        entryListReport(summaryList(), *ui->gridSummary, QStringLiteral("费用及收入统计表"),
                        ui->date3->date(), ui->date4->date(),
                        {{"fy_lx", QStringLiteral("类别名称")},
                         {"zje", QStringLiteral("总金额")},
                         {"de_name", QStringLiteral("部门名称")},
                         {"fy_note", QStringLiteral("附加说明")}},
                        "zje")
            .preview(this);
        return;
    }
    if (detailList().rowCount() == 0) return;
    entryListReport(detailList(), *ui->gridDetail, QStringLiteral("费用及收入明细表"), ui->date3->date(),
                    ui->date4->date(), kEntryPrintColumns, "fy_je")
        .preview(this);
}

void TF_Fyjsr::btnExport2Click() {
    exportList(summaryShown() ? 1 : 0);
}
