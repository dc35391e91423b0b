#pragma once
// The gift line editor "商品信息(商品赠送)": the sales line editor with only the quantity and the
// serial numbers to enter; price 0, discount 1, the goods' own colour and its cost are written.
#include "spxs_sele.h"

class TF_Spxs_Sele2 : public TF_Spxs_Sele {
    Q_OBJECT
public:
    explicit TF_Spxs_Sele2(QWidget* parent = nullptr);

protected:
    void FormActivate() override;
    void btnOKClick() override;
    void takeQuotedPrice(Decimal) override {}
};
