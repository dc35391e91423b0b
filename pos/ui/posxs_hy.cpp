/*
 * Takes a card or phone number and a password and has the open sale attach the member they name.
 * The OK button, F5 and Return in the card field all end in btnOKClick, which closes the dialog
 * only when attachMember succeeds. The event filter sees keys before the two fields do, and
 * keyPressEvent sends what reaches the dialog itself through the same FormKeyDown. setSale must
 * come before confirming, since btnOKClick does nothing without a sale.
 */
#include "posxs_hy.h"
#include "core/posxs.h"
#include "errorhandler.h"
#include "messages.h"
#include "ui_posxs_hy.h"
#include <QKeyEvent>

TF_Posxs_Hy::TF_Posxs_Hy(QWidget* parent) : QDialog(parent), ui(new Ui::TF_Posxs_Hy) {
    ui->setupUi(this);
    ConnectGuarded(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Pasted text is cleaned as typed text is.
    connect(ui->edtCard, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString clean = CleanScanText(t);
        // setText emits textChanged but not textEdited, so this handler doesn't call itself again.
        if (clean != t) ui->edtCard->setText(clean);
    });
    ui->edtCard->installEventFilter(this);
    ui->edtPwd->installEventFilter(this);
}

TF_Posxs_Hy::~TF_Posxs_Hy() {
    delete ui;
}

void TF_Posxs_Hy::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Guard([this] { FormActivate(); });
}

void TF_Posxs_Hy::FormActivate() {
    ui->edtCard->clear();
    ui->edtPwd->clear();
    ui->edtCard->setFocus();
}

void TF_Posxs_Hy::btnOKClick() {
    if (!m_sale) return;
    const Outcome o = m_sale->attachMember(ui->edtCard->text(), ui->edtPwd->text());
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    accept();
}

bool TF_Posxs_Hy::FormKeyDown(QObject* target, int key) {
    switch (key) {
    case Qt::Key_F5:
        Guard([this] { btnOKClick(); });
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (target == ui->edtCard)
            Guard([this] { btnOKClick(); });
        else
            focusNextChild();
        return true;
    default:
        return false;
    }
}

bool TF_Posxs_Hy::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Swallowed characters are dropped before the key switch, and only in the card field; the
        // password field still accepts them.
        if (o == ui->edtCard && !k->text().isEmpty() && IsSwallowedScanChar(k->text().at(0))) return true;
        if (FormKeyDown(o, k->key())) return true;
    }
    return QDialog::eventFilter(o, e);
}

void TF_Posxs_Hy::keyPressEvent(QKeyEvent* e) {
    if (!FormKeyDown(this, e->key())) QDialog::keyPressEvent(e);
}
