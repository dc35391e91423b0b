/*
 * Pages through the tips and keeps the choice whether they appear at start. Each showing begins at
 * the tip TipToShowFirst names; the buttons move on from m_tipId, and showTip records every step.
 */
#include "mryt.h"
#include "errorhandler.h"
#include "tipofday.h"
#include "ui_mryt.h"

TF_Mryt::TF_Mryt(QWidget* parent) : QDialog(parent), ui(new Ui::TF_Mryt) {
    ui->setupUi(this);
    ConnectGuarded(ui->btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    ConnectGuarded(ui->btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    ConnectGuarded(ui->btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
}

TF_Mryt::~TF_Mryt() {
    delete ui;
}

void TF_Mryt::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Guard([this] { FormActivate(); });
}

void TF_Mryt::FormActivate() {
    m_tipId = QStringLiteral("0");
    // Set before showTip, which passes the state of this box on with the tip.
    ui->chkDisp->setChecked(TipOfDayAtStart());
    showTip(TipToShowFirst());
}

void TF_Mryt::showTip(const QString& id) {
    const TipOfDay tip = RecordTipShown(id, ui->chkDisp->isChecked());
    // An empty id means there is no such tip: text and position stay as they are.
    if (tip.id.isEmpty()) return;
    m_tipId = tip.id;
    ui->lMsg->setText(tip.text);
}

void TF_Mryt::btnNextClick() {
    showTip(NextTipId(m_tipId));
}

void TF_Mryt::btnPrevClick() {
    showTip(PrevTipId(m_tipId));
}

void TF_Mryt::btnExitClick() {
    StoreTipOfDayAtStart(ui->chkDisp->isChecked());
    // Calls the base class directly; this class's own reject would store the choice a second time.
    QDialog::reject();
}

void TF_Mryt::reject() {
    // Esc and the window's close button leave the way "退出" does; a failed store still closes.
    Guard([this] { StoreTipOfDayAtStart(ui->chkDisp->isChecked()); });
    QDialog::reject();
}
