/*
 * Sets up the shared import window for customers, with bindWindow after setupUi because it looks
 * up existing controls.
 */
#include "khgl_import.h"
#include "ui_khgl_import.h"

TF_Khgl_Import::TF_Khgl_Import(QWidget* parent)
    : TImportWindow(ImportKind::Customers, parent), ui(new Ui::TF_Khgl_Import) {
    ui->setupUi(this);
    bindWindow();
}

TF_Khgl_Import::~TF_Khgl_Import() {
    delete ui;
}
