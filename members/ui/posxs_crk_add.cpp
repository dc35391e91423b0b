/*
 * Takes one paid-in or paid-out voucher: FormActivate fixes the direction from SubModuleCode, and
 * btnOKClick checks the amount, asks, and records it. m_saved turns true once the voucher has been
 * recorded.
 */
#include "posxs_crk_add.h"
#include "docfields.h"
#include "poscrk.h"
#include "poslsz.h"
#include "session.h"
#include "ui_posxs_crk_add.h"

TF_Posxs_Crk_Add::TF_Posxs_Crk_Add(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Posxs_Crk_Add) {
    ui->setupUi(this);
    onClick(ui->btnOK, &TF_Posxs_Crk_Add::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ui->btnOK, ui->btnCancel);
}

TF_Posxs_Crk_Add::~TF_Posxs_Crk_Add() {
    delete ui;
}

void TF_Posxs_Crk_Add::FormActivate() {
    // Anything but "c" counts as paid in, including an empty code.
    m_in = session().SubModuleCode != QLatin1String("c");
    m_saved = false;
    setWindowTitle(m_in ? QStringLiteral("入款") : QStringLiteral("出款"));
    ui->edtNo->setText(NextPosVoucherNo(m_in ? PosVoucher::In : PosVoucher::Out));
    // The cashiers of the reports without their "all" item.
    ComboItems cashiers = PosCashierChoices();
    // removeLast() needs a non-empty list, hence the check.
    if (!cashiers.items.isEmpty()) cashiers.items.removeLast();
    FillCombo(ui->comCashier, cashiers);
    ui->comCashier->setCurrentIndex(ui->comCashier->count() ? 0 : -1);
    ui->edtAmount->setText(QStringLiteral("0"));
    ui->edtAmount->selectAll();
    ui->edtAmount->setFocus();
}

void TF_Posxs_Crk_Add::btnOKClick() {
    bool ok = false;
    // Thousands commas and the currency sign are dropped before parsing, so "￥1,250.50" is read as
    // 1250.50. ok tells unreadable text from a real zero, and each has its own message.
    const Decimal amount =
        Decimal::fromString(ui->edtAmount->text().trimmed().remove(',').remove(QStringLiteral("￥")), &ok);
    if (!ok) {
        ShowInfo(QStringLiteral("请输入正确的金额！"));
        return;
    }
    if (amount.isZero()) {
        ShowInfo(kZeroVoucherText);
        return;
    }
    const PosVoucher kind = m_in ? PosVoucher::In : PosVoucher::Out;
    if (!AskYesNo(PosVoucherQuestion(kind, ui->edtNo->text()))) return;
    QString number;
    // The number shown in the question is not passed on; RecordPosVoucher hands back the one it
    // used, which then replaces the number in the box.
    if (!refuse(RecordPosVoucher(kind, amount, ui->comCashier->currentText(), &number))) return;
    ui->edtNo->setText(number);
    m_saved = true;
    accept();
}
