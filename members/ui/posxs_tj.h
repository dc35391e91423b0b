#pragma once
// "POS 商品销售统计": the counter's sales of a period per goods, and the detail of one goods.
#include "statframe.h"

namespace Ui {
class TF_Posxs_Tj;
}

class TF_Posxs_Tj : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Tj(QWidget* parent = nullptr);
    ~TF_Posxs_Tj() override;

    void btnDetailClick();
    void btnPrintClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void applyColumnRights() override;

private:
    Ui::TF_Posxs_Tj* ui;
};
