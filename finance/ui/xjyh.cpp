/*
 * Runs the cash and bank window with two tabs: documents waiting for approval, and the approved
 * journal as a detail list or a summary per account. The pending tab is a TPendingPage that calls
 * back through hooks for its rows, approval, deletion and printing, while the statistics tab loads
 * its two list models itself. Every search builds a fresh filter from the widgets of its tab, so
 * dates and account boxes must be filled before a search runs. Entry dialogs are told their mode
 * through the session's ModuleCode, which is set before the dialog opens and cleared after it
 * closes.
 */
#include "xjyh.h"
#include "clock.h"
#include "datemenu.h"
#include "docfields.h"
#include "financelist.h"
#include "gridkit.h"
#include "pendingpage.h"
#include "rights.h"
#include "session.h"
#include "textutil.h"
#include "ui_xjyh.h"
#include "uikit.h"
#include "yhzh.h"
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// Modes placed in the session's ModuleCode before an entry dialog opens. The receipt and payment
// dialogs test for "modi" only and treat any other value as a new document.
const QString kAdd = QStringLiteral("add");
const QString kModi = QStringLiteral("modi");

ColumnSpec column(const char* field, const QString& caption, int width) {
    ColumnSpec c;
    c.field = QString::fromLatin1(field);
    c.caption = caption;
    c.width = width;
    return c;
}

// Builds on column() with a fixed width of 100. Pass sum = false for figures that must not be
// added up, such as a running balance, where each row already contains the ones before it.
ColumnSpec money(const char* field, const QString& caption, bool sum = true) {
    ColumnSpec c = column(field, caption, 100);
    c.format = kFinanceMoneyFormat;
    if (sum) c.footer = FooterKind::Sum;
    return c;
}

// The journal columns of the pending and detail lists; the detail list shows the running balance.
QList<ColumnSpec> journalColumns(bool balance) {
    // The id stays in the column set but out of sight, so a row can carry its key without showing
    // it.
    ColumnSpec id = column("id", QStringLiteral("id"), 0);
    id.hidden = true;
    ColumnSpec date = column("xj_rq", QStringLiteral("日期"), 90);
    date.footer = FooterKind::Count;
    date.footerText = QStringLiteral("记录数：");
    QList<ColumnSpec> cols{id, date, column("gl_djh", QStringLiteral("单据号"), 120),
                           column("xj_dlx", QStringLiteral("单据类型"), 100),
                           money("xj_je", QStringLiteral("发生金额"))};
    // The balance goes in right after the amount, so it has to be appended here, before the
    // remaining columns; adding it later would move it to the end of the grid.
    if (balance) cols << money("xj_ljje", QStringLiteral("累计余额"), false);
    cols << column("xj_kmmc", QStringLiteral("账户名称"), 100)
         << column("ghs_name", QStringLiteral("往来单位"), 120)
         << column("u_name", QStringLiteral("经办人"), 70) << column("a_name", QStringLiteral("操作员"), 70)
         << column("xj_note", QStringLiteral("备注"), 150);
    return cols;
}

} // namespace

// ---- the window ----

TF_Xjyh::TF_Xjyh(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Xjyh), m_details(new ListModel(this)), m_summary(new ListModel(this)) {
    ui->setupUi(this);
    InstallCashDocKinds();

    // The spec is fixed data handed to the page once, at construction. The button names in
    // hiddenButtons and captions are object names inside the page, so they must match its form
    // exactly.
    PendingPageSpec spec;
    spec.kind = QStringLiteral("XC");
    spec.kindsByNumber = true;
    spec.docColumns = journalColumns(false);
    spec.keyCaption = QStringLiteral("单号/单据类型等：");
    spec.approveQuestion = QStringLiteral("您确定要审核当前信息吗！");
    spec.deleteQuestion = QStringLiteral("您确定要删除该信息吗！");
    spec.hiddenButtons = {QStringLiteral("btnShAll"), QStringLiteral("btnShModiDate"),
                          QStringLiteral("btnShView")};
    spec.captions = {{QStringLiteral("btnShDelDoc"), QStringLiteral("删除")},
                     {QStringLiteral("btnShCheck"), QStringLiteral("审核")}};
    spec.menu = {{PendingPageSpec::Action::Approve, QStringLiteral("审核(&Z)")}};
    PendingPageHooks hooks;
    // The hooks capture this and look up m_pendingPage only when they run. The pointer is still
    // null while they are being defined and is set by the construction below, so none of them may
    // be called before that has finished.
    hooks.list = [this](const QString& key) { return PendingCashRows(pendingFilter(key)); };
    hooks.approve = [this](int row) {
        ApprovalOutcome a;
        // The number comes from the row the page passes in, not from the focused row, so the hook
        // also fits a call for a row other than the current one.
        const Outcome o = ApproveCashDoc(m_pendingPage->list().text(row, QStringLiteral("gl_djh")));
        a.ok = o.ok;
        a.text = o.text;
        a.caption = o.caption;
        return a;
    };
    // The id handed in is ignored: cash documents are deleted by their number, taken from the
    // page's current row.
    hooks.deleteDoc = [this](qint64) { return DeleteCashDoc(m_pendingPage->currentNo()); };
    hooks.printList = [this] { printPending(); };
    m_pendingPage = new TPendingPage(spec, hooks, ui->tabPending);
    m_pendingPage->setObjectName(QStringLiteral("pagePending"));
    // The window's own filters before the keyword, its buttons around the page's.
    m_pendingPage->filterBar()->insertWidget(0, ui->pnlShFilter);
    // The front buttons go in at position 0 first. The place of the exit button is looked up
    // afterwards, so it already accounts for that shift and the tail panel lands directly before
    // the exit button.
    m_pendingPage->buttonsBar()->insertWidget(0, ui->pnlShButtons);
    QBoxLayout* bar = m_pendingPage->buttonsBar();
    bar->insertWidget(bar->indexOf(m_pendingPage->findChild<QPushButton*>(QStringLiteral("btnShExit"))),
                      ui->pnlShTail);
    ui->layPending->addWidget(m_pendingPage);
    m_pendingPage->keyEdit()->setPlaceholderText(
        QStringLiteral("单据号、单据类型、往来单位、备注信息进行查询"));
    // Choosing a preset period fills both date boxes of its tab and then runs that tab's own
    // search, so each menu gets its own pair of boxes and callback.
    ui->btnShDate->setMenu(
        DatePresetMenu(ui->btnShDate, ui->dtpShDate1, ui->dtpShDate2, [this] { searchPending(); }));
    ui->btnDate->setMenu(DatePresetMenu(ui->btnDate, ui->dtpDate1, ui->dtpDate2, [this] { searchStat(); }));

    BindGrid(ui->gridDetail, m_details, journalColumns(true));
    ColumnSpec account = column("xj_kmmc", QStringLiteral("账户名称"), 140);
    account.footer = FooterKind::Count;
    account.footerText = QStringLiteral("记录数：");
    BindGrid(
        ui->gridSummary, m_summary,
        {account, money("xj_je", QStringLiteral("发生金额")), money("xj_ljje", QStringLiteral("累计余额"))});
    // The totals are shown in labels outside the grids, so they have to be rebuilt from the model
    // whenever its view changes; otherwise the label would keep the figures of the previous
    // search.
    onSignal(m_details, &ListModel::viewChanged, [this] { ui->lblDetailFooter->setText(GridFooterText(*m_details)); });
    onSignal(m_summary, &ListModel::viewChanged, [this] { ui->lblSummaryFooter->setText(GridFooterText(*m_summary)); });

    m_detailMenu = new QMenu(this);
    m_detailMenu->setObjectName(QStringLiteral("popupDetail"));
    m_unCheckAction = m_detailMenu->addAction(QStringLiteral("取消审核(&Z)"));
    m_unCheckAction->setObjectName(QStringLiteral("actUnCheck"));
    onTriggered(m_unCheckAction, &TF_Xjyh::btnUnCheckClick);
    ui->gridDetail->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens only over a list that has rows, as its single action works on the focused
    // document. The position arrives in viewport coordinates and is mapped to the screen for
    // popup().
    onSignal(ui->gridDetail, &QWidget::customContextMenuRequested, [this](const QPoint& p) {
        if (m_details->rowCount() > 0) m_detailMenu->popup(ui->gridDetail->viewport()->mapToGlobal(p));
    });

    onClick(ui->btnJk, &TF_Xjyh::enterReceipt);
    onClick(ui->btnCk, &TF_Xjyh::enterPayment);
    onClick(ui->btnZz, &TF_Xjyh::enterTransfer);
    onClick(ui->btnModi, &TF_Xjyh::btnModiClick);
    onClick(ui->btnQcjz, &TF_Xjyh::btnQcjzClick);
    onSignal(m_pendingPage->grid(), &QTableView::doubleClicked, [this] { btnModiClick(); });
    onClick(ui->btnSearch, &TF_Xjyh::searchStat);
    onClick(ui->btnUnCheck, &TF_Xjyh::btnUnCheckClick);
    onClick(ui->btnRecalc, &TF_Xjyh::btnRecalcClick);
    onClick(ui->btnPrint, &TF_Xjyh::btnPrintClick);
    onClick(ui->btnExport, &TF_Xjyh::btnExportClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    onSignal(ui->edtKey, &QLineEdit::returnPressed, [this] { searchStat(); });
    // One connection serves both directions, because toggled fires when the button goes on and
    // when it goes off. The newly shown list is then loaded, since searchStat fills only the list
    // of the current mode.
    onSignal(ui->rbDetail, &QRadioButton::toggled, [this] {
        ui->stkStat->setCurrentWidget(detailMode() ? ui->pageDetail : ui->pageSummary);
        searchStat();
    });
    // Index 0 is taken to be the pending tab, so the order of the tabs in the form matters here.
    // Each switch reads the data again, which also picks up approvals made on the other tab.
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this](int page) { page == 0 ? searchPending() : searchStat(); });
}

TF_Xjyh::~TF_Xjyh() {
    delete ui;
}

// Resets the window at each activation. Both periods run from the first of the current month to
// today: opened on 2024-03-15, they show 2024-03-01 to 2024-03-15.
void TF_Xjyh::FormActivate() {
    const QDate today = Clock::now().date();
    const QDate first(today.year(), today.month(), 1);
    for (QDateEdit* d : {ui->dtpShDate1, ui->dtpDate1})
        d->setDate(first);
    for (QDateEdit* d : {ui->dtpShDate2, ui->dtpDate2})
        d->setDate(today);
    {
        // Without the blockers, changing the tab or the mode would start searches through the
        // connected signals before the account boxes are filled. Since the mode signal is silent
        // here, the matching stack page has to be set by hand.
        const QSignalBlocker quietPages(ui->cxPage);
        const QSignalBlocker quietMode(ui->rbDetail);
        ui->cxPage->setCurrentWidget(ui->tabStat);
        ui->rbDetail->setChecked(true);
        ui->stkStat->setCurrentWidget(ui->pageDetail);
    }
    m_pendingPage->keyEdit()->clear();
    ui->edtKey->clear();
    // Must come before the searches, because both filters take the current text of an account box.
    fillAccounts();
    searchStat();
    // The approval right also governs taking an approval back. The button's enabled state set here
    // is tested again in btnUnCheckClick, so it serves as the stored result of this check.
    const bool mayApprove = HasRight(kCashRightColumn, kCashApprovePosition);
    ui->btnUnCheck->setEnabled(mayApprove);
    m_unCheckAction->setEnabled(mayApprove);
    // Comes after the dates, the accounts and the keyword are reset, since the page's list hook
    // reads all of them through pendingFilter.
    m_pendingPage->activate();
    ApplyColumnRules(ui->gridDetail, *m_details);
    ApplyColumnRules(ui->gridSummary, *m_summary);
}

void TF_Xjyh::hideEvent(QHideEvent* e) {
    // Closing closes the lists.
    m_details->clearRows();
    m_summary->clearRows();
    m_pendingPage->list().clearRows();
    TF_Base::hideEvent(e);
}

bool TF_Xjyh::functionKey(int key) {
    // F2 repeats the search of the visible tab. Other keys return false, which reports them as not
    // handled here.
    if (key != Qt::Key_F2) return false;
    Guard([this] { ui->cxPage->currentWidget() == ui->tabPending ? searchPending() : searchStat(); });
    return true;
}

// Refilling puts both boxes back on their first entry. A caller that wants to keep the user's
// choice has to save the texts beforehand and select them again, as btnQcjzClick does.
void TF_Xjyh::fillAccounts() {
    for (QComboBox* box : {ui->cbShAccount, ui->cbAccount})
        FillCashAccountBox(box, kAllAccounts);
}

// The keyword is a parameter because its edit box belongs to the pending page, which passes the
// text to the list hook. Dates travel as yyyy-MM-dd text, and the keyword is trimmed before its
// special characters are replaced.
CashJournalFilter TF_Xjyh::pendingFilter(const QString& key) const {
    CashJournalFilter f;
    f.from = ui->dtpShDate1->date().toString(kDateFormat);
    f.to = ui->dtpShDate2->date().toString(kDateFormat);
    f.account = ui->cbShAccount->currentText();
    f.keyword = ReplaceSpecialChars(key.trimmed());
    return f;
}

// Counterpart of pendingFilter for the statistics tab. Detail list and summary share it, so
// switching the mode keeps the period, account and keyword.
CashJournalFilter TF_Xjyh::statFilter() const {
    CashJournalFilter f;
    f.from = ui->dtpDate1->date().toString(kDateFormat);
    f.to = ui->dtpDate2->date().toString(kDateFormat);
    f.account = ui->cbAccount->currentText();
    f.keyword = ReplaceSpecialChars(ui->edtKey->text().trimmed());
    return f;
}

void TF_Xjyh::searchPending() {
    m_pendingPage->search();
}

bool TF_Xjyh::detailMode() const {
    return ui->rbDetail->isChecked();
}

// Loads only the list in view. The hidden one keeps its older rows until the mode changes, and
// that change triggers a new search.
void TF_Xjyh::searchStat() {
    if (detailMode()) {
        m_details->load(ApprovedCashRows(statFilter()));
        FocusFirstRow(ui->gridDetail, *m_details);
    } else {
        m_summary->load(CashSummaryRows(statFilter()));
        FocusFirstRow(ui->gridSummary, *m_summary);
    }
}

// ModuleCode works in both directions: it tells the dialog to add, and after a save it holds the
// new document number. It is cleared once the dialog is closed, whether saved or cancelled, so
// that no old value reaches the next window that reads it.
void TF_Xjyh::enter(CashDocKind kind) {
    Session& s = session();
    s.ModuleCode = kAdd;
    switch (kind) {
    case CashDocKind::Receipt:
        WindowRegistry::showModal<TF_Xjyh_Jk>();
        break;
    case CashDocKind::Payment:
        WindowRegistry::showModal<TF_Xjyh_Ck>();
        break;
    case CashDocKind::Transfer:
        WindowRegistry::showModal<TF_Xjyh_Zz>();
        break;
    }
    // A document saved with approve-on-save (cs_shdj) was approved as it was saved.
    s.ModuleCode.clear();
    searchPending();
}

void TF_Xjyh::enterReceipt() {
    enter(CashDocKind::Receipt);
}

void TF_Xjyh::enterPayment() {
    enter(CashDocKind::Payment);
}

void TF_Xjyh::enterTransfer() {
    enter(CashDocKind::Transfer);
}

// Edits the focused pending document, from the button or a double click. The dialog is filled from
// the texts in the grid row rather than from a new read, so the row must be copied completely
// before the dialog opens.
void TF_Xjyh::btnModiClick() {
    TPendingPage& p = *m_pendingPage;
    if (p.currentRow() < 0) return;
    const QString no = p.currentNo();
    if (!IsModifiableCashNo(no)) return ShowInfo(QStringLiteral("只能修改出款和入款信息！"));
    CashPendingRow row;
    row.id = p.currentId();
    row.date = p.currentText(QStringLiteral("xj_rq"));
    row.account = p.currentText(QStringLiteral("xj_kmmc"));
    row.handler = p.currentText(QStringLiteral("u_name"));
    row.note = p.currentText(QStringLiteral("xj_note"));
    // Keeps the stored sign, which is negative for a payment; the dialog turns it round for
    // display.
    row.amount = Decimal::fromString(p.currentText(QStringLiteral("xj_je")));
    session().ModuleCode = kModi;
    // The number's prefix picks the dialog. IsModifiableCashNo has already turned away other
    // kinds, so whatever lacks the payment prefix is handled as a receipt.
    if (no.startsWith(CashDocPrefix(CashDocKind::Payment))) {
        // The row must be set before showModal, because the dialog reads it while activating. This
        // relies on the registry handing out the same dialog instance to both calls.
        WindowRegistry::get<TF_Xjyh_Ck>().setPendingRow(row);
        WindowRegistry::showModal<TF_Xjyh_Ck>();
    } else {
        WindowRegistry::get<TF_Xjyh_Jk>().setPendingRow(row);
        WindowRegistry::showModal<TF_Xjyh_Jk>();
    }
    session().ModuleCode.clear();
    // Reads the list again and passes the id of the edited document, so the focus can return to it
    // even if its position has changed.
    p.searchKeeping(row.id);
}

void TF_Xjyh::btnQcjzClick() {
    WindowRegistry::showModal<TF_Yhzh>();
    // An account added or renamed there is offered at once.
    const QString pending = ui->cbShAccount->currentText(), stat = ui->cbAccount->currentText();
    fillAccounts();
    SelectTextOrFirst(ui->cbShAccount, pending);
    SelectTextOrFirst(ui->cbAccount, stat);
    searchPending();
}

void TF_Xjyh::btnUnCheckClick() {
    // The context menu action arrives here as well as the button, so mode, rows and right are
    // checked for both. The summary has no document numbers and therefore nothing to take back.
    if (!detailMode() || m_details->rowCount() == 0 || !ui->btnUnCheck->isEnabled()) return;
    const QString no = FocusedText(ui->gridDetail, *m_details, QStringLiteral("gl_djh"));
    // Rows other documents wrote are refused by the core ("只能取消审核出款、入款和转账信息！").
    refuse(UnapproveCashDoc(
        no, [](const QString& text, const QString& caption) { return AskYesNo(text, caption); }));
    searchStat();
}

// Works on the account and start date of the statistics tab; the end date and the keyword play no
// part. The user must confirm first, and the search afterwards shows the new balances.
void TF_Xjyh::btnRecalcClick() {
    const QString account = ui->cbAccount->currentText();
    const QString from = ui->dtpDate1->date().toString(kDateFormat);
    const QString question =
        QStringLiteral("当前账户：") + account + QStringLiteral("，") + QStringLiteral("开始计算日期：") +
        from + QStringLiteral("\n\n重新计算可能会修改期末金额，\n\n并且不可恢复。现在是否重新计算？");
    if (!AskYesNo(question)) return;
    RecalcCashAccounts(account, from);
    ShowInfo(QStringLiteral("重新计算完成！"));
    searchStat();
}

// Reached through the page's printList hook. The final field list names the column that also has a
// sum footer in the grid, the amount.
void TF_Xjyh::printPending() {
    TPendingPage& p = *m_pendingPage;
    const QString period = QStringLiteral("统计日期：") + ui->dtpShDate1->date().toString(kDateFormat) +
                           QStringLiteral("至") + ui->dtpShDate2->date().toString(kDateFormat);
    FinanceListReport(p.list(), *p.grid(), QStringLiteral("待审核现金银行明细表"),
                      {period, QStringLiteral("打印日期：") + Clock::now().date().toString(kDateFormat)},
                      {{"xj_rq", QStringLiteral("日期")},
                       {"gl_djh", QStringLiteral("单据号")},
                       {"xj_dlx", QStringLiteral("单据类型")},
                       {"xj_note", QStringLiteral("备注")},
                       {"xj_je", QStringLiteral("金额")},
                       {"u_name", QStringLiteral("经办人")},
                       {"ghs_name", QStringLiteral("往来单位")},
                       {"xj_kmmc", QStringLiteral("账户名称")}},
                      {QStringLiteral("xj_je")})
        .preview(this);
}

void TF_Xjyh::btnPrintClick() {
    const QString printed = QStringLiteral("打印日期：") + Clock::now().date().toString(kDateFormat);
    // Prints the list in view and does nothing when it is empty. The final field list follows the
    // grid footers: the detail list names the amount alone, as its balance is a running one, while
    // the summary names both figures because each row there is a separate account.
    if (detailMode()) {
        if (m_details->rowCount() == 0) return;
        const QString period = QStringLiteral("统计日期：") + ui->dtpDate1->date().toString(kDateFormat) +
                               QStringLiteral("至") + ui->dtpDate2->date().toString(kDateFormat);
        FinanceListReport(*m_details, *ui->gridDetail, QStringLiteral("现金银行明细表"), {period, printed},
                          {{"xj_rq", QStringLiteral("日期")},
                           {"gl_djh", QStringLiteral("单据号")},
                           {"xj_dlx", QStringLiteral("单据类型")},
                           {"xj_note", QStringLiteral("备注")},
                           {"xj_je", QStringLiteral("发生金额")},
                           {"ghs_name", QStringLiteral("往来单位")},
                           {"xj_kmmc", QStringLiteral("账户名称")},
                           {"xj_ljje", QStringLiteral("累计余额")}},
                          {QStringLiteral("xj_je")})
            .preview(this);
    } else {
        if (m_summary->rowCount() == 0) return;
        FinanceListReport(*m_summary, *ui->gridSummary, QStringLiteral("现金及银行存款"), {printed},
                          {{"xj_kmmc", QStringLiteral("账户名称")},
                           {"xj_je", QStringLiteral("发生金额")},
                           {"xj_ljje", QStringLiteral("累计余额")}},
                          {QStringLiteral("xj_je"), QStringLiteral("xj_ljje")})
            .preview(this);
    }
}

// Exports only the list of the current mode; an empty list is passed over without a message.
void TF_Xjyh::btnExportClick() {
    if (detailMode()) {
        if (m_details->rowCount() > 0) ExportGrid(this, ui->gridDetail, *m_details);
    } else if (m_summary->rowCount() > 0) {
        ExportGrid(this, ui->gridSummary, *m_summary);
    }
}
