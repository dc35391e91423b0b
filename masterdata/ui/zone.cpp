/*
 * Builds the region window, leaving list behaviour to TFlatListWindow and ZoneList.
 */
#include "zone.h"
#include "ui_zone.h"

TF_Zone::TF_Zone(QWidget* parent) : TFlatListWindow(ZoneList(), parent), ui(new Ui::TF_Zone) {
    ui->setupUi(this);
    bindWindow();
}

TF_Zone::~TF_Zone() {
    delete ui;
}
