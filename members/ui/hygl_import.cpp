/*
 * The import window gains a first page where one level and one discount option are chosen for the
 * whole run. Both codes go into the shared import records before the inherited column-pairing page
 * is shown, and the dialog closes after the result summary.
 */
#include "hygl_import.h"
#include "docfields.h"
#include "errorhandler.h"
#include "messages.h"
#include "picklists.h"
#include "ui_hygl_import.h"

TF_Hygl_Import::TF_Hygl_Import(QWidget* parent)
    : TF_Hygl_Import(std::make_shared<MemberImportRecords>(), parent) {}

// The base and m_records must hold the same object, or the chosen level would not reach the
// import. The base is initialised first, so the pointer is moved from after it was copied.
TF_Hygl_Import::TF_Hygl_Import(std::shared_ptr<MemberImportRecords> records, QWidget* parent)
    : TImportWindow(records, parent), ui(new Ui::TF_Hygl_Import), m_records(std::move(records)) {
    ui->setupUi(this);
    bindWindow();
    ConnectGuarded(ui->btnNext1, &QPushButton::clicked, this, [this] { btnNext1Click(); });
}

TF_Hygl_Import::~TF_Hygl_Import() {
    delete ui;
}

void TF_Hygl_Import::FormActivate() {
    TImportWindow::FormActivate();
    ComboItems levels, options;
    FillCodeCombo(levels, "jxc_hyfl", "hl_name", QString(), "id", "hl_sn");
    FillCodeCombo(options, "jxc_hyyh", "hh_name", QString(), "id", "hh_sn");
    FillCombo(ui->cbLevel, levels);
    FillCombo(ui->cbOption, options);
    ui->cbLevel->setCurrentIndex(0);
    ui->cbOption->setCurrentIndex(0);
    ui->chkAuto->setChecked(true);
    ui->chkAll->setChecked(true);
    ui->chkUnique->setChecked(false);
    showPage("pageLevel");
}

void TF_Hygl_Import::btnNext1Click() {
    m_records->levelSn = ComboCode(ui->cbLevel);
    m_records->optionSn = ComboCode(ui->cbOption);
    showPage("pageFields");
}

void TF_Hygl_Import::importFinished(const ImportResult& r) {
    ShowInfo(r.summary());
    accept();
}
