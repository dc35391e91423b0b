#pragma once
// The department window "部门管理", reached from the expense and income entry forms, and its name
// dialog "部门信息". "确定" hands the chosen department back to the entry form.
#include "listwindow.h"
#include "picklists.h"
#include "recorddialog.h"
#include <functional>

namespace Ui {
class TF_Dept;
class TF_Dept_Sele;
} // namespace Ui

// What an entry form does with its refilled department list; forms register under their opener
// code ("fyjsr_add", "fyjsr_add1"); null removes.
using DeptHandBack = std::function<void(const ComboItems& departments)>;
void SetDeptHandBack(const QString& openerCode, DeptHandBack handBack);

class TF_Dept_Sele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Dept_Sele(QWidget* parent = nullptr);
    ~TF_Dept_Sele() override;
    // The row edited in "modi" mode (ModuleCode).
    void setDept(qint64 id, const QString& name);

public slots:
    void FormActivate() override;
    void btnSaveClick();

private:
    Ui::TF_Dept_Sele* ui;
    qint64 m_id = -1;
    QString m_name;
};

class TF_Dept : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Dept(QWidget* parent = nullptr);
    ~TF_Dept() override;

public slots:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();

protected:
    void rowActivated() override { btnModiClick(); }

private:
    void reload();
    Ui::TF_Dept* ui;
};
