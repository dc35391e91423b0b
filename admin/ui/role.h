#pragma once
// "角色管理": the role list, and the two dialogs that edit a role's name and its rights in a tree of
// check boxes.
#include "core/role.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Role;
class TF_Role_Add;
} // namespace Ui
class QTreeWidgetItem;

// "增加角色" and, in edit mode, "修改角色".
class TF_Role_Add : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Role_Add(QWidget* parent = nullptr);
    ~TF_Role_Add() override;
    // The ticks of the tree, group by group in display order.
    RightTicks ticks() const;
    void setTicks(const RightTicks& ticks);

public slots:
    void FormActivate() override;
    void setChkTree();
    void chkAllClick();
    virtual void saveValue();

protected:
    Ui::TF_Role_Add* ui;
};

class TF_Role_Modi : public TF_Role_Add {
    Q_OBJECT
public:
    explicit TF_Role_Modi(QWidget* parent = nullptr);
    void setRoleId(int id) { m_id = id; }

public slots:
    void FormActivate() override;
    void saveValue() override;

private:
    int m_id = 0;
};

class TF_Role : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Role(QWidget* parent = nullptr);
    ~TF_Role() override;

public slots:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();

protected:
    void rowActivated() override { btnModiClick(); }

private:
    void reload();
    Ui::TF_Role* ui;
};
