#include "attempts.h"
#include "clock.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "oplog.h"
#include "transaction.h"
#include <QDateTime>
#include <QHash>
#include <QSqlQuery>

namespace {
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

struct Run {
    int failures = 0;
    QDateTime nextTry;
};

// The runs of names the shop database cannot keep: a database whose layout is older than the
// columns (the login comes before the upgrade), or a name that is no operator's.
QHash<QString, Run>& unstoredRuns() {
    static QHash<QString, Run> r;
    return r;
}

// Whether the operators' table has the columns that keep a run. A probe in a savepoint of its own,
// so that a failure leaves an open transaction of the caller usable.
bool runsStored() {
    if (!F_DataModule) return false;
    try {
        Transaction probe;
        QSqlQuery q(DataModule().database());
        const bool ok = q.exec(QStringLiteral("select a_pwdfail, a_pwdnext from jxc_admin where 1 = 0"));
        q.finish();
        probe.rollback();
        return ok;
    } catch (...) {
        return false;
    }
}

int waitAfter(int failures) {
    if (failures < kFreePasswordAttempts) return 0;
    int wait = kFirstPasswordWait;
    for (int i = kFreePasswordAttempts; i < failures && wait < kLongestPasswordWait; ++i)
        wait *= 2;
    return qMin(wait, kLongestPasswordWait);
}

int secondsUntil(const QDateTime& at) {
    if (!at.isValid()) return 0;
    const qint64 left = Clock::now().secsTo(at);
    return left > 0 ? int(qMin<qint64>(left, kLongestPasswordWait)) : 0;
}
} // namespace

int PasswordWaitSeconds(const QString& operatorName) {
    int wait = 0;
    if (const auto it = unstoredRuns().constFind(operatorName); it != unstoredRuns().constEnd())
        wait = secondsUntil(it->nextTry);
    if (runsStored()) {
        const QString next = GetSqlValue(
            QStringLiteral("select a_pwdnext from jxc_admin where a_name = ? order by id limit 1"), {operatorName});
        wait = qMax(wait, secondsUntil(QDateTime::fromString(next, kTimeFormat)));
    }
    return wait;
}

int PasswordFailed(const QString& operatorName, const QString& note) {
    WriteLogAs(operatorName, note);
    // Kept with the operator in the shop database: a restart, another PC or the other program
    // carries on the same run.
    if (runsStored()) {
        Transaction tx;
        if (RunSqlCount(QStringLiteral("update jxc_admin set a_pwdfail = coalesce(a_pwdfail, 0) + 1 where a_name = ?"),
                        {operatorName}) > 0) {
            const int failures =
                GetSqlValue(QStringLiteral("select a_pwdfail from jxc_admin where a_name = ? order by id limit 1"),
                            {operatorName})
                    .toInt();
            const int wait = waitAfter(failures);
            if (wait > 0)
                RunSql(QStringLiteral("update jxc_admin set a_pwdnext = ? where a_name = ?"),
                       {Clock::now().addSecs(wait).toString(kTimeFormat), operatorName});
            tx.commit();
            return wait;
        }
        tx.rollback();
    }
    Run& r = unstoredRuns()[operatorName];
    ++r.failures;
    const int wait = waitAfter(r.failures);
    if (wait > 0) r.nextTry = Clock::now().addSecs(wait);
    return wait;
}

void PasswordSucceeded(const QString& operatorName) {
    unstoredRuns().remove(operatorName);
    if (runsStored())
        // Only a run to clear is written: a login without one commits nothing here.
        RunSql(QStringLiteral("update jxc_admin set a_pwdfail = 0, a_pwdnext = null where a_name = ? "
                              "and (coalesce(a_pwdfail, 0) <> 0 or a_pwdnext is not null)"),
               {operatorName});
}

QString PasswordWaitText(int seconds) {
    return QStringLiteral("密码错误次数过多，请%1秒后再试！").arg(seconds);
}

void ResetPasswordAttempts() {
    unstoredRuns().clear();
    if (runsStored()) RunSql(QStringLiteral("update jxc_admin set a_pwdfail = 0, a_pwdnext = null"));
}
