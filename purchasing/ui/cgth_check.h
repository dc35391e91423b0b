#pragma once
// The approval dialog "单据审核确认" of a pending purchase return: the amount received back, the
// account and the note can still change before it is approved.
#include "core/cgth.h"
#include "listwindow.h"
#include "recorddialog.h"
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Cgth_Check : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Check(QWidget* parent = nullptr);
    // The pending list's row being approved.
    void setReturn(const ListModel& list, int row);
    const ApprovalOutcome& outcome() const { return m_outcome; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    QHash<QString, QLabel*> m_labels;
    QLineEdit *m_received, *m_note;
    QComboBox* m_account;
    QLabel *m_accountCaption, *m_dueCaption, *m_receivedCaption;
    qint64 m_id = 0;
    QHash<QString, QString> m_row;
    ApprovalOutcome m_outcome;
};
