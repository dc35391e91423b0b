#pragma once
// "帐套管理": the account-set catalogue with its four dialogs (add, edit, back up, restore). While it
// is open the main connection is closed; closing it connects again.
#include "basewindow.h"
#include "core/ztgl.h"

class ProgressTicker;

namespace Ui {
class TF_Ztgl;
class TF_Ztgl_Add;
class TF_Ztgl_BackUp;
} // namespace Ui

class TF_Ztgl : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Ztgl(QWidget* parent = nullptr);
    ~TF_Ztgl() override;
    // The set of the list's current row (id 0 when the list is empty).
    AccountSet current() const;
    void reload();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btnBackUpClick();
    void btnRestoreClick();
    Ui::TF_Ztgl* ui;
    QList<AccountSet> m_sets;
};

// "建立新帐套" and "修改帐套" share their fields.
class TF_Ztgl_Add : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Ztgl_Add(QWidget* parent = nullptr);
    ~TF_Ztgl_Add() override;

protected:
    void FormActivate() override;
    virtual Outcome saveValue();
    Ui::TF_Ztgl_Add* ui;

private:
    void btnOKClick();
};

class TF_Ztgl_Modi : public TF_Ztgl_Add {
    Q_OBJECT
public:
    explicit TF_Ztgl_Modi(QWidget* parent = nullptr);

protected:
    void FormActivate() override;
    Outcome saveValue() override;
};

// "帐套数据备份到文件" and "从备份文件恢复帐套数据" share their layout.
class TF_Ztgl_BackUp : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Ztgl_BackUp(QWidget* parent = nullptr);
    ~TF_Ztgl_BackUp() override;

protected:
    void FormActivate() override;
    virtual QString choosePath();
    virtual Outcome run(const AccountSet& set, const QString& path);
    Ui::TF_Ztgl_BackUp* ui;

private:
    void btnOKClick();
    ProgressTicker* m_progress;
};

class TF_Ztgl_Restore : public TF_Ztgl_BackUp {
    Q_OBJECT
public:
    explicit TF_Ztgl_Restore(QWidget* parent = nullptr);

protected:
    QString choosePath() override;
    Outcome run(const AccountSet& set, const QString& path) override;
};
