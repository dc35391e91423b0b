/*
 * Fills the warehouse and employee boxes anew on each activation, which drops an earlier choice,
 * and gives the caller the selected codes.
 */
#include "cfkb_cx.h"
#include "core/kccx.h"
#include "docfields.h"
#include "ui_cfkb_cx.h"

TF_Cfkb_Cx::TF_Cfkb_Cx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Cfkb_Cx) {
    ui->setupUi(this);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, [this] { accept(); });
    onClick(ui->btnExit, [this] { reject(); });
}

TF_Cfkb_Cx::~TF_Cfkb_Cx() {
    delete ui;
}

void TF_Cfkb_Cx::setWarehouseLabel(const QString& text) {
    ui->lblCk->setText(text);
}

void TF_Cfkb_Cx::FormActivate() {
    // "所有仓库" first unless the operator is held to his own warehouses.
    FillCombo(ui->comCk, inventory::StockWarehouses(true));
    // An empty box has no first item to select, so it gets -1, Qt's index for no selection.
    ui->comCk->setCurrentIndex(ui->comCk->count() ? 0 : -1);
    FillCombo(ui->comUser, inventory::StockHandlers());
    ui->comUser->setCurrentIndex(ui->comUser->count() ? 0 : -1);
}

QString TF_Cfkb_Cx::warehouse() const {
    return ComboCode(ui->comCk);
}

QString TF_Cfkb_Cx::user() const {
    return ComboCode(ui->comUser);
}
