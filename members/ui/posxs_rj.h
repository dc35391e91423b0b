#pragma once
// "日结管理": the counter's settlements of a period, a new settlement of every receipt not settled
// yet, its detail, the printed list and the export.
#include "statframe.h"

namespace Ui {
class TF_Posxs_Rj;
}

class TF_Posxs_Rj : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Rj(QWidget* parent = nullptr);
    ~TF_Posxs_Rj() override;

    void btnRjClick();
    void btnDetailClick();
    void btnPrintClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    Ui::TF_Posxs_Rj* ui;
};
