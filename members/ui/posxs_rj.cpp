/*
 * Lists the settlements of a period and makes new ones. Activation sets both dates to today,
 * clears the key and queries; the button and F2 run that same query. A new settlement is followed
 * by another query, so that the list takes it in. The detail window receives its settlement number
 * through the session.
 */
#include "posxs_rj.h"
#include "clock.h"
#include "gridkit.h"
#include "listwindow.h"
#include "menuregistry.h"
#include "posrj.h"
#include "printpos.h"
#include "report.h"
#include "session.h"
#include "ui_posxs_rj.h"
#include <QKeyEvent>

TF_Posxs_Rj::TF_Posxs_Rj(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Posxs_Rj) {
    ui->setupUi(this);
    bindPeriod(ui->date1, ui->date2, ui->btnDate);
    bindKey(ui->tKey);
    InstallSearchKeyFilter(ui->tKey);
    addList(ui->gridRj, SettlementListSource(), ui->lblFooter);
    onClick(ui->btnQuery, &TF_Posxs_Rj::query);
    onClick(ui->btnRj, &TF_Posxs_Rj::btnRjClick);
    onClick(ui->btnDetail, &TF_Posxs_Rj::btnDetailClick);
    onClick(ui->btnPrint, &TF_Posxs_Rj::btnPrintClick);
    onClick(ui->btnExport, [this] { exportList(0); });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    onSignal(ui->gridRj, &QTableView::doubleClicked, [this] { btnDetailClick(); });
}

TF_Posxs_Rj::~TF_Posxs_Rj() {
    delete ui;
}

void TF_Posxs_Rj::FormActivate() {
    TStatWindow::FormActivate();
    ui->date1->setDate(Clock::now().date());
    ui->date2->setDate(Clock::now().date());
    ui->tKey->clear();
    query();
}

bool TF_Posxs_Rj::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    query();
    return true;
}

void TF_Posxs_Rj::btnRjClick() {
    // refuse() returns true when the work may go on, so a false ends the method here and again
    // after MakeSettlement().
    if (!refuse(CheckNewSettlement())) return;
    // The number is fetched once, so the question and the settlement made after it use the same
    // one.
    const QString no = NewSettlementNo();
    if (!AskYesNo(SettlementQuestion(no))) return;
    const SettlementResult r = MakeSettlement(no);
    if (!refuse(r.outcome)) return;
    query();
}

void TF_Posxs_Rj::btnDetailClick() {
    const QString no = FocusedText(ui->gridRj, list(0), QStringLiteral("gl_djh"));
    if (no.isEmpty()) return;
    // The number stays in the session only while the window is being opened. The detail window
    // copies it on activation, and clearing it afterwards keeps it from reaching a later window.
    session().SubModuleCode = no;
    OpenMenuWindow(QStringLiteral("TF_Posxs_Rjmx"));
    session().SubModuleCode.clear();
}

void TF_Posxs_Rj::btnPrintClick() {
    PrintListRows(QStringLiteral("posrjd"), kDocLinesSet, list(0),
                  {{QStringLiteral("date1"), DateText(ui->date1->date())},
                   {QStringLiteral("date2"), DateText(ui->date2->date())}},
                  this);
}
