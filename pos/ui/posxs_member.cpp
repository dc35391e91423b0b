// The sale screen's member panel: the member attached to the open sale, or the key legend.
#include "messages.h"
#include "possalegrid.h"
#include "posxs.h"
#include "posxs_hy.h"
#include "ui_posxs.h"
#include "uikit.h"

void TF_Posxs::clearMemberPanel() {
    for (QLabel* l : {ui->lblHyBh, ui->lblHyName, ui->lblHyLevel, ui->lblHyZk, ui->lblHyJf, ui->lblHyYe})
        l->clear();
}

void TF_Posxs::showMember() {
    const TillMember& m = m_sale.member;
    if (m.isEmpty()) {
        clearMemberPanel();
        ui->panelMember->hide();
        ui->panelLegend->show();
        m_legendChosen = true;
        m_balanceText.clear();
        return;
    }
    ui->lblHyBh->setText(m.cardNo);
    ui->lblHyName->setText(m.name);
    ui->lblHyLevel->setText(m.levelName);
    ui->lblHyZk->setText(m.levelDiscount.toString(2));
    ui->lblHyJf->setText(m.points.toString());
    ui->lblHyYe->setText(m.balance.toString(2));
    // Unlike the label, the kept text isn't formatted to two decimals.
    m_balanceText = m.balance.toString();
    ui->panelBottom->show();
    ui->panelLegend->hide();
    ui->panelMember->show();
    m_legendChosen = false;
}

void TF_Posxs::posHy() {
    auto& dlg = WindowRegistry::get<TF_Posxs_Hy>();
    dlg.setSale(&m_sale);
    m_balanceText.clear();
    Modal().run(dlg);
    dlg.setSale(nullptr);
    // The dialog's result isn't needed: the screen is redrawn from the sale either way. After a
    // cancel this also restores m_balanceText, cleared above, and after a change loadLines brings
    // in the new prices.
    showMember();
    loadLines();
    updateBottomHjje();
    ui->edtInput->setFocus();
}

void TF_Posxs::btnHideMemberClick() {
    // The button detaches the member as well as hiding the panel, so it is refused once there are
    // lines, which may carry that member's prices.
    if (m_sale.hasLines()) {
        ShowInfo(QStringLiteral("正在销售商品，不能隐藏会员信息！"));
        return;
    }
    ui->panelBottom->hide();
    m_balanceText.clear();
    m_sale.member = TillMember();
    clearMemberPanel();
    ui->panelMember->hide();
    ui->panelLegend->show();
    m_legendChosen = true;
}
