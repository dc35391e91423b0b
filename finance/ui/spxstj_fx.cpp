/*
 * Shows the figures of one goods item in a grid and its quantities as a line chart. FormActivate
 * takes the goods from the session into m_goods and builds the rows before the grid queries them;
 * the charts later use the same m_goods. Choosing a mode or changing the tab resets the period and
 * draws at once, while the query buttons draw with the period as entered. FormClose removes the
 * built rows and empties the grid.
 */
#include "spxstj_fx.h"
#include "chart.h"
#include "clock.h"
#include "core/statcommon.h"
#include "gridkit.h"
#include "session.h"
#include "ui_spxstj_fx.h"
#include "uikit.h"

namespace {
enum { Table = 0, Chart = 1 };
}

TF_Spxstj_Fx::TF_Spxstj_Fx(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Spxstj_Fx) {
    ui->setupUi(this);
    for (QDateEdit* d : {ui->date1, ui->date2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    // The source with an empty name only supplies the columns. The rows come from a second one
    // made at each query, so the operator name is read at that moment.
    addList(ui->gridRows, spxstjfx::AnalysisRows(QString()).columns,
            [](const SourceParams&) { return spxstjfx::AnalysisRows(session().CurOperName).fetch({}); });
    onClick(ui->rbDay, &TF_Spxstj_Fx::dailyMode);
    onClick(ui->rbMonth, &TF_Spxstj_Fx::monthlyMode);
    for (QPushButton* b : {ui->btnDayQuery, ui->btnMonthQuery})
        onClick(b, &TF_Spxstj_Fx::drawChart);
    // A change of tab in either direction returns to daily mode and its default period.
    onSignal(ui->pageControl, &QTabWidget::currentChanged, [this] { dailyMode(); });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Spxstj_Fx::~TF_Spxstj_Fx() {
    delete ui;
}

QLabel* TF_Spxstj_Fx::nameLabel() const {
    return ui->lblName;
}

bool TF_Spxstj_Fx::monthly() const {
    return ui->rbMonth->isChecked();
}

void TF_Spxstj_Fx::FormActivate() {
    TStatWindow::FormActivate();
    m_goods = session().PickedKey;
    // The opener hands the name over with the code; opened by name alone, the goods record gives it.
    const QString handed = session().HandOverValue;
    ui->lblName->setText(handed.isEmpty() ? spxstjfx::GoodsName(m_goods) : handed);
    // Must come before queryList, because the list reads the rows that are built here.
    spxstjfx::BuildAnalysis(m_goods, Clock::now().date(), SourceParams::ofSession());
    queryList(0);
    // Going back to the table tab would otherwise emit currentChanged, and with it dailyMode would
    // draw a chart nobody is looking at yet.
    const QSignalBlocker quiet(ui->pageControl);
    ui->pageControl->setCurrentIndex(Table);
}

void TF_Spxstj_Fx::FormClose() {
    spxstjfx::ClearAnalysis();
    list(0).setRows({}, {});
}

void TF_Spxstj_Fx::dailyMode() {
    // setChecked emits no clicked signal, so a call that comes from the tab change does not run
    // this method twice.
    ui->rbDay->setChecked(true);
    ui->pnlDay->show();
    ui->pnlMonth->hide();
    const QDate today = Clock::now().date();
    // The period runs from the first of the current month to today: on the 15th it covers days 1
    // to 15.
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    drawChart();
}

void TF_Spxstj_Fx::monthlyMode() {
    ui->rbMonth->setChecked(true);
    ui->pnlDay->hide();
    ui->pnlMonth->show();
    const int year = Clock::now().date().year();
    ui->spYear1->setValue(year);
    ui->spYear2->setValue(year);
    // The whole current year is preset, including the months still to come.
    ui->spMonth1->setValue(1);
    ui->spMonth2->setValue(12);
    drawChart();
}

void TF_Spxstj_Fx::drawChart() {
    SourceParams p = SourceParams::ofSession();
    ChartStyle style;
    style.kind = ChartKind::Line;
    SourceRows rows;
    if (monthly()) {
        // The month bounds go in as arguments of their own, so p keeps the session's period; the
        // daily branch puts its dates into p instead.
        rows = spxstjfx::MonthlyQuantities(p, m_goods,
                                           stat::MonthText(ui->spYear1->value(), ui->spMonth1->value()),
                                           stat::MonthText(ui->spYear2->value(), ui->spMonth2->value()))
                   .fetch({});
        style.title = QStringLiteral("按月分析");
    } else {
        p.from = DateText(ui->date1->date());
        p.to = DateText(ui->date2->date());
        rows = spxstjfx::DailyQuantities(p, m_goods).fetch({});
        style.title = QStringLiteral("按日分析");
    }
    ShowChart(ui->chartHost, ChartPointsFrom(rows, "rq", "sl"), style);
}
