#pragma once
// "复制客户资料到供货商信息": a new supplier made of a chosen customer.
#include "listwindow.h"

namespace Ui {
class TF_Ghsgl_Copy;
}

class TF_Ghsgl_Copy : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Copy(QWidget* parent = nullptr);
    ~TF_Ghsgl_Copy() override;

public slots:
    void FormActivate() override;
    void btnOKClick();

protected:
    void rowActivated() override { btnOKClick(); }
    bool functionKey(int key) override;

private:
    Ui::TF_Ghsgl_Copy* ui;
};
