/*
 * Lists the current accounts of customers or suppliers in detail or as a summary, and starts
 * settlement, recalculation, export and printing from there. Both sides run the same code; the
 * side chooses the texts, the document prefix and the windows to open. search() is the hub: it
 * reads the controls into a filter, sets the columns and loads the rows, and it runs again once a
 * settlement or recalculation has reported a result. Those results come back through session
 * fields, which are cleared before the other window opens and tested afterwards. The recalculation
 * dialog needs prepare() before it is shown, because it fills its labels on activation.
 */
#include "yskgl.h"
#include "clock.h"
#include "listreport.h"
#include "menuregistry.h"
#include "partyui.h"
#include "picklists.h"
#include "session.h"
#include "ui_yskgl.h"
#include "ui_yskgl_js.h"
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

namespace {
// The part after the semicolon is for negative amounts and puts the minus before the currency
// sign. Grid columns and the printed summary footer share it, so both read alike.
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

// Filled by position in texts(), and every field is a QString, so a swapped or inserted entry
// still compiles; keep the order here and in both tables the same. settlePrefix and settleDialog
// are not captions: settle() tests one and opens the other.
struct SideTexts {
    QString title, party, code, way, opening, due, paid, closing, allParties;
    QString settleButton, settlePrefix, settleDialog, settleOnlyInDetail, settleOnlyKind, settleMenu;
    QString recalcAsk, summaryTitle;
};

// Both tables are built on the first call and live until the program ends, so callers may keep the
// returned reference.
const SideTexts& texts(PartySide side) {
    static const SideTexts customer{
        QStringLiteral("应收款管理"),
        QStringLiteral("客户名称"),
        QStringLiteral("客户编号"),
        QStringLiteral("收款方式"),
        QStringLiteral("期初应收"),
        QStringLiteral("本期应收"),
        QStringLiteral("本期已收"),
        QStringLiteral("期末应收"),
        QStringLiteral("所有客户"),
        QStringLiteral("销售收款"),
        QStringLiteral("XS"),
        QStringLiteral("TF_Yskgl_Sk"),
        QStringLiteral("收款只能在“明细表”进行！"),
        QStringLiteral("只能对销售单进行收款！"),
        QStringLiteral("单据收款(&Z)"),
        QStringLiteral("重新计算可能会修改期末应收金额，\r\n\r\n并且不可恢复。现在是否重新计算？"),
        QStringLiteral("应收款汇总表")};
    static const SideTexts supplier{
        QStringLiteral("应付款管理"),
        QStringLiteral("供货商名称"),
        QStringLiteral("供货商编号"),
        QStringLiteral("付款方式"),
        QStringLiteral("期初应付"),
        QStringLiteral("本期应付"),
        QStringLiteral("本期已付"),
        QStringLiteral("期末应付"),
        QStringLiteral("所有供货商"),
        QStringLiteral("采购付款"),
        QStringLiteral("CJ"),
        QStringLiteral("TF_Yfkgl_Fk"),
        QStringLiteral("付款只能在“明细表”进行！"),
        QStringLiteral("只能对采购单进行付款！"),
        QStringLiteral("单据付款(&Z)"),
        QStringLiteral("重新计算可能会修改期末应付金额，\r\n\r\n并且不可恢复。现在是否重新计算？"),
        QStringLiteral("应付款汇总表")};
    return side == PartySide::Customer ? customer : supplier;
}

// Without sum the column keeps the default footer of GridColumn.
ColumnSpec money(const QString& field, const QString& caption, bool sum) {
    ColumnSpec c = GridColumn(field, caption, 90, kMoney);
    if (sum) c.footer = FooterKind::Sum;
    return c;
}

// The closing column has no sum because it holds a running balance. With amounts due of 100 and
// then 50 the rows show 100 and 150; adding them would give 250 where 150 is owed. search() finds
// k_ljje by name and settle() reads gl_djh, so renaming a field here means changing those too.
QList<ColumnSpec> detailColumns(PartySide side) {
    const SideTexts& t = texts(side);
    ColumnSpec code = GridColumn("k_ghskh", t.code, 80);
    code.footer = FooterKind::Count;
    code.footerText = QStringLiteral("记录数：");
    return {code,
            GridColumn(PartyOf(side).nameCol, t.party, 140),
            GridColumn("gl_djh", QStringLiteral("单据号"), 110),
            GridColumn("k_rq", QStringLiteral("开单日期"), 90),
            GridColumn("k_fkfs", t.way, 80),
            GridColumn("k_djtxt", QStringLiteral("单据类型"), 80),
            money("k_qcje", t.opening, true),
            money("k_yfje", t.due, true),
            money("k_sfje", t.paid, true),
            money("k_ljje", t.closing, false),
            GridColumn("u_name", QStringLiteral("经办人"), 70),
            GridColumn("k_note", QStringLiteral("备注"), 160)};
}

// Unlike in the detail list, the closing amount is summed here. print() looks up the same four
// money fields by name for its footer.
QList<ColumnSpec> summaryColumns(PartySide side) {
    const SideTexts& t = texts(side);
    ColumnSpec code = GridColumn("k_ghskh", t.code, 80);
    code.footer = FooterKind::Count;
    code.footerText = QStringLiteral("记录数：");
    return {code,
            GridColumn(PartyOf(side).nameCol, t.party, 160),
            money("qcje", t.opening, true),
            money("yfje", t.due, true),
            money("sfje", t.paid, true),
            money("wfje", t.closing, true)};
}

} // namespace

TLedgerWindow::TLedgerWindow(PartySide side, QWidget* parent)
    : TListWindow(parent), m_side(side), ui(new Ui::TF_Yskgl) {
    ui->setupUi(this);
    const SideTexts& t = texts(side);
    // Both sides are built from one form, so the supplier window takes the name of its own class.
    if (side == PartySide::Supplier) setObjectName(QStringLiteral("TF_Yfkgl"));
    setWindowTitle(t.title);
    ui->btnSettle->setText(t.settleButton);
    ui->chkAll->setText(t.allParties);
    bindGrid(ui->cxGridView);
    // Owned by the window: a Qt view does not take ownership of a delegate set on it.
    m_red = new NonZeroRedDelegate(this);
    m_frame = new ListFrame(this, side,
                            {ui->date1, ui->date2, ui->btnDate, ui->lblParty, ui->edtName, ui->btnParty,
                             ui->edtText, ui->pnlPicker, ui->gridParty, ui->lblPartyCount, ui->btnPickOK,
                             ui->btnPickExit},
                            [this] { search(); });
    // Turns a member function into a slot that runs inside Guard. The pointer f is captured by
    // value because the slot outlives this constructor.
    auto guarded = [this](auto f) { return [this, f] { Guard([this, f] { (this->*f)(); }); }; };
    connect(ui->btnQuery, &QAbstractButton::clicked, this, guarded(&TLedgerWindow::search));
    connect(ui->btnSettle, &QAbstractButton::clicked, this, guarded(&TLedgerWindow::settle));
    connect(ui->btnRecalc, &QAbstractButton::clicked, this, guarded(&TLedgerWindow::recalc));
    connect(ui->btnPrint, &QAbstractButton::clicked, this, guarded(&TLedgerWindow::print));
    onClick(ui->btnExport, [this] {
        if (list().rowCount() > 0) exportVisible();
    });
    connect(ui->btnExit, &QAbstractButton::clicked, this, &QDialog::reject);
    // One connection covers both directions, since rbSummary also emits toggled when the detail
    // button takes over the check.
    connect(ui->rbSummary, &QAbstractButton::toggled, this, [this](bool on) {
        ui->chkAll->setVisible(on);
        Guard([this] { search(); });
    });
    connect(ui->chkAll, &QAbstractButton::clicked, this, guarded(&TLedgerWindow::search));
    m_menu = new QMenu(this);
    m_settle = m_menu->addAction(t.settleMenu);
    m_settle->setObjectName(QStringLiteral("actSettle"));
    connect(m_settle, &QAction::triggered, this, guarded(&TLedgerWindow::settle));
    ui->cxGridView->setContextMenuPolicy(Qt::CustomContextMenu);
    onSignal(ui->cxGridView, &QWidget::customContextMenuRequested,
             [this](const QPoint& p) { contextMenu(p); });
}

TLedgerWindow::~TLedgerWindow() {
    delete ui;
}

// Puts every control back to its starting state; search() comes last because it reads them all.
void TLedgerWindow::FormActivate() {
    m_frame->reset();
    ComboItems users;
    // Users with a null or blank name are left out; the entry for all handlers comes first and is
    // selected below.
    FillCodeComboWhereAllFirst(users, "jxc_user", "u_name", QStringLiteral("所有经办人"),
                               "where coalesce(u_name,'')<>''", "id", "u_sn");
    users.current = 0;
    FillBox(ui->comUser, users);
    {
        // If the summary was still on, checking rbDetail would fire the toggled handler and run an
        // additional search. With that handler blocked, chkAll has to be hidden by hand below.
        const QSignalBlocker b(ui->rbSummary);
        ui->rbDetail->setChecked(true);
    }
    ui->chkAll->setChecked(false);
    ui->chkAll->hide();
    search();
}

bool TLedgerWindow::summaryMode() const {
    return ui->rbSummary->isChecked();
}

// Reads the controls at the moment of the call. search() and the detail print both use it, so they
// apply the same conditions.
LedgerFilter TLedgerWindow::filter() const {
    LedgerFilter f;
    f.side = m_side;
    f.from = m_frame->from();
    f.to = m_frame->to();
    f.party = m_frame->partyFilter();
    f.handler = BoxCode(ui->comUser);
    f.text = m_frame->text();
    f.allParties = ui->chkAll->isChecked();
    return f;
}

void TLedgerWindow::search() {
    const LedgerFilter f = filter();
    setColumnSpecs(summaryMode() ? summaryColumns(m_side) : detailColumns(m_side));
    list().load(summaryMode() ? LedgerSummary(f) : LedgerDetail(f));
    // The closing balance shows in red where something is still open.
    for (int c = 0; c < list().columnCount(); ++c)
        ui->cxGridView->setItemDelegateForColumn(c, nullptr);
    // The closing column moves with the mode: index 9 in the detail list, 5 in the summary.
    // Delegates stay with the column number, so without the reset above the document type, index 5
    // in the detail list, would keep the red delegate after a switch back from the summary.
    ui->cxGridView->setItemDelegateForColumn(list().columnOf(summaryMode() ? "wfje" : "k_ljje"), m_red);
}

void TLedgerWindow::settle() {
    const SideTexts& t = texts(m_side);
    if (summaryMode()) {
        ShowInfo(t.settleOnlyInDetail);
        return;
    }
    // An empty list ends quietly; otherwise the blank number would fail the prefix test and bring
    // up the message about the wrong kind of document.
    if (list().rowCount() == 0) return;
    const QString number = currentText("gl_djh");
    if (!number.startsWith(t.settlePrefix)) {
        ShowInfo(t.settleOnlyKind);
        return;
    }
    Session& s = session();
    s.PickedKey = number;
    // Cleared first so that a result left by an earlier window cannot cause a reload below.
    s.HandOverResult.clear();
    OpenMenuWindow(t.settleDialog);
    if (!session().HandOverResult.isEmpty()) search();
}

void TLedgerWindow::updateMenu() {
    // The same prefix test as in settle(), which repeats it because the button reaches it without
    // passing through here.
    m_settle->setEnabled(hasCurrent() && currentText("gl_djh").startsWith(texts(m_side).settlePrefix));
}

void TLedgerWindow::contextMenu(const QPoint& at) {
    if (summaryMode()) return;
    updateMenu();
    // The point arrives in viewport coordinates; mapping it through the view itself would shift
    // the menu by the size of the headers.
    m_menu->popup(ui->cxGridView->viewport()->mapToGlobal(at));
}

void TLedgerWindow::recalc() {
    session().ModuleCode.clear();
    // The return value is ignored because the dialog also accepts when the question was answered
    // with no. Only ModuleCode tells whether balances were recalculated, and it is cleared again
    // afterwards so the mark does not linger in the session.
    runRecalcDialog();
    if (!session().ModuleCode.isEmpty()) search();
    session().ModuleCode.clear();
}

void TLedgerWindow::print() {
    const SideTexts& t = texts(m_side);
    const QString d1 = m_frame->from(), d2 = m_frame->to();
    if (!summaryMode()) {
        // The detail list prints through the shop's own template file.
        PreviewPeriodTemplate(m_side == PartySide::Customer ? QStringLiteral("yskmxb")
                                                            : QStringLiteral("yfkmxb"),
                              d1, d2, kDocLinesSet, LedgerDetail(filter()), this);
        return;
    }
    ListReportSpec spec;
    spec.title = t.summaryTitle;
    spec.headerLines = {QStringLiteral("统计日期：") + d1 + QStringLiteral(" 至 ") + d2,
                        QStringLiteral("打印日期：") + NowText()};
    // Maps column index to text: the label goes under column 0, the totals under the columns where
    // the list now has these fields.
    QHash<int, QString> footer;
    footer.insert(0, QStringLiteral("金额合计："));
    for (const char* f : {"qcje", "yfje", "sfje", "wfje"})
        footer.insert(list().columnOf(f), FormatNumber(list().sum(f), kMoney));
    Report r = ListReportFromView(*ui->cxGridView, spec, footer);
    r.setPeriod(d1, d2);
    r.preview(this);
}

bool TLedgerWindow::functionKey(int key) {
    // While the picker is open F5 takes the current party and F2 is not handled here, so no search
    // starts in the middle of a choice.
    if (m_frame->pickerShown()) {
        if (key == Qt::Key_F5) {
            m_frame->pickCurrent();
            return true;
        }
        return false;
    }
    if (key == Qt::Key_F2) {
        search();
        return true;
    }
    return false;
}

void TLedgerWindow::keyPressEvent(QKeyEvent* e) {
    // Esc closes only the picker; passed on, it could reach QDialog, which closes the whole window
    // on Esc.
    if (e->key() == Qt::Key_Escape && m_frame->pickerShown()) {
        m_frame->hidePicker();
        return;
    }
    TListWindow::keyPressEvent(e);
}

int TF_Yskgl::runRecalcDialog() {
    // prepare() and showModal() must name the same dialog class, or the values would go to a
    // different window than the one shown.
    WindowRegistry::get<TF_Yskgl_Js>().prepare(frame().partyName(), frame().pickedParty(), frame().from());
    return WindowRegistry::showModal<TF_Yskgl_Js>();
}

int TF_Yfkgl::runRecalcDialog() {
    WindowRegistry::get<TF_Yfkgl_Js>().prepare(frame().partyName(), frame().pickedParty(), frame().from());
    return WindowRegistry::showModal<TF_Yfkgl_Js>();
}

// ---- recalculation ----

TRecalcDialog::TRecalcDialog(PartySide side, QWidget* parent)
    : TRecordDialog(parent), m_side(side), ui(new Ui::TF_Yskgl_Js) {
    ui->setupUi(this);
    const bool customer = side == PartySide::Customer;
    // The form's own texts serve the customer side, so only the supplier side replaces them.
    if (!customer) {
        setObjectName(QStringLiteral("TF_Yfkgl_Js"));
        setWindowTitle(QStringLiteral("重新计算应付款"));
        ui->lblParty->setText(QStringLiteral("供货商名称："));
        ui->grpNote->setTitle(QStringLiteral("重新计算应付款说明"));
    }
    const QString what = customer ? QStringLiteral("应收") : QStringLiteral("应付");
    ui->lNote->setText(
        QStringLiteral("说明：\n通常情况下不需要重新计算") + what + QStringLiteral("款。只有当期末") + what +
        QStringLiteral("金额与期初") + what + QStringLiteral("、本期") + what + QStringLiteral("和本期已") +
        (customer ? QStringLiteral("收") : QStringLiteral("付")) +
        QStringLiteral("金额不相符时，才需要使用本功能，从开始计算日期起重新计算每一笔的期末金额。"));
    onClick(ui->btnOK, &TRecalcDialog::btnOKClick);
    connect(ui->btnExit, &QAbstractButton::clicked, this, &QDialog::reject);
    bindButtons(ui->btnOK, ui->btnExit);
}

TRecalcDialog::~TRecalcDialog() {
    delete ui;
}

// Only stores the values; the labels change at the next activation.
void TRecalcDialog::prepare(const QString& partyName, const QString& partyCode, const QString& from) {
    m_name = partyName;
    m_code = partyCode;
    m_from = from;
}

void TRecalcDialog::FormActivate() {
    ui->lParty->setText(m_name.isEmpty() ? texts(m_side).allParties : m_name);
    ui->lFrom->setText(m_from);
}

void TRecalcDialog::btnOKClick() {
    if (AskYesNo(texts(m_side).recalcAsk)) {
        // The name decides the scope. If the name is empty while a code is still held, an empty
        // code is passed and every party is recalculated.
        RecalcPartyBalances(m_side, m_name.isEmpty() ? QString() : m_code, m_from);
        // Set only after the recalculation has returned; recalc() reloads the list when it finds
        // this mark.
        session().ModuleCode = QStringLiteral("1");
        ShowInfo(QStringLiteral("重新计算完成！"));
    }
    // Reached after a no as well, so either answer closes the dialog.
    accept();
}
