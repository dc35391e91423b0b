#pragma once
// The card dialogs of the member handed over in ModuleCode: "会员换卡", "修改会员密码", the transfer's
// password prompt "输入密码" and the transfer "会员转账" itself.
#include "recorddialog.h"
#include "topup.h"

class ListModel;

namespace Ui {
class TF_Hygl_Hk;
class TF_Hygl_Pwd;
class TF_Hygl_Zz;
class TF_Hygl_Zz2;
} // namespace Ui

class TF_Hygl_Hk : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Hk(QWidget* parent = nullptr);
    ~TF_Hygl_Hk() override;
public slots:
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    Ui::TF_Hygl_Hk* ui;
    QString m_sn;
};

class TF_Hygl_Pwd : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Pwd(QWidget* parent = nullptr);
    ~TF_Hygl_Pwd() override;
public slots:
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    Ui::TF_Hygl_Pwd* ui;
    QString m_sn;
};

// Accepted only with the member's password; a wrong one keeps the prompt open.
class TF_Hygl_Zz : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Zz(QWidget* parent = nullptr);
    ~TF_Hygl_Zz() override;
public slots:
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    Ui::TF_Hygl_Zz* ui;
    QString m_sn;
};

class TF_Hygl_Zz2 : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Zz2(QWidget* parent = nullptr);
    ~TF_Hygl_Zz2() override;
    ListModel& pickList() { return *m_pick; }
    const MoneyResult& lastResult() const { return m_last; }
public slots:
    void btnOKClick();
    void btnFindClick();
    void pickFocused();

protected:
    void FormActivate() override;
    bool enterMovesOn(QWidget* focused) const override;

private:
    void showReceiver(const QString& card);
    Ui::TF_Hygl_Zz2* ui;
    ListModel* m_pick;
    QString m_sn;
    Decimal m_balance;
    MoneyResult m_last;
};
