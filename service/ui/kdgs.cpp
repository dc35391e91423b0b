// The carriers and their waybill templates.
#include "kdddy.h"
#include "menuregistry.h"
#include "reportdesigner.h"
#include "servicecolumns.h"
#include "session.h"
#include "ui_kdgs.h"
#include "ui_kdgs_add.h"
#include "uikit.h"

// ---- carriers ---------------------------------------------------------------------------------

TF_Kdgs::TF_Kdgs(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Kdgs) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    setColumnSpecs(
        {col("kg_sn", QStringLiteral("编号"), 80), col("kg_name", QStringLiteral("快递公司名称"), 240)});
    onClick(ui->btnAdd, &TF_Kdgs::btnAddClick);
    onClick(ui->btnModi, &TF_Kdgs::btnModiClick);
    onClick(ui->btnDele, &TF_Kdgs::btnDeleClick);
    onClick(ui->btnOK, &TF_Kdgs::btnOKClick);
    onClick(ui->btnDesign, &TF_Kdgs::btnDesignClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Kdgs::~TF_Kdgs() {
    delete ui;
}

void TF_Kdgs::FormActivate() {
    applyColumns();
    load();
}

void TF_Kdgs::load() {
    loadRows(CarrierListSql());
    selectRow(0);
}

// The session carries data both ways here. ModuleCode "add" makes the dialog start with an empty
// name, and PickedKey is emptied first, so that it holds a number afterwards only if the dialog
// stored a new carrier.
void TF_Kdgs::btnAddClick() {
    Session& s = session();
    s.ModuleCode = QStringLiteral("add");
    s.PickedKey.clear();
    OpenMenuWindow(QStringLiteral("TF_Kdgs_Add"));
    // Copied before the session fields are cleared. After a cancelled dialog it is empty, and the
    // selection stays on the first row, where load() put it.
    const QString sn = s.PickedKey;
    s.ModuleCode.clear();
    s.PickedKey.clear();
    load();
    if (!sn.isEmpty()) selectWhere("kg_sn", sn);
}

// PickedKey goes in filled and the dialog leaves it alone in "modi" mode, so the same number finds
// the row again after the reload, whether the rename was stored or cancelled.
void TF_Kdgs::btnModiClick() {
    if (!hasCurrent()) return;
    Session& s = session();
    s.ModuleCode = QStringLiteral("modi");
    s.PickedKey = currentText("kg_sn");
    OpenMenuWindow(QStringLiteral("TF_Kdgs_Add"));
    const QString sn = s.PickedKey;
    s.ModuleCode.clear();
    s.PickedKey.clear();
    load();
    selectWhere("kg_sn", sn);
}

void TF_Kdgs::btnDeleClick() {
    if (!hasCurrent()) return;
    if (!AskYesNo(kCarrierDeleteText)) return;
    DeleteCarrier(currentText("kg_sn"));
    load();
}

// Hands the chosen carrier to the TF_Kdddy_Sele window if one is shown. Without such a window, or
// without a current row, the list simply closes.
void TF_Kdgs::btnOKClick() {
    TF_Kdddy_Sele* entry = TF_Kdddy_Sele::shownEntry();
    if (entry && hasCurrent()) entry->fillCarriers(currentText("kg_sn"));
    accept();
}

void TF_Kdgs::rowActivated() {
    btnOKClick();
}

void TF_Kdgs::btnDesignClick() {
    if (!hasCurrent()) return;
    DesignReportTemplate(ReportTemplatePath(CarrierTemplate(currentText("kg_sn"))), this);
}

TF_Kdgs_Add::TF_Kdgs_Add(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kdgs_Add) {
    ui->setupUi(this);
    onClick(ui->btnOK, &TF_Kdgs_Add::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ui->btnOK, ui->btnExit);
}

TF_Kdgs_Add::~TF_Kdgs_Add() {
    delete ui;
}

// The mode and the carrier come from the session, so the caller must set ModuleCode and PickedKey
// before opening the dialog.
void TF_Kdgs_Add::FormActivate() {
    const Session& s = session();
    // "修改" renames the focused carrier; "增加" starts from an empty name.
    if (s.ModuleCode == QLatin1String("modi"))
        ui->tname->setText(CarrierName(s.PickedKey));
    else
        ui->tname->clear();
    ui->tname->setFocus();
}

// A refused rename or add returns before accept(), which leaves the dialog open with the typed
// name.
void TF_Kdgs_Add::btnOKClick() {
    Session& s = session();
    if (s.ModuleCode == QLatin1String("modi")) {
        if (!refuse(RenameCarrier(s.PickedKey, ui->tname->text()))) return;
    } else {
        QString sn;
        if (!refuse(AddCarrier(ui->tname->text(), &sn))) return;
        // Lets btnAddClick() select the new row after its reload.
        s.PickedKey = sn;
    }
    accept();
}
