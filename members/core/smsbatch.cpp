/*
 * Collects recipients into a batch, makes each one's message, sends the messages on a worker
 * thread and keeps the log. A jxc_smshy row with an empty sms_rq is pending; RecordSmsJob fills
 * that column, and the same row is then a log entry. The order of calls is AddSmsRecipients,
 * CheckSmsBatch, StartSmsBatch, a SmsCampaign over the returned jobs, then SmsBatchResultText.
 * Counting, moving and dropping pending rows are limited to the current operator.
 */
#include "smsbatch.h"
#include "clock.h"
#include "dataaccess.h"
#include "dberror.h"
#include "members.h"
#include "numbering.h"
#include "oplog.h"
#include "session.h"
#include "settingscache.h"
#include "sqlcontains.h"
#include "textutil.h"
#include "transaction.h"
#include <QEventLoop>

namespace {
QString op() {
    return session().CurOperName;
}

// Null counts as pending just like empty text. Without this condition, statements meant for an
// unsent batch would also reach log entries under the same number.
const QString kPending = QStringLiteral("coalesce(sms_rq, '') = ''");
} // namespace

QString NewSmsBatchNo(const QDate& day) {
    return GetNewDocNoForDate("jxc_smshy", "gl_djh", "SM", day);
}

bool SmsAccountSet() {
    // A count begins with 0 only when it is 0, so 1 and 10 both give true.
    return !GetSqlValue("select count(*) from jxc_smscs where coalesce(sms_user, '') <> '' and "
                        "coalesce(sms_pwd, '') <> ''")
                .startsWith('0');
}

QString SmsRecipientsSql(const QString& batchNo, QVariantList& params) {
    params << batchNo << op();
    // The left join keeps recipients whose member record is gone. StartSmsBatch reads these
    // columns by position, so a changed order must be followed there.
    return QStringLiteral(
        "select s.id, s.gl_djh, s.hy_sn, m.hy_bh, m.hy_name, s.hy_mobile, m.hy_sr, m.hy_address "
        "from jxc_smshy s left join jxc_hyxx m on m.hy_sn = s.hy_sn "
        "where s.gl_djh = ? and s.a_name = ? and coalesce(s.sms_rq, '') = '' order by s.id");
}

QString SmsPickerSql(const QString& text, QVariantList& params) {
    params << kWalkInMemberSn;
    QString sql =
        QStringLiteral("select hy_sn, hy_bh, hy_name, hy_mobile, hy_sr, hy_address from jxc_hyxx "
                       "where hy_sn <> ? and coalesce(hy_status, 0) <> 0 and coalesce(hy_mobile, '') <> ''");
    const QString key = ReplaceSpecialChars(text.trimmed());
    if (!key.isEmpty())
        sql += QStringLiteral(" and ") +
               ContainsAnyOf({"hy_name", "hy_jm", "hy_sn", "hy_bh", "hy_mobile", "hy_address"}, key, params);
    return sql + QStringLiteral(" order by hy_sn");
}

Outcome AddSmsRecipients(QString& batchNo, const QDate& day, const QStringList& memberSns) {
    if (memberSns.isEmpty()) return Outcome::refuse(QStringLiteral("请选择会员！"));
    // Recipients are read back by id, so sorting before the inserts gives member-code order within
    // one call; rows of a later call come after them.
    QStringList ordered = memberSns;
    std::sort(ordered.begin(), ordered.end());
    Transaction t;
    // Two operators who opened the window at the same time drew the same number: whoever adds
    // second draws again, so that no batch takes in rows of another one.
    const bool taken = !GetSqlValue("select 1 from jxc_smshy where gl_djh = ? and not (a_name = ? and " +
                                        kPending + ") limit 1",
                                    {batchNo, op()})
                            .isEmpty() ||
                       !GetSqlValue("select 1 from jxc_sms where gl_djh = ? limit 1", {batchNo}).isEmpty();
    // The caller must go on with batchNo as it stands after this call, since the rows are stored
    // under it. An already sent row or a jxc_sms row under the number also makes it taken.
    if (taken) batchNo = NewSmsBatchNo(day);
    for (const QString& sn : ordered) {
        // The mobile number is copied into the row, so a later change to the member does not alter
        // this batch.
        const QString mobile =
            GetSqlValue("select hy_mobile from jxc_hyxx where hy_sn = ? order by id limit 1", {sn}).trimmed();
        RunSql("insert into jxc_smshy (gl_djh, hy_sn, hy_mobile, sms_rq, sms_note, a_name, sms_zt) "
               "values (?, ?, ?, '', '', ?, '')",
               {batchNo, sn, mobile, op()});
    }
    t.commit();
    return Outcome::success();
}

void RemoveSmsRecipient(int rowId) {
    // The pending condition keeps an outdated row id from deleting a log entry once the message
    // has been recorded.
    RunSql("delete from jxc_smshy where id = ? and " + kPending, {rowId});
}

void MoveSmsBatch(const QString& fromNo, const QString& toNo) {
    Transaction t;
    RunSql("update jxc_smshy set gl_djh = ? where gl_djh = ? and a_name = ? and " + kPending,
           {toNo, fromNo, op()});
    // The batch row moves only when no sent message is left under the old number, because it still
    // belongs to those log entries.
    RunSql("update jxc_sms set gl_djh = ? where gl_djh = ? and a_name = ? and not exists (select 1 from "
           "jxc_smshy s where s.gl_djh = jxc_sms.gl_djh and coalesce(s.sms_rq, '') <> '')",
           {toNo, fromNo, op()});
    t.commit();
}

void DropSmsBatch(const QString& batchNo) {
    Transaction t;
    RunSql("delete from jxc_smshy where gl_djh = ? and a_name = ? and " + kPending, {batchNo, op()});
    // Runs after the pending rows are gone, because it looks for any row left under the number:
    // sent ones or another operator's keep the batch row.
    RunSql("delete from jxc_sms where gl_djh = ? and a_name = ? and not exists (select 1 from jxc_smshy s "
           "where s.gl_djh = jxc_sms.gl_djh)",
           {batchNo, op()});
    t.commit();
}

int SmsRecipientCount(const QString& batchNo) {
    return GetSqlValue("select count(*) from jxc_smshy where gl_djh = ? and a_name = ? and " + kPending,
                       {batchNo, op()})
        .toInt();
}

Outcome CheckSmsBatch(const QString& batchNo, const QString& message) {
    if (SmsRecipientCount(batchNo) == 0) return Outcome::refuse(QStringLiteral("单据中会员信息，不能保存！"));
    if (message.trimmed().isEmpty() || message.trimmed() == kSmsGreeting)
        return Outcome::refuse(QStringLiteral("请输入短信内容！"));
    if (!SmsAccountSet())
        return Outcome::refuse(
            QStringLiteral("您还没有定义短信参数，\r\n\r\n请在“已发短信”界面定义短信参数！"));
    return Outcome::success();
}

QList<SmsJob> StartSmsBatch(const QString& batchNo, const QDate& day, const QString& message) {
    QList<SmsJob> jobs;
    {
        QVariantList params;
        QSqlQuery q = SelectSql(SmsRecipientsSql(batchNo, params), params);
        while (q.next()) {
            SmsJob j;
            j.rowId = q.value(0).toInt();
            j.batchNo = batchNo;
            j.memberSn = ValueText(q.value(2));
            j.name = ValueText(q.value(4));
            j.mobile = ValueText(q.value(5)).trimmed();
            jobs << j;
        }
    }
    const QString sign = SysParams().sms_sign;
    for (SmsJob& j : jobs) {
        QList<QPair<QString, QString>> values;
        MemberSmsFigures(j.memberSn, &values, nullptr);
        j.text = ComposeSms(message, values, sign);
        j.request = PrepareSms(j.text, j.mobile);
        if (j.mobile.isEmpty()) j.request.error = QStringLiteral("会员没有手机号码");
    }
    Transaction t;
    // The batch row keeps the message with its placeholders; the filled texts reach jxc_smshy
    // through RecordSmsJob, and until then the recipient rows stay pending.
    RunSql("insert into jxc_sms (gl_djh, sms_rq, sms_note, a_name) values (?, ?, ?, ?)",
           {batchNo, day.toString("yyyy-MM-dd"), message, op()});
    WriteLog(QStringLiteral("增加短信单") + batchNo + QStringLiteral("，共") + QString::number(jobs.size()) +
             QStringLiteral("个会员"));
    t.commit();
    return jobs;
}

void RecordSmsJob(const SmsJob& job) {
    const QString status = job.attempted ? SmsStatusText(job.outcome).left(200) : kSmsCancelledStatus;
    // Filling sms_rq takes the row out of the pending set. A resend has row id 0 and gets a row of
    // its own below, so the earlier log entry stays as it was.
    if (job.rowId > 0) {
        RunSql("update jxc_smshy set sms_rq = ?, sms_note = ?, sms_zt = ? where id = ?",
               {NowText(), job.text, status, job.rowId});
        return;
    }
    RunSql(
        "insert into jxc_smshy (gl_djh, hy_sn, hy_mobile, sms_rq, sms_note, a_name, sms_zt) values (?, ?, ?, "
        "?, ?, ?, ?)",
        {job.batchNo, job.memberSn, job.mobile, NowText(), job.text, op(), status});
}

QString SmsBatchResultText(const QList<SmsJob>& jobs) {
    int sent = 0;
    QStringList missed;
    for (const SmsJob& j : jobs) {
        if (j.attempted && j.outcome.sent()) {
            ++sent;
            continue;
        }
        missed << j.name + QStringLiteral("（") + j.mobile + QStringLiteral("）：") +
                      (j.attempted ? SmsStatusText(j.outcome) : kSmsCancelledStatus);
    }
    if (missed.isEmpty())
        return QStringLiteral("短信发送成功，共") + QString::number(jobs.size()) + QStringLiteral("个会员");
    // A long list is cut; every row is in the log with its outcome.
    constexpr int kShown = 10;
    QString text = QStringLiteral("短信发送完毕，共") + QString::number(jobs.size()) +
                   QStringLiteral("个会员，成功") + QString::number(sent) + QStringLiteral("个，未成功") +
                   QString::number(missed.size()) + QStringLiteral("个：\r\n\r\n") +
                   missed.mid(0, kShown).join(QStringLiteral("\r\n"));
    // With 13 jobs and 1 sent, 12 are missed: ten are named and this tail gives the other 2.
    if (missed.size() > kShown)
        text += QStringLiteral("\r\n……（其余") + QString::number(missed.size() - kShown) +
                QStringLiteral("个见“已发短信”）");
    return text;
}

QString SmsLogSql(const QString& fromDay, const QString& toDay, const QString& text, QVariantList& params) {
    // Times are compared as text: a bare start day sorts before the same day with a time behind
    // it, and the suffix takes in the end day to its last second.
    params << fromDay << toDay + QStringLiteral(" 23:59:59");
    QString sql = QStringLiteral(
        "select s.id, s.gl_djh, s.sms_rq, s.hy_sn, m.hy_bh, m.hy_name, s.hy_mobile, m.hy_sr, m.hy_address, "
        "s.sms_note, s.a_name, case when coalesce(s.sms_zt, '') = '' then '发送成功' else s.sms_zt end as "
        "sms_zt "
        "from jxc_smshy s left join jxc_hyxx m on m.hy_sn = s.hy_sn "
        "where s.sms_rq >= ? and s.sms_rq <= ? and coalesce(s.sms_rq, '') <> ''");
    const QString key = ReplaceSpecialChars(text.trimmed());
    if (!key.isEmpty())
        sql += QStringLiteral(" and ") + ContainsAnyOf({"s.gl_djh", "s.sms_note", "s.hy_sn", "m.hy_jm",
                                                        "m.hy_name", "m.hy_bh", "s.hy_mobile"},
                                                       key, params);
    return sql + QStringLiteral(" order by s.gl_djh desc, s.hy_sn, s.id");
}

void DeleteSmsLogRow(int rowId) {
    Transaction t;
    // Read before the delete, as the number cannot be looked up afterwards. Pending rows under the
    // number are counted too and keep the batch row.
    const QString no = GetSqlValue("select gl_djh from jxc_smshy where id = ?", {rowId});
    RunSql("delete from jxc_smshy where id = ?", {rowId});
    if (!no.isEmpty() && GetSqlValue("select count(*) from jxc_smshy where gl_djh = ?", {no}) == "0")
        RunSql("delete from jxc_sms where gl_djh = ?", {no});
    t.commit();
}

void DeleteAllSmsLog() {
    Transaction t;
    RunSql("delete from jxc_smshy where coalesce(sms_rq, '') <> ''");
    // Must follow the first delete, so that batches just emptied are found.
    RunSql(
        "delete from jxc_sms where not exists (select 1 from jxc_smshy s where s.gl_djh = jxc_sms.gl_djh)");
    t.commit();
}

// Writes nothing: the row appears when RecordSmsJob gets the job with row id 0. outcome and
// attempted are left as they are, so pass a fresh job. The stored text already has its
// placeholders filled and goes to PrepareSms unchanged.
bool PrepareSmsResend(int rowId, SmsJob* job) {
    QSqlQuery q = SelectSql("select s.hy_sn, s.hy_mobile, s.sms_note, m.hy_name from jxc_smshy s left join "
                            "jxc_hyxx m on m.hy_sn = s.hy_sn where s.id = ?",
                            {rowId});
    if (!q.next()) return false;
    job->rowId = 0;
    job->memberSn = ValueText(q.value(0));
    job->mobile = ValueText(q.value(1)).trimmed();
    job->text = ValueText(q.value(2));
    job->name = ValueText(q.value(3));
    q.finish();
    job->batchNo = GetNewDocNo("jxc_smshy", "gl_djh", "SM");
    job->request = PrepareSms(job->text, job->mobile);
    return true;
}

SmsCampaign::SmsCampaign(QList<SmsJob> jobs, QObject* parent) : QObject(parent), m_jobs(std::move(jobs)) {}

SmsCampaign::~SmsCampaign() {
    // The worker uses this object, so it must end before the members go. The wait lasts until the
    // message under way is finished.
    m_cancel = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void SmsCampaign::start() {
    // A campaign runs once: m_thread stays set after the run, so a second call does nothing.
    if (m_thread) return;
    // The worker gets its own copy, because onPosted changes m_jobs while it runs.
    QList<SmsRequest> requests;
    for (const SmsJob& j : m_jobs)
        requests << j.request;
    // The thread only talks to the gateway; every row is written here, on the starting thread.
    m_thread = QThread::create([this, requests] {
        for (int i = 0; i < requests.size(); ++i) {
            if (m_cancel) break;
            const SmsOutcome o = PostSms(requests[i]);
            // Queued, so onPosted runs in the thread this object lives in, which needs a running
            // event loop.
            QMetaObject::invokeMethod(
                this, [this, i, o] { onPosted(i, o); }, Qt::QueuedConnection);
        }
    });
    // The worker emits finished after its last post, and queued events for one object keep their
    // order, so onThreadOver sees the attempted flag of each posted job.
    connect(m_thread, &QThread::finished, this, &SmsCampaign::onThreadOver, Qt::QueuedConnection);
    m_thread->start();
}

void SmsCampaign::onPosted(int index, const SmsOutcome& outcome) {
    SmsJob& j = m_jobs[index];
    j.outcome = outcome;
    j.attempted = true;
    // An exception must not escape into Qt's event loop. The job counts as progress whether or not
    // its row was written.
    try {
        RecordSmsJob(j);
    } catch (const DbError& e) {
        // The message went out (or not) all the same; what the operator reads says so.
        j.outcome.error += QStringLiteral("（记录失败：") + e.text().left(80) + QStringLiteral("）");
    }
    emit progressed(++m_done, int(m_jobs.size()));
}

void SmsCampaign::onThreadOver() {
    // With 5 jobs and a cancel during the third, the fourth and fifth are recorded here as
    // cancelled, and progress ends at 3 of 5. A failed write does not stop the loop, so done() is
    // still emitted and runAndWait can return.
    for (const SmsJob& j : m_jobs) {
        if (j.attempted) continue;
        try {
            RecordSmsJob(j);
        } catch (const DbError&) {
        }
    }
    m_finished = true;
    emit done();
}

void SmsCampaign::runAndWait() {
    QEventLoop loop;
    connect(this, &SmsCampaign::done, &loop, &QEventLoop::quit);
    start();
    // If the run is already over, start() does nothing and done() will not come again, so entering
    // the loop would wait forever. While the loop runs, other events are handled too, which is how
    // a cancel gets through.
    if (!m_finished) loop.exec();
}
