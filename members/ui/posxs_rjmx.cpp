/*
 * Shows the lines of one settlement above and the receipt lines behind the chosen one below.
 * Activation takes the settlement number from the session, loads the upper list and focuses its
 * first row. lineChosen() then stores that row's goods and day, which the fetch of the lower list
 * reads, so these members must be set before the list is queried.
 */
#include "posxs_rjmx.h"
#include "gridkit.h"
#include "posrj.h"
#include "printpos.h"
#include "session.h"
#include "ui_posxs_rjmx.h"
#include <QMenu>

namespace {
// The values are list indexes and must match the order of the addList() calls in the constructor.
enum List { Lines = 0, Receipts = 1 };
}

TF_Posxs_Rjmx::TF_Posxs_Rjmx(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Posxs_Rjmx) {
    ui->setupUi(this);
    addList(
        ui->gridLines, SettlementLinesSource(QString()).columns,
        [this](const SourceParams& p) { return SettlementLinesSource(m_docNo).fetch(p); }, ui->lblFooter1);
    addList(
        ui->gridReceipts, SettlementReceiptLinesSource(QString(), QString(), QString()).columns,
        [this](const SourceParams& p) {
            // Without a chosen line the lower list is emptied and no query is run.
            if (m_goodsSn.isEmpty()) return SourceRows();
            return SettlementReceiptLinesSource(m_docNo, m_goodsSn, m_day).fetch(p);
        },
        ui->lblFooter2);
    m_print = new QMenu(this);
    m_print->setObjectName(QStringLiteral("menuPrint"));
    m_export = new QMenu(this);
    m_export->setObjectName(QStringLiteral("menuExport"));
    onTriggered(m_print->addAction(QStringLiteral("日结单明细表(&Y)")), &TF_Posxs_Rjmx::printLines);
    onTriggered(m_print->addAction(QStringLiteral("商品明细表(&Z)")), &TF_Posxs_Rjmx::printReceipts);
    onTriggered(m_export->addAction(QStringLiteral("日结单明细表(&Y)")), [this] { exportList(Lines); });
    onTriggered(m_export->addAction(QStringLiteral("商品明细表(&Z)")), [this] { exportList(Receipts); });
    for (auto [button, menu] : {std::pair{ui->btnPrint, m_print}, std::pair{ui->btnExport, m_export}}) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    onClick(ui->btnView, &TF_Posxs_Rjmx::btnViewClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    onSignal(ui->gridLines, &QTableView::clicked, [this] { lineChosen(); });
    onSignal(ui->gridReceipts, &QTableView::doubleClicked, [this] { btnViewClick(); });
}

TF_Posxs_Rjmx::~TF_Posxs_Rjmx() {
    delete ui;
}

void TF_Posxs_Rjmx::FormActivate() {
    TStatWindow::FormActivate();
    // This must come before queryList(), whose fetch reads m_docNo. The copy is also needed later,
    // because the opener clears the session value.
    m_docNo = session().SubModuleCode;
    queryList(Lines);
    FocusFirstRow(ui->gridLines, list(Lines));
    // Focusing a row from code does not emit clicked(), so the lower list is filled by an explicit
    // call.
    lineChosen();
}

void TF_Posxs_Rjmx::lineChosen() {
    const int r = FocusedRow(ui->gridLines, list(Lines));
    // Goods and day are taken together, as the receipt lines are looked up by both. With no
    // focused row both become empty, and so do the label and the lower list.
    m_goodsSn = r >= 0 ? list(Lines).text(r, QStringLiteral("g_sn")) : QString();
    m_day = r >= 0 ? list(Lines).text(r, QStringLiteral("rj_xsrq")) : QString();
    ui->lblGoods->setText(r >= 0 ? list(Lines).text(r, QStringLiteral("g_name")) + ' ' + m_day : QString());
    queryList(Receipts);
}

void TF_Posxs_Rjmx::btnViewClick() {
    const QString no = FocusedText(ui->gridReceipts, list(Receipts), QStringLiteral("gl_djh"));
    if (!no.isEmpty()) printPos(no, this);
}

void TF_Posxs_Rjmx::printLines() {
    PrintListRows(
        QStringLiteral("posrjmx1"), QStringLiteral("frxDBDataset2"), list(Lines),
        {{QStringLiteral("title"), QStringLiteral("日结单“") + m_docNo + QStringLiteral("”明细表")}}, this);
}

void TF_Posxs_Rjmx::printReceipts() {
    PrintListRows(QStringLiteral("posrjmx2"), QStringLiteral("frxDBDataset3"), list(Receipts),
                  {{QStringLiteral("title"),
                    QStringLiteral("商品“") + ui->lblGoods->text() + QStringLiteral("”销售单据明细表")}},
                  this);
}
