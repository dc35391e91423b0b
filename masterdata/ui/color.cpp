/*
 * Ties the two generated colour forms to the shared small-list classes, which do the work; each
 * constructor runs setupUi first because the binding needs existing widgets.
 */
#include "color.h"
#include "ui_color.h"
#include "ui_color_add.h"
#include "uikit.h"

TF_Color_Add::TF_Color_Add(QWidget* parent)
    : TSmallListAdd(SmallListKind::Colours, parent), ui(new Ui::TF_Color_Add) {
    ui->setupUi(this);
    bindDialog(ui->tname, ui->btnSave, ui->btnExit);
}

TF_Color_Add::~TF_Color_Add() {
    delete ui;
}

TF_Color::TF_Color(QWidget* parent) : TSmallListWindow(SmallListKind::Colours, parent), ui(new Ui::TF_Color) {
    ui->setupUi(this);
    bindList(ui->cxGridView, ui->btnAdd, ui->btnDele, ui->btnOK, ui->btnExit);
}

TF_Color::~TF_Color() {
    delete ui;
}

// Supplies the add dialog to the base window.
TSmallListAdd& TF_Color::addDialog() {
    return WindowRegistry::get<TF_Color_Add>();
}
