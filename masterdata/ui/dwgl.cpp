/*
 * Ties the layouts of the unit list and its add dialog to the shared small-list classes, which
 * receive SmallListKind::Units and the widgets. setupUi runs before each bind call because it
 * creates those widgets.
 */
#include "dwgl.h"
#include "ui_dwgl.h"
#include "ui_dwgl_add.h"
#include "uikit.h"

TF_Dwgl_Add::TF_Dwgl_Add(QWidget* parent)
    : TSmallListAdd(SmallListKind::Units, parent), ui(new Ui::TF_Dwgl_Add) {
    ui->setupUi(this);
    bindDialog(ui->tname, ui->btnSave, ui->btnExit);
}

TF_Dwgl_Add::~TF_Dwgl_Add() {
    delete ui;
}

TF_Dwgl::TF_Dwgl(QWidget* parent) : TSmallListWindow(SmallListKind::Units, parent), ui(new Ui::TF_Dwgl) {
    ui->setupUi(this);
    bindList(ui->cxGridView, ui->btnAdd, ui->btnDele, ui->btnOK, ui->btnExit);
}

TF_Dwgl::~TF_Dwgl() {
    delete ui;
}

TSmallListAdd& TF_Dwgl::addDialog() {
    return WindowRegistry::get<TF_Dwgl_Add>();
}
