/*
 * Lists the counter's sales per goods for a period and opens the detail of one goods. Activation
 * sets the period from the first of the month to today, clears the key and queries; the button and
 * F2 repeat the query. The detail window gets its period through a static setter and its goods
 * through the session, so both must be set before it is opened.
 */
#include "posxs_tj.h"
#include "clock.h"
#include "gridkit.h"
#include "listwindow.h"
#include "menuregistry.h"
#include "postj.h"
#include "posxs_tjmx.h"
#include "printpos.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "ui_posxs_tj.h"

TF_Posxs_Tj::TF_Posxs_Tj(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Posxs_Tj) {
    ui->setupUi(this);
    bindPeriod(ui->date1, ui->date2, ui->btnDate);
    bindKey(ui->tKey);
    InstallSearchKeyFilter(ui->tKey);
    addList(ui->gridGoods, PosGoodsTotalsSource(), ui->lblFooter);
    onClick(ui->btnQuery, &TF_Posxs_Tj::query);
    onClick(ui->btnDetail, &TF_Posxs_Tj::btnDetailClick);
    onClick(ui->btnPrint, &TF_Posxs_Tj::btnPrintClick);
    onClick(ui->btnExport, [this] { exportList(0); });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    onSignal(ui->gridGoods, &QTableView::doubleClicked, [this] { btnDetailClick(); });
}

TF_Posxs_Tj::~TF_Posxs_Tj() {
    delete ui;
}

void TF_Posxs_Tj::FormActivate() {
    TStatWindow::FormActivate();
    const QDate today = Clock::now().date();
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    ui->tKey->clear();
    query();
}

void TF_Posxs_Tj::applyColumnRights() {
    TStatWindow::applyColumnRights();
    // The printed list needs the sales-price right, so the button follows it.
    ui->btnPrint->setEnabled(SysParams().CanSeeSalesPrice);
}

bool TF_Posxs_Tj::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    query();
    return true;
}

void TF_Posxs_Tj::btnDetailClick() {
    const int r = FocusedRow(ui->gridGoods, list(0));
    // Without a focused row there is no goods to hand over.
    if (r < 0) return;
    // The detail starts with this window's period.
    TF_Posxs_Tjmx::setPeriod(ui->date1->date(), ui->date2->date());
    // The key is there only for the opening. The detail window copies it on activation, and it is
    // cleared once the call returns.
    session().PickedKey = list(0).text(r, QStringLiteral("g_sn"));
    OpenMenuWindow(QStringLiteral("TF_Posxs_Tjmx"));
    session().PickedKey.clear();
}

void TF_Posxs_Tj::btnPrintClick() {
    // The right is tested here too, because this public method can be called without the button.
    if (!SysParams().CanSeeSalesPrice) return;
    PrintListRows(QStringLiteral("postj"), kDocLinesSet, list(0),
                  {{QStringLiteral("date1"), DateText(ui->date1->date())},
                   {QStringLiteral("date2"), DateText(ui->date2->date())}},
                  this);
}
