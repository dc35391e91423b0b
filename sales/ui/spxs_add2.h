#pragma once
// The gift goods picker "增加商品(商品赠送)": the sales goods picker over the goods marked as gifts,
// with the gift line editor for its lines.
#include "spxs_add.h"

class TF_Spxs_Add2 : public TF_Spxs_Add {
    Q_OBJECT
public:
    explicit TF_Spxs_Add2(QWidget* parent = nullptr);

protected:
    void FormActivate() override;
    TF_Spxs_Sele& lineEditor() override;
};
