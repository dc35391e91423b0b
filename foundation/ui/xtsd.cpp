#include "xtsd.h"
#include "attempts.h"
#include "errorhandler.h"
#include "messages.h"
#include "pictures.h"
#include "screenlock.h"
#include "session.h"
#include "ui_xtsd.h"
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

TF_Xtsd::TF_Xtsd(QWidget* parent) : QDialog(parent), ui(new Ui::TF_Xtsd) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(size());
    ui->Image1->setPixmap(LockPicture(ui->Image1->size()));
    ConnectGuarded(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // The form sees every key first, whichever control has the focus.
    ui->tpwd->installEventFilter(this);
    ui->btnOK->installEventFilter(this);
}

TF_Xtsd::~TF_Xtsd() {
    delete ui;
}

void TF_Xtsd::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Guard([this] { FormActivate(); });
}

void TF_Xtsd::FormActivate() {
    m_unlocked = false;
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    ui->lAdmin->setText(session().CurOperName);
    ui->tpwd->clear();
    ui->tpwd->setFocus();
}

void TF_Xtsd::btnOKClick() {
    const QString name = session().CurOperName;
    if (const int wait = PasswordWaitSeconds(name)) {
        ShowInfo(PasswordWaitText(wait));
        ui->tpwd->clear();
        return;
    }
    if (OperatorPasswordMatches(name, ui->tpwd->text())) {
        PasswordSucceeded(name);
        m_unlocked = true;
        accept();
        return;
    }
    PasswordFailed(name, QStringLiteral("解锁失败"));
    ShowInfo(QStringLiteral("用户密码错误，请重新输入！"));
    ui->tpwd->clear();
    ui->tpwd->setFocus();
}

bool TF_Xtsd::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_F4: // swallowed, so Alt+F4 cannot close the lock
        return true;
    case Qt::Key_F5:
        Guard([this] { btnOKClick(); });
        return true;
    case Qt::Key_Escape: // nothing cancels the lock
        return true;
    default:
        return false;
    }
}

void TF_Xtsd::keyPressEvent(QKeyEvent* e) {
    if (!FormKeyDown(e->key())) QDialog::keyPressEvent(e);
}

bool TF_Xtsd::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(e)->key())) return true;
    return QDialog::eventFilter(o, e);
}

void TF_Xtsd::closeEvent(QCloseEvent* e) {
    // The window manager's close (Alt+F4, a close request) leaves the lock standing.
    if (!m_unlocked) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TF_Xtsd::reject() {
    // Only the operator's password opens the lock.
}
