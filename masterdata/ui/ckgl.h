/*
 * Declares the warehouse list window and its three dialogs. Add and edit derive from one form
 * class that differs only by a flag, while the find dialog just returns its criteria. The list
 * opens the dialogs and passes the edit form a warehouse code before running it.
 */
#pragma once
// The warehouse list "仓库管理", its add, edit and find dialogs. Each warehouse carries the operators
// allowed in it, ticked in a tree of the operators.
#include "core/ckgl.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Ckgl;
class TF_Ckgl_Add;
class TF_Ckgl_Modi;
class TF_Ckgl_Search;
} // namespace Ui

class TWarehouseForm : public TRecordDialog {
    Q_OBJECT
public:
    TWarehouseForm(bool edit, QWidget* parent);
    void setWarehouse(const QString& sn) { m_sn = sn; }

public slots:
    void FormActivate() override;
    void btnSaveClick();

protected:
    void bindForm();

private:
    // Fixed at construction: true loads and updates the warehouse m_sn, false adds a new one and
    // ignores m_sn.
    bool m_edit;
    QString m_sn;
};

class TF_Ckgl_Add : public TWarehouseForm {
    Q_OBJECT
public:
    explicit TF_Ckgl_Add(QWidget* parent = nullptr);
    ~TF_Ckgl_Add() override;

private:
    Ui::TF_Ckgl_Add* ui;
};

class TF_Ckgl_Modi : public TWarehouseForm {
    Q_OBJECT
public:
    explicit TF_Ckgl_Modi(QWidget* parent = nullptr);
    ~TF_Ckgl_Modi() override;

private:
    Ui::TF_Ckgl_Modi* ui;
};

class TF_Ckgl_Search : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Ckgl_Search(QWidget* parent = nullptr);
    ~TF_Ckgl_Search() override;
    WarehouseFind find() const;

private:
    Ui::TF_Ckgl_Search* ui;
};

class TF_Ckgl : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Ckgl(QWidget* parent = nullptr);
    ~TF_Ckgl() override;

public slots:
    void FormActivate() override;
    void searchKeys();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSearchClick();
    void btnAllClick();
    void btnPrintClick();

protected:
    // Activating a row opens it for editing, as the edit button does.
    void rowActivated() override { btnModiClick(); }
    bool functionKey(int key) override;

private:
    // The current statement again.
    void reload();
    Ui::TF_Ckgl* ui;
    // The statement last run and its bound values; they belong together and are replaced together.
    QString m_sql;
    QVariantList m_params;
};
