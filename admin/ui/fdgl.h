#pragma once
// "分店名设置" (the branch number and name) and "数据导出" (the branch workbook for the head office),
// both for the system administrator, from the maintenance page's branch drop-down.
#include "basewindow.h"

namespace Ui {
class TF_Fdsz;
class TF_FdExport;
} // namespace Ui

class TF_Fdsz : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Fdsz(QWidget* parent = nullptr);
    ~TF_Fdsz() override;

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_Fdsz* ui;
};

class TF_FdExport : public TF_Base {
    Q_OBJECT
public:
    explicit TF_FdExport(QWidget* parent = nullptr);
    ~TF_FdExport() override;

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_FdExport* ui;
};
