/*
 * Lists the receipt lines of one goods, narrowed by period and cashier, and prints a line's
 * receipt. The opener calls setPeriod() and puts the goods into the session first; activation then
 * copies these into the window and queries.
 */
#include "posxs_tjmx.h"
#include "clock.h"
#include "docfields.h"
#include "gridkit.h"
#include "poslsz.h"
#include "postj.h"
#include "printpos.h"
#include "session.h"
#include "ui_posxs_tjmx.h"

namespace {
// Shared by all windows of this class and kept between openings. Until setPeriod() is called both
// are null dates, which are not valid, and activation falls back to today.
QDate g_from, g_to;
}

TF_Posxs_Tjmx::TF_Posxs_Tjmx(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Posxs_Tjmx) {
    ui->setupUi(this);
    bindPeriod(ui->date1, ui->date2, ui->btnDate);
    addList(
        ui->gridLines, PosGoodsLinesSource(QString(), QString()).columns,
        [this](const SourceParams& p) {
            // The goods stays fixed while the window is open, but the cashier is read afresh at
            // each query.
            return PosGoodsLinesSource(m_goodsSn, ComboCode(ui->comCashier)).fetch(p);
        },
        ui->lblFooter);
    onClick(ui->btnQuery, &TF_Posxs_Tjmx::query);
    onClick(ui->btnView, &TF_Posxs_Tjmx::btnViewClick);
    onClick(ui->btnExport, [this] { exportList(0); });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    onSignal(ui->gridLines, &QTableView::doubleClicked, [this] { btnViewClick(); });
}

TF_Posxs_Tjmx::~TF_Posxs_Tjmx() {
    delete ui;
}

void TF_Posxs_Tjmx::setPeriod(const QDate& from, const QDate& to) {
    g_from = from;
    g_to = to;
}

void TF_Posxs_Tjmx::FormActivate() {
    TStatWindow::FormActivate();
    // Copied because the opener clears the session value, while later queries still need the
    // goods.
    m_goodsSn = session().PickedKey;
    ui->lblGoods->setText(PosGoodsName(m_goodsSn));
    const QDate today = Clock::now().date();
    ui->date1->setDate(g_from.isValid() ? g_from : today);
    ui->date2->setDate(g_to.isValid() ? g_to : today);
    FillCombo(ui->comCashier, PosCashierChoices());
    ui->comCashier->setCurrentIndex(ui->comCashier->count() - 1);
    query();
}

bool TF_Posxs_Tjmx::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    query();
    return true;
}

void TF_Posxs_Tjmx::btnViewClick() {
    const QString no = FocusedText(ui->gridLines, list(0), QStringLiteral("gl_djh"));
    if (!no.isEmpty()) printPos(no, this);
}
