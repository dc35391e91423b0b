/*
 * Shows members' receipts with the lines of the focused one on one page, and the ledger rows on
 * the other. Both pages share the period and the filter of member, level and document kind. A
 * search queries the list of the visible page, and choosing a receipt stores its number in
 * m_receipt, from which the lines are fetched. Opening the window leaves the lists empty.
 */
#include "posxs_hytj.h"
#include "clock.h"
#include "docfields.h"
#include "gridkit.h"
#include "listwindow.h"
#include "printpos.h"
#include "ui_posxs_hytj.h"
#include <QMenu>

namespace {
// These are the list numbers given out by the order of the addList() calls in the constructor;
// keep the two in step.
enum List { Receipts = 0, Lines = 1, Ledger = 2 };
// Must follow the order of the tabs in pageMain, since the values are compared with its
// currentIndex().
enum Page { ReceiptPage = 0, GoodsPage = 1 };
} // namespace

TF_Posxs_Hytj::TF_Posxs_Hytj(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Posxs_Hytj) {
    ui->setupUi(this);
    bindPeriod(ui->date1, ui->date2, ui->btnDate);
    InstallSearchKeyFilter(ui->tMember);
    addList(
        ui->gridReceipts, MemberReceiptsSource({}).columns,
        [this](const SourceParams& p) { return MemberReceiptsSource(filter()).fetch(p); }, ui->lblFooter1);
    // With no receipt chosen the list is emptied without running a query.
    addList(
        ui->gridLines, MemberReceiptLinesSource(QString()).columns,
        [this](const SourceParams& p) {
            if (m_receipt.isEmpty()) return SourceRows();
            return MemberReceiptLinesSource(m_receipt).fetch(p);
        },
        ui->lblFooter2);
    addList(
        ui->gridLedger, MemberLedgerSource({}).columns,
        [this](const SourceParams& p) { return MemberLedgerSource(filter()).fetch(p); }, ui->lblFooter3);
    m_filterMenu = new QMenu(this);
    m_filterMenu->setObjectName(QStringLiteral("menuFilter"));
    const QList<QPair<QString, MemberDocFilter>> choices{
        {QStringLiteral("所有单据(&X)"), MemberDocFilter::All},
        {QStringLiteral("商品销售单(&Y)"), MemberDocFilter::Sales},
        {QStringLiteral("销售退货单(&Z)"), MemberDocFilter::Returns}};
    // docs is copied into each lambda by an init capture, because the action is triggered long
    // after the loop variable is gone.
    for (const auto& [text, docs] : choices)
        onTriggered(m_filterMenu->addAction(text), [this, docs = docs] {
            m_docs = docs;
            search();
        });
    ui->btnFilter->setMenu(m_filterMenu);
    ui->btnFilter->setPopupMode(QToolButton::InstantPopup);
    onClick(ui->btnQuery, &TF_Posxs_Hytj::search);
    onClick(ui->btnView, &TF_Posxs_Hytj::btnViewClick);
    onClick(ui->btnExport, &TF_Posxs_Hytj::btnExportClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    onSignal(ui->gridReceipts, &QTableView::clicked, [this] { receiptChosen(); });
    onSignal(ui->gridReceipts, &QTableView::doubleClicked, [this] { btnViewClick(); });
    onSignal(ui->gridLedger, &QTableView::doubleClicked, [this] { btnViewClick(); });
    // Turning to a page searches it at once, since a search fills the visible page and the other
    // may be out of date. m_loading keeps the page change made by FormActivate from starting a
    // search.
    onSignal(ui->pageMain, &QTabWidget::currentChanged, [this] {
        if (!m_loading) search();
    });
}

TF_Posxs_Hytj::~TF_Posxs_Hytj() {
    delete ui;
}

MemberConsumptionFilter TF_Posxs_Hytj::filter() const {
    return {ui->tMember->text().trimmed(), ComboCode(ui->comLevel), m_docs};
}

// m_loading stays set while the page, boxes and lists are reset, and is released as the last step.
void TF_Posxs_Hytj::FormActivate() {
    m_loading = true;
    TStatWindow::FormActivate();
    ui->pageMain->setCurrentIndex(ReceiptPage);
    FillCombo(ui->comLevel, MemberLevelChoices());
    ui->comLevel->setCurrentIndex(0);
    ui->tMember->clear();
    const QDate today = Clock::now().date();
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    // Nothing is listed until the first search.
    for (int i = 0; i < listCount(); ++i)
        showRows(i, SourceRows());
    m_receipt.clear();
    ui->lblReceipt->clear();
    m_loading = false;
}

bool TF_Posxs_Hytj::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    search();
    return true;
}

// After the receipts are read again the focused row may be another one, so receiptChosen() has to
// follow to bring the lines into line with it.
void TF_Posxs_Hytj::search() {
    if (ui->pageMain->currentIndex() == GoodsPage) {
        queryList(Ledger);
        return;
    }
    queryList(Receipts);
    receiptChosen();
}

// m_receipt must be set before the query, because the fetch of the lines reads it. Without a
// focused receipt it is empty and the lines are cleared.
void TF_Posxs_Hytj::receiptChosen() {
    m_receipt = FocusedText(ui->gridReceipts, list(Receipts), QStringLiteral("gl_djh"));
    ui->lblReceipt->setText(MemberReceiptCaption(m_receipt));
    queryList(Lines);
}

// Both grids carry the receipt number in gl_djh, so a ledger row opens the receipt it belongs to.
void TF_Posxs_Hytj::btnViewClick() {
    const QString no = ui->pageMain->currentIndex() == GoodsPage
                           ? FocusedText(ui->gridLedger, list(Ledger), QStringLiteral("gl_djh"))
                           : FocusedText(ui->gridReceipts, list(Receipts), QStringLiteral("gl_djh"));
    if (!no.isEmpty()) printPos(no, this);
}

void TF_Posxs_Hytj::btnExportClick() {
    // The lines of the current receipt are not exported; on the receipt page the receipts
    // themselves are.
    exportList(ui->pageMain->currentIndex() == GoodsPage ? Ledger : Receipts);
}
