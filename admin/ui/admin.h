#pragma once
// "操作员设置": the operator list with its quick search, add, edit, delete and copy-and-paste, and
// the two record dialogs.
#include "core/admin.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Admin;
class TF_Admin_Add;
} // namespace Ui
class QMenu;

// "增加操作员" and, in edit mode, "修改操作员".
class TF_Admin_Add : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Admin_Add(QWidget* parent = nullptr);
    ~TF_Admin_Add() override;

public slots:
    void FormActivate() override;
    virtual void saveValue();

protected:
    // The role list in id order, each item carrying its code.
    void fillRoles();
    OperatorEntry entry() const;
    Ui::TF_Admin_Add* ui;
};

class TF_Admin_Modi : public TF_Admin_Add {
    Q_OBJECT
public:
    explicit TF_Admin_Modi(QWidget* parent = nullptr);
    struct Row {
        int id = 0;
        QString sn, name, roleName, zreoje;
    };
    void setRow(const Row& row) { m_row = row; }

public slots:
    void FormActivate() override;
    void saveValue() override;

private:
    Row m_row;
};

class TF_Admin : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Admin(QWidget* parent = nullptr);
    ~TF_Admin() override;

public slots:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSearchClick();
    void actCopyClick();
    void actPasteClick();
    // The right mouse button on the grid: paste is offered once something was copied.
    void showGridMenu(const QPoint& at);

protected:
    bool functionKey(int key) override;
    void rowActivated() override { btnModiClick(); }

private:
    void reload();
    Ui::TF_Admin* ui;
    QMenu* m_menu;
};
