/*
 * Connects the supplier layout to the shared import window, working as ImportKind::Suppliers.
 */
#include "ghsgl_import.h"
#include "ui_ghsgl_import.h"

TF_Ghsgl_Import::TF_Ghsgl_Import(QWidget* parent)
    : TImportWindow(ImportKind::Suppliers, parent), ui(new Ui::TF_Ghsgl_Import) {
    ui->setupUi(this);
    bindWindow();
}

TF_Ghsgl_Import::~TF_Ghsgl_Import() {
    delete ui;
}
