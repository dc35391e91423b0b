/*
 * Keeps five lists, added in the constructor in the order of the enum Lists, whose values
 * queryList, list and printList take as indexes. A query runs the list's fetch function, which
 * reads widgets and members at that moment, so m_partySn or m_detail must be set before queryList
 * is called. A chosen party leads to its entries and a statement line to its detail; the statement
 * and the balance sheet are first built by the core for the chosen dates, then read. The charts
 * bypass the lists and draw points taken from the core.
 */
#include "cwbb.h"
#include "chart.h"
#include "clock.h"
#include "datemenu.h"
#include "recreate.h"
#include "ui_cwbb.h"
#include <QRegularExpressionValidator>
#include <QTableView>

namespace {
const QString kDay = QStringLiteral("yyyy-MM-dd");

// The lambdas below leave the SourceParams they are handed unused; the parameters of the session
// are taken here instead.
SourceRows fetchOf(const DataSource& s) {
    return s.fetch(SourceParams::ofSession());
}
} // namespace

TF_Cwbb::TF_Cwbb(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Cwbb) {
    ui->setupUi(this);
    // The search text refuses these characters as they are typed.
    ui->edtKey->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^!\"%&',=?@\\[\\]\\\\^]*")), ui->edtKey));

    // The source with an empty key serves for its columns alone; the rows come from a new source
    // made at each query with the key typed by then. A list inserted among these calls needs the
    // same place in the enum Lists.
    addList(ui->gridParties, PartyBalanceSource(QString()).columns,
            [this](const SourceParams&) { return fetchOf(PartyBalanceSource(ui->edtKey->text())); },
            ui->lblPartiesFooter);
    addList(ui->gridEntries, PartyEntrySource(false, {}, {}, {}, PartyEntryFilter::All).columns,
            [this](const SourceParams&) {
                // Without a chosen party the list is emptied here, and no query goes out with a
                // blank sn.
                if (m_partySn.isEmpty()) return SourceRows();
                // The index of comFilter is cast to PartyEntryFilter, so the items of the box have
                // to stand in the order of that enum.
                return fetchOf(PartyEntrySource(m_partySupplier, m_partySn, fromText(1), ui->date2->date().toString(kDay),
                                                PartyEntryFilter(ui->comFilter->currentIndex())));
            },
            ui->lblEntriesFooter);
    // StatementSource takes no dates, which is why runStatement and runSheet call their build
    // function before they query.
    addList(ui->gridStatement, StatementSource(true).columns,
            [](const SourceParams&) { return fetchOf(StatementSource(true)); });
    // While m_detail is not valid, as after each runStatement, this list has no rows.
    addList(ui->gridStatementDetail, OperatingStatementDetail({}, {}, {}).source.columns,
            [this](const SourceParams&) { return m_detail.isValid ? fetchOf(m_detail.source) : SourceRows(); },
            ui->lblStatementDetailFooter);
    addList(ui->gridSheet, StatementSource(false).columns,
            [](const SourceParams&) { return fetchOf(StatementSource(false)); });

    ui->btnDate1->setMenu(DatePresetMenu(ui->btnDate1, ui->date1, ui->date2, [this] { searchParties(); }));
    ui->btnDate3->setMenu(DatePresetMenu(ui->btnDate3, ui->date3, ui->date4, [this] { runStatement(); }));

    onClick(ui->btnFind, &TF_Cwbb::searchParties);
    onClick(ui->btnDetail, &TF_Cwbb::showEntries);
    onClick(ui->btnStatement, &TF_Cwbb::runStatement);
    onClick(ui->btnSheet, &TF_Cwbb::runSheet);
    onClick(ui->btnChart, &TF_Cwbb::runMonthly);
    onClick(ui->btnPrint, &TF_Cwbb::printCurrent);
    onClick(ui->btnExport, &TF_Cwbb::exportCurrent);
    onClick(ui->btnPrintDetail, [this] {
        printList(Entries, QStringLiteral("应收应付明细表"),
                  {m_partyName, fromText(1) + QStringLiteral(" 至 ") + ui->date2->date().toString(kDay)});
    });
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    onSignal(ui->gridParties, &QTableView::clicked, [this] { showEntries(); });
    onSignal(ui->comFilter, &QComboBox::currentIndexChanged, [this] {
        if (!m_activating) showEntries();
    });
    onSignal(ui->gridStatement, &QTableView::clicked, [this](const QModelIndex& i) { statementClicked(i); });
    // FormActivate sets m_activating while it resets the widgets, so signals fired by that start
    // no query; it searches once itself at the end.
    onSignal(ui->pages, &QTabWidget::currentChanged, [this](int i) {
        if (!m_activating) tabChanged(i);
    });
    onSignal(ui->lstCharts, &QListWidget::itemClicked, [this] { showChart(ui->lstCharts->currentRow()); });
    // toggled fires when rbBars goes off as well as on, so this one connection covers the change
    // to lines and back. The figures in m_months are drawn again without a new query.
    connect(ui->rbBars, &QRadioButton::toggled, this, [this] { drawMonthly(); });
}

TF_Cwbb::~TF_Cwbb() {
    delete ui;
}

// 1 gives the start date of the parties page; another value gives that of the operating statement.
QString TF_Cwbb::fromText(int which) const {
    return (which == 1 ? ui->date1 : ui->date3)->date().toString(kDay);
}

void TF_Cwbb::FormActivate() {
    TStatWindow::FormActivate();
    m_activating = true;
    const QDate today = Clock::now().date();
    ui->edtKey->clear();
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    ui->pages->setCurrentIndex(0);
    m_activating = false;
    searchParties();
}

void TF_Cwbb::FormClose() {
    ClearTempLines();
}

bool TF_Cwbb::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    if (ui->pages->currentWidget() == ui->tabStatement)
        Guard([this] { runStatement(); });
    else if (ui->pages->currentWidget() == ui->tabSheet)
        Guard([this] { runSheet(); });
    else if (ui->pages->currentWidget() == ui->tabCharts && ui->pnlMonths->isVisible())
        Guard([this] { runMonthly(); });
    // F2 counts as handled even where none of the branches ran.
    return true;
}

// Entering the statement or the sheet sets its dates anew and runs it at once, so dates chosen on
// an earlier visit are not kept.
void TF_Cwbb::tabChanged(int index) {
    const QDate today = Clock::now().date();
    QWidget* page = ui->pages->widget(index);
    if (page == ui->tabStatement) {
        ui->date3->setDate(QDate(today.year(), today.month(), 1));
        ui->date4->setDate(today);
        runStatement();
    } else if (page == ui->tabSheet) {
        ui->dateDay->setDate(today);
        runSheet();
    } else if (page == ui->tabCharts) {
        // The row is set first because runMonthly and drawMonthly read currentRow. setCurrentRow
        // does not emit itemClicked, hence the direct call of showChart.
        ui->lstCharts->setCurrentRow(0);
        showChart(0);
    }
}

void TF_Cwbb::searchParties() {
    queryList(Parties);
    // selectRow emits no clicked signal, so the entries need the call below, which also empties
    // them when no party was found.
    if (list(Parties).rowCount() > 0) ui->gridParties->selectRow(0);
    showEntries();
}

void TF_Cwbb::showEntries() {
    const ListModel& parties = list(Parties);
    // With rows but no current index, row() is -1 and qMax makes it 0, the first party; -1 is left
    // for the empty list alone.
    const int row = parties.rowCount() == 0 ? -1 : qMax(0, ui->gridParties->currentIndex().row());
    if (row < 0) {
        // m_partySupplier may keep its old value: the empty m_partySn ends the fetch before it is
        // read.
        m_partySn.clear();
        m_partyName.clear();
    } else {
        m_partySn = parties.text(row, QStringLiteral("sn"));
        m_partyName = parties.text(row, QStringLiteral("dwmc"));
        m_partySupplier = parties.text(row, QStringLiteral("dwlx")) == QStringLiteral("供货商");
    }
    ui->lblParty->setText(m_partyName);
    queryList(Entries);
}

void TF_Cwbb::runStatement() {
    BuildOperatingStatement(fromText(3), ui->date4->date().toString(kDay));
    queryList(Statement);
    // The old detail belongs to a line of the previous statement, so it is dropped and its list
    // queried to empty it.
    m_detail = StatementDetail();
    queryList(StatementEntries);
}

void TF_Cwbb::statementClicked(const QModelIndex& index) {
    const ListModel& lines = list(Statement);
    const StatementLine line{lines.text(index.row(), QStringLiteral("g_sn")),
                             lines.text(index.row(), QStringLiteral("ts_note")), {}, {}};
    const StatementDetail d = OperatingStatementDetail(line, fromText(3), ui->date4->date().toString(kDay));
    if (!d.isValid) return; // the detail keeps what it showed
    m_detail = d;
    queryList(StatementEntries);
}

void TF_Cwbb::runSheet() {
    const QString day = ui->dateDay->date().toString(kDay);
    ui->lblDayEnd->setText(DayEndText(day));
    BuildBalanceSheet(day);
    queryList(Sheet);
}

void TF_Cwbb::showChart(int entry) {
    if (entry < 0) return;
    m_chartTitle = ui->lstCharts->item(entry)->text();
    // Entries 0 and 1 are pies, whose lines the core builds and StatementLines() reads back; later
    // entries are charts per month with a period to choose.
    if (entry <= 1) {
        ui->pnlMonths->hide();
        if (entry == 0)
            BuildIncomePie();
        else
            BuildExpensePie();
        QList<ChartPoint> points;
        for (const StatementLine& l : StatementLines())
            points.append({l.caption, l.amount.toDouble()});
        ChartStyle style;
        style.kind = ChartKind::Pie;
        style.title = m_chartTitle;
        ShowChart(ui->chartHost, points, style);
        return;
    }
    ui->pnlMonths->show();
    const int year = Clock::now().date().year();
    ui->spnYear1->setValue(year);
    ui->spnMonth1->setValue(1);
    ui->spnYear2->setValue(year);
    ui->spnMonth2->setValue(12);
    ui->rbBars->setChecked(true);
    runMonthly();
}

void TF_Cwbb::runMonthly() {
    auto month = [](const QSpinBox* y, const QSpinBox* m) {
        // The month is padded to two digits, so 2024 and 3 give "2024-03".
        return QStringLiteral("%1-%2").arg(y->value()).arg(m->value(), 2, 10, QLatin1Char('0'));
    };
    const QString from = month(ui->spnYear1, ui->spnMonth1), to = month(ui->spnYear2, ui->spnMonth2);
    // Row 2 is the profit; another row gives the expense.
    m_months = ui->lstCharts->currentRow() == 2 ? MonthlyProfit(from, to) : MonthlyExpense(from, to);
    drawMonthly();
}

void TF_Cwbb::drawMonthly() {
    // With the month panel hidden and a pie entry current, a toggle of rbBars must not replace the
    // pie.
    if (!ui->pnlMonths->isVisible() && ui->lstCharts->currentRow() < 2) return;
    QList<ChartPoint> points;
    for (const MonthFigure& f : m_months)
        points.append({f.month, f.amount.toDouble()});
    ChartStyle style;
    style.kind = ui->rbBars->isChecked() ? ChartKind::Bar : ChartKind::Line;
    style.title = m_chartTitle;
    ShowChart(ui->chartHost, points, style);
}

void TF_Cwbb::printCurrent() {
    QWidget* page = ui->pages->currentWidget();
    if (page == ui->tabParties)
        printList(Parties, QStringLiteral("应收应付汇总表"));
    else if (page == ui->tabStatement)
        printList(Statement, QStringLiteral("经营情况表"),
                  {fromText(3) + QStringLiteral(" 至 ") + ui->date4->date().toString(kDay)});
    else if (page == ui->tabSheet)
        printList(Sheet, QStringLiteral("资产负债表"), {ui->dateDay->date().toString(kDay)});
}

void TF_Cwbb::exportCurrent() {
    QWidget* page = ui->pages->currentWidget();
    // -1 stands for a page without a list to export, such as the charts; an empty list is not
    // exported either.
    const int i = page == ui->tabParties ? Parties : page == ui->tabStatement ? Statement : page == ui->tabSheet ? Sheet : -1;
    if (i >= 0 && list(i).rowCount() > 0) exportList(i);
}
