#include "attempts.h"
#include "clock.h"
#include "oplog.h"
#include <QDateTime>
#include <QHash>

namespace {
struct Run {
    int failures = 0;
    QDateTime nextTry;
};
QHash<QString, Run>& runs() {
    static QHash<QString, Run> r;
    return r;
}
} // namespace

int PasswordWaitSeconds(const QString& operatorName) {
    const auto it = runs().constFind(operatorName);
    if (it == runs().constEnd() || !it->nextTry.isValid()) return 0;
    const qint64 left = Clock::now().secsTo(it->nextTry);
    return left > 0 ? int(left) : 0;
}

int PasswordFailed(const QString& operatorName, const QString& note) {
    WriteLogAs(operatorName, note);
    Run& r = runs()[operatorName];
    ++r.failures;
    if (r.failures < kFreePasswordAttempts) return 0;
    int wait = kFirstPasswordWait;
    for (int i = kFreePasswordAttempts; i < r.failures && wait < kLongestPasswordWait; ++i)
        wait *= 2;
    wait = qMin(wait, kLongestPasswordWait);
    r.nextTry = Clock::now().addSecs(wait);
    return wait;
}

void PasswordSucceeded(const QString& operatorName) {
    runs().remove(operatorName);
}

QString PasswordWaitText(int seconds) {
    return QStringLiteral("密码错误次数过多，请%1秒后再试！").arg(seconds);
}

void ResetPasswordAttempts() {
    runs().clear();
}
