/*
 * Sets the shared import window up for goods; bindWindow needs the controls that setupUi creates.
 */
#include "spxxgl_import.h"
#include "ui_spxxgl_import.h"

TF_Spxxgl_Import::TF_Spxxgl_Import(QWidget* parent)
    : TImportWindow(ImportKind::Goods, parent), ui(new Ui::TF_Spxxgl_Import) {
    ui->setupUi(this);
    bindWindow();
}

TF_Spxxgl_Import::~TF_Spxxgl_Import() {
    delete ui;
}
