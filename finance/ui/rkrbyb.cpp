/*
 * One window class serves the inbound and the outbound reports; the side given at construction
 * picks the captions, the statements, the session's party code and the price right. Each tab pairs
 * a summary grid with a grid of the movements behind its focused row. A search queries the summary
 * of the current tab and then fills the movements, while a click on a summary row refreshes the
 * movements alone. A picked party's code goes into the session, from where the filters of both
 * tabs read it.
 */
#include "rkrbyb.h"
#include "clock.h"
#include "datemenu.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "listwindow.h"
#include "partypanel.h"
#include "session.h"
#include "settingscache.h"
#include "statcommon.h"
#include "ui_rkrbyb.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QMenu>

using rkrbyb::Side;

namespace {
enum Tab { DailyTab = 0, MonthlyTab = 1 };
}

TF_Rkrbyb::TF_Rkrbyb(Side side, QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Rkrbyb), m_side(side) {
    ui->setupUi(this);
    const bool out = side == Side::Out;
    if (out) {
        // The outbound twin: the same layout with the customer's captions.
        setObjectName(QStringLiteral("TF_Ckrbyb"));
        setWindowTitle(QStringLiteral("出库日报月报"));
        ui->pageControl->setTabText(DailyTab, QStringLiteral("出库日报"));
        ui->pageControl->setTabText(MonthlyTab, QStringLiteral("出库月报"));
        for (QLabel* l : {ui->lblParty1, ui->lblParty2})
            l->setText(QStringLiteral("客户名称："));
        for (QLabel* l : {ui->lblMovesTitle1, ui->lblMovesTitle2})
            l->setText(QStringLiteral("当前客户业务明细："));
    }
    bindPeriod(ui->date1, ui->date2, ui->btnDate);
    for (QLineEdit* box : {ui->tGoods1, ui->tGoods2})
        InstallSearchKeyFilter(box);
    // The statements are built here with empty parameters and filters just to get their column
    // layouts; the lambdas build them again with the real values at each query.
    const SourceParams none;
    addList(
        ui->gridDaily, rkrbyb::Daily(side, none, {}).columns,
        [this](const SourceParams& p) { return rkrbyb::Daily(m_side, p, filter(true)).fetch(p); },
        ui->lblFooter1);
    // No loader is given because this list is not queried by itself: showMoves fills it from the
    // focused summary row. The same holds for the monthly movements below.
    addList(ui->gridMoves1, rkrbyb::Moves(side, none, {}, {}, {}, true).columns, nullptr,
            ui->lblFooterMoves1);
    addList(
        ui->gridMonthly, rkrbyb::Monthly(side, none, {}, {}, {}).columns,
        [this](const SourceParams& p) {
            return rkrbyb::Monthly(m_side, p, filter(false),
                                   stat::MonthText(ui->spYear1->value(), ui->spMonth1->value()),
                                   stat::MonthText(ui->spYear2->value(), ui->spMonth2->value()))
                .fetch(p);
        },
        ui->lblFooter2);
    addList(ui->gridMoves2, rkrbyb::Moves(side, none, {}, {}, {}, false).columns, nullptr,
            ui->lblFooterMoves2);

    // The outbound side picks customers, the inbound side suppliers. One panel serves the party
    // boxes of both tabs.
    m_party = new PartyPanel(this, ui->tParty1, ui->btnParty1, ui->pnlParty, ui->gridParty, ui->btnPartyOK,
                             ui->btnPartyExit, !out, true);
    m_party->addBox(ui->tParty2, ui->btnParty2);
    // On the outbound side, confirming with no row focused means no party: the code is emptied and
    // the search runs without it.
    m_party->takesNone = out;
    m_party->onPicked = [this] {
        // The code is stored before the search because filter reads it from the session.
        partyCode() = m_party->sn();
        search();
    };
    onClick(ui->btnQuery1, &TF_Rkrbyb::search);
    onClick(ui->btnQuery2, &TF_Rkrbyb::search);
    for (QPushButton* b : {ui->btnPrint1, ui->btnPrint2})
        onClick(b, &TF_Rkrbyb::btnPrintClick);
    onClick(ui->btnExport1, [this] { exportList(Daily); });
    onClick(ui->btnExport2, [this] { exportList(Monthly); });
    for (QPushButton* b : {ui->btnExit1, ui->btnExit2})
        connect(b, &QPushButton::clicked, this, &QDialog::close);
    onSignal(ui->pageControl, &QTabWidget::currentChanged, [this](int i) {
        // Opening the monthly tab queries it, while going back to the daily tab keeps the rows it
        // had. m_init holds this back while FormActivate sets up the window.
        if (!m_init && i == MonthlyTab) search();
    });
    onSignal(ui->gridDaily, &QTableView::clicked, [this] { showMoves(true); });
    onSignal(ui->gridMonthly, &QTableView::clicked, [this] { showMoves(false); });
    for (QTableView* g : {ui->gridDaily, ui->gridMonthly}) {
        auto* menu = new QMenu(this);
        onTriggered(menu->addAction(QStringLiteral("导出为Excel(&E)")),
                    [this, g] { exportList(g == ui->gridDaily ? Daily : Monthly); });
        AttachGridMenu(g, menu);
    }
}

TF_Rkrbyb::~TF_Rkrbyb() {
    delete ui;
}

// Returns a reference into the session, so assigning to the result changes the session itself,
// even though the method is const.
QString& TF_Rkrbyb::partyCode() const {
    return m_side == Side::In ? session().CurSupplierSn : session().CurCustomerSn;
}

bool TF_Rkrbyb::daily() const {
    return ui->pageControl->currentIndex() == DailyTab;
}

// Goods and party texts are separate for each tab, but the party code is common to both.
rkrbyb::Filter TF_Rkrbyb::filter(bool dailyTab) const {
    rkrbyb::Filter f;
    f.goodsText = (dailyTab ? ui->tGoods1 : ui->tGoods2)->text();
    f.partyText = (dailyTab ? ui->tParty1 : ui->tParty2)->text();
    f.partySn = partyCode();
    return f;
}

void TF_Rkrbyb::FormActivate() {
    // Raised until the first search is done, so that signals from the controls set below do not
    // start a query of their own. The dates, months and tab must be set before search, which reads
    // them.
    m_init = true;
    for (QLineEdit* box : {ui->tParty1, ui->tParty2, ui->tGoods1, ui->tGoods2})
        box->clear();
    const QDate today = Clock::now().date();
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    for (QSpinBox* y : {ui->spYear1, ui->spYear2})
        y->setValue(today.year());
    for (QSpinBox* m : {ui->spMonth1, ui->spMonth2})
        m->setValue(today.month());
    m_party->load();
    ui->pnlParty->hide();
    ui->pageControl->setCurrentIndex(DailyTab);
    TStatWindow::FormActivate();
    search();
    m_init = false;
    applyColumnRights();
}

void TF_Rkrbyb::applyColumnRights() {
    TStatWindow::applyColumnRights();
    // Inbound reports depend on the right to see cost prices, outbound ones on the right to see
    // sales prices. Without it printing is disabled on both tabs.
    const bool may = m_side == Side::In ? SysParams().CanSeeCostPrice : SysParams().CanSeeSalesPrice;
    ui->btnPrint1->setEnabled(may);
    ui->btnPrint2->setEnabled(may);
}

bool TF_Rkrbyb::functionKey(int key) {
    // F5 confirms the party panel, and is used just while the panel is visible; otherwise it falls
    // through and is returned as not handled. With no row focused, only the outbound side accepts
    // an empty choice.
    if (key == Qt::Key_F5 && ui->pnlParty->isVisible()) {
        Guard([this] { m_party->take(m_side == Side::Out); });
        return true;
    }
    if (key != Qt::Key_F2) return false;
    Guard([this] { search(); });
    return true;
}

void TF_Rkrbyb::keyPressEvent(QKeyEvent* e) {
    // A dialog closes on Escape by default, so the key is caught here while the panel is open: the
    // first press hides the panel, the next one goes to the window.
    if (e->key() == Qt::Key_Escape && ui->pnlParty->isVisible()) {
        ui->pnlParty->hide();
        return;
    }
    TStatWindow::keyPressEvent(e);
}

void TF_Rkrbyb::search() {
    const bool d = daily();
    queryList(d ? Daily : Monthly);
    // Must follow the query, because the movements are looked up from the row focused in the fresh
    // summary.
    showMoves(d);
}

void TF_Rkrbyb::showMoves(bool dailyTab) {
    const int summary = dailyTab ? Daily : Monthly;
    ListModel& rows = list(summary);
    QLabel* label = dailyTab ? ui->lblPartyName1 : ui->lblPartyName2;
    const int moves = dailyTab ? DailyMoves : MonthlyMoves;
    if (rows.rowCount() == 0) {
        label->clear();
        // An empty summary leaves no row to look up, so the movements are replaced by none. The
        // list's own fields are passed along, which keeps its columns as they are.
        showRows(moves, SourceRows{list(moves).fields(), {}});
        return;
    }
    const int r = FocusedRow(listGrid(summary), rows);
    // The summary rows use the "ghs_" names on both sides, so this also reads the customer's name
    // outbound, unlike the picker, whose customer fields start with "kh".
    label->setText(rows.text(r, "ghs_name"));
    // A movement is found by date, party and goods code. The date field is "rq" in the daily
    // summary and "tjrq" in the monthly one, and the last argument tells Moves which of the two it
    // gets.
    showRows(moves, rkrbyb::Moves(m_side, SourceParams::ofSession(), rows.text(r, dailyTab ? "rq" : "tjrq"),
                                  rows.text(r, "ghs_sn"), rows.text(r, "g_sn"), dailyTab)
                        .fetch({}));
}

void TF_Rkrbyb::btnPrintClick() {
    const bool d = daily();
    const bool out = m_side == Side::Out;
    const QString title = out ? (d ? QStringLiteral("出库商品日报表") : QStringLiteral("出库商品月报表"))
                              : (d ? QStringLiteral("入库商品日报表") : QStringLiteral("入库商品月报表"));
    // Months are padded to two digits: March to November 2024 gives "2024年 03月 至 2024年 11月".
    const QString range =
        d ? DateText(ui->date1->date()) + QStringLiteral(" 至 ") + DateText(ui->date2->date())
          : QStringLiteral("%1年 %2月 至 %3年 %4月")
                .arg(ui->spYear1->value())
                .arg(ui->spMonth1->value(), 2, 10, QLatin1Char('0'))
                .arg(ui->spYear2->value())
                .arg(ui->spMonth2->value(), 2, 10, QLatin1Char('0'));
    printList(d ? Daily : Monthly, title, {QStringLiteral("统计日期：") + range});
}
