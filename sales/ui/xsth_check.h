#pragma once
// The approval dialog "单据审核确认" of a pending customer return: refund, note and account.
#include "core/xsth.h"
#include "listwindow.h"
#include "recorddialog.h"
#include <QHash>

namespace Ui {
class TF_Xsth_Check;
}

class TF_Xsth_Check : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Check(QWidget* parent = nullptr);
    ~TF_Xsth_Check() override;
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
    Ui::TF_Xsth_Check* ui;
};
