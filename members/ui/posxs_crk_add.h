#pragma once
// The back office's paid-in or paid-out voucher for a cashier.
#include "basewindow.h"

namespace Ui {
class TF_Posxs_Crk_Add;
}

// The voucher entry, captioned "入款" or "出款" by the mode handed over in SubModuleCode ("r"/"c").
class TF_Posxs_Crk_Add : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Posxs_Crk_Add(QWidget* parent = nullptr);
    ~TF_Posxs_Crk_Add() override;
    bool saved() const { return m_saved; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();

    Ui::TF_Posxs_Crk_Add* ui;
    bool m_in = true;
    bool m_saved = false;
};
