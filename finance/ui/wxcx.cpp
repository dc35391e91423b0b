/*
 * Lists the online payment records of a period, narrowed by a key text and a wallet kind, and
 * deletes, prints or exports them. The activation, the query button, Enter, F2 and a deletion all
 * reload through search(). The period reaches the list's fetch function as parameters, while that
 * function reads the key and the kind from the widgets itself.
 */
#include "wxcx.h"
#include "clock.h"
#include "core/wxcx.h"
#include "gridkit.h"
#include "listreport.h"
#include "listwindow.h"
#include "report.h"
#include "ui_wxcx.h"

TF_Wxcx::TF_Wxcx(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Wxcx) {
    ui->setupUi(this);
    bindPeriod(ui->date1, ui->date2, ui->btnDate);
    addList(
        ui->grid, OnlinePayRecordsSource({}, {}, {}, WalletKind::All).columns,
        [this](const SourceParams& p) {
            // A combo box without a selection has index -1; qMax turns it into 0 before the cast
            // to WalletKind.
            return OnlinePayRecordsSource(p.from, p.to, ui->edtKey->text(),
                                          WalletKind(qMax(0, ui->comKind->currentIndex())))
                .fetch({});
        },
        ui->lblFooter);
    InstallSearchKeyFilter(ui->edtKey);
    onSignal(ui->edtKey, &QLineEdit::returnPressed, [this] { search(); });
    onClick(ui->btnQuery, &TF_Wxcx::search);
    onClick(ui->btnDelete, &TF_Wxcx::btnDeleteClick);
    onClick(ui->btnPrint, &TF_Wxcx::btnPrintClick);
    onClick(ui->btnExport, [this] { exportList(0); });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
}

TF_Wxcx::~TF_Wxcx() {
    delete ui;
}

void TF_Wxcx::FormActivate() {
    TStatWindow::FormActivate();
    const QDate today = Clock::now().date();
    // The period and the kind are preset before the search, which depends on them; the key text is
    // not reset here.
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    ui->comKind->setCurrentIndex(0);
    search();
}

void TF_Wxcx::search() {
    query();
}

void TF_Wxcx::btnDeleteClick() {
    if (list(0).rowCount() == 0) return;
    const qint64 id = FocusedText(ui->grid, list(0), "id").toLongLong();
    if (!AskYesNo(QStringLiteral("您确定要删除该信息吗！"))) return;
    DeleteOnlinePayRecord(id);
    // Queries again so that the deleted record leaves the grid.
    search();
}

void TF_Wxcx::btnPrintClick() {
    if (list(0).rowCount() == 0) return;
    PreviewPeriodTemplate(QStringLiteral("wxcx"), DateText(ui->date1->date()), DateText(ui->date2->date()),
                          kDocLinesSet, ShownRowsDataSet(list(0)), this);
}

bool TF_Wxcx::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    search();
    return true;
}
