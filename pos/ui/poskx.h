#pragma once
// "客显设置": the serial port of the customer display on this till, and a test that shows an
// amount on the display of the port chosen.
#include "basewindow.h"

namespace Ui {
class TF_Poskx;
}
class QLineEdit;

class TF_Poskx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Poskx(QWidget* parent = nullptr);
    ~TF_Poskx() override;

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    void test(QLineEdit* amount);
    Ui::TF_Poskx* ui;
};
