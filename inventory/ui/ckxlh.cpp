/*
 * Fills a fixed-size dialog in FormActivate from two session slots: PickedKey is looked up for the
 * goods fields, and ContextCode goes into the serial box unparsed, so both must be set before the
 * window is activated.
 */
#include "ckxlh.h"
#include "core/ckxlh.h"
#include "menuregistry.h"
#include "session.h"
#include "ui_ckxlh.h"

TF_Ckxlh::TF_Ckxlh(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Ckxlh) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    bindKeys(nullptr, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Ckxlh::~TF_Ckxlh() {
    delete ui;
}

void TF_Ckxlh::FormActivate() {
    const inventory::ViewerGoods g = inventory::SerialViewerGoods(session().PickedKey);
    ui->gsn->setText(g.sn);
    ui->gname->setText(g.name);
    ui->ggname->setText(g.spec);
    ui->colorname->setText(g.color);
    // Shown as handed over; typing here changes nothing stored.
    ui->mSerials->setPlainText(session().ContextCode);
}
