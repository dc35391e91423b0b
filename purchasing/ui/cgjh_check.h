#pragma once
// The approval dialog "单据审核确认" of a pending purchase receipt, and the header editor
// "修改开单日期" that changes its date (and number), supplier, warehouse, handler, invoice and freight.
#include "core/cgjh.h"
#include "listwindow.h"
#include "recorddialog.h"
#include <QHash>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Cgjh_Check : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Check(QWidget* parent = nullptr);
    // The pending list's row being approved.
    void setReceipt(const ListModel& list, int row);
    const ApprovalOutcome& outcome() const { return m_outcome; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    QHash<QString, QLabel*> m_labels;
    QLineEdit *m_paid, *m_note;
    QComboBox *m_settle, *m_account;
    QLabel *m_accountCaption, *m_payableCaption, *m_paidCaption;
    QPushButton *m_ok, *m_cancel;
    qint64 m_id = 0;
    QHash<QString, QString> m_row;
    ApprovalOutcome m_outcome;
};

class TF_ModiDateJh : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_ModiDateJh(QWidget* parent = nullptr);
    void setReceipt(const ListModel& list, int row);

protected:
    void FormActivate() override;

private:
    void dateChanged();
    void btnSaveClick();
    QLabel* m_number;
    QDateEdit* m_date;
    QComboBox *m_warehouse, *m_supplier, *m_user;
    QLineEdit *m_freight, *m_packing, *m_invoiceNo, *m_invoiceAmount;
    QCheckBox* m_shopPays;
    QList<QWidget*> m_express, m_invoice;
    QPushButton *m_save, *m_exit;
    qint64 m_id = 0;
    QHash<QString, QString> m_row;
    bool m_opening = false;
};
