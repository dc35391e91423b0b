/*
 * Leads the operator through the pages of a stacked widget, with showStep as the one place that
 * turns them. Going forward does the work: leaving step 1 loads the company fields, step 2 saves
 * them and step 3 clears data. The back buttons only turn the page and undo nothing. The last step
 * opens a window for the first stock and ends the guide.
 */
#include "guide.h"
#include "backup.h"
#include "core/sjql.h"
#include "menuregistry.h"
#include "productinfo.h"
#include "ui_guide.h"
#include "uikit.h"

TF_Guide::TF_Guide(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Guide) {
    ui->setupUi(this);
    bindKeys(nullptr, ui->btnCancel);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    onClick(ui->btnStep1, &TF_Guide::step1Click);
    onClick(ui->btnNext2, &TF_Guide::next2Click);
    onClick(ui->btnNext3, &TF_Guide::next3Click);
    onClick(ui->btnFinish, &TF_Guide::finishClick);
    connect(ui->btnNext4, &QPushButton::clicked, this, [this] { showStep(5); });
    connect(ui->btnPrev2, &QPushButton::clicked, this, [this] { showStep(1); });
    connect(ui->btnPrev3, &QPushButton::clicked, this, [this] { showStep(2); });
    connect(ui->btnPrev4, &QPushButton::clicked, this, [this] { showStep(3); });
    connect(ui->btnPrev5, &QPushButton::clicked, this, [this] { showStep(4); });
    // With the demo choice the button ends the guide, so it reads as a confirmation; otherwise it
    // leads on to step 2.
    connect(ui->rbDemo, &QRadioButton::toggled, this, [this](bool demo) {
        ui->btnStep1->setText(demo ? QStringLiteral("确定") : QStringLiteral("下一步"));
    });
    onClick(ui->btnBackupLink, [] { WindowRegistry::showModal<TF_Backup2>(); });
    // The base records, each in its own window (no right is asked here).
    const QList<QPair<QAbstractButton*, QString>> windows{
        {ui->btnOper, "TF_Admin"},     {ui->btnSupplier, "TF_Ghsgl"}, {ui->btnCustomer, "TF_Khgl"},
        {ui->btnWarehouse, "TF_Ckgl"}, {ui->btnEmployee, "TF_User"},  {ui->btnGoods, "TF_Spxxgl"},
        {ui->btnParams, "TF_Xtcs"}};
    for (const auto& [button, window] : windows) {
        // The list ends with the constructor, so each lambda keeps its own copy of the window
        // name.
        const QString w = window;
        onClick(button, [w] { OpenMenuWindow(w); });
    }
}

TF_Guide::~TF_Guide() {
    delete ui;
}

void TF_Guide::FormActivate() {
    ui->rbDemo->setChecked(true);
    // Set directly because toggled is not emitted when the demo choice was already checked.
    ui->btnStep1->setText(QStringLiteral("确定"));
    ui->rbClearAll->setChecked(true);
    ui->rbPurchase->setChecked(true);
    const QString brand = Product().makerShortName;
    ui->lblWelcome->setText(QStringLiteral("欢迎使用") + brand + QStringLiteral("进销存管理系统"));
    ui->lblFoot->setText(QStringLiteral("注：本向导适用于刚接触") + brand +
                         QStringLiteral("软件的用户。目的在于为用户展现软件的设置及使用顺序。"));
    showStep(1);
}

void TF_Guide::showStep(int step) {
    // Steps count from 1 and pages from 0: step 5 shows page 4.
    ui->stkSteps->setCurrentIndex(step - 1);
}

void TF_Guide::step1Click() {
    if (ui->rbDemo->isChecked()) {
        accept();
        return;
    }
    // Read again on each pass, so edits not saved by step 2 are replaced after going back to step
    // 1.
    const CompanyFields f = LoadCompanyFields();
    ui->edtName->setText(f.name);
    ui->edtShort->setText(f.shortName);
    ui->edtTele->setText(f.tele);
    ui->edtAddress->setText(f.address);
    showStep(2);
}

void TF_Guide::next2Click() {
    // A failed save keeps the operator on step 2 with the fields as typed.
    if (!SaveCompanyFields(
            {ui->edtName->text(), ui->edtShort->text(), ui->edtTele->text(), ui->edtAddress->text()}))
        return;
    showStep(3);
}

void TF_Guide::next3Click() {
    if (ui->rbSkip->isChecked()) {
        if (AskYesNo(QStringLiteral("您确定不清除任何数据，准备进行下一步吗？"))) showStep(4);
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要进行数据清理操做吗？"))) return;
    // Skipping was handled above, so with neither of the first two choices checked the remaining
    // one applies. Coming back to this step and going on asks and clears again.
    ClearShopData(ui->rbClearAll->isChecked()        ? ClearingKind::All
                  : ui->rbClearBusiness->isChecked() ? ClearingKind::KeepGoods
                                                     : ClearingKind::KeepParties);
    showStep(4);
}

void TF_Guide::finishClick() {
    OpenMenuWindow(ui->rbOpening->isChecked() ? QStringLiteral("TF_Qcjz") : QStringLiteral("TF_Cgjh"));
    accept();
}
