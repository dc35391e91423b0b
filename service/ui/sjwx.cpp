// The after-sales repair window.
#include "clock.h"
#include "core/wxlists.h"
#include "datemenu.h"
#include "gridkit.h"
#include "session.h"
#include "textutil.h"
#include "ui_sjwx.h"
#include "uikit.h"
#include "wxgl.h"
#include <QKeyEvent>
#include <QMenu>

using namespace repair;

namespace {
// Unit text handed to the printed repair order from this window; the professional repair window
// hands over "(天)" for the same argument.
const QString kUnitMonths = QStringLiteral("(月)");
}

TF_Sjwx::TF_Sjwx(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Sjwx) {
    ui->setupUi(this);
    ui->date12->setDate(Clock::now().date());
    ui->date22->setDate(Clock::now().date());
    ui->btnDate2->setMenu(DatePresetMenu(this, ui->date12, ui->date22, [this] { queryDone(); }));
    InstallSearchKeyFilter(ui->txlh);
    InstallSearchKeyFilter(ui->tKey2);
    // The source built here first only supplies the columns. The function builds a new one at each
    // query from m_listedSerial, so changing that member and calling queryList() is enough to list
    // another phone.
    m_orders = addList(
        ui->gridOrders, OpenAfterSalesSource().columns,
        [this](const SourceParams&) {
            return OpenAfterSalesSource(m_listedSerial).fetch(SourceParams::ofSession());
        },
        ui->lblOrders);
    // Dates and search key are read from the boxes when the query runs, not when the list is
    // added. The key is trimmed and passed through ReplaceSpecialChars() before it reaches the
    // source.
    m_done = addList(
        ui->gridDone, DoneOrdersSource(kRoadAfterSales).columns,
        [this](const SourceParams&) {
            SourceParams p = SourceParams::ofSession();
            p.from = ui->date12->date().toString(QStringLiteral("yyyy-MM-dd"));
            p.to = ui->date22->date().toString(QStringLiteral("yyyy-MM-dd"));
            p.key = ReplaceSpecialChars(ui->tKey2->text().trimmed());
            return DoneOrdersSource(kRoadAfterSales).fetch(p);
        },
        ui->lblDone);
    // Has no fetch function: setWxd4() pushes the rows in with showRows() for the focused finished
    // order.
    m_parts = addList(ui->gridParts, OrderPartsSource({}).columns, nullptr, ui->lblParts);

    onSignal(ui->txlh, &QLineEdit::returnPressed, [this] { serialSearch(); });
    onClick(ui->btnQuery, &TF_Sjwx::serialSearch);
    onClick(ui->btnQuery2, &TF_Sjwx::queryDone);
    onSignal(ui->tKey2, &QLineEdit::returnPressed, [this] { queryDone(); });
    onSignal(ui->gridDone, &QTableView::clicked, [this] { setWxd4(); });
    // Opening page 1 resets its filters and queries at once. On 17 March, for instance, the range
    // becomes 1 March to 17 March. Going back to page 0 leaves its rows as they were.
    connect(ui->pages, &QTabWidget::currentChanged, this, [this](int i) {
        if (i != 1) return;
        Guard([&] {
            ui->tKey2->clear();
            const QDate today = Clock::now().date();
            ui->date12->setDate(QDate(today.year(), today.month(), 1));
            ui->date22->setDate(today);
            queryDone();
        });
    });
    const auto on = [this](QPushButton* b, std::function<void()> f) { onClick(b, f); };
    on(ui->btnReg, [this] {
        // A registration needs a sale, so a serial number must have been found by serialSearch()
        // since the window was activated.
        if (!m_sale.found) {
            ShowInfo(QStringLiteral("未找到相应的销售单信息！"));
            return;
        }
        WindowRegistry::showModal<TF_Wxgl_BxSele>();
        queryList(m_orders);
    });
    // The list is queried again whatever the charge window returns, while deleting, notifying and
    // picking up do so only when they report success. The buttons and the context menu share these
    // functions.
    const auto charge = [this] {
        RepairCaller c;
        c.afterSales = true;
        c.orderNo = currentOrder();
        c.sale = m_sale;
        RepairChargeOrder(c);
        queryList(m_orders);
    };
    const auto dele = [this] {
        if (RepairDeleteOrder(currentOrder())) queryList(m_orders);
    };
    const auto notify = [this] {
        if (RepairNotifyOrder(currentOrder())) queryList(m_orders);
    };
    const auto pickUp = [this] {
        if (RepairPickUpOrder(currentOrder())) queryList(m_orders);
    };
    const auto view = [this] { PreviewRepairOrder(this, currentOrder(), kUnitMonths); };
    on(ui->btnWx, charge);
    on(ui->btnDele, dele);
    on(ui->btnNotify, notify);
    on(ui->btnPickUp, pickUp);
    on(ui->btnView, view);
    on(ui->btnTopView, view);
    on(ui->btnView2, [this] {
        PreviewRepairOrder(this, FocusedText(ui->gridDone, list(m_done), QStringLiteral("gl_djh")),
                           kUnitMonths);
    });
    on(ui->btnPrint, [this] {
        printList(m_orders, QStringLiteral("手机维修记录"), {QStringLiteral("手机串号：") + m_listedSerial});
    });
    on(ui->btnPrint2, [this] {
        printList(m_done, QStringLiteral("售后维修记录"),
                  {QStringLiteral("查询日期：") + ui->date12->date().toString(QStringLiteral("yyyy-MM-dd")) +
                   QStringLiteral(" 至 ") + ui->date22->date().toString(QStringLiteral("yyyy-MM-dd"))});
    });
    on(ui->btnExport, [this] { exportList(m_orders); });
    on(ui->btnExport2, [this] { exportList(m_done); });
    for (QPushButton* b : {ui->btnExit, ui->btnExit2})
        connect(b, &QPushButton::clicked, this, &QDialog::reject);

    auto* menu = new QMenu(this);
    onTriggered(menu->addAction(QStringLiteral("维修(&V)")), charge);
    onTriggered(menu->addAction(QStringLiteral("删除(&W)")), dele);
    onTriggered(menu->addAction(QStringLiteral("查看(&X)")), view);
    onTriggered(menu->addAction(QStringLiteral("通知(&Y)")), notify);
    onTriggered(menu->addAction(QStringLiteral("取机(&Z)")), pickUp);
    ui->gridOrders->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so it is mapped through the
    // viewport; mapping through the grid itself would shift the menu by the header's size.
    connect(ui->gridOrders, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& p) { menu->popup(ui->gridOrders->viewport()->mapToGlobal(p)); });
}

TF_Sjwx::~TF_Sjwx() {
    delete ui;
}

// Each activation starts from nothing: first page, empty serial box and an empty m_sale, which
// also blocks registering until a phone has been looked up. The orders are then listed without a
// serial number.
void TF_Sjwx::FormActivate() {
    TStatWindow::FormActivate();
    {
        const QSignalBlocker block(ui->pages);
        ui->pages->setCurrentIndex(0);
    }
    ui->txlh->clear();
    m_sale = SoldPhone{};
    showSale();
    searchValue();
}

bool TF_Sjwx::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    if (ui->pages->currentIndex() == 0)
        serialSearch();
    else
        queryDone();
    return true;
}

// Clearing m_listedSerial before the query is what drops the restriction to one phone, since the
// list's fetch function reads that member.
void TF_Sjwx::searchValue() {
    m_listedSerial.clear();
    queryList(m_orders);
    FocusFirstRow(ui->gridOrders, list(m_orders));
}

// m_sale and m_listedSerial change only once the phone has been found, so a failed search keeps
// the earlier sale and list on screen. An empty box lists the orders without a serial number
// instead of reporting an error.
void TF_Sjwx::serialSearch() {
    const QString serial = ui->txlh->text().trimmed();
    if (serial.isEmpty()) {
        searchValue();
        return;
    }
    const SoldPhone p = FindSoldPhone(serial, Clock::now().date());
    if (!p.found) {
        ShowInfo(kSerialNotSoldText);
        return;
    }
    m_sale = p;
    session().CurCustomerSn = p.customerSn;
    showSale();
    m_listedSerial = serial;
    queryList(m_orders);
    FocusFirstRow(ui->gridOrders, list(m_orders));
}

// Also used to blank the labels, with a default SoldPhone. The months and the end date are
// therefore written only for a found sale; otherwise a number would stand there for no phone.
void TF_Sjwx::showSale() {
    const SoldPhone& p = m_sale;
    ui->lblKh->setText(p.customerName);
    ui->lblXsdh->setText(p.saleNo);
    ui->lblXlh->setText(p.serial);
    ui->lblName->setText(p.goodsName);
    ui->lblGgxh->setText(p.model);
    ui->lblColor->setText(p.color);
    ui->lblDw->setText(p.unit);
    ui->lblSj->setText(p.price);
    ui->lblBxsj->setText(p.found ? QString::number(p.months) : QString());
    ui->lblXsrq->setText(p.saleDate);
    ui->lblJzrq->setText(p.found ? p.warranty.end.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    ui->lblZt->setText(p.warranty.text);
}

// The order commands and the preview take an empty number as nothing to do, so callers pass this
// on unchecked.
QString TF_Sjwx::currentOrder() const {
    return FocusedText(ui->gridOrders, list(m_orders), QStringLiteral("gl_djh"));
}

// The order of the steps matters: setWxd4() reads the focused row, so the rows must be loaded and
// the first one focused before it runs.
void TF_Sjwx::queryDone() {
    queryList(m_done);
    FocusFirstRow(ui->gridDone, list(m_done));
    setWxd4();
}

// Without a focused order the parts are emptied without a query, so no parts of an earlier order
// remain below an empty list.
void TF_Sjwx::setWxd4() {
    const QString no = FocusedText(ui->gridDone, list(m_done), QStringLiteral("gl_djh"));
    ui->lblWxd4->setText(QStringLiteral("维修单编号：") + no);
    showRows(m_parts, no.isEmpty() ? SourceRows{} : OrderPartsSource(no).fetch(SourceParams::ofSession()));
}
