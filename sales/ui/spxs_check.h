#pragma once
// The approval dialog "单据审核确认" of a pending sale.
#include "core/spxs.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Spxs_Check;
}

class TF_Spxs_Check : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Check(QWidget* parent = nullptr);
    ~TF_Spxs_Check() override;
    // The pending list's row being approved.
    void setSale(const ListModel& list, int row);
    const ApprovalOutcome& outcome() const { return m_outcome; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_Spxs_Check* ui;
    qint64 m_id = 0;
    QHash<QString, QString> m_row;
    ApprovalOutcome m_outcome;
};
