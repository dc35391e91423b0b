/*
 * Shows the POS journal on two pages: receipts by salesman and cashier, and goods lines by search
 * key. Each page has its own period, its own query, print and export buttons, and a fetch that
 * reads its boxes at query time. The receipts use the period bound to the frame, while
 * linesParams() builds the parameters of the lines. Opening the window resets the boxes and fills
 * both lists.
 */
#include "posxs_lsz.h"
#include "clock.h"
#include "datemenu.h"
#include "docfields.h"
#include "gridkit.h"
#include "listwindow.h"
#include "poslsz.h"
#include "printpos.h"
#include "settingscache.h"
#include "ui_posxs_lsz.h"
#include <QMenu>

namespace {
// Used both as list numbers, in the order of the addList() calls, and as page indexes of pageMain.
// Reordering the tabs or the calls would break one of the two.
enum List { Receipts = 0, Lines = 1 };

// Named dates handed to the print functions, taken from the boxes of the page being printed.
QList<QPair<QString, QString>> period(const QDateEdit* from, const QDateEdit* to) {
    return {{QStringLiteral("date1"), DateText(from->date())},
            {QStringLiteral("date2"), DateText(to->date())}};
}
} // namespace

TF_Posxs_Lsz::TF_Posxs_Lsz(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Posxs_Lsz) {
    ui->setupUi(this);
    // The receipt page's period is the frame's; the goods page keeps a period of its own.
    bindPeriod(ui->date1, ui->date2, nullptr);
    for (QDateEdit* d : {ui->date3, ui->date4})
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Picking a preset also searches, and each menu is tied to the dates and the search of its own
    // page.
    ui->btnDate1->setMenu(
        DatePresetMenu(this, ui->date1, ui->date2, [this] { Guard([this] { searchReceipts(); }); }));
    ui->btnDate2->setMenu(
        DatePresetMenu(this, ui->date3, ui->date4, [this] { Guard([this] { searchLines(); }); }));
    for (QToolButton* b : {ui->btnDate1, ui->btnDate2})
        b->setPopupMode(QToolButton::InstantPopup);
    InstallSearchKeyFilter(ui->tKey);
    addList(
        ui->gridReceipts, PosJournalSource(QString(), QString()).columns,
        [this](const SourceParams& p) {
            return PosJournalSource(ComboCode(ui->comSalesman), ComboCode(ui->comCashier)).fetch(p);
        },
        ui->lblFooter1);
    // The parameters offered by the frame are ignored here because they carry the period of the
    // receipt page; linesParams() supplies date3, date4 and the key instead.
    addList(
        ui->gridLines, PosJournalLinesSource().columns,
        [this](const SourceParams&) { return PosJournalLinesSource().fetch(linesParams()); }, ui->lblFooter2);
    onClick(ui->btnQuery1, &TF_Posxs_Lsz::searchReceipts);
    onClick(ui->btnQuery2, &TF_Posxs_Lsz::searchLines);
    onClick(ui->btnView, &TF_Posxs_Lsz::btnViewClick);
    onClick(ui->btnPrint1, &TF_Posxs_Lsz::printReceipts);
    onClick(ui->btnPrint2, &TF_Posxs_Lsz::printLines);
    onClick(ui->btnExport1, [this] { exportList(Receipts); });
    onClick(ui->btnExport2, [this] { exportList(Lines); });
    for (QPushButton* b : {ui->btnExit1, ui->btnExit2})
        connect(b, &QPushButton::clicked, this, &QDialog::close);
    onSignal(ui->tKey, &QLineEdit::returnPressed, [this] { searchLines(); });
    onSignal(ui->gridReceipts, &QTableView::doubleClicked, [this] { btnViewClick(); });
    // Turning to the goods page reads the lines afresh; turning back leaves the receipts as they
    // were.
    onSignal(ui->pageMain, &QTabWidget::currentChanged, [this](int page) {
        if (page == Lines) searchLines();
    });
}

TF_Posxs_Lsz::~TF_Posxs_Lsz() {
    delete ui;
}

// Starts from the session's parameters and replaces the period and key, so whatever else
// ofSession() fills in is kept.
SourceParams TF_Posxs_Lsz::linesParams() const {
    SourceParams p = SourceParams::ofSession();
    p.from = DateText(ui->date3->date());
    p.to = DateText(ui->date4->date());
    p.key = ui->tKey->text().trimmed();
    return p;
}

void TF_Posxs_Lsz::FormActivate() {
    TStatWindow::FormActivate();
    const QDate today = Clock::now().date();
    const QDate first(today.year(), today.month(), 1);
    ui->date1->setDate(first);
    ui->date3->setDate(first);
    ui->date2->setDate(today);
    ui->date4->setDate(today);
    ui->tKey->clear();
    {
        // Keeps the page change from sending currentChanged while the form is half reset; the
        // queries run at the end of this method.
        const QSignalBlocker quiet(ui->pageMain);
        ui->pageMain->setCurrentIndex(Receipts);
    }
    // "所有收银员" and "所有经办人" come last and are chosen.
    FillCombo(ui->comCashier, PosCashierChoices());
    FillCombo(ui->comSalesman, PosSalesmanChoices());
    ui->comCashier->setCurrentIndex(ui->comCashier->count() - 1);
    ui->comSalesman->setCurrentIndex(ui->comSalesman->count() - 1);
    // The dates, key and combo boxes must be set by now, as both fetches read them.
    queryList(Lines);
    searchReceipts();
}

// Runs after the frame's own column rights and ties printing of the goods lines to the right to
// see sales prices.
void TF_Posxs_Lsz::applyColumnRights() {
    TStatWindow::applyColumnRights();
    ui->btnPrint2->setEnabled(SysParams().CanSeeSalesPrice);
}

// F2 searches the page in view. Other keys return false, which marks them as not handled here.
bool TF_Posxs_Lsz::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    if (ui->pageMain->currentIndex() == Lines)
        searchLines();
    else
        searchReceipts();
    return true;
}

void TF_Posxs_Lsz::searchReceipts() {
    queryList(Receipts);
}

void TF_Posxs_Lsz::searchLines() {
    queryList(Lines);
}

void TF_Posxs_Lsz::btnViewClick() {
    // An empty number means no receipt is focused, and then nothing opens.
    const QString no = FocusedText(ui->gridReceipts, list(Receipts), QStringLiteral("gl_djh"));
    if (!no.isEmpty()) printPos(no, this);
}

void TF_Posxs_Lsz::printReceipts() {
    PrintListRows(QStringLiteral("poslsz"), QStringLiteral("frxDBDataset3"), list(Receipts),
                  period(ui->date1, ui->date2), this);
}

void TF_Posxs_Lsz::printLines() {
    // The button is already disabled without this right; the check also stops a call that does not
    // come from the button.
    if (!SysParams().CanSeeSalesPrice) return;
    PrintListRows(QStringLiteral("posmxb"), QStringLiteral("frxDBDataset4"), list(Lines),
                  period(ui->date3, ui->date4), this);
}
