/*
 * Builds the invoice register window for one side, suppliers or customers, and runs its two
 * queries. Each tab has a filter bar, a detail grid and a summary grid, described by a Tab struct
 * so that the same wiring serves both. A filter bar becomes an InvoiceFilter in filterOf, and the
 * tab's search method loads the grid that is showing. The party picked in the shared panel is kept
 * in m_partySn and copied to the session. FormActivate resets all of this before the first query,
 * with signals blocked so that the resets don't start queries of their own.
 */
#include "invoicewin.h"
#include "clock.h"
#include "core/rebates.h"
#include "datemenu.h"
#include "gridkit.h"
#include "invoicewin_add.h"
#include "invoicewin_js.h"
#include "rights.h"
#include "session.h"
#include "ui_invoicewin.h"
#include "uikit.h"
#include <QMenu>

namespace {
// The part after the semicolon is for negative amounts and puts the minus sign before the currency
// sign.
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

ColumnSpec col(const QString& field, const QString& caption, const QString& format = QString(),
               FooterKind footer = FooterKind::None, const QString& footerText = QString()) {
    ColumnSpec c;
    c.field = field;
    c.caption = caption;
    c.format = format;
    c.footer = footer;
    c.footerText = footerText;
    return c;
}
// For values that the code reads from a row but the user doesn't see; the caption is just the
// field name.
ColumnSpec hidden(const QString& field) {
    ColumnSpec c = col(field, field);
    c.hidden = true;
    return c;
}
ColumnSpec counted(const QString& field, const QString& caption) {
    return col(field, caption, {}, FooterKind::Count, QStringLiteral("记录数："));
}
ColumnSpec summed(const QString& field, const QString& caption) {
    return col(field, caption, kMoney, FooterKind::Sum);
}
// Goes through the text that Today() returns, so the date pickers and the date strings agree on
// the current day.
QDate today() {
    return QDate::fromString(Today(), kDateFormat);
}
// fp_ghskh has no column in the pending grid, but btn_ModiClick needs it to open the entry under
// its own party.
const QStringList kPendingFields{"id",       "gl_djh", "fp_rq",  "fp_no",  "fp_yfje", "fp_kpje",
                                 "fp_djtxt", "pname",  "u_name", "a_name", "fp_note", "fp_ghskh"};
// The field "opening" has no column either; btn_UnChkClick reads it to leave opening rows alone.
const QStringList kRegisterFields{"id",       "fp_ghskh", "pname",   "fp_rq",   "gl_djh",
                                  "fp_no",    "fp_qcje",  "fp_yfje", "fp_kpje", "fp_ljje",
                                  "fp_djtxt", "u_name",   "fp_note", "opening"};
} // namespace

TInvoiceRegister::TInvoiceRegister(PartySide side, QWidget* parent)
    : TF_Base(parent), ui(new Ui::TInvoiceRegister), m_side(side), m_pending(new ListModel(this)),
      m_pendingSum(new ListModel(this)), m_register(new ListModel(this)), m_registerSum(new ListModel(this)),
      m_parties(new ListModel(this)) {
    ui->setupUi(this);
    const bool supplier = side == PartySide::Supplier;
    const QString title = supplier ? QStringLiteral("进货发票") : QStringLiteral("销售发票");
    setWindowTitle(title + QStringLiteral("管理"));
    ui->tabs->setTabText(0, title + QStringLiteral("管理"));
    ui->tabs->setTabText(1, title + QStringLiteral("统计"));
    const QString partyCaption = supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称：");
    ui->lblParty2->setText(partyCaption);
    ui->lblParty1->setText(partyCaption);
    ui->lblNote->setText(QStringLiteral("注：修改、删除功能只对单据号以“%1”开头的单据起作用。")
                             .arg(InvoiceSideOf(side).prefix));
    // The suffix 2 belongs to the pending tab, which is page 0, and the suffix 1 to the statistics
    // tab, which is page 1. Code that chooses by currentIndex() has to keep to this crossing.
    m_tab2 = {ui->edtParty2,  ui->edtKey2,   ui->date1_2,     ui->date2_2,
              ui->rbSummary2, ui->rbDetail2, ui->gridDetail2, ui->gridSummary2};
    m_tab1 = {ui->edtParty1,  ui->edtKey1,   ui->date1_1,     ui->date2_1,
              ui->rbSummary1, ui->rbDetail1, ui->gridDetail1, ui->gridSummary1};
    bindGrids();
    wireTab(m_tab2, ui->btnPick2, ui->btnSearch2, ui->btnPresets2, &TInvoiceRegister::btnSearch2Click);
    wireTab(m_tab1, ui->btnPick1, ui->btnSearch1, ui->btnPresets1, &TInvoiceRegister::btnSearch1Click);

    onClick(ui->btn_Add, &TInvoiceRegister::btn_AddClick);
    onClick(ui->btn_Modi, &TInvoiceRegister::btn_ModiClick);
    onClick(ui->btn_Dele, &TInvoiceRegister::btn_DeleClick);
    onClick(ui->btnRChk, &TInvoiceRegister::btnRChkClick);
    onClick(ui->btn_Cxjs, &TInvoiceRegister::btn_CxjsClick);
    onClick(ui->btn_UnChk, &TInvoiceRegister::btn_UnChkClick);
    onClick(ui->btn_Prin, &TInvoiceRegister::btn_PrinClick);
    onClick(ui->btn_Prin2, &TInvoiceRegister::btn_Prin2Click);
    onClick(ui->btn_Export, [this] { exportTab(m_tab1); });
    onClick(ui->btn_Export2, [this] { exportTab(m_tab2); });
    onClick(ui->btnPartyOK, &TInvoiceRegister::partyPicked);
    onClick(ui->btnPartyExit, [this] { ui->pnlParty->hide(); });
    onClick(ui->btnExit1, [this] { reject(); });
    onClick(ui->btnExit2, [this] { reject(); });
    onSignal(ui->gridParty, &QTableView::doubleClicked, [this] { partyPicked(); });
    // Changing the tab queries again, so actions taken on one tab show up on the other.
    onSignal(ui->tabs, &QTabWidget::currentChanged, [this] { queryActive(); });
    // Suppliers can be found by their code as well; customers just by name and jm.
    const QStringList searchFields = supplier ? QStringList{"name", "jm", "sn"} : QStringList{"name", "jm"};
    onSignal(ui->edtPanelKey, &QLineEdit::textChanged,
             [this, searchFields](const QString& t) { m_parties->setSearch(t, searchFields); });
    // Double-clicking to edit is offered on the supplier side alone; customer entries are changed
    // by the button or the menu.
    if (supplier) onSignal(ui->gridDetail2, &QTableView::doubleClicked, [this] { btn_ModiClick(); });
    buildMenus();
}

TInvoiceRegister::~TInvoiceRegister() {
    delete ui;
}

void TInvoiceRegister::bindGrids() {
    const QString word = m_side == PartySide::Supplier ? QStringLiteral("供货商") : QStringLiteral("客户");
    BindGrid(ui->gridDetail2, m_pending,
             {hidden("id"), counted("gl_djh", QStringLiteral("单据号")),
              col("fp_rq", QStringLiteral("开单日期")), col("fp_no", QStringLiteral("发票号码")),
              summed("fp_yfje", QStringLiteral("应开票金额")),
              summed("fp_kpje", QStringLiteral("已开票金额")), col("fp_djtxt", QStringLiteral("单据类型")),
              col("pname", word + QStringLiteral("名称")), col("u_name", QStringLiteral("经办人")),
              col("a_name", QStringLiteral("操作员")), col("fp_note", QStringLiteral("备注"))});
    BindGrid(ui->gridSummary2, m_pendingSum,
             {counted("fp_ghskh", word + QStringLiteral("编号")), col("pname", word + QStringLiteral("名称")),
              summed("wkp", QStringLiteral("未开票金额"))});
    // fp_ljje gets the money format but no footer sum, whereas the summary grid below does total
    // its closing column.
    BindGrid(ui->gridDetail1, m_register,
             {hidden("id"), counted("fp_ghskh", word + QStringLiteral("编号")),
              col("pname", word + QStringLiteral("名称")), col("fp_rq", QStringLiteral("开单日期")),
              col("gl_djh", QStringLiteral("单据号")), col("fp_no", QStringLiteral("发票号码")),
              summed("fp_qcje", QStringLiteral("期初应开")), summed("fp_yfje", QStringLiteral("本期应开")),
              summed("fp_kpje", QStringLiteral("本期已开")),
              col("fp_ljje", QStringLiteral("期末应开金额"), kMoney),
              col("fp_djtxt", QStringLiteral("单据类型")), col("u_name", QStringLiteral("经办人")),
              col("fp_note", QStringLiteral("备注"))});
    BindGrid(ui->gridSummary1, m_registerSum,
             {counted("fp_ghskh", word + QStringLiteral("编号")), col("pname", word + QStringLiteral("名称")),
              summed("qc", QStringLiteral("期初应开")), summed("yf", QStringLiteral("本期应开")),
              summed("kp", QStringLiteral("本期已开")), summed("qm", QStringLiteral("期末应开票金额"))});
    BindGrid(ui->gridParty, m_parties,
             {col("sn", QStringLiteral("编号")), col("name", word + QStringLiteral("名称")),
              col("lxr", QStringLiteral("联系人")), col("tele", QStringLiteral("联系电话")),
              col("address", QStringLiteral("联系地址")), hidden("jm")});
}

// Connects one tab's controls to its query method. The party panel is shared by both tabs, so the
// lambdas here open it without naming a tab, and partyPicked finds the target from the current
// page.
void TInvoiceRegister::wireTab(const Tab& t, QAbstractButton* pick, QAbstractButton* search,
                               QToolButton* presets, void (TInvoiceRegister::*query)()) {
    presets->setMenu(DatePresetMenu(presets, t.from, t.to, [this, query] { (this->*query)(); }));
    presets->setPopupMode(QToolButton::InstantPopup);
    onClick(search, query);
    onClick(pick, [this] { showPartyPanel(); });
    // textEdited fires for typing but not for setText, so filling the box in partyPicked or
    // clearing it in FormActivate doesn't open the panel. The typed text moves to the panel's key
    // field, whose change handler narrows the party list, and the focus follows it.
    onSignal(t.party, &QLineEdit::textEdited, [this](const QString& text) {
        showPartyPanel();
        ui->edtPanelKey->setText(text);
    });
    for (QRadioButton* r : {t.summary, t.detail})
        onSignal(r, &QRadioButton::toggled, [this, query](bool on) {
            // Switching between summary and detail toggles both buttons, one off and one on;
            // reacting to the one turned on gives a single query.
            if (on) (this->*query)();
        });
}

void TInvoiceRegister::buildMenus() {
    const bool supplier = m_side == PartySide::Supplier;
    // The right-click menus of the two detail grids, in the register's words.
    auto item = [this](QMenu* m, const QString& text, const char* name, void (TInvoiceRegister::*slot)()) {
        // Menu items call the same methods as the buttons, so their checks and questions apply
        // either way.
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        onTriggered(a, slot);
        return a;
    };
    m_pendingMenu = new QMenu(this);
    m_pendingMenu->setObjectName("popupPending");
    QAction* check =
        item(m_pendingMenu, supplier ? QStringLiteral("单据审核(&W)") : QStringLiteral("审核单据(&W)"),
             "actCheck", &TInvoiceRegister::btnRChkClick);
    item(m_pendingMenu, QStringLiteral("增加(&X)"), "actAdd", &TInvoiceRegister::btn_AddClick);
    QAction* modi =
        item(m_pendingMenu, QStringLiteral("修改(&Y)"), "actModi", &TInvoiceRegister::btn_ModiClick);
    QAction* dele =
        item(m_pendingMenu, QStringLiteral("删除(&Z)"), "actDele", &TInvoiceRegister::btn_DeleClick);
    // Worked out each time the menu opens, because the focused row changes between openings.
    // Approval follows the button, whose state FormActivate takes from the user's right.
    onSignal(m_pendingMenu, &QMenu::aboutToShow, [this, check, modi, dele] {
        check->setEnabled(ui->btnRChk->isEnabled());
        // Only invoice entries are changed or deleted here.
        const bool entry = focusedEntry() >= 0;
        modi->setEnabled(entry);
        dele->setEnabled(entry);
    });
    m_registerMenu = new QMenu(this);
    m_registerMenu->setObjectName("popupRegister");
    item(m_registerMenu, supplier ? QStringLiteral("排除单据(&Z)") : QStringLiteral("单据排除(&Z)"),
         "actExclude", &TInvoiceRegister::btn_UnChkClick);
    const std::pair<QTableView*, QMenu*> menus[] = {{ui->gridDetail2, m_pendingMenu},
                                                    {ui->gridDetail1, m_registerMenu}};
    for (const auto& [grid, menu] : menus) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // Plain copies, since structured bindings can't be captured by a lambda before C++20.
        QTableView* g = grid;
        QMenu* mn = menu;
        // A table view reports the position in viewport coordinates, so the viewport does the
        // mapping; using the grid itself would shift the menu by the size of the headers.
        onSignal(g, &QWidget::customContextMenuRequested,
                 [g, mn](const QPoint& at) { mn->popup(g->viewport()->mapToGlobal(at)); });
    }
}

QString TInvoiceRegister::statsFrom() const {
    return m_tab1.from->date().toString(kDateFormat);
}

void TInvoiceRegister::FormActivate() {
    // The picked party is dropped here and in the session together, so neither keeps a choice from
    // an earlier opening.
    m_partySn.clear();
    (m_side == PartySide::Supplier ? session().CurSupplierSn : session().CurCustomerSn).clear();
    // Without the block, moving to page 0 would run a query before the dates and boxes below are
    // reset.
    ui->tabs->blockSignals(true);
    ui->tabs->setCurrentIndex(0);
    ui->tabs->blockSignals(false);
    ui->pnlParty->hide();
    for (Tab* t : {&m_tab2, &m_tab1}) {
        // The period runs from the first of the month to today: opened on 17 May, it covers 1 May
        // to 17 May.
        t->from->setDate(QDate(today().year(), today().month(), 1));
        t->to->setDate(today());
        t->party->clear();
        t->key->clear();
        // Blocking the detail button is enough. The summary button may still report being turned
        // off, but wireTab's handler ignores that.
        t->detail->blockSignals(true);
        t->detail->setChecked(true);
        t->detail->blockSignals(false);
    }
    // Loaded once per activation; typing in the panel filters these rows without fetching them
    // again.
    m_parties->loadAs(ListRebateParties(m_side), {"sn", "name", "lxr", "tele", "address", "jm"});
    ui->btnRChk->setEnabled(HasRight("wlzk", InvoiceSideOf(m_side).approveRight));
    btnSearch2Click();
}

// F2 repeats the current tab's query. While the party panel is open the key is reported as not
// handled.
bool TInvoiceRegister::functionKey(int key) {
    if (key != Qt::Key_F2 || ui->pnlParty->isVisible()) return false;
    Guard([this] { queryActive(); });
    return true;
}

// The first attempt to close hides an open party panel and keeps the window; the next one closes
// it.
bool TInvoiceRegister::FormCloseQuery() {
    if (!ui->pnlParty->isVisible()) return true;
    ui->pnlParty->hide();
    return false;
}

InvoiceFilter TInvoiceRegister::filterOf(const Tab& t) const {
    InvoiceFilter f;
    f.side = m_side;
    f.from = t.from->date().toString(kDateFormat);
    f.to = t.to->date().toString(kDateFormat);
    // Emptying the party box lifts the party filter even though m_partySn still holds the last
    // pick. The code comes from that pick; the box's text is not looked up.
    f.party = t.party->text().isEmpty() ? QString() : m_partySn;
    f.text = t.key->text();
    return f;
}

void TInvoiceRegister::queryActive() {
    if (ui->tabs->currentIndex() == 0)
        btnSearch2Click();
    else
        btnSearch1Click();
}

// Shows the grid that matches the chosen mode and loads that one alone; the hidden grid keeps its
// old rows until it is shown, which queries it again.
void TInvoiceRegister::btnSearch2Click() {
    const InvoiceFilter f = filterOf(m_tab2);
    const bool detail = m_tab2.detail->isChecked();
    m_tab2.detailGrid->setVisible(detail);
    m_tab2.summaryGrid->setVisible(!detail);
    if (detail)
        m_pending->loadAs(ListPendingInvoices(f), kPendingFields);
    else
        m_pendingSum->loadAs(ListPendingInvoiceSummary(f), {"fp_ghskh", "pname", "wkp"});
}

// Works like btnSearch2Click on the approved register, where the summary has opening, current and
// closing amounts instead of one uninvoiced total.
void TInvoiceRegister::btnSearch1Click() {
    const InvoiceFilter f = filterOf(m_tab1);
    const bool detail = m_tab1.detail->isChecked();
    m_tab1.detailGrid->setVisible(detail);
    m_tab1.summaryGrid->setVisible(!detail);
    if (detail)
        m_register->loadAs(ListInvoiceRegister(f), kRegisterFields);
    else
        m_registerSum->loadAs(ListInvoiceRegisterSummary(f), {"fp_ghskh", "pname", "qc", "yf", "kp", "qm"});
}

void TInvoiceRegister::showPartyPanel() {
    ui->pnlParty->show();
    ui->edtPanelKey->setFocus();
}

void TInvoiceRegister::partyPicked() {
    const int row = FocusedRow(ui->gridParty, *m_parties);
    // With no row focused the panel stays open and the earlier pick remains.
    if (row < 0) return;
    // The code has to be stored before queryActive runs, because filterOf reads it from m_partySn.
    m_partySn = m_parties->text(row, "sn");
    (m_side == PartySide::Supplier ? session().CurSupplierSn : session().CurCustomerSn) = m_partySn;
    (ui->tabs->currentIndex() == 0 ? m_tab2 : m_tab1).party->setText(m_parties->text(row, "name"));
    ui->pnlParty->hide();
    queryActive();
}
