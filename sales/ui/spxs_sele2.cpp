/*
 * Turns the sales line editor into the gift editor by letting the base fill the form, then hiding
 * the money fields and reloading quantity and serials from the gift line. Saving goes through
 * WriteGiftLine with those two values.
 */
#include "spxs_sele2.h"
#include "core/spxs_gift.h"
#include "ui_spxs_sele.h"
#include <QComboBox>

using namespace sales;

TF_Spxs_Sele2::TF_Spxs_Sele2(QWidget* parent) : TF_Spxs_Sele(parent) {
    setObjectName("TF_Spxs_Sele2");
    setWindowTitle(QStringLiteral("商品信息(商品赠送)"));
}

void TF_Spxs_Sele2::FormActivate() {
    TF_Spxs_Sele::FormActivate();
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->tdj, ui->btnPrice, ui->lblPrice, ui->tdzl, ui->lblDzl, ui->lblZhdj, ui->lblZhdjValue,
             ui->ttax, ui->lblTax, ui->ttaxdj, ui->lblTaxdj, ui->tzje, ui->lblZje, ui->tlsj, ui->lblLsj})
        w->setVisible(false);
    // The colour is the goods record's own.
    const GoodsFacts g = ReadGoodsFacts(m_target.goodsSn, m_target.warehouseSn);
    // Replaces the colour list that the base has just filled, so this must follow the base call.
    ui->comColor->clear();
    ui->comColor->addItem(g.color);
    ui->comColor->setEnabled(false);
    const GiftValues v = OpenGiftLine(m_target);
    // The base has already cleared m_opening, so blocked signals keep this fill from being handled
    // as typing.
    ui->mSerials->blockSignals(true);
    ui->mSerials->setPlainText(QString(v.serials).replace("\r\n", "\n"));
    ui->mSerials->blockSignals(false);
    ui->tsl->setText(v.qty.toString());
    ui->cxPage->setCurrentIndex(0);
    ui->tsl->setFocus();
}

void TF_Spxs_Sele2::btnOKClick() {
    GiftValues v;
    v.qty = Decimal::fromString(ui->tsl->text());
    v.serials = ui->mSerials->toPlainText();
    if (!refuse(WriteGiftLine(m_target, v))) return;
    accept();
}
