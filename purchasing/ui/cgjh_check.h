#pragma once
// The approval dialog "单据审核确认" of a pending purchase receipt, and the header editor
// "修改开单日期" that changes its date (and number), supplier, warehouse, handler, invoice and freight.
#include "core/cgjh.h"
#include "listwindow.h"
#include "recorddialog.h"
#include <QHash>

namespace Ui {
class TF_Cgjh_Check;
class TF_ModiDateJh;
}

class TF_Cgjh_Check : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Check(QWidget* parent = nullptr);
    ~TF_Cgjh_Check() override;
    // The pending list's row being approved.
    void setReceipt(const ListModel& list, int row);
    const ApprovalOutcome& outcome() const { return m_outcome; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_Cgjh_Check* ui;
    qint64 m_id = 0;
    QHash<QString, QString> m_row;
    ApprovalOutcome m_outcome;
};

class TF_ModiDateJh : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_ModiDateJh(QWidget* parent = nullptr);
    ~TF_ModiDateJh() override;
    void setReceipt(const ListModel& list, int row);

protected:
    void FormActivate() override;

private:
    void dateChanged();
    void btnSaveClick();
    Ui::TF_ModiDateJh* ui;
    QList<QWidget*> m_express, m_invoice;
    qint64 m_id = 0;
    QHash<QString, QString> m_row;
    bool m_opening = false;
};
