#pragma once
// The type list "类型" of the expense or income entry dialog that opened it (OpenerCode "add" for
// expenses, "add1" for income) and its editor "类型设置".
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Fylx;
class TF_Fylx_Sele;
} // namespace Ui

class TF_Fylx_Sele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Fylx_Sele(QWidget* parent = nullptr);
    ~TF_Fylx_Sele() override;
    // The type edited; id 0 adds a type of the kind given.
    void setType(bool income, qint64 id, const QString& name = QString(), const QString& note = QString());

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_Fylx_Sele* ui;
    bool m_income = false;
    qint64 m_id = 0;
    QString m_name, m_note;
};

class TF_Fylx : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Fylx(QWidget* parent = nullptr);
    ~TF_Fylx() override;

protected:
    void FormActivate() override;
    void rowActivated() override { btnModiClick(); }

private:
    bool income() const;
    void reload();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    Ui::TF_Fylx* ui;
};
