/*
 * Shows totals per cashier above and one cashier's receipts below. search() stores the two
 * moments, loads the totals and passes the focused row to showCashier(), which loads the receipts.
 * Both fetches read the stored moments and not the fields, so a click on another cashier stays
 * within the period of the last search, even if the dates were edited since. Printing uses the
 * same stored values.
 */
#include "posxs_sytj.h"
#include "clock.h"
#include "datemenu.h"
#include "docfields.h"
#include "gridkit.h"
#include "listreport.h"
#include "poslsz.h"
#include "possytj.h"
#include "printpos.h"
#include "report.h"
#include "ui_posxs_sytj.h"
#include <QMenu>

TF_Posxs_Sytj::TF_Posxs_Sytj(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Posxs_Sytj) {
    ui->setupUi(this);
    addList(
        ui->gridTotals, PosCashierTotalsSource({}, {}, {}).columns,
        [this](const SourceParams&) {
            // The common parameters are left unused, since this window's period has times as well
            // as dates. The cashier filter is read from the combo when the query runs.
            return PosCashierTotalsSource(m_begin, m_end, ComboCode(ui->comCashier)).fetch({});
        },
        ui->lblTotalsFooter);
    addList(
        ui->gridReceipts, PosCashierReceiptsSource({}, {}, {}).columns,
        [this](const SourceParams&) { return PosCashierReceiptsSource(m_begin, m_end, m_cashier).fetch({}); },
        ui->lblReceiptsFooter);
    ui->btnDate->setMenu(DatePresetMenu(this, ui->date1, ui->date2, [this] { search(); }));
    ui->btnDate->setPopupMode(QToolButton::InstantPopup);
    onClick(ui->btnQuery, &TF_Posxs_Sytj::search);
    onClick(ui->btnView, &TF_Posxs_Sytj::btnViewClick);
    onSignal(ui->gridReceipts, &QTableView::doubleClicked, [this] { btnViewClick(); });
    onSignal(ui->gridTotals, &QTableView::clicked, [this](const QModelIndex& i) { showCashier(i.row()); });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    m_printMenu = new QMenu(this);
    m_exportMenu = new QMenu(this);
    // One loop fills both menus. Each action captures its list and whether it prints by value,
    // because the loop variables are gone by the time it is triggered.
    for (QMenu* m : {m_printMenu, m_exportMenu}) {
        const bool printing = m == m_printMenu;
        for (int l : {Totals, Receipts}) {
            QAction* a =
                m->addAction(l == Totals ? QStringLiteral("收银汇总(&Y)") : QStringLiteral("收银明细(&Z)"));
            onTriggered(a, [this, l, printing] {
                if (printing)
                    printChoice(l);
                else
                    exportList(l);
            });
        }
    }
    ui->btnPrint->setMenu(m_printMenu);
    ui->btnExport->setMenu(m_exportMenu);
}

TF_Posxs_Sytj::~TF_Posxs_Sytj() {
    delete ui;
}

// Date and time are joined by a space, the time in 24-hour form with leading zeros, so five past
// eight in the morning gives 08:05:00.
QString TF_Posxs_Sytj::begin() const {
    return DateText(ui->date1->date()) + ' ' + ui->time1->time().toString(QStringLiteral("HH:mm:ss"));
}

QString TF_Posxs_Sytj::end() const {
    return DateText(ui->date2->date()) + ' ' + ui->time2->time().toString(QStringLiteral("HH:mm:ss"));
}

void TF_Posxs_Sytj::FormActivate() {
    TStatWindow::FormActivate();
    const QDate today = Clock::now().date();
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->time1->setTime(QTime(0, 0, 0));
    ui->date2->setDate(today);
    // The last second of the day, so that the period starts out covering the whole of today.
    ui->time2->setTime(QTime(23, 59, 59));
    ui->lblDetail->clear();
    FillCombo(ui->comCashier, PosCashierChoices());
    ui->comCashier->setCurrentIndex(ui->comCashier->count() - 1); // "所有收银员"
    search();
}

void TF_Posxs_Sytj::search() {
    // Both moments must be stored before the first queryList(), as the fetches read them.
    m_begin = begin();
    m_end = end();
    queryList(Totals);
    showCashier(FocusedRow(ui->gridTotals, list(Totals)));
}

void TF_Posxs_Sytj::showCashier(int row) {
    // A negative row means that no total is focused, as after a search without results. The name
    // is then empty, and the lower list is cleared without a query.
    m_cashier = row >= 0 ? list(Totals).text(row, "a_name") : QString();
    ui->lblDetail->setText(m_cashier);
    if (m_cashier.isEmpty())
        showRows(Receipts, SourceRows{});
    else
        queryList(Receipts);
}

void TF_Posxs_Sytj::btnViewClick() {
    const QString no = FocusedText(ui->gridReceipts, list(Receipts), "gl_djh");
    if (!no.isEmpty()) printPos(no, this);
}

void TF_Posxs_Sytj::printChoice(int l) {
    // An empty list opens no preview.
    if (list(l).rowCount() == 0) return;
    Report r;
    r.loadTemplate(l == Totals ? QStringLiteral("possytj1") : QStringLiteral("possytj2"));
    // The period is that of the last search, so the heading agrees with the rows printed.
    r.setPeriod(m_begin, m_end);
    r.setVariable("syy", m_cashier);
    r.setDataSet(l == Totals ? QStringLiteral("frxDBDataset2") : QStringLiteral("frxDBDataset3"),
                 ShownRowsDataSet(list(l)));
    r.preview(this);
}

bool TF_Posxs_Sytj::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    search();
    return true;
}
