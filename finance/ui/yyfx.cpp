/*
 * Analyses the business on three pages: a sheet of figures for a period, a daily table and a
 * monthly table, the two tables also available as bar charts. The sheet is computed as a set of
 * texts that are written into labels of the same names, and printing reads those labels back into
 * a report. The tables are filled through the frame's lists, and their charts are drawn from the
 * rows already loaded. Each page has its own period fields and run method; m_activating holds back
 * the signals that would start these runs while the window is being set up.
 */
#include "yyfx.h"
#include "chart.h"
#include "clock.h"
#include "datemenu.h"
#include "menuregistry.h"
#include "report.h"
#include "session.h"
#include "statcommon.h"
#include "textutil.h"
#include "ui_yyfx.h"
#include <QAction>
#include <QTableView>

namespace {
const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kSheetTemplate = QStringLiteral("yyfx");

// The chart's value field of a content item: the daily table names its sales amount xszje.
QString chartField(bool daily, int item) {
    // Item 1 is the quantity field and item 2 the profit field, alike in both tables. Anything
    // else, including -1 for no selection, falls to the sales amount, whose name depends on the
    // table.
    switch (item) {
    case 1: return QStringLiteral("xssl");
    case 2: return QStringLiteral("xslr");
    default: return daily ? QStringLiteral("xszje") : QStringLiteral("xsje");
    }
}
} // namespace

TF_Yyfx::TF_Yyfx(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Yyfx) {
    ui->setupUi(this);
    // No preset button is passed, because the sheet gets its own menu below, which also recomputes
    // once a preset is chosen.
    bindPeriod(ui->dateFrom, ui->dateTo, nullptr);
    ui->btnDate1->setMenu(DatePresetMenu(ui->btnDate1, ui->dateFrom, ui->dateTo, [this] { runSheet(); }));
    ui->btnDate2->setMenu(DatePresetMenu(ui->btnDate2, ui->dateDay1, ui->dateDay2, [this] { runDaily(); }));
    bindWarehouse(ui->comCk, [] { return SourceWarehouses(true); });

    addList(ui->gridDaily, yyfx::Daily({}).columns,
            [this](const SourceParams&) {
                // The frame's parameters carry the sheet's period, so the daily table builds its
                // own.
                const SourceParams p = dailyParams();
                return yyfx::Daily(p).fetch(p);
            },
            ui->lblDailyFooter);
    // The monthly table keeps the frame's parameters and adds its range of months from the spin
    // boxes.
    addList(ui->gridMonthly, yyfx::Monthly({}, {}, {}).columns,
            [this](const SourceParams& p) { return yyfx::Monthly(p, fromMonth(), toMonth()).fetch(p); },
            ui->lblMonthlyFooter);
    // A right click on a table offers its export.
    for (int i : {int(Daily), int(Monthly)}) {
        auto* exportAction = new QAction(QStringLiteral("导出为Excel(&E)"), listGrid(i));
        onTriggered(exportAction, [this, i] { exportList(i); });
        listGrid(i)->addAction(exportAction);
        // With this policy Qt builds the context menu from the grid's own actions, so the action
        // has to be added to the grid itself.
        listGrid(i)->setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    onClick(ui->btnQuery, &TF_Yyfx::runSheet);
    onClick(ui->btnToday, &TF_Yyfx::runToday);
    onClick(ui->btnPrint, &TF_Yyfx::printSheet);
    onClick(ui->btnDaily, &TF_Yyfx::runDaily);
    onClick(ui->btnMonthly, &TF_Yyfx::runMonthly);
    onClick(ui->btnDailyExport, [this] { exportList(Daily); });
    onClick(ui->btnMonthlyExport, [this] { exportList(Monthly); });
    onClick(ui->btnDailyPrint, [this] {
        printList(Daily, QStringLiteral("营业(每日)分析"),
                  {ui->dateDay1->date().toString(kDay) + QStringLiteral(" 至 ") +
                   ui->dateDay2->date().toString(kDay)});
    });
    onClick(ui->btnMonthlyPrint, [this] {
        // Pads the month to two digits: year 2024 and month 3 give "2024年 03月".
        const auto ym = [](const QSpinBox* y, const QSpinBox* m) {
            return QString::number(y->value()) + QStringLiteral("年 ") +
                   QStringLiteral("%1").arg(m->value(), 2, 10, QLatin1Char('0')) + QStringLiteral("月");
        };
        printList(
            Monthly, QStringLiteral("营业(每月)分析"),
            {ym(ui->spnYear1, ui->spnMonth1) + QStringLiteral(" 至 ") + ym(ui->spnYear2, ui->spnMonth2)});
    });
    for (QPushButton* b : {ui->btnExit, ui->btnDailyExit, ui->btnMonthlyExit})
        connect(b, &QPushButton::clicked, this, [this] { reject(); });

    onSignal(ui->comCk, &QComboBox::currentIndexChanged, [this] {
        if (!m_activating) runSheet();
    });
    onSignal(ui->pages, &QTabWidget::currentChanged, [this](int i) {
        if (!m_activating) tabChanged(i);
    });
    // toggled fires when the chart button goes off as well as on, so this one connection also
    // restores the table when the other radio button is chosen.
    onSignal(ui->rbDailyChart, &QRadioButton::toggled, [this](bool on) { showChart(true, on); });
    onSignal(ui->rbMonthlyChart, &QRadioButton::toggled, [this](bool on) { showChart(false, on); });
    // The content may be changed while the table is showing; drawChart then returns without
    // drawing.
    onSignal(ui->comDailyContent, &QComboBox::currentIndexChanged, [this] { drawChart(true); });
    onSignal(ui->comMonthlyContent, &QComboBox::currentIndexChanged, [this] { drawChart(false); });

    // The section headings.
    connect(ui->lnkCg, &QPushButton::clicked, this, [this] { openLink(QStringLiteral("TF_Spcgtj"), false); });
    connect(ui->lnkXs, &QPushButton::clicked, this, [this] { openLink(QStringLiteral("TF_Spxstj"), false); });
    connect(ui->lnkDb, &QPushButton::clicked, this, [this] { openLink(QStringLiteral("TF_Kcdb"), true); });
    connect(ui->lnkBsby, &QPushButton::clicked, this, [this] { openLink(QStringLiteral("TF_Bsby"), true); });
    connect(ui->lnkKc, &QPushButton::clicked, this, [this] { openLink(QStringLiteral("TF_Kccx"), true); });
    connect(ui->lnkFk, &QPushButton::clicked, this, [this] { openLink(QStringLiteral("TF_Cwbb"), false); });
    connect(ui->lnkCw, &QPushButton::clicked, this, [this] { openLink(QStringLiteral("TF_Spxsph"), false); });
}

TF_Yyfx::~TF_Yyfx() {
    delete ui;
}

void TF_Yyfx::FormActivate() {
    // Filling the warehouses and changing the page emit signals that would run the sheet or a
    // table early. The flag is lifted just before the single runSheet at the end.
    m_activating = true;
    const QDate today = Clock::now().date();
    ui->dateFrom->setDate(today);
    ui->dateTo->setDate(today);
    // The frame fills the warehouses (the operator's own when he is bound to them) and the column
    // rights, the tax columns among them.
    TStatWindow::FormActivate();
    // With no warehouse at all the selection is -1 instead of an entry that does not exist.
    ui->comCk->setCurrentIndex(ui->comCk->count() ? 0 : -1);
    ui->pages->setCurrentIndex(0);
    ui->rbDailyTable->setChecked(true);
    ui->rbMonthlyTable->setChecked(true);
    // Called explicitly because setChecked emits toggled only when the state changes; on a button
    // already checked it would leave the visibility unset.
    showChart(true, false);
    showChart(false, false);
    m_activating = false;
    runSheet();
}

// F2 runs whichever page is shown. F3 belongs to the sheet alone and returns false on the tables,
// so the key counts as not handled there.
bool TF_Yyfx::functionKey(int key) {
    QWidget* page = ui->pages->currentWidget();
    if (key == Qt::Key_F2) {
        if (page == ui->tabSheet)
            Guard([this] { runSheet(); });
        else if (page == ui->tabDaily)
            Guard([this] { runDaily(); });
        else
            Guard([this] { runMonthly(); });
        return true;
    }
    if (key == Qt::Key_F3 && page == ui->tabSheet) {
        Guard([this] { runToday(); });
        return true;
    }
    return false;
}

// Entering a table page resets its period (the current month up to today, or January to December
// of this year) and its table view, then queries it. Returning to the sheet changes nothing there.
void TF_Yyfx::tabChanged(int index) {
    const QDate today = Clock::now().date();
    QWidget* page = ui->pages->widget(index);
    if (page == ui->tabDaily) {
        ui->dateDay1->setDate(QDate(today.year(), today.month(), 1));
        ui->dateDay2->setDate(today);
        // Done before the query, so that a chart left on from last time is hidden and not redrawn
        // with the new rows.
        ui->rbDailyTable->setChecked(true);
        runDaily();
    } else if (page == ui->tabMonthly) {
        ui->spnYear1->setValue(today.year());
        ui->spnYear2->setValue(today.year());
        ui->spnMonth1->setValue(1);
        ui->spnMonth2->setValue(12);
        ui->rbMonthlyTable->setChecked(true);
        runMonthly();
    }
}

void TF_Yyfx::runSheet() {
    const QMap<QString, QString> texts = yyfx::Texts(yyfx::Compute(params()));
    // Each key is the object name of a label. A key without such a label is skipped, so renaming a
    // label in the form silently leaves its figure out.
    for (auto it = texts.begin(); it != texts.end(); ++it)
        if (auto* l = findChild<QLabel*>(it.key())) l->setText(it.value());
    ui->date1->setText(ui->dateFrom->date().toString(kDay));
    ui->date2->setText(ui->dateTo->date().toString(kDay));
    // Shows when the figures were computed; it does not tick on afterwards.
    ui->date3->setText(QStringLiteral("当前时间：") + Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    ui->week->setText(GetWeekdayName());
}

void TF_Yyfx::runToday() {
    const QDate today = Clock::now().date();
    // Setting the dates does not recompute by itself here, hence the explicit run after both are
    // in place.
    ui->dateFrom->setDate(today);
    ui->dateTo->setDate(today);
    runSheet();
}

SourceParams TF_Yyfx::dailyParams() const {
    // Every warehouse the operator may see, whatever the sheet's warehouse.
    SourceParams p = SourceParams::ofSession();
    p.from = ui->dateDay1->date().toString(kDay);
    p.to = ui->dateDay2->date().toString(kDay);
    return p;
}

QString TF_Yyfx::fromMonth() const {
    return stat::MonthText(ui->spnYear1->value(), ui->spnMonth1->value());
}

QString TF_Yyfx::toMonth() const {
    return stat::MonthText(ui->spnYear2->value(), ui->spnMonth2->value());
}

// The chart takes its points from the list, so it is redrawn after the query; otherwise it would
// still show the former period. runMonthly does the same.
void TF_Yyfx::runDaily() {
    queryList(Daily);
    if (ui->rbDailyChart->isChecked()) drawChart(true);
}

void TF_Yyfx::runMonthly() {
    queryList(Monthly);
    if (ui->rbMonthlyChart->isChecked()) drawChart(false);
}

// Shows either the grid with its footer or the chart panel. The chart is drawn on each switch to
// it, because queries made in table view do not update it.
void TF_Yyfx::showChart(bool daily, bool chart) {
    (daily ? ui->gridDaily : ui->gridMonthly)->setVisible(!chart);
    (daily ? ui->lblDailyFooter : ui->lblMonthlyFooter)->setVisible(!chart);
    (daily ? ui->pnlDailyChart : ui->pnlMonthlyChart)->setVisible(chart);
    if (chart) drawChart(daily);
}

void TF_Yyfx::drawChart(bool daily) {
    // Nothing is drawn while the table is showing; showChart calls again when the chart is
    // switched on.
    if (!(daily ? ui->rbDailyChart : ui->rbMonthlyChart)->isChecked()) return;
    QComboBox* content = daily ? ui->comDailyContent : ui->comMonthlyContent;
    ChartStyle style;
    style.kind = ChartKind::Bar;
    style.axisTitle = content->currentText();
    ShowChart(daily ? ui->dailyChartHost : ui->monthlyChartHost,
              ChartPointsFrom(list(daily ? Daily : Monthly), daily ? QStringLiteral("gl_kdrq") : QStringLiteral("js_rq"),
                              chartField(daily, content->currentIndex())),
              style);
}

void TF_Yyfx::openLink(const QString& windowClass, bool withOpenerCode) {
    Session& s = session();
    // Opened from here the transfer and loss windows start on their approval page and the stock
    // query names itself the query of the stock's changes.
    if (withOpenerCode) s.OpenerCode = QStringLiteral("yyfx");
    OpenMenuWindow(windowClass);
    // Cleared after each opening, so that a window opened later from elsewhere does not take this
    // one for its opener.
    s.OpenerCode.clear();
}

// Passes the sheet's labels to the template under their object names, so the template's variables
// must bear the same names. Labels whose names begin with cap_ or lbl are left out.
Report TF_Yyfx::sheetReport() const {
    Report r;
    r.loadTemplate(kSheetTemplate);
    for (QLabel* l : ui->frmSheet->findChildren<QLabel*>())
        if (!l->objectName().startsWith(QLatin1String("cap_")) && !l->objectName().startsWith(QLatin1String("lbl")))
            r.setVariable(l->objectName(), l->text());
    // Set after the loop so that it wins over a label of the same name: the report gets the bare
    // time of printing, without the text that runSheet puts in front.
    r.setVariable(QStringLiteral("date3"), Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    r.setVariable(QStringLiteral("aName"), session().CurOperName);
    return r;
}

// Prints the figures as they stand in the labels. Dates changed since the last run are not
// computed first.
void TF_Yyfx::printSheet() {
    Report r = sheetReport();
    r.preview(this);
}
