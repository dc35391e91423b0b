// The sale window's online payment: "微信收款(F6)" hands the sale's number and received amount to
// the payment dialog and takes back the amount the gateway confirmed.
#include "messages.h"
#include "session.h"
#include "spxs.h"
#include "ui_spxs.h"
#include "uikit.h"
#include "wxfk.h"
#include <QPushButton>

void TF_Spxs::addOnlinePayButton() {
    m_btnWxfk = new QPushButton(QStringLiteral("微信收款(F6)"), this);
    m_btnWxfk->setObjectName(QStringLiteral("btnWxfk"));
    ui->layout_24->insertWidget(ui->layout_24->indexOf(ui->btnPreview) + 1, m_btnWxfk);
    m_btnWxfk->hide();
    onClick(m_btnWxfk, &TF_Spxs::btnWxfkClick);
}

void TF_Spxs::btnWxfkClick() {
    if (!hasLines()) {
        ShowInfo(QStringLiteral("单据中没有业务发生，不能收款！"));
        return;
    }
    Session& s = session();
    s.OnlinePayDocNo = docNo();
    s.HandOverAmount = ui->tssje->text();
    s.HandOverFlag = QStringLiteral("spxs");
    WindowRegistry::showModal<TF_Wxfk>();
    // The dialog leaves the text as it was unless the gateway confirmed a payment.
    ui->tssje->setText(s.HandOverAmount);
    s.OnlinePayDocNo.clear();
    s.HandOverAmount.clear();
    s.HandOverFlag.clear();
}
