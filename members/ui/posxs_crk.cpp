/*
 * Lists the till's cash movements for a period and a cashier, and opens the voucher entry for
 * paying in or out. The boxes are read when a query runs, so the search button, F2 and the return
 * from a voucher all go through search().
 */
#include "posxs_crk.h"
#include "clock.h"
#include "datemenu.h"
#include "docfields.h"
#include "listreport.h"
#include "menuregistry.h"
#include "poscrk.h"
#include "poslsz.h"
#include "report.h"
#include "session.h"
#include "ui_posxs_crk.h"

TF_Posxs_Crk::TF_Posxs_Crk(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Posxs_Crk) {
    ui->setupUi(this);
    bindPeriod(ui->date1, ui->date2, ui->btnDate);
    // The source built from empty values serves for its column layout. The fetch builds another
    // with the current period and cashier, which is why fetch() itself gets no parameters.
    addList(
        ui->grid, PosCashMovesSource({}, {}, {}).columns,
        [this](const SourceParams& p) {
            return PosCashMovesSource(p.from, p.to, ComboCode(ui->comCashier)).fetch({});
        },
        ui->lblFooter);
    onClick(ui->btnQuery, &TF_Posxs_Crk::search);
    onClick(ui->btnIn, [this] { enter(QStringLiteral("r")); });
    onClick(ui->btnOut, [this] { enter(QStringLiteral("c")); });
    onClick(ui->btnPrint, &TF_Posxs_Crk::btnPrintClick);
    onClick(ui->btnExport, [this] { exportList(0); });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
}

TF_Posxs_Crk::~TF_Posxs_Crk() {
    delete ui;
}

void TF_Posxs_Crk::FormActivate() {
    TStatWindow::FormActivate();
    // The period and cashier must be set before search() reads them. Opened on 17 May, the window
    // lists 1 to 17 May.
    const QDate today = Clock::now().date();
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    FillCombo(ui->comCashier, PosCashierChoices());
    ui->comCashier->setCurrentIndex(ui->comCashier->count() - 1); // "所有收银员"
    search();
}

void TF_Posxs_Crk::search() {
    query();
}

// The mode travels in the session, so it is set before the entry opens and cleared afterwards to
// keep it from reaching a later window. The list is read again even when the entry was cancelled.
void TF_Posxs_Crk::enter(const QString& mode) {
    session().SubModuleCode = mode;
    OpenMenuWindow(QStringLiteral("TF_Posxs_Crk_Add"));
    session().SubModuleCode.clear();
    search();
}

void TF_Posxs_Crk::btnPrintClick() {
    if (list(0).rowCount() == 0) return;
    PreviewPeriodTemplate(QStringLiteral("poscrk"), DateText(ui->date1->date()), DateText(ui->date2->date()),
                          kDocLinesSet, ShownRowsDataSet(list(0)), this);
}

bool TF_Posxs_Crk::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    search();
    return true;
}
