#pragma once
// The member add and edit dialogs "增加会员信息" / "修改会员信息" (the same fields; the edit dialog is
// for the member handed over in ModuleCode), and the payment window "收费窗口" that takes a top-up's
// money. The add dialog takes a first stored value through the payment window.
#include "memberedit.h"
#include "recorddialog.h"
#include "topup.h"

class QComboBox;

namespace Ui {
class TF_Hygl_Add;
class TF_Hygl_Modi;
class TF_Hygl_Sf;
} // namespace Ui

class TMemberForm : public TRecordDialog {
    Q_OBJECT
public:
    TMemberForm(bool edit, QWidget* parent);
    // The outcome of the last save's message; shown to the operator, kept for tests.
    const SmsOutcome& lastSms() const { return m_sms; }

public slots:
    void btnSaveClick();

protected:
    void bindForm();
    void FormActivate() override;

private:
    template <class T> T* w(const char* name) const { return findChild<T*>(QString::fromLatin1(name)); }
    MemberInput input() const;
    void levelChosen();
    // The level the points give, chosen in the list; false (and the message) when no range holds them.
    bool pointsChanged();
    bool m_edit;
    bool m_filling = false;
    int m_checkedPoints = -1; // the points last looked up, so leaving the box again asks nothing twice
    QString m_sn;
    SmsOutcome m_sms;
};

class TF_Hygl_Add : public TMemberForm {
    Q_OBJECT
public:
    explicit TF_Hygl_Add(QWidget* parent = nullptr);
    ~TF_Hygl_Add() override;

private:
    Ui::TF_Hygl_Add* ui;
};

class TF_Hygl_Modi : public TMemberForm {
    Q_OBJECT
public:
    explicit TF_Hygl_Modi(QWidget* parent = nullptr);
    ~TF_Hygl_Modi() override;

private:
    Ui::TF_Hygl_Modi* ui;
};

// The amount due comes in ModuleCode as text; on a confirmed payment ModuleCode is "1" and payment()
// tells what was taken. Cancelling leaves anything else there.
class TF_Hygl_Sf : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Sf(QWidget* parent = nullptr);
    ~TF_Hygl_Sf() override;
    TopUpPayment payment() const;

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void choose(TopUpPayment::Kind kind);
    void recompute();
    Ui::TF_Hygl_Sf* ui;
    TopUpPayment::Kind m_kind = TopUpPayment::Kind::Cash;
    Decimal m_due;
    bool m_filling = false;
};

// Opens the payment window for the amount; true with the payment when it was confirmed.
bool TakePayment(Decimal due, TopUpPayment& payment);
