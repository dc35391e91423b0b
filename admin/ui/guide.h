#pragma once
// "使用向导": leads a new shop through its first set-up in five steps: how the system is used, the
// company, clearing the demonstration data, the base records and the first stock. Opened from data
// clearing.
#include "basewindow.h"

namespace Ui {
class TF_Guide;
}

class TF_Guide : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Guide(QWidget* parent = nullptr);
    ~TF_Guide() override;

protected:
    void FormActivate() override;

private:
    void showStep(int step);
    void step1Click();
    void next2Click();
    void next3Click();
    void finishClick();
    Ui::TF_Guide* ui;
};
