#pragma once
// "POS 出入款管理": the till's cash paid in and out of a period, and the back office's own paid-in
// and paid-out vouchers for a cashier ("入款", "出款" open TF_Posxs_Crk_Add).
#include "statframe.h"

namespace Ui {
class TF_Posxs_Crk;
}

class TF_Posxs_Crk : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Crk(QWidget* parent = nullptr);
    ~TF_Posxs_Crk() override;
    void search();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void enter(const QString& mode);
    void btnPrintClick();

    Ui::TF_Posxs_Crk* ui;
};
