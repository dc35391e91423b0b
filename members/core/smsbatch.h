#pragma once
// The SMS window's rules: a batch of one message to picked members under one SM number, sent off the
// user-interface thread with each member's outcome kept in the log, and the log of every message
// that went to members with delete, delete all and resend.
//
// A batch being put together is its rows in jxc_smshy under the number, of the current operator,
// with no time yet. Sending writes the batch row in jxc_sms and gives every recipient row its time,
// its full text and its outcome (sms_zt): "发送成功", the gateway's rejection, the failure, or
// "未发送（已取消）" for the ones a cancel kept back.
#include "messages.h"
#include "smssend.h"
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantList>
#include <atomic>

inline const QString kSmsGreeting = QStringLiteral("尊敬的{hyname}您好：");
inline const QString kSmsCancelledStatus = QStringLiteral("未发送（已取消）");
inline const QString kSmsSentStatus = QStringLiteral("发送成功");

// A new SM number of the day.
QString NewSmsBatchNo(const QDate& day);
// Whether a settings row holds both an account name and a password.
bool SmsAccountSet();

// The batch's recipient rows of the current operator: id, gl_djh, hy_sn, hy_bh, hy_name, hy_mobile,
// hy_sr, hy_address, in the order they were added.
QString SmsRecipientsSql(const QString& batchNo, QVariantList& params);
// The picker: enabled members with a mobile number, the walk-in member left out, whose name, short
// code, code, card number, mobile or address holds the text; by member code.
QString SmsPickerSql(const QString& text, QVariantList& params);
// Adds one row per member (in member-code order; a member given twice gets two rows). "请选择会员！"
// with none. When another operator's batch already holds the number and none of this operator's
// rows does, a new number of the day is drawn first and handed back in batchNo.
Outcome AddSmsRecipients(QString& batchNo, const QDate& day, const QStringList& memberSns);
void RemoveSmsRecipient(int rowId);
// The batch's pending rows of this operator, in both tables, under a new number.
void MoveSmsBatch(const QString& fromNo, const QString& toNo);
// Forgets the batch: this operator's pending rows of it in both tables.
void DropSmsBatch(const QString& batchNo);
int SmsRecipientCount(const QString& batchNo);

// One message of a batch (or a resend): what to send where, and how it went.
struct SmsJob {
    int rowId = 0; // the jxc_smshy row (0 for a resend: its row is written with the outcome)
    QString batchNo, memberSn, name, mobile, text;
    SmsRequest request;
    SmsOutcome outcome;
    bool attempted = false;
};

// The refusals before a batch goes out: "单据中会员信息，不能保存！", "请输入短信内容！",
// "您还没有定义短信参数，\r\n\r\n请在“已发短信”界面定义短信参数！".
Outcome CheckSmsBatch(const QString& batchNo, const QString& message);
// Writes the batch row (number, day, the message as typed, operator) and "增加短信单..." to the
// operation log, and makes every recipient's message: placeholders filled from the member, the
// signature appended.
QList<SmsJob> StartSmsBatch(const QString& batchNo, const QDate& day, const QString& message);
// Gives the job's row its time, text and outcome (a resend writes its copy row under its number).
void RecordSmsJob(const SmsJob& job);
// What the operator is shown when the batch is over: "短信发送成功，共n个会员" only when every
// message was accepted; otherwise how many went out and, per member, why the others did not.
QString SmsBatchResultText(const QList<SmsJob>& jobs);

// The log tab: messages whose time lies in the days (the end day whole) and whose number, text,
// member code, short code, name, card number or mobile holds the text; by number descending, then
// member code. Columns id, gl_djh, sms_rq, hy_sn, hy_bh, hy_name, hy_mobile, hy_sr, hy_address,
// sms_note, a_name, sms_zt.
QString SmsLogSql(const QString& fromDay, const QString& toDay, const QString& text, QVariantList& params);
// Deletes the row, and its batch row once no message of that number is left.
void DeleteSmsLogRow(int rowId);
// Deletes every message that was sent (batches being put together stay) and the batch rows left
// without messages.
void DeleteAllSmsLog();
// The stored text again to the stored mobile, under a new SM number; false when the row is gone.
bool PrepareSmsResend(int rowId, SmsJob* job);

// Sends jobs one after the other on a thread of its own; each outcome is recorded on the thread
// that started the run, which also hears of the progress. cancel() keeps back the messages not yet
// begun (the one under way finishes); they are recorded as cancelled when the run ends.
class SmsCampaign : public QObject {
    Q_OBJECT
public:
    explicit SmsCampaign(QList<SmsJob> jobs, QObject* parent = nullptr);
    ~SmsCampaign() override;
    void start();
    void cancel() { m_cancel = true; }
    bool finished() const { return m_finished; }
    // Starts and waits in a local event loop until the run is over.
    void runAndWait();
    const QList<SmsJob>& jobs() const { return m_jobs; }

signals:
    void progressed(int done, int total);
    void done();

private:
    void onPosted(int index, const SmsOutcome& outcome);
    void onThreadOver();

    QList<SmsJob> m_jobs;
    std::atomic<bool> m_cancel{false};
    bool m_finished = false;
    int m_done = 0;
    QThread* m_thread = nullptr;
};
