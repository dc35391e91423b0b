/*
 * Runs walk-in repairs on three pages: registrations with their orders, finished orders with their
 * parts, and statistics in three views. Most lists are added with a function that builds the
 * source at query time, so queryList() picks up the current dates, key and focused row; the two
 * without one are filled by showRows(). A lower list depends on the upper one's focus, so the
 * upper is queried and focused first. The order commands at the top check an order's state before
 * acting and also serve the after-sales window.
 */
#include "wxgl.h"
#include "clock.h"
#include "core/wxlists.h"
#include "datemenu.h"
#include "gridkit.h"
#include "report.h"
#include "rights.h"
#include "session.h"
#include "textutil.h"
#include "ui_wxgl.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QMenu>

using namespace repair;

namespace {
const QString kUnitDays = QStringLiteral("(天)");

// Start of the default date range: on 17 May it gives 1 May, and on the first of a month today
// itself.
QDate firstOfMonth() {
    const QDate today = Clock::now().date();
    return QDate(today.year(), today.month(), 1);
}
} // namespace

// ---- shared order commands and the print ----

Report RepairOrderReport(const QString& orderNo, const QString& unit) {
    Report r;
    // The template depends on the order, so it is looked up by number before the variables and
    // lines of that same order are filled in.
    r.loadTemplate(PrintTemplateOf(orderNo));
    for (const auto& [name, value] : PrintVariables(orderNo, unit))
        r.setVariable(name, value);
    r.setDataSet(kDocLinesSet, PrintLinesData(orderNo));
    return r;
}

// An empty number, as from a list without a focused row, ends here without a preview, so the view
// buttons need no check of their own.
void PreviewRepairOrder(QWidget* parent, const QString& orderNo, const QString& unit) {
    if (orderNo.isEmpty()) return;
    Report r = RepairOrderReport(orderNo, unit);
    r.preview(parent);
}

// Returns true only if the charge window saved. An empty number, a refusal and a window closed
// without saving all give false.
bool RepairChargeOrder(const RepairCaller& caller) {
    if (caller.orderNo.isEmpty()) return false;
    const QString refusal = ActionRefusal(Action::Charge, ReadOrderState(caller.orderNo), false);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return false;
    }
    // The window learns its order from these properties and the session, so they are set before it
    // runs. Both properties are written on each call, so neither can be left over from an earlier
    // one.
    TF_Wxgl_Add& add = WindowRegistry::get<TF_Wxgl_Add>();
    add.setProperty("orderNo", caller.orderNo);
    add.setProperty("afterSales", caller.afterSales);
    session().SubModuleCode = caller.orderNo;
    Modal().run(add);
    return add.saved();
}

// The state is checked before the question, so the operator is not asked to confirm something that
// would be refused. A no and a failed save both return false, which tells the caller that its list
// needs no new query.
bool RepairNotifyOrder(const QString& orderNo) {
    if (orderNo.isEmpty()) return false;
    const QString refusal = ActionRefusal(Action::Notify, ReadOrderState(orderNo), false);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return false;
    }
    if (!AskYesNo(QStringLiteral("您的操作将通知该客户取机，是否确认保存？"))) return false;
    const Outcome o = NotifyCustomer(orderNo);
    if (!o.ok) ShowInfo(o.text, o.caption);
    return o.ok;
}

// One reading of the state serves both the refusal check and the charge test. A charged order
// takes one confirmation and is stored with noCharge false; an uncharged one takes a second
// confirmation and is stored with noCharge true. A no to either stores nothing.
bool RepairPickUpOrder(const QString& orderNo) {
    if (orderNo.isEmpty()) return false;
    const OrderState s = ReadOrderState(orderNo);
    const QString refusal = ActionRefusal(Action::PickUp, s, false);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return false;
    }
    if (!AskYesNo(QStringLiteral("该手机取回后信息不能修改，是否确认保存？"))) return false;
    // A phone handed back without charges: the operator says so in as many words.
    const bool noCharge = !s.charged;
    if (noCharge && !AskYesNo(kNoChargePickUpText)) return false;
    const Outcome o = PickUp(orderNo, noCharge);
    if (!o.ok) ShowInfo(o.text, o.caption);
    return o.ok;
}

// Deleting is the one command of the four that tells ActionRefusal() whether the user is a system
// administrator; the others pass false.
bool RepairDeleteOrder(const QString& orderNo) {
    if (orderNo.isEmpty()) return false;
    const QString refusal = ActionRefusal(Action::Delete, ReadOrderState(orderNo), IsSystemAdmin());
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return false;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的单据吗！"))) return false;
    const Outcome o = DeleteRepair(orderNo);
    if (!o.ok) ShowInfo(o.text, o.caption);
    return o.ok;
}

// ---- the professional repair window ----

TF_Wxgl::TF_Wxgl(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Wxgl) {
    ui->setupUi(this);
    for (QDateEdit* d : {ui->date11, ui->date21, ui->date12, ui->date22, ui->date13, ui->date23})
        d->setDate(Clock::now().date());
    ui->btnDate1->setMenu(DatePresetMenu(this, ui->date11, ui->date21, [this] { queryRegistrations(); }));
    ui->btnDate2->setMenu(DatePresetMenu(this, ui->date12, ui->date22, [this] { queryDone(); }));
    ui->btnDate3->setMenu(DatePresetMenu(this, ui->date13, ui->date23, [this] { queryStat(); }));
    for (QLineEdit* key : {ui->tKey1, ui->tKey2, ui->tKey3})
        InstallSearchKeyFilter(key);

    // Ties a source to the filter boxes of one page. Both make() and tabParams() run at each
    // fetch, so the list follows the boxes as they stand then; the parameters handed in by the
    // caller are not used.
    const auto src = [this](int tab, std::function<DataSource()> make) {
        return [this, tab, make](const SourceParams&) { return make().fetch(tabParams(tab)); };
    };
    m_reg =
        addList(ui->gridReg, OpenRegistrationsSource().columns, src(0, OpenRegistrationsSource), ui->lblReg);
    // The registration is read when the query runs, so setWxd2() only has to call queryList()
    // after the focus has moved. The source with an empty number merely supplies the columns.
    m_orders =
        addList(ui->gridOrders, RegistrationOrdersSource({}).columns,
                src(0, [this] { return RegistrationOrdersSource(currentRegistration()); }), ui->lblOrders);
    m_done = addList(ui->gridDone, DoneOrdersSource(kRoadWalkIn).columns,
                     src(1, [] { return DoneOrdersSource(kRoadWalkIn); }), ui->lblDone);
    // Without a fetch function: setWxd4() supplies the rows for the focused finished order.
    m_parts = addList(ui->gridParts, OrderPartsSource({}).columns, nullptr, ui->lblParts);
    // Evaluated at query time too, so the orders and parts statistics follow the type chosen in
    // the box at that moment.
    const auto road = [this] { return RoadOfTypeEntry(ui->comType->currentText()); };
    m_statOrders = addList(ui->gridStatOrders, StatOrdersSource({}).columns,
                           src(2, [road] { return StatOrdersSource(road()); }), ui->lblStatOrders);
    m_summary =
        addList(ui->gridSummary, StatSummarySource().columns, src(2, StatSummarySource), ui->lblSummary);
    // Filled by setHzbList() from the focused summary row, so it has no fetch function either.
    m_detail = addList(ui->gridDetail, StatSummaryDetailSource({}, {}).columns, nullptr, ui->lblDetail);
    m_statParts = addList(ui->gridStatParts, StatPartsSource({}).columns,
                          src(2, [road] { return StatPartsSource(road()); }), ui->lblStatParts);

    onClick(ui->btnQuery1, &TF_Wxgl::queryRegistrations);
    onClick(ui->btnQuery2, &TF_Wxgl::queryDone);
    onClick(ui->btnQuery3, &TF_Wxgl::queryStat);
    onSignal(ui->tKey1, &QLineEdit::returnPressed, [this] { queryRegistrations(); });
    onSignal(ui->tKey2, &QLineEdit::returnPressed, [this] { queryDone(); });
    onSignal(ui->tKey3, &QLineEdit::returnPressed, [this] { queryStat(); });
    onSignal(ui->gridReg, &QTableView::clicked, [this] { setWxd2(); });
    onSignal(ui->gridReg, &QTableView::doubleClicked, [this] { btnModiClick(); });
    onSignal(ui->gridDone, &QTableView::clicked, [this] { setWxd4(); });
    onSignal(ui->gridSummary, &QTableView::clicked, [this] { setHzbList(); });
    // Resetting the box in FormActivate() also fires this signal. The flag then holds back the
    // query, while the stacked page still switches to match the box.
    connect(ui->comView, &QComboBox::currentIndexChanged, this, [this](int i) {
        ui->stackStat->setCurrentIndex(i);
        if (!m_activating) Guard([&] { queryStat(); });
    });
    onSignal(ui->pages, &QTabWidget::currentChanged, [this](int i) { tabChanged(i); });

    onClick(ui->btnAdd, &TF_Wxgl::btnAddClick);
    onClick(ui->btnModi, &TF_Wxgl::btnModiClick);
    onClick(ui->btnDele, &TF_Wxgl::btnDeleClick);
    onClick(ui->btnCs, &TF_Wxgl::btnCsClick);
    onClick(ui->btnWx, &TF_Wxgl::btnWxClick);
    onClick(ui->btnOrderDele, &TF_Wxgl::btnOrderDeleClick);
    onClick(ui->btnNotify, &TF_Wxgl::btnNotifyClick);
    onClick(ui->btnPickUp, &TF_Wxgl::btnPickUpClick);
    onClick(ui->btnView, [this] { PreviewRepairOrder(this, currentOrder(), kUnitDays); });
    onClick(ui->btnView2, [this] {
        PreviewRepairOrder(this, FocusedText(ui->gridDone, list(m_done), "gl_djh"), kUnitDays);
    });
    onClick(ui->btnView3, [this] { PreviewRepairOrder(this, statOrder(), kUnitDays); });
    const auto range = [this](QDateEdit* a, QDateEdit* b) {
        return QStringList{QStringLiteral("查询日期：") + a->date().toString("yyyy-MM-dd") +
                           QStringLiteral(" 至 ") + b->date().toString("yyyy-MM-dd")};
    };
    onClick(ui->btnPrint, [this, range] {
        printList(m_reg, QStringLiteral("故障手机登记信息"), range(ui->date11, ui->date21));
    });
    onClick(ui->btnOrderPrint,
            [this] { printList(m_orders, QStringLiteral("手机维修记录"), {ui->lblPhone->text()}); });
    onClick(ui->btnPrint2, [this, range] {
        printList(m_done, QStringLiteral("故障维修记录"), range(ui->date12, ui->date22));
    });
    // The titles stand in the order of the view box, the same order statList() uses: 0 orders, 1
    // cost summary, 2 parts. A new view needs an entry in both.
    connect(ui->btnPrint3, &QPushButton::clicked, this, [this, range] {
        static const QString titles[] = {QStringLiteral("故障维修单据表"), QStringLiteral("维修费用汇总表"),
                                         QStringLiteral("故障维修配件表")};
        Guard([&] {
            printList(statList(), titles[ui->comView->currentIndex()], range(ui->date13, ui->date23));
        });
    });
    onClick(ui->btnExport, [this] { exportList(m_reg); });
    onClick(ui->btnExport2, [this] { exportList(m_done); });
    onClick(ui->btnExport3, [this] {
        if (list(statList()).rowCount() > 0) exportList(statList());
    });
    for (QPushButton* b : {ui->btnExit, ui->btnExit2, ui->btnExit3})
        connect(b, &QPushButton::clicked, this, &QDialog::reject);

    auto* regMenu = new QMenu(this);
    onTriggered(regMenu->addAction(QStringLiteral("新增登记(&W)")), &TF_Wxgl::btnAddClick);
    onTriggered(regMenu->addAction(QStringLiteral("修改(&X)")), &TF_Wxgl::btnModiClick);
    onTriggered(regMenu->addAction(QStringLiteral("删除(&Y)")), &TF_Wxgl::btnDeleClick);
    ui->gridReg->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, hence the mapping through the viewport and not
    // through the grid.
    connect(ui->gridReg, &QWidget::customContextMenuRequested, regMenu,
            [this, regMenu](const QPoint& p) { regMenu->popup(ui->gridReg->viewport()->mapToGlobal(p)); });
    auto* orderMenu = new QMenu(this);
    onTriggered(orderMenu->addAction(QStringLiteral("维修(&V)")), &TF_Wxgl::btnWxClick);
    onTriggered(orderMenu->addAction(QStringLiteral("删除(&W)")), &TF_Wxgl::btnOrderDeleClick);
    onTriggered(orderMenu->addAction(QStringLiteral("通知(&Y)")), &TF_Wxgl::btnNotifyClick);
    onTriggered(orderMenu->addAction(QStringLiteral("取机(&Z)")), &TF_Wxgl::btnPickUpClick);
    ui->gridOrders->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        ui->gridOrders, &QWidget::customContextMenuRequested, orderMenu,
        [this, orderMenu](const QPoint& p) { orderMenu->popup(ui->gridOrders->viewport()->mapToGlobal(p)); });
}

TF_Wxgl::~TF_Wxgl() {
    delete ui;
}

// The tab number indexes three parallel arrays and must be 0, 1 or 2. Tab 1, for example, reads
// date12, date22 and tKey2. Everything except dates and key comes from the session.
SourceParams TF_Wxgl::tabParams(int tab) const {
    SourceParams p = SourceParams::ofSession();
    const QDateEdit* from[] = {ui->date11, ui->date12, ui->date13};
    const QDateEdit* to[] = {ui->date21, ui->date22, ui->date23};
    const QLineEdit* key[] = {ui->tKey1, ui->tKey2, ui->tKey3};
    p.from = from[tab]->date().toString(QStringLiteral("yyyy-MM-dd"));
    p.to = to[tab]->date().toString(QStringLiteral("yyyy-MM-dd"));
    p.key = ReplaceSpecialChars(key[tab]->text().trimmed());
    return p;
}

// Changing the page and the view fires their signals, which would start queries on half-set
// filters. The flag holds them back until the dates are in place, and then one query fills the
// first page. The filters of the other pages are reset when they are opened.
void TF_Wxgl::FormActivate() {
    TStatWindow::FormActivate();
    m_activating = true;
    ui->pages->setCurrentIndex(0);
    ui->comView->setCurrentIndex(0);
    ui->stackStat->setCurrentIndex(0);
    ui->tKey1->clear();
    ui->date11->setDate(firstOfMonth());
    ui->date21->setDate(Clock::now().date());
    m_activating = false;
    queryRegistrations();
}

// Opening page 1 or 2 sets its range to the current month up to today, empties its key and
// queries. Returning to page 0 keeps its filters and rows.
void TF_Wxgl::tabChanged(int index) {
    if (m_activating) return;
    if (index == 1) {
        ui->tKey2->clear();
        ui->date12->setDate(firstOfMonth());
        ui->date22->setDate(Clock::now().date());
        queryDone();
    } else if (index == 2) {
        m_activating = true;
        ui->tKey3->clear();
        ui->comType->setCurrentIndex(0);
        ui->date13->setDate(firstOfMonth());
        ui->date23->setDate(Clock::now().date());
        m_activating = false;
        queryStat();
    }
}

bool TF_Wxgl::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    if (ui->pages->currentIndex() == 0) queryRegistrations();
    if (ui->pages->currentIndex() == 1) queryDone();
    return true;
}

// Query, focus, then setWxd2(): the lower list is built from the focused registration, so the
// steps cannot be swapped.
void TF_Wxgl::queryRegistrations() {
    queryList(m_reg);
    FocusFirstRow(ui->gridReg, list(m_reg));
    setWxd2();
}

QString TF_Wxgl::currentRegistration() const {
    return FocusedText(ui->gridReg, list(m_reg), QStringLiteral("wx_bh"));
}

QString TF_Wxgl::currentOrder() const {
    return FocusedText(ui->gridOrders, list(m_orders), QStringLiteral("gl_djh"));
}

// With no registration the orders are emptied directly, because a query would run with an empty
// number. Otherwise the first order gets the focus, so a command pressed next applies to that one.
void TF_Wxgl::setWxd2() {
    if (list(m_reg).rowCount() == 0) {
        showRows(m_orders, {});
        ui->lblPhone->setText(QStringLiteral("手机信息"));
        return;
    }
    ui->lblPhone->setText(FocusedText(ui->gridReg, list(m_reg), "wx_name") + " " +
                          FocusedText(ui->gridReg, list(m_reg), "wx_ggxh"));
    queryList(m_orders);
    FocusFirstRow(ui->gridOrders, list(m_orders));
}

void TF_Wxgl::queryDone() {
    queryList(m_done);
    FocusFirstRow(ui->gridDone, list(m_done));
    setWxd4();
}

// Clears the parts when no order is focused, so those of the last one shown do not stay behind.
void TF_Wxgl::setWxd4() {
    const QString no = FocusedText(ui->gridDone, list(m_done), "gl_djh");
    ui->lblWxd4->setText(QStringLiteral("维修单编号：") + no);
    showRows(m_parts, no.isEmpty() ? SourceRows{} : OrderPartsSource(no).fetch(SourceParams::ofSession()));
}

// Returns the number of the list behind the chosen view, for use with list(), listGrid() and
// queryList(). A view other than 1 or 2 falls back to the orders.
int TF_Wxgl::statList() const {
    const int view = ui->comView->currentIndex();
    return view == 1 ? m_summary : view == 2 ? m_statParts : m_statOrders;
}

// In the summary view the order number is taken from the detail list below it, in the other two
// views from the main list itself.
QString TF_Wxgl::statOrder() const {
    const int i = statList() == m_summary ? m_detail : statList();
    return FocusedText(listGrid(i), list(i), QStringLiteral("gl_djh"));
}

// Only the summary has a dependent list, which must be filled after its first row has the focus.
void TF_Wxgl::queryStat() {
    queryList(statList());
    FocusFirstRow(listGrid(statList()), list(statList()));
    if (statList() == m_summary) setHzbList();
}

// The detail is narrowed by the focused row's shop and wx_isbx value, and uses the same page
// filters as the summary, so both cover the same dates and key.
void TF_Wxgl::setHzbList() {
    if (list(m_summary).rowCount() == 0) {
        ui->lblHzb->clear();
        showRows(m_detail, {});
        return;
    }
    const QString shop = FocusedText(ui->gridSummary, list(m_summary), "ck_sn2");
    const QString choice = FocusedText(ui->gridSummary, list(m_summary), "wx_isbx");
    ui->lblHzb->setText(FocusedText(ui->gridSummary, list(m_summary), "ck_name") + "--" + choice);
    showRows(m_detail, StatSummaryDetailSource(shop, choice).fetch(tabParams(2)));
}

void TF_Wxgl::btnAddClick() {
    WindowRegistry::showModal<TF_Wxgl_WxSele>();
    queryRegistrations();
}

// The dialog takes its registration from SubModuleCode, which must therefore be set before it is
// shown. The list is read again even after a cancel.
void TF_Wxgl::btnModiClick() {
    const QString no = currentRegistration();
    if (no.isEmpty()) return;
    session().SubModuleCode = no;
    WindowRegistry::showModal<TF_Wxgl_WxdModi>();
    queryRegistrations();
}

void TF_Wxgl::btnDeleClick() {
    const QString no = currentRegistration();
    if (no.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前维修单吗！"))) return;
    // The result is not needed: the list is queried again whether the registration was deleted or
    // refused.
    refuse(DeleteRegistration(no));
    queryRegistrations();
}

void TF_Wxgl::btnCsClick() {
    WindowRegistry::showModal<TF_Wxgl_Cs>();
}

// Reloads only the orders, which keeps the focused registration; the reload happens even if
// nothing was saved.
void TF_Wxgl::btnWxClick() {
    RepairCaller c;
    c.orderNo = currentOrder();
    RepairChargeOrder(c);
    setWxd2();
}

// Reloads the registrations too, which moves the focus back to the first one. A refused or
// declined delete leaves both lists and the focus alone.
void TF_Wxgl::btnOrderDeleClick() {
    if (RepairDeleteOrder(currentOrder())) queryRegistrations();
}

// Refreshes just the orders of the focused registration, unlike deleting and picking up, which
// start again from the registrations.
void TF_Wxgl::btnNotifyClick() {
    if (RepairNotifyOrder(currentOrder())) setWxd2();
}

void TF_Wxgl::btnPickUpClick() {
    if (RepairPickUpOrder(currentOrder())) queryRegistrations();
}
