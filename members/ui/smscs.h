#pragma once
// "短信参数定义": the SMS gateway account, the signature and the top-up and purchase templates. The
// SMS window opens it by its class name; the password is entered masked and never shown again.
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

class TF_Sms_Cs : public QDialog {
    Q_OBJECT
public:
    explicit TF_Sms_Cs(QWidget* parent = nullptr);

public slots:
    void FormShow();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit *m_edtSign, *m_edtUser, *m_edtPwd;
    QPlainTextEdit *m_memoCz, *m_memoXf;
};
