#include "wxfk.h"
#include "session.h"
#include "ui_wxfk.h"
#include <QApplication>
#include <QGuiApplication>

using namespace onlinepay;

TF_Wxfk::TF_Wxfk(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Wxfk) {
    ui->setupUi(this);
    bindKeys(ui->btnFk, ui->btnExit);
    onClick(ui->btnFk, &TF_Wxfk::btnFkClick);
    onClick(ui->btnCx, &TF_Wxfk::btnCxClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Wxfk::~TF_Wxfk() {
    delete ui;
}

void TF_Wxfk::FormActivate() {
    const Session& s = session();
    m_payment = OnlinePayment(s.HandOverFlag);
    ui->rfk->clear();
    ui->btnCx->hide();
    ui->tsqm->clear();
    ui->tddh->setText(s.OnlinePayDocNo);
    ui->tzje->setText(s.HandOverAmount);
    ui->tsqm->setFocus();
}

bool TF_Wxfk::functionKey(int key) {
    if (key == Qt::Key_F6 && ui->btnCx->isVisible()) {
        ui->btnCx->click();
        return true;
    }
    return false;
}

bool TF_Wxfk::enterMovesOn(QWidget* focused) const {
    // A scanner ends the code with Enter: it lands in the amount.
    return focused == ui->tsqm || focused == ui->tzje || focused == ui->tddh || focused == ui->rfk;
}

void TF_Wxfk::btnFkClick() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Step step = m_payment.pay(ui->tsqm->text(), ui->tzje->text(), ui->tddh->text());
    QGuiApplication::restoreOverrideCursor();
    showStep(step);
}

void TF_Wxfk::btnCxClick() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Step step = m_payment.query(ui->tddh->text());
    QGuiApplication::restoreOverrideCursor();
    showStep(step);
}

void TF_Wxfk::showStep(const Step& step) {
    if (step.refused) {
        ShowInfo(step.text);
        return;
    }
    ui->rfk->setPlainText(step.reply);
    if (step.offerQuery) ui->btnCx->show();
    if (!step.transportError.isEmpty())
        Messages().error(QStringLiteral("错误提示: ") + step.transportError, QString());
    if (!step.text.isEmpty()) ShowInfo(step.text);
}

void TF_Wxfk::FormClose() {
    // HandOverResult "1" tells the caller the amount handed back was received.
    session().HandOverResult = m_payment.anyConfirmed() ? QStringLiteral("1") : QString();
    if (m_payment.anyConfirmed()) session().HandOverAmount = FenToYuan(m_payment.confirmedFen());
}
