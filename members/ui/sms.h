#pragma once
// "发送短信": one message, filled in per member, to the members picked for a batch, sent off the
// user-interface thread with progress and cancel; and the log of every message to members with
// delete, delete all, export, the settings and resend.
#include "basewindow.h"

class ListModel;
class SmsCampaign;
struct SmsJob;

namespace Ui {
class TF_Sms;
}

class TF_Sms : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Sms(QWidget* parent = nullptr);
    ~TF_Sms() override;

    ListModel& recipients() { return *m_recipients; }
    ListModel& picker() { return *m_picker; }
    ListModel& log() { return *m_log; }
    QString batchNo() const { return m_batchNo; }

public slots:
    void btnAddClick();
    void btnPickOKClick();
    void hidePicker();
    void btnRemoveClick();
    void btnSendClick();
    void searchPicker();
    void searchLog();
    void btnDeleClick();
    void btnDeleAllClick();
    void btnParamsClick();
    void btnResendClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool FormCloseQuery() override;

private:
    void newBatch();
    void loadRecipients();
    void dateChanged();
    void bindPageKeys();
    // Sends the jobs on the campaign's thread behind a progress box; false when cancelled.
    QList<SmsJob> runCampaign(QList<SmsJob> jobs);
    bool send();

    Ui::TF_Sms* ui;
    ListModel *m_recipients, *m_picker, *m_log;
    QString m_batchNo;
    QDate m_batchDay;
    bool m_loading = false;
};
