#pragma once
// "短信参数定义": the SMS gateway account, the signature and the top-up and purchase templates. The
// SMS window opens it by its class name; the password is entered masked and never shown again.
#include "basewindow.h"

class QLineEdit;
class QPlainTextEdit;

class TF_Sms_Cs : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Sms_Cs(QWidget* parent = nullptr);

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;
    bool enterMovesOn(QWidget* focused) const override;

private:
    QLineEdit *m_edtSign, *m_edtUser, *m_edtPwd;
    QPlainTextEdit *m_memoCz, *m_memoXf;
};
