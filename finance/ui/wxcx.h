#pragma once
// "微信支付宝业务查询": the scan-code payment log of a period, by sale number or operator and by
// wallet; prints and exports the list and deletes single log records.
#include "statframe.h"

namespace Ui {
class TF_Wxcx;
}

class TF_Wxcx : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Wxcx(QWidget* parent = nullptr);
    ~TF_Wxcx() override;
    void search();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void btnDeleteClick();
    void btnPrintClick();

    Ui::TF_Wxcx* ui;
};
