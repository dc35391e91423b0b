/*
 * Refills its three filter combos on each activation and offers the chosen codes through getters.
 * OK also puts "1" into the session's HandOverValue, which is how the caller tells it from a
 * cancel, so the caller has to clear that value before showing the dialog.
 */
#include "kcdb_cx.h"
#include "core/kccx.h"
#include "salescombos.h"
#include "session.h"
#include "ui_kcdb_cx.h"

TF_Kcdb_Cx::TF_Kcdb_Cx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kcdb_Cx) {
    ui->setupUi(this);
    bindKeys(ui->btnOK, ui->btnExit);
    connect(ui->btnOK, &QPushButton::clicked, this, [this] {
        session().HandOverValue = QStringLiteral("1");
        accept();
    });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Kcdb_Cx::~TF_Kcdb_Cx() {
    delete ui;
}

void TF_Kcdb_Cx::FormActivate() {
    // "所有仓库" first unless the operator is held to his own warehouses.
    FillCombo(ui->comOut, inventory::StockWarehouses(true));
    FillCombo(ui->comIn, inventory::StockWarehouses(true));
    FillCombo(ui->comUser, inventory::StockHandlers());
    // An empty combo gets -1, Qt's index for no selection.
    for (QComboBox* c : {ui->comOut, ui->comIn, ui->comUser})
        c->setCurrentIndex(c->count() ? 0 : -1);
}

QString TF_Kcdb_Cx::outCode() const {
    return ComboCode(ui->comOut);
}
QString TF_Kcdb_Cx::inCode() const {
    return ComboCode(ui->comIn);
}
QString TF_Kcdb_Cx::userCode() const {
    return ComboCode(ui->comUser);
}
