/*
 * Edits the sender's signature, the account and the two message templates in a window built in
 * code. Activation loads the stored settings into the fields, and OK gathers them again and closes
 * the window only if saving succeeds. The password takes its own way: it is not loaded back and is
 * passed to the save beside the settings.
 */
#include "smscs.h"
#include "errorhandler.h"
#include "messages.h"
#include "smssend.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int kTemplateLength = 200;

const char* const kHelp[] = {"{hyname} 代表会员姓名，", "{hybh} 会员卡号，",
                             "{hysr} 会员生日，",       "{czje} 充值金额，",
                             "{xfje} 消费金额，",       "{czkje} 储值卡余额，",
                             "{bcjf} 本次消费积分，",   "{zjf} 总积分。",
                             "内容不能超过200个字。",   "不能出现“【”和“】”符号，否则发送将失败！"};

QPlainTextEdit* templateMemo(QWidget* parent, const QString& name) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    // Tab leaves the memo for the next field instead of typing a tab into the template.
    m->setTabChangesFocus(true);
    // Typing beyond the limit is taken back as it happens.
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m] {
        const QString t = m->toPlainText();
        // The shortened text raises textChanged again, now at 200 units, and the second call does
        // nothing.
        if (t.size() > kTemplateLength) m->setPlainText(t.left(kTemplateLength));
    });
    return m;
}
} // namespace

TF_Sms_Cs::TF_Sms_Cs(QWidget* parent) : TF_Base(parent) {
    setObjectName(QStringLiteral("TF_Sms_Cs"));
    setWindowTitle(QStringLiteral("短信参数定义"));
    auto* g = new QGridLayout(this);
    m_edtSign = new QLineEdit(this);
    m_edtSign->setObjectName("edtSign");
    m_edtSign->setMaxLength(16);
    m_edtUser = new QLineEdit(this);
    m_edtUser->setObjectName("edtUser");
    m_edtUser->setMaxLength(32);
    m_edtPwd = new QLineEdit(this);
    m_edtPwd->setObjectName("edtPwd");
    m_edtPwd->setMaxLength(32);
    m_edtPwd->setEchoMode(QLineEdit::Password);
    m_memoCz = templateMemo(this, "memoCz");
    m_memoXf = templateMemo(this, "memoXf");
    QStringList help;
    for (const char* h : kHelp)
        help << QString::fromUtf8(h);
    auto* memoHelp = new QPlainTextEdit(help.join('\n'), this);
    memoHelp->setObjectName("memoHelp");
    memoHelp->setReadOnly(true);
    auto* ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    ok->setObjectName("btnOK");
    auto* cancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    cancel->setObjectName("btnCancel");
    int row = 0;
    // Adds one labelled row and moves the counter on. After the five calls below row is 5, so the
    // help spans rows 0 to 4 and the buttons stand in row 5.
    const auto line = [&](const QString& label, QWidget* w) {
        g->addWidget(new QLabel(label, this), row, 0);
        g->addWidget(w, row++, 1);
    };
    line(QStringLiteral("短信签名："), m_edtSign);
    line(QStringLiteral("用户名："), m_edtUser);
    line(QStringLiteral("密码："), m_edtPwd);
    line(QStringLiteral("充值短信内容："), m_memoCz);
    line(QStringLiteral("消费短信内容："), m_memoXf);
    g->addWidget(memoHelp, 0, 2, row, 1);
    g->addWidget(ok, row, 1);
    g->addWidget(cancel, row, 2);
    onClick(ok, &TF_Sms_Cs::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ok, cancel);
}

void TF_Sms_Cs::FormActivate() {
    const SmsSettings s = LoadSmsSettings();
    m_edtSign->setText(s.sign);
    m_edtUser->setText(s.user);
    m_edtPwd->clear();
    // Tells that a password is stored without showing it, and that the box may stay empty to keep
    // it.
    m_edtPwd->setPlaceholderText(s.hasPassword ? QStringLiteral("（已设置，不修改请留空）") : QString());
    m_memoCz->setPlainText(s.topUpTemplate);
    m_memoXf->setPlainText(s.purchaseTemplate);
    m_edtSign->setFocus();
}

void TF_Sms_Cs::btnOKClick() {
    SmsSettings s;
    s.sign = m_edtSign->text();
    s.user = m_edtUser->text();
    s.topUpTemplate = m_memoCz->toPlainText();
    s.purchaseTemplate = m_memoXf->toPlainText();
    const Outcome o = SaveSmsSettings(s, m_edtPwd->text());
    if (!o) {
        // The field to correct is found from the wording: a message that names 用户名 leads to the
        // user box, any other to the password. Changing those messages changes where the focus
        // goes.
        ShowInfo(o.text, o.caption);
        (o.text.contains(QStringLiteral("用户名")) ? m_edtUser : m_edtPwd)->setFocus();
        return;
    }
    // Empties the box so the typed password does not remain in the closed window.
    m_edtPwd->clear();
    accept();
}

// True for single-line fields and false for the template memos, which can hold several lines.
bool TF_Sms_Cs::enterMovesOn(QWidget* focused) const {
    return qobject_cast<QLineEdit*>(focused) != nullptr;
}
