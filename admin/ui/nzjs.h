#pragma once
// "年终结算": closes the business of a year and of every year before it (system administrator only,
// from the maintenance page).
#include "basewindow.h"

namespace Ui {
class TF_Nzjs;
}

class TF_Nzjs : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Nzjs(QWidget* parent = nullptr);
    ~TF_Nzjs() override;

protected:
    void FormActivate() override;

private:
    void btn_OKClick();
    void btn_ExportClick();
    void reload();
    Ui::TF_Nzjs* ui;
};
