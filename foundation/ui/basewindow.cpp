/*
 * Ties a window's life to a few hooks that derived windows override. Showing it runs FormActivate,
 * guarded by m_active; accepting, rejecting or closing it ends in done(), where FormCloseQuery can
 * stop the close before FormClose runs. Keys the focused control leaves unhandled are mapped to
 * the two buttons stored by bindKeys, to focus movement or to functionKey.
 */
#include "basewindow.h"
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

TF_Base::TF_Base(QWidget* parent) : QDialog(parent) {}

void TF_Base::activateAgain() {
    Guard([this] { FormActivate(); });
}

bool TF_Base::refuse(const Outcome& outcome) {
    if (!outcome.ok && !outcome.text.isEmpty()) ShowInfo(outcome.text, outcome.caption);
    return outcome.ok;
}

void TF_Base::bindKeys(QAbstractButton* defaultButton, QAbstractButton* cancelButton) {
    m_default = defaultButton;
    m_cancel = cancelButton;
}

void TF_Base::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Restoring a minimised window sends another show event. hideEvent leaves m_active set for
    // such spontaneous hides, so the activation does not run again over what was typed.
    if (m_active) return;
    m_active = true;
    // Enter never presses a button behind the operator's back.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    Guard([this] { FormActivate(); });
}

void TF_Base::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) m_active = false;
}

void TF_Base::done(int r) {
    bool close = true;
    Guard([&] { close = FormCloseQuery(); });
    if (!close) return;
    Guard([this] { FormClose(); });
    QDialog::done(r);
}

void TF_Base::closeEvent(QCloseEvent* e) {
    // Every way out goes through done(), which asks FormCloseQuery once.
    e->ignore();
    reject();
}

void TF_Base::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F5:
        if (m_default && m_default->isEnabled() && m_default->isVisible()) {
            m_default->click();
            return;
        }
        // An F5 that the default button cannot take goes on to functionKey below, like the other
        // function keys.
        break;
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
        if (f && enterMovesOn(f)) {
            focusNextChild();
            return;
        }
        // Not QDialog's: Enter would press a default button.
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
