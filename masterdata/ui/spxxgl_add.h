#pragma once
// "增加商品": a new goods record. Opened by the goods window (it stays open for the next record) and
// by the purchase windows (it closes and hands the new code back in PickedKey).
#include "goodsform.h"

namespace Ui {
class TF_Spxxgl_Add;
}

class TF_Spxxgl_Add : public TGoodsForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Add(QWidget* parent = nullptr);
    ~TF_Spxxgl_Add() override;
    // Run after each record saved while the form stays open (the goods window reloads then).
    std::function<void()> onSaved;

public slots:
    void FormActivate() override;
    void btnSaveClick();

protected:
    void classChosen() override;
    bool mayOpenClassPanel() override;

private:
    void proposeCode();
    Ui::TF_Spxxgl_Add* ui;
};
