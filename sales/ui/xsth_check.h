#pragma once
// The approval dialog "单据审核确认" of a pending customer return: refund, note and account.
#include "core/xsth.h"
#include "listwindow.h"
#include "recorddialog.h"
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;

class TF_Xsth_Check : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Check(QWidget* parent = nullptr);
    // The pending list's row being approved.
    void setReturn(const ListModel& list, int row);
    const ApprovalOutcome& outcome() const { return m_outcome; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    qint64 m_id = 0;
    QHash<QString, QString> m_row;
    ApprovalOutcome m_outcome;
    QLabel* m_info;
    QLineEdit *m_due, *m_refund, *m_note;
    QComboBox* m_account;
    QLabel* m_accountLabel;
};
