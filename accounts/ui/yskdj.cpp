/*
 * Registers receivables, payables, collections and payments through one window and one dialog,
 * with EntryKind selecting texts, fields and party side. The window embeds a pending page for
 * list, approval and deletion, supplies it with callbacks, and lets a ListFrame hold period and
 * party. Adding and editing run the dialog modally, and Session::ModuleCode carries the mode in
 * and, after an addition, the new number back. The saving itself is done by the entry routines,
 * whose Outcome decides whether the dialog closes.
 */
#include "yskdj.h"
#include "balances.h"
#include "clock.h"
#include "gridkit.h"
#include "listreport.h"
#include "partyui.h"
#include "picklists.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "ui_yskdj.h"
#include "ui_yskdj_sele.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

namespace {
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

// The texts that differ per kind. way is empty for the two kinds without money movement, and
// columns() does not use it for them.
struct KindTexts {
    QString windowClass, title, amount, way, dialogClass;
};
// Indexed by the numeric value of the kind, so the rows must stand in the order in which EntryKind
// declares its values. A new kind needs a row here, or the access runs past the array.
const KindTexts& texts(EntryKind kind) {
    static const KindTexts all[] = {
        {"TF_Yskdj", QStringLiteral("应收款登记"), QStringLiteral("应收金额"), QString(), "TF_Yskdj_Sele"},
        {"TF_Yfkdj", QStringLiteral("应付款登记"), QStringLiteral("应付金额"), QString(), "TF_Yfkdj_Sele"},
        {"TF_Ysksk", QStringLiteral("收款登记"), QStringLiteral("收款金额"), QStringLiteral("收款方式"),
         "TF_Ysksk_Sele"},
        {"TF_Yfkfk", QStringLiteral("付款登记"), QStringLiteral("付款金额"), QStringLiteral("付款方式"),
         "TF_Yfkfk_Sele"}};
    return all[int(kind)];
}

// Builds the list for one kind. Money kinds show k_sfje and add the way of payment, the others
// show k_yfje; print() makes the same choice for its total, so both places have to change
// together.
QList<ColumnSpec> columns(EntryKind kind) {
    const EntryKindDef& k = EntryKindOf(kind);
    const KindTexts& t = texts(kind);
    const bool customer = k.side == PartySide::Customer;
    ColumnSpec number = GridColumn("gl_djh", QStringLiteral("单据编号"), 120);
    number.footer = FooterKind::Count;
    number.footerText = QStringLiteral("记录数：");
    ColumnSpec amount = GridColumn(k.money ? "k_sfje" : "k_yfje", t.amount, 100, kMoney);
    amount.footer = FooterKind::Sum;
    ColumnSpec id = GridColumn("id", QString(), 0);
    id.hidden = true;
    QList<ColumnSpec> cols{number, GridColumn("k_rq", QStringLiteral("开单日期"), 90),
                           GridColumn(PartyOf(k.side).nameCol,
                                      customer ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"),
                                      150),
                           amount};
    if (k.money) cols << GridColumn("k_fkfs", t.way, 90);
    cols << GridColumn("k_check", QStringLiteral("审核"), 50, "check")
         << GridColumn("u_name", QStringLiteral("经办人"), 70)
         << GridColumn("a_name", QStringLiteral("操作员"), 70)
         << GridColumn("k_note", QStringLiteral("备注"), 180) << id;
    return cols;
}

// Shows a refusal; true for a success.
bool showRefusal(const Outcome& o) {
    // A refusal without text brings up no message, yet the result is still false, so callers stop
    // either way.
    if (!o && !o.text.isEmpty()) ShowInfo(o.text, o.caption);
    return bool(o);
}
} // namespace

TEntryWindow::TEntryWindow(EntryKind kind, QWidget* parent)
    : TDocumentWindow(parent), m_kind(kind), ui(new Ui::TF_Yskdj) {
    ui->setupUi(this);
    const KindTexts& t = texts(kind);
    const EntryKindDef& k = EntryKindOf(kind);
    // The four kinds share one form, so the object name set here is what distinguishes their
    // windows by name.
    setObjectName(t.windowClass);
    setWindowTitle(t.title);

    PendingPageSpec spec;
    spec.kind = k.code;
    spec.docColumns = columns(kind);
    spec.keyCaption = QStringLiteral("单据号/备注：");
    spec.approvedField = QStringLiteral("k_check");
    spec.approveQuestion = k.askApprove;
    spec.deleteQuestion = k.askDelete;
    spec.hiddenButtons = {QStringLiteral("btnShAll"), QStringLiteral("btnShView"), QStringLiteral("btnShModiDate")};
    spec.captions = {{QStringLiteral("btnShDelDoc"), QStringLiteral("删除")},
                     {QStringLiteral("btnShCheck"), QStringLiteral("审核")},
                     {QStringLiteral("btnShPrint"), QStringLiteral("打印")},
                     {QStringLiteral("btnShExport"), QStringLiteral("导出")},
                     {QStringLiteral("btnSearch"), QStringLiteral("查询(F2)")}};
    spec.objectNames = {{QStringLiteral("btnShDelDoc"), QStringLiteral("btnDele")},
                        {QStringLiteral("btnShCheck"), QStringLiteral("btnCheck")},
                        {QStringLiteral("btnShPrint"), QStringLiteral("btnPrint")},
                        {QStringLiteral("btnShExport"), QStringLiteral("btnExport")},
                        {QStringLiteral("btnShExit"), QStringLiteral("btnExit")},
                        {QStringLiteral("btnSearch"), QStringLiteral("btnQuery")},
                        {QStringLiteral("tchkKey"), QStringLiteral("edtText")},
                        {QStringLiteral("cxGrid2View"), QStringLiteral("cxGridView")}};
    using Action = PendingPageSpec::Action;
    spec.menu = {{Action::DeleteDoc, QStringLiteral("删除(&Y)")}, {Action::Approve, QStringLiteral("审核(&Z)")}};

    // The callbacks use m_frame, which is created only further down. They are merely stored here;
    // the first search comes with FormActivate(), when the frame exists.
    makePendingPage(spec, hooks(), this);
    m_pendingPage->setObjectName(QStringLiteral("pageEntries"));
    m_pendingPage->keyEdit()->setPlaceholderText(QStringLiteral("回车键开始查询"));
    // The window's filters before the keyword, the picker under them, its own buttons first.
    m_pendingPage->filterBar()->insertWidget(0, ui->pnlFilter);
    m_pendingPage->panels()->addWidget(ui->pnlPicker);
    m_pendingPage->buttonsBar()->insertWidget(0, ui->pnlOwnButtons);
    ui->layMain->addWidget(m_pendingPage);

    // Takes the keyword box of the page among its widgets, so the page has to be made before the
    // frame.
    m_frame = new ListFrame(this, k.side,
                            {ui->date1, ui->date2, ui->btnDate, ui->lblParty, ui->edtName, ui->btnParty,
                             m_pendingPage->keyEdit(), ui->pnlPicker, ui->gridParty, ui->lblPartyCount, ui->btnPickOK,
                             ui->btnPickExit},
                            [this] { search(); });
    onClick(ui->btnAdd, &TEntryWindow::add);
    onClick(ui->btnModi, &TEntryWindow::modify);
    onSignal(m_pendingPage->grid(), &QTableView::doubleClicked, [this] { modify(); });

    // The window's own items before the page's.
    QMenu* menu = m_pendingPage->menu();
    // Both actions are inserted before the same first entry, which puts add ahead of modify and
    // both ahead of the page's own. In an empty menu value(0) is null, and insertAction() then
    // appends.
    QAction* first = menu->actions().value(0);
    m_actAdd = new QAction(QStringLiteral("增加(&W)"), menu);
    m_actModi = new QAction(QStringLiteral("修改(&X)"), menu);
    m_actAdd->setObjectName("actAdd");
    m_actModi->setObjectName("actModi");
    menu->insertAction(first, m_actAdd);
    menu->insertAction(first, m_actModi);
    onTriggered(m_actAdd, &TEntryWindow::add);
    onTriggered(m_actModi, &TEntryWindow::modify);
    onSignal(menu, &QMenu::aboutToShow, [this] { updateMenu(); });
}

PendingPageHooks TEntryWindow::hooks() {
    // Listed by the window's period and party; approved through the entry routines, which check the
    // handler, the party and the account; cancelled by the page through the registry.
    PendingPageHooks h;
    // Reads period and party at each call, so the page always lists by what the frame holds at
    // that moment; the page itself contributes just the keyword.
    h.list = [this](const QString& key) {
        EntryFilter f;
        f.kind = m_kind;
        f.from = m_frame->from();
        f.to = m_frame->to();
        f.party = m_frame->partyFilter();
        f.text = key;
        return ListEntries(f);
    };
    // Approval goes by the document number of the row, deletion below by the record id. The
    // outcome is copied field by field because the page expects its own type.
    h.approve = [this](int row) {
        const Outcome o = ApproveEntry(m_kind, list().text(row, QStringLiteral("gl_djh")));
        ApprovalOutcome a;
        a.ok = o.ok;
        a.text = o.text;
        a.caption = o.caption;
        return a;
    };
    h.checkDelete = [](qint64 id) { return CheckEntryDeletable(id); };
    h.deleteDoc = [](qint64 id) { return DeleteEntry(id); };
    h.printList = [this] { print(); };
    return h;
}

TEntryWindow::~TEntryWindow() {
    delete ui;
}

// The filters are reset before the search; the other way round, the list would still show the
// period and party of the last visit.
void TEntryWindow::FormActivate() {
    m_frame->reset();
    search();
    m_pendingPage->activate();
}

void TEntryWindow::search() {
    m_pendingPage->search();
}

// Footer cells are keyed by column, so the field name is first translated through the model.
QString TEntryWindow::footerText(const QString& field) const {
    const ListModel& l = m_pendingPage->list();
    return FooterCells(l).value(l.columnOf(field));
}

// The page refreshes its menu first, and the states for approved entries are set on top; in
// reverse order the page could overwrite them. An approved entry can be neither modified nor
// deleted from here.
void TEntryWindow::updateMenu() {
    m_pendingPage->refreshMenu();
    const bool approved = m_pendingPage->isApproved(m_pendingPage->currentRow());
    m_actModi->setEnabled(!approved);
    if (auto* dele = m_pendingPage->menu()->findChild<QAction*>(QStringLiteral("actDelDoc"))) dele->setEnabled(!approved);
}

// ModuleCode goes in as "add" and is replaced by the new number once the dialog has saved. If it
// is still "add" afterwards, the dialog was cancelled and there is nothing to approve.
void TEntryWindow::add() {
    const EntryKindDef& k = EntryKindOf(m_kind);
    const QString party = m_frame->pickedParty();
    if (party.isEmpty()) {
        ShowInfo(k.noParty);
        return;
    }
    Session& s = session();
    s.ModuleCode = QStringLiteral("add");
    dialog().prepare(party, PartyNameOf(k.side, party), 0);
    Modal().run(dialog());
    // Copied before it is cleared, since the number is needed for the approval below and no mode
    // may remain in the session for the next window.
    const QString added = s.ModuleCode;
    s.ModuleCode.clear();
    // Approved on saving whatever the operator's right, and by its number: it need not be in the list.
    if (!added.isEmpty() && added != QLatin1String("add") && StrIsTrue(SysParam("cs_shdj")))
        showRefusal(ApproveEntry(m_kind, added));
    search();
}

// Also reached by a double click, hence the test for a current row. Whether the entry may be
// edited is asked before the dialog opens. Party code and name are passed empty because the dialog
// loads them from the entry.
void TEntryWindow::modify() {
    if (!hasCurrent()) return;
    const qint64 id = m_pendingPage->currentId();
    if (!showRefusal(CheckEntryEditable(id))) return;
    session().ModuleCode = QStringLiteral("modi");
    dialog().prepare(QString(), QString(), id);
    Modal().run(dialog());
    session().ModuleCode.clear();
    search();
}

// Prints the grid as loaded, with the total taken from the same rows. Column 0 holds the caption,
// and the sum goes under the amount column wherever that stands.
void TEntryWindow::print() {
    const EntryKindDef& k = EntryKindOf(m_kind);
    const QString d1 = m_frame->from(), d2 = m_frame->to();
    ListReportSpec spec;
    spec.title = k.printTitle;
    spec.headerLines = {QStringLiteral("统计日期：") + d1 + QStringLiteral(" 至 ") + d2,
                        QStringLiteral("打印日期：") + NowText()};
    const QString amountField = k.money ? "k_sfje" : "k_yfje";
    QHash<int, QString> footer;
    footer.insert(0, QStringLiteral("金额合计："));
    footer.insert(list().columnOf(amountField), FormatNumber(list().sum(amountField), kMoney));
    Report r = ListReportFromView(*m_pendingPage->grid(), spec, footer);
    r.setPeriod(d1, d2);
    r.preview(this);
}

// While the party picker is open, F5 takes its current row and F2 is not handled, so no search
// starts behind it. False tells the caller that the key was not used.
bool TEntryWindow::functionKey(int key) {
    if (m_frame->pickerShown()) {
        if (key != Qt::Key_F5) return false;
        m_frame->pickCurrent();
        return true;
    }
    if (key != Qt::Key_F2) return false;
    search();
    return true;
}

// Escape closes the picker first and stops there; only with the picker closed does the key reach
// the base class.
void TEntryWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && m_frame->pickerShown()) {
        m_frame->hidePicker();
        return;
    }
    TDocumentWindow::keyPressEvent(e);
}

TEntryDialog& TF_Yskdj::dialog() {
    return WindowRegistry::get<TF_Yskdj_Sele>();
}
TEntryDialog& TF_Yfkdj::dialog() {
    return WindowRegistry::get<TF_Yfkdj_Sele>();
}
TEntryDialog& TF_Ysksk::dialog() {
    return WindowRegistry::get<TF_Ysksk_Sele>();
}
TEntryDialog& TF_Yfkfk::dialog() {
    return WindowRegistry::get<TF_Yfkfk_Sele>();
}

// ---- the entry dialog ----

TEntryDialog::TEntryDialog(EntryKind kind, QWidget* parent)
    : TRecordDialog(parent), m_kind(kind), ui(new Ui::TF_Yskdj_Sele) {
    ui->setupUi(this);
    const EntryKindDef& k = EntryKindOf(kind);
    setObjectName(texts(kind).dialogClass);
    const bool customer = k.side == PartySide::Customer;
    ui->grpParty->setTitle(customer ? QStringLiteral("客户信息") : QStringLiteral("供货商信息"));
    ui->lblPartyName->setText(customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："));
    const QString balance = customer ? QStringLiteral("应收金额：") : QStringLiteral("应付金额：");
    ui->lblBalance->setText(balance);
    // Without money movement the entry amount is itself a receivable or payable, so its label is
    // the same as that of the balance.
    ui->lblAmount->setText(k.money ? texts(kind).amount + QStringLiteral("：") : balance);
    ui->lblAccount->setText(customer ? QStringLiteral("收款账户：") : QStringLiteral("付款账户："));
    ui->lblAccount->setVisible(k.money);
    ui->comAccount->setVisible(k.money);
    ui->dateEntry->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ui->dateEntry->setCalendarPopup(true);
    InstallSearchKeyFilter(ui->edtNote);
    onClick(ui->btnOK, &TEntryDialog::btnOKClick);
    connect(ui->btnExit, &QAbstractButton::clicked, this, &QDialog::reject);
    onSignal(ui->dateEntry, &QDateEdit::dateChanged, [this] { dateChanged(); });
    bindButtons(ui->btnOK, ui->btnExit);
}

TEntryDialog::~TEntryDialog() {
    delete ui;
}

// Only stores the values; the widgets are filled in FormActivate(), so this has to be called
// before the dialog is run. An id of 0 goes with a new entry.
void TEntryDialog::prepare(const QString& partyCode, const QString& partyName, qint64 entryId) {
    m_party = partyCode;
    m_partyName = partyName;
    m_id = entryId;
}

// Takes the mode from ModuleCode, which the caller must set beforehand: "modi" loads the entry,
// anything else starts an empty one. The boxes are filled before the entry is loaded, because
// SelectText() needs their items to choose from.
void TEntryDialog::FormActivate() {
    const EntryKindDef& k = EntryKindOf(m_kind);
    m_edit = session().ModuleCode == QLatin1String("modi");
    ComboItems users;
    FillCodeCombo(users, "jxc_user", "u_name", QString(), "id", "u_sn");
    // With no users the index is -1, a case btnOKClick() checks before it asks for a code.
    users.current = users.size() > 0 ? 0 : -1;
    FillBox(ui->comUser, users);
    if (k.money) {
        ComboItems accounts;
        FillCodeCombo(accounts, "jxc_yhzh", "yh_name", QString(), "id", "yh_sn");
        accounts.current = accounts.size() > 0 ? 0 : -1;
        FillBox(ui->comAccount, accounts);
    }
    QString date = Today();
    if (m_edit) {
        const EntryView v = LoadEntry(m_id);
        setWindowTitle(k.editCaption);
        // Replaces the empty party that modify() passed, so the balance below and a later save
        // refer to the party of the entry.
        m_party = v.party;
        m_partyName = v.partyName;
        m_number = v.number;
        date = v.date;
        SelectText(ui->comUser, v.handlerName);
        if (k.money) SelectText(ui->comAccount, v.account);
        ui->edtNote->setText(v.note);
        ui->edtAmount->setValue(v.amount.toDouble());
    } else {
        setWindowTitle(k.addCaption);
        ui->edtNote->clear();
        ui->edtAmount->setValue(0);
    }
    ui->lPartyName->setText(m_partyName);
    ui->lBalance->setText(GetAccountBalance(m_party, PartyOf(k.side).kind));
    {
        // Setting the date would otherwise call dateChanged() and ask for a number that the label
        // gets right below anyway.
        const QSignalBlocker b(ui->dateEntry);
        ui->dateEntry->setDate(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")));
    }
    // An entry being edited keeps its number; the label shows what the date would give a new one.
    ui->lNo->setText(m_edit ? m_number : NextEntryNo(m_kind, date));
    ui->edtAmount->setFocus();
    ui->edtAmount->selectAll();
}

// The number shown is a preview for the chosen date. The one that counts for a new entry is
// returned by AddEntry() on saving.
void TEntryDialog::dateChanged() {
    ui->lNo->setText(NextEntryNo(m_kind, ui->dateEntry->date().toString(QStringLiteral("yyyy-MM-dd"))));
}

void TEntryDialog::btnOKClick() {
    EntryInput in;
    in.party = m_party;
    in.date = ui->dateEntry->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Goes through a text with two decimals, so the Decimal gets what the user sees and not the
    // binary remainder of the double: 0.1 becomes "0.10".
    in.amount = Decimal::fromString(QString::number(ui->edtAmount->value(), 'f', 2));
    in.handler = ui->comUser->currentIndex() >= 0 ? BoxCode(ui->comUser) : QString();
    // The handler is passed as a code, the account as its visible name, which is also how
    // FormActivate() selects it again. For kinds without money it stays empty, although the hidden
    // box exists.
    in.account = EntryKindOf(m_kind).money && ui->comAccount->currentIndex() >= 0
                     ? ui->comAccount->currentText()
                     : QString();
    in.note = ui->edtNote->text();
    if (m_edit) {
        // refuse() gives true when the outcome is a success. After a refusal the dialog stays open
        // with the input intact, so the user can correct it.
        if (!refuse(EditEntry(m_kind, m_id, in))) return;
    } else {
        QString number;
        if (!refuse(AddEntry(m_kind, in, &number))) return;
        // Hands the number back to add(), which uses it to approve the entry. It is set only after
        // a successful save, so a cancelled dialog leaves "add" in place.
        session().ModuleCode = number;
    }
    accept();
}
