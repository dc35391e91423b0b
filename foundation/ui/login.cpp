/*
 * Signs an operator in against the stored login records and then fills the session with his name,
 * number and role. Each showing of the dialog reloads the operator names and empties
 * LoginDoneFlag. btnOKClick then works in a fixed order: waiting time, password, first-password
 * prompt, log and upgrade, session fields. accept and reject both pass through done, which ends
 * the program unless LoginDoneFlag is "1" by then. The hooks and the prompt are shared by the
 * whole process.
 */
#include "login.h"
#include "attempts.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "loginrecords.h"
#include "messages.h"
#include "oplog.h"
#include "password.h"
#include "productinfo.h"
#include "session.h"
#include "ui_login.h"
#include <QKeyEvent>
#include <QNetworkInterface>

namespace {
LoginHooks& hooks() {
    // Built on first use, so SetLoginHooks works even when it is called while other globals are
    // still being set up.
    static LoginHooks h;
    return h;
}
} // namespace

void SetLoginHooks(const LoginHooks& h) {
    hooks() = h;
}

namespace {
std::function<bool(const QString&)>& firstPasswordPrompt() {
    static std::function<bool(const QString&)> p;
    return p;
}
} // namespace

void SetFirstPasswordPrompt(std::function<bool(const QString& operatorName)> prompt) {
    firstPasswordPrompt() = std::move(prompt);
}

QString LocalIpAddress() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    }
    return QStringLiteral("127.0.0.1");
}

TF_Login::TF_Login(QWidget* parent) : QDialog(parent), ui(new Ui::TF_Login) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    const ProductInfo& p = Product();
    setWindowTitle(p.makerShortName + p.productTitle + QStringLiteral(" ---- 操作员登录"));
    ConnectGuarded(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    ConnectGuarded(ui->btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    ConnectGuarded(ui->comAdmin, &QComboBox::currentIndexChanged, this,
                   [this] { comAdminPropertiesChange(); });
    // The form previews keys: Enter and F5 log in from any box, Esc cancels.
    ui->comAdmin->installEventFilter(this);
    ui->tpwd->installEventFilter(this);
}

TF_Login::~TF_Login() {
    delete ui;
}

void TF_Login::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Guard([this] { FormActivate(); });
}

void TF_Login::FormActivate() {
    ui->btnOK->setEnabled(true);
    {
        // Refilling the box changes its current index; unblocked, each change would look up the
        // initial password again. The single call after the block does it once for the operator
        // finally selected.
        QSignalBlocker block(ui->comAdmin);
        ui->comAdmin->clear();
        ui->comAdmin->addItems(LoginOperatorNames());
        if (ui->comAdmin->count() > 0) ui->comAdmin->setCurrentIndex(0);
    }
    comAdminPropertiesChange();
    ui->tpwd->clear();
    ui->tpwd->setFocus();
    // A "1" left by an earlier login would let this dialog be closed without one.
    session().LoginDoneFlag.clear();
}

void TF_Login::comAdminPropertiesChange() {
    ui->lMsg->clear();
    const QString name = ui->comAdmin->currentText();
    if (name.isEmpty()) return;
    if (HasInitialPassword(name)) ui->lMsg->setText(QStringLiteral("初始密码为空"));
}

void TF_Login::btnOKClick() {
    // Enter and F5 come here through handleKey and not through the button, so its disabled state
    // has to be tested here as well.
    if (!ui->btnOK->isEnabled()) return;
    const QString name = ui->comAdmin->currentText();
    const QString typed = ui->tpwd->text();
    // Tested before the password is compared: while the wait lasts even the right password is
    // refused. 0 means no wait.
    if (const int wait = PasswordWaitSeconds(name)) {
        ShowInfo(PasswordWaitText(wait));
        ui->tpwd->clear();
        return;
    }
    const std::optional<LoginRecord> op = FindLoginRecord(name);
    const bool found = op.has_value();
    const QString sn = found ? op->sn : QString(), loginName = found ? op->name : QString(),
                  roleSn = found ? op->roleSn : QString(), record = found ? op->passwordRecord : QString();
    // An unknown name and a wrong password count as the same failure and show the same text, so
    // the answer does not tell which names exist.
    if (!found || !PasswordMatches(record, typed)) {
        PasswordFailed(name, QStringLiteral("登录失败"));
        ShowInfo(QStringLiteral("用户密码不正确，请重新输入！"));
        ui->tpwd->clear();
        ui->tpwd->setFocus();
        return;
    }
    PasswordSucceeded(name);
    // When the prompt returns false the dialog stays open and the session is still untouched.
    if (firstPasswordPrompt() && !firstPasswordPrompt()(loginName)) {
        ui->tpwd->clear();
        ui->tpwd->setFocus();
        return;
    }
    ui->btnOK->setEnabled(false);
    Session& s = session();
    const bool pos = s.HandOverValue == QLatin1String("PosLogin");
    const QString ip = LocalIpAddress();
    // The operator takes over only once the login has completed: a failing upgrade leaves the
    // previous operator in place, so Cancel in a change of operator keeps him.
    if (!pos) {
        // The name is passed in because the session still holds the previous operator at this
        // point.
        WriteLogAs(loginName, QStringLiteral("登录系统"));
        if (hooks().upgrade) hooks().upgrade();
    }
    s.CurClientIp = ip;
    s.CurOperName = loginName;
    s.CurOperSn = sn;
    s.CurRoleSn = roleSn;
    s.CurDbFile = QStringLiteral("jxc.mdb");
    // Must be set before accept, which runs done and FormClose at once.
    s.LoginDoneFlag = QStringLiteral("1");
    if (hooks().applySkin) hooks().applySkin();
    accept();
}

void TF_Login::btnCancelClick() {
    // Cancelling a change of operator ("hb") must not end the program, so the flag is set before
    // reject leads to FormClose.
    if (session().ModuleCode == QLatin1String("hb")) session().LoginDoneFlag = QStringLiteral("1");
    reject();
}

void TF_Login::FormClose() {
    if (session().LoginDoneFlag != QLatin1String("1")) EndProgram(0);
}

void TF_Login::done(int r) {
    // The dialog is closed and its result stored first, since FormClose may end the program.
    QDialog::done(r);
    FormClose();
}

bool TF_Login::handleKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
        Guard([this] { btnOKClick(); });
        return true;
    case Qt::Key_Escape:
        Guard([this] { btnCancelClick(); });
        return true;
    default:
        return false;
    }
}

void TF_Login::keyPressEvent(QKeyEvent* e) {
    if (!handleKey(e->key())) QDialog::keyPressEvent(e);
}

bool TF_Login::eventFilter(QObject* o, QEvent* e) {
    // Sees the keys before the operator box or the password box does; returning true keeps a
    // handled key from acting there too.
    if (e->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(e)->key())) return true;
    return QDialog::eventFilter(o, e);
}
