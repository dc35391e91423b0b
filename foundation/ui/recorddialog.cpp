#include "recorddialog.h"
#include "errorhandler.h"
#include <QAbstractButton>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

TRecordDialog::TRecordDialog(QWidget* parent) : QDialog(parent) {}

void TRecordDialog::bindButtons(QAbstractButton* defaultButton, QAbstractButton* cancelButton) {
    m_default = defaultButton;
    m_cancel = cancelButton;
}

void TRecordDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Enter never presses a default button behind the operator's back: it moves to the next box.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    Guard([this] { FormActivate(); });
}

bool TRecordDialog::enterMovesOn(QWidget* focused) const {
    return !qobject_cast<QPlainTextEdit*>(focused) && !qobject_cast<QTextEdit*>(focused);
}

void TRecordDialog::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F5:
        if (m_default && m_default->isEnabled() && m_default->isVisible()) m_default->click();
        return;
    case Qt::Key_Escape:
        if (m_cancel && m_cancel->isEnabled())
            m_cancel->click();
        else
            reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget* f = focusWidget();
        if (auto* b = qobject_cast<QAbstractButton*>(f)) {
            b->click();
            return;
        }
        if (f && enterMovesOn(f)) focusNextChild();
        return;
    }
    default:
        break;
    }
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) {
        bool handled = false;
        Guard([&] { handled = functionKey(e->key()); });
        if (handled) return;
    }
    QDialog::keyPressEvent(e);
}
