/*
 * Fills the port list on activation, sends a typed amount to whichever port is selected when a
 * test button is pressed, and stores the selection only on OK. A test can thus try a port that is
 * not stored yet.
 */
#include "poskx.h"
#include "core/posdevices.h"
#include "ui_poskx.h"

TF_Poskx::TF_Poskx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Poskx) {
    ui->setupUi(this);
    const QList<QPair<QPushButton*, QLineEdit*>> tests{
        {ui->btnTestDj, ui->edtDj}, {ui->btnTestZj, ui->edtZj}, {ui->btnTestSk, ui->edtSk}, {ui->btnTestZl, ui->edtZl}};
    for (const auto& t : tests) {
        QLineEdit* amount = t.second;
        onClick(t.first, [this, amount] { test(amount); });
    }
    onClick(ui->btnOK, &TF_Poskx::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ui->btnOK, ui->btnExit);
}

TF_Poskx::~TF_Poskx() {
    delete ui;
}

void TF_Poskx::FormActivate() {
    ui->cbPort->clear();
    ui->cbPort->addItems(AvailableDisplayPorts());
    ui->cbPort->setCurrentIndex(ui->cbPort->count() > 0 ? 0 : -1);
    // A stored port missing from the list leaves the first entry selected, and OK then stores that
    // one.
    const int stored = ui->cbPort->findText(StoredDisplayPort());
    if (stored >= 0) ui->cbPort->setCurrentIndex(stored);
}

void TF_Poskx::test(QLineEdit* amount) {
    if (ui->cbPort->currentIndex() < 0) return;
    CounterDevices::showOn(DisplayPortDevice(ui->cbPort->currentText()), amount->text().trimmed());
}

void TF_Poskx::btnOKClick() {
    if (ui->cbPort->currentIndex() >= 0) ChooseDisplayPort(ui->cbPort->currentText());
    accept();
}
