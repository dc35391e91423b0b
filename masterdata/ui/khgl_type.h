#pragma once
// The customer types "客户类型" (the price levels) and their rename dialog "客户类型修改". The list
// hands the chosen type back to the customer form that opened it.
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Khgl_Type;
class TF_Khgl_Type_Sele;
} // namespace Ui

class TF_Khgl_Type_Sele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Type_Sele(QWidget* parent = nullptr);
    ~TF_Khgl_Type_Sele() override;
    void setType(const QString& sn, const QString& name);

public slots:
    void FormActivate() override;
    void btnSaveClick();

private:
    Ui::TF_Khgl_Type_Sele* ui;
    QString m_sn, m_name;
};

class TF_Khgl_Type : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Khgl_Type(QWidget* parent = nullptr);
    ~TF_Khgl_Type() override;

public slots:
    void FormActivate() override;
    void btnModiClick();
    void btnOKClick();

protected:
    void rowActivated() override { btnOKClick(); }

private:
    void reload();
    Ui::TF_Khgl_Type* ui;
};
