#pragma once
// The supplier-type window "基本资料设置" (供货商类型设置); "退出" hands the current type back to the
// supplier form that opened it, Esc leaves the form as it was.
#include "flatlist.h"

namespace Ui {
class TF_Ghsgl_Type;
}

class TF_Ghsgl_Type : public TFlatListWindow {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Type(QWidget* parent = nullptr);
    ~TF_Ghsgl_Type() override;

public slots:
    void btnExitClick() override;

private:
    Ui::TF_Ghsgl_Type* ui;
};
