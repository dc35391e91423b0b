/*
 * The list window and three record dialogs, each owning a pointer to its own generated form. The
 * modify and opening-amount dialogs work on one existing account, named by a code the caller hands
 * over through setAccount; the add dialog needs none.
 */
#pragma once
// The account window "现金银行期初建账" with its add, modify and opening-amount dialogs.
#include "core/yhzh.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Yhzh;
class TF_Yhzh_Add;
class TF_Yhzh_Modi;
class TF_Yhzh_Qcjz;
} // namespace Ui

class TF_Yhzh_Add : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Add(QWidget* parent = nullptr);
    ~TF_Yhzh_Add() override;

protected:
    void FormActivate() override;

private:
    void btnSaveClick();
    Ui::TF_Yhzh_Add* ui;
};

class TF_Yhzh_Modi : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Modi(QWidget* parent = nullptr);
    ~TF_Yhzh_Modi() override;
    // Just stores the code and loads nothing, so call it before the dialog is run. A dialog that
    // is reused keeps the former code until the next call.
    void setAccount(const QString& sn) { m_sn = sn; }

protected:
    void FormActivate() override;

private:
    void btnSaveClick();
    Ui::TF_Yhzh_Modi* ui;
    // Empty until setAccount is called.
    QString m_sn;
};

class TF_Yhzh_Qcjz : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Qcjz(QWidget* parent = nullptr);
    ~TF_Yhzh_Qcjz() override;
    // Same contract as in the modify dialog: set the account first, then run the dialog.
    void setAccount(const QString& sn) { m_sn = sn; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_Yhzh_Qcjz* ui;
    QString m_sn;
};

class TF_Yhzh : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Yhzh(QWidget* parent = nullptr);
    ~TF_Yhzh() override;

protected:
    void FormActivate() override;
    void rowActivated() override;
    void hideEvent(QHideEvent* e) override;

private:
    void reload();
    void btnAddClick();
    void btnModiClick();
    void btnQcjeClick();
    void btnDeleClick();
    Ui::TF_Yhzh* ui;
};
