#pragma once
// "软件数据清理(系统初始化)": empties the working database for a fresh start, directly or through the
// first-use guide (system administrator only, from the maintenance page).
#include "basewindow.h"

namespace Ui {
class TF_Sjql;
}

class TF_Sjql : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Sjql(QWidget* parent = nullptr);
    ~TF_Sjql() override;

protected:
    void FormActivate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void btnOK1Click();
    void btnOK2Click();
    Ui::TF_Sjql* ui;
};
