/*
 * Changes a password in one of two modes told apart by m_firstFor: empty for the current
 * operator's own password, a name for that administrator's first one. The login prompt sets the
 * name through askFirstPassword and then runs the dialog. Success and the exit button clear it
 * again.
 */
#include "pwdmodi.h"
#include "core/pwdmodi.h"
#include "errorhandler.h"
#include "listwindow.h"
#include "login.h"
#include "session.h"
#include "ui_pwdmodi.h"
#include "uikit.h"

TF_PwdModi::TF_PwdModi(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_PwdModi) {
    ui->setupUi(this);
    InstallSearchKeyFilter(ui->tnewpwd);
    InstallSearchKeyFilter(ui->tnewpwd2);
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_PwdModi::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] {
        m_firstFor.clear();
        reject();
    });
}

TF_PwdModi::~TF_PwdModi() {
    delete ui;
}

void TF_PwdModi::askFirstPassword(const QString& operatorName) {
    m_firstFor = operatorName;
}

void TF_PwdModi::FormActivate() {
    const bool first = !m_firstFor.isEmpty();
    ui->lAdmin->setText(first ? m_firstFor : session().CurOperName);
    ui->tpwd->clear();
    ui->tnewpwd->clear();
    ui->tnewpwd2->clear();
    // There is no current password to type in the first-password mode, so the field is off and the
    // focus goes to the new one.
    ui->tpwd->setEnabled(!first);
    ui->lMsg->setText(first ? QStringLiteral("系统管理员尚未设置密码，请先设置密码。") : QString());
    (first ? ui->tnewpwd : ui->tpwd)->setFocus();
}

void TF_PwdModi::btnOKClick() {
    const Outcome o = m_firstFor.isEmpty()
                          ? ChangeOwnPassword(session().CurOperName, ui->tpwd->text(), ui->tnewpwd->text(),
                                              ui->tnewpwd2->text())
                          : SetFirstPassword(m_firstFor, ui->tnewpwd->text(), ui->tnewpwd2->text());
    ShowInfo(o.text, o.caption);
    // A refusal keeps m_firstFor, so the next try runs in the same mode.
    if (!o) return;
    m_firstFor.clear();
    accept();
}

void InstallFirstPasswordPrompt() {
    SetFirstPasswordPrompt([](const QString& operatorName) {
        // True lets the login go on, here without showing the dialog.
        if (!AdminWithoutPassword(operatorName)) return true;
        TF_PwdModi& dlg = WindowRegistry::get<TF_PwdModi>();
        // Must come before the dialog runs, because FormActivate picks the mode from the name.
        dlg.askFirstPassword(operatorName);
        return Modal().run(dlg) == QDialog::Accepted;
    });
}
