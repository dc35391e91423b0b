/*
 * Builds a small dialog in code for one setting, the number of decimals kept. Each activation
 * loads the current value; confirming passes the typed number to SavePosDecimalPlaces, shows its
 * answer whether it succeeded or not, and closes only on success.
 */
#include "posxsws.h"
#include "core/posfk.h"
#include "posfk.h"
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TF_Posxsws::TF_Posxsws(QWidget* parent) : TF_Base(parent) {
    setObjectName(QStringLiteral("TF_Posxsws"));
    setWindowTitle(QStringLiteral("系统小数位数设置"));
    auto* g = new QGridLayout(this);
    m_edtWs = new QLineEdit(this);
    m_edtWs->setObjectName("edtWs");
    m_edtWs->setMaxLength(2);
    // A minus sign may be typed so that it can be refused with its message.
    m_edtWs->setValidator(new QIntValidator(-9, 9, m_edtWs));
    m_btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    m_btnOK->setObjectName("btnOK");
    auto* cancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    cancel->setObjectName("btnCancel");
    g->addWidget(new QLabel(QStringLiteral("本系统使用的小数位数是："), this), 0, 0);
    g->addWidget(m_edtWs, 0, 1);
    g->addWidget(m_btnOK, 1, 0);
    g->addWidget(cancel, 1, 1);
    onClick(m_btnOK, &TF_Posxsws::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(m_btnOK, cancel);
}

void TF_Posxsws::FormActivate() {
    m_edtWs->setText(PosDecimalPlaces());
    m_edtWs->setFocus();
    m_edtWs->selectAll();
}

void TF_Posxsws::btnOKClick() {
    bool ok = false;
    const int places = m_edtWs->text().trimmed().toInt(&ok);
    // toInt gives 0 when it fails, and 0 would pass for a real choice, so an empty field or a lone
    // minus sign goes on as -1, like a typed negative.
    const Outcome o = SavePosDecimalPlaces(ok ? places : -1);
    ShowInfo(o.text, o.caption);
    if (o) accept();
}

void TF_Posxsws::keyPressEvent(QKeyEvent* e) {
    if (!EnterConfirms(e, m_btnOK)) TF_Base::keyPressEvent(e);
}
