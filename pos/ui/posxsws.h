#pragma once
// "系统小数位数设置": how many decimals of the sale total the counter's amount due keeps. Offered in
// the sale screen's system menu.
#include "basewindow.h"

class QLineEdit;
class QPushButton;

class TF_Posxsws : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Posxsws(QWidget* parent = nullptr);

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* m_edtWs;
    QPushButton* m_btnOK;
};
