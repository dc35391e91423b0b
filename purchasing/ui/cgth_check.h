#pragma once
// The approval dialog "单据审核确认" of a pending purchase return: the amount received back, the
// account and the note can still change before it is approved.
#include "core/cgth.h"
#include "listwindow.h"
#include "recorddialog.h"
#include <QHash>

namespace Ui {
class TF_Cgth_Check;
}

class TF_Cgth_Check : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Check(QWidget* parent = nullptr);
    ~TF_Cgth_Check() override;
    // The pending list's row being approved.
    void setReturn(const ListModel& list, int row);
    const ApprovalOutcome& outcome() const { return m_outcome; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_Cgth_Check* ui;
    qint64 m_id = 0;
    QHash<QString, QString> m_row;
    ApprovalOutcome m_outcome;
};
