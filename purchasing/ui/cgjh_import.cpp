/*
 * Works in two steps on one ImportRun: reading a workbook fills the run and unlocks the next step,
 * which loads the staged rows into the review grid. Importing passes the run to the receipt open
 * in the purchase window, then refreshes that window's lines. Going back, or opening the dialog
 * again, empties both the run and the grid, so a workbook has to be read again before the review.
 */
#include "cgjh_import.h"
#include "cgjh.h"
#include "desktop.h"
#include "docfields.h"
#include "programfolder.h"
#include "ui_cgjh_import.h"
#include "uikit.h"

using namespace purchasing;

namespace {
const QString kTemplate = QStringLiteral("采购进货单模板.xls");
} // namespace

TF_Cgjh_Import::TF_Cgjh_Import(QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TF_Cgjh_Import), m_review(new ListModel(this)) {
    ui->setupUi(this);
    m_step1 = ui->pnlStep1;
    m_step2 = ui->pnlStep2;
    m_open = ui->btnOpen;
    m_next = ui->btnNext;
    m_cancel1 = ui->btnCancel1;
    m_back = ui->btnBack;
    m_import = ui->btnImport;
    m_cancel2 = ui->btnCancel2;
    m_grid = ui->gridReview;
    connect(ui->lnkTemplate, &QLabel::linkActivated, this, [this] { lnkTemplateClick(); });
    BindGrid(m_grid, m_review,
             {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
              {"ts_dzl", QStringLiteral("符号"), 40, "0"},
              {"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"ts_dj", QStringLiteral("单价"), 80, "0.00"},
              {"ts_sl", QStringLiteral("数量"), 60, "0.##"},
              {"ts_note", QStringLiteral("提示信息"), 160}});

    bindButtons(m_import, m_cancel2);
    onClick(m_open, &TF_Cgjh_Import::btnOpenClick);
    onClick(m_next, &TF_Cgjh_Import::btnNextClick);
    onClick(m_back, &TF_Cgjh_Import::firstPanel);
    onClick(m_import, &TF_Cgjh_Import::btnImportClick);
    connect(m_cancel1, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancel2, &QPushButton::clicked, this, &QDialog::reject);
}

// Frees only the Ui struct; the widgets are children of the dialog and go with it.
TF_Cgjh_Import::~TF_Cgjh_Import() {
    delete ui;
}

void TF_Cgjh_Import::FormActivate() {
    firstPanel();
}

void TF_Cgjh_Import::firstPanel() {
    m_run = ImportRun{};
    m_review->clearRows();
    m_step1->show();
    m_step2->hide();
    m_next->setEnabled(false);
}

// F2 opens a workbook only while the first step is showing; in the review it is reported as not
// handled.
bool TF_Cgjh_Import::functionKey(int key) {
    if (key == Qt::Key_F2 && m_step1->isVisible()) {
        btnOpenClick();
        return true;
    }
    return false;
}

void TF_Cgjh_Import::btnOpenClick() {
    const QString path = Files().openFile(this, QStringLiteral("打开文件"),
                                          ChooserFilter(QStringLiteral("(*.xls)|*.xls|(*.xlsx)|*.xlsx")));
    // A cancelled chooser leaves the current run and the next button as they were.
    if (path.isEmpty()) return;
    if (!ReadPurchaseWorkbook(path, &m_run)) {
        ShowInfo(kImportUnreadableText);
        return;
    }
    m_next->setEnabled(true);
}

void TF_Cgjh_Import::btnNextClick() {
    QSqlQuery q = ImportReview();
    m_review->load(q);
    m_step1->hide();
    m_step2->show();
}

void TF_Cgjh_Import::btnImportClick() {
    TF_Cgjh& w = WindowRegistry::get<TF_Cgjh>();
    QString no = w.docNo();
    // The number goes in by pointer and may come back changed, so it is compared with the window's
    // own afterwards.
    const Outcome r = ImportStagedRows(&no, w.dateText(), m_run);
    ShowInfo(r.text, r.caption);
    // After a failure the dialog stays open with its run kept, and the operator can try again or
    // go back.
    if (!r.ok) return;
    if (no != w.docNo()) w.takeDocNo(no);
    w.openGridViewData();
    // After a successful import run() therefore returns an empty run.
    m_run = ImportRun{};
    accept();
}

void TF_Cgjh_Import::lnkTemplateClick() {
    OpenWithDesktop(QUrl::fromLocalFile(ProgramPath(QStringLiteral("模板文件/") + kTemplate)));
}
