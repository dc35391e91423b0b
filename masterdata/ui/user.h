#pragma once
// The employee list "员工信息", its add, edit and find dialogs, and the handler picker "选择经办人"
// that document windows open from their handler button.
#include "core/user.h"
#include "listwindow.h"
#include "recorddialog.h"
#include <functional>

namespace Ui {
class TF_User;
class TF_User_Add;
class TF_User_Modi;
class TF_User_Search;
class TF_User2;
} // namespace Ui

// What a document window does with its refilled handler list: the items and the one to select.
// Windows register under their opener code ("xs", "jh", ...); null removes.
using HandlerHandBack = std::function<void(const ComboItems& handlers)>;
void SetHandlerHandBack(const QString& openerCode, HandlerHandBack handBack);
// The handler picker "..." of a document window: the employee list opened for the opener code, whose
// hand-back fills the window's handler choice.
void PickHandler(const QString& openerCode);

class TUserForm : public TRecordDialog {
    Q_OBJECT
public:
    TUserForm(bool edit, QWidget* parent);
    void setEmployee(qint64 id) { m_id = id; }

public slots:
    void FormActivate() override;
    void btnOKClick();

protected:
    void bindForm();

private:
    bool m_edit;
    qint64 m_id = -1;
};

class TF_User_Add : public TUserForm {
    Q_OBJECT
public:
    explicit TF_User_Add(QWidget* parent = nullptr);
    ~TF_User_Add() override;

private:
    Ui::TF_User_Add* ui;
};

class TF_User_Modi : public TUserForm {
    Q_OBJECT
public:
    explicit TF_User_Modi(QWidget* parent = nullptr);
    ~TF_User_Modi() override;

private:
    Ui::TF_User_Modi* ui;
};

class TF_User;
class TF_User_Search : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_User_Search(QWidget* parent = nullptr);
    ~TF_User_Search() override;
    void setList(TF_User* list) { m_list = list; }

public slots:
    void FormActivate() override;
    void btnOKClick();

private:
    Ui::TF_User_Search* ui;
    TF_User* m_list = nullptr;
};

// The employee grid's columns, shared by the list and the picker.
QList<ColumnSpec> EmployeeColumns();

class TF_User : public TListWindow {
    Q_OBJECT
public:
    explicit TF_User(QWidget* parent = nullptr);
    ~TF_User() override;
    // The find dialog's texts: name, post, phone, address (trimmed); conditions joined by OR.
    void filterData(const QStringList& texts);

public slots:
    void FormActivate() override;
    void searchKeys();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSearchClick();
    void btnAllClick();
    void btnPrintClick();
    void reload();

protected:
    void rowActivated() override { btnModiClick(); }
    bool functionKey(int key) override;

private:
    Ui::TF_User* ui;
};

class TF_User2 : public TListWindow {
    Q_OBJECT
public:
    explicit TF_User2(QWidget* parent = nullptr);
    ~TF_User2() override;

public slots:
    void FormActivate() override;
    void btnOKClick();
    void btnAddClick();
    void btnModiClick();

protected:
    void rowActivated() override { btnOKClick(); }
    bool functionKey(int key) override;

private:
    void reload();
    Ui::TF_User2* ui;
};
