#include "mainroutines.h"
#include "backupfiles.h"
#include "messages.h"
#include "clock.h"
#include "dataaccess.h"
#include "oplog.h"
#include "productinfo.h"
#include "session.h"
#include "settingscache.h"
#include <QDate>
#include <limits>

QString MainCaption(const QString& companyShortName) {
    const ProductInfo& p = Product();
    return p.makerShortName + p.productTitle + QStringLiteral(" [") + companyShortName +
           QStringLiteral("] ") + p.versionLabel;
}

QString StartCaption() {
    const ProductInfo& p = Product();
    return p.makerShortName + p.productTitle + QStringLiteral(" ") + p.versionLabel;
}

QString CompanyShortName() {
    return GetSqlValue(QStringLiteral("select c_jc from jxc_company order by id limit 1"));
}

QString HelpPaneText() {
    return QStringLiteral("按F1键查看帮助文档  ") + Product().webAddress +
           QStringLiteral("  让每一件商品都有账可查");
}

std::optional<TickerReminder> TodayReminder() {
    const QDate today = Clock::now().date();
    const QString day = Today();
    const QString weekday = QString::number(today.dayOfWeek()); // 1 Monday .. 7 Sunday
    const QString dd = today.toString(QStringLiteral("dd"));
    // Reminders for everybody and for the current operator, only while their goods record exists,
    // that fall on today; the earliest entered first.
    QuerySlot& q = OpenSelect(
        QStringLiteral(
            "select t.id, t.tx_note from jxc_tx t "
            "where (t.tx_dx = '-1' "
            "or t.tx_dx = (select a.a_sn from jxc_admin a where a.a_name = ? order by a.id limit 1)) "
            "and exists (select 1 from jxc_goods g where g.g_sn = t.g_sn) "
            "and ((t.tx_fs = 1 and t.tx_sj >= ? and t.tx_sj <= ?) "
            "or t.tx_fs = 2 "
            "or (t.tx_fs = 3 and t.tx_sj like ? escape '\\') "
            "or (t.tx_fs = 4 and t.tx_sj like ? escape '\\')) "
            "order by t.tx_tjsj, t.id limit 1"),
        {session().CurOperName, day, day + QStringLiteral(" 23:59:59"), LikeContains(weekday),
         LikeContains(dd)});
    std::optional<TickerReminder> found;
    if (q.next()) found = TickerReminder{ValueText(q.value(0)), ValueText(q.value(1))};
    q.close();
    return found;
}

QString TickerText(const QString& note) {
    QString text = note.left(120);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text.left(20);
}

TickerPlace TickerGeometry(int windowWidth) {
    TickerPlace place;
    if (windowWidth > 1024) {
        place.width = windowWidth - 856;
    } else {
        place.width = 140;
        place.x = windowWidth - 372;
    }
    if (place.width > 350) {
        place.width = 350;
        place.x = windowWidth - 602;
    }
    return place;
}

int TickerStep(int labelX, int labelWidth, int panelWidth) {
    const int x = labelX - 2;
    return x + labelWidth <= 0 ? panelWidth - 2 : x;
}

int BackupTimerInterval() {
    const TSystemParams& s = SysParams();
    if (s.back_auto != QLatin1String("1") || s.back_sj <= 0) return 0;
    // Hours to milliseconds; a timer cannot wait longer than about 24 days.
    const qint64 ms = qint64(s.back_sj) * 3600000;
    return int(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

bool BackupOnExit() {
    return SysParams().back_exit == QLatin1String("1");
}

namespace {
std::function<void()>& backupRoutine() {
    static std::function<void()> r;
    return r;
}
} // namespace

void SetBackupDatabaseRoutine(std::function<void()> routine) {
    backupRoutine() = std::move(routine);
}

void RunBackupDatabase() {
    if (backupRoutine()) {
        backupRoutine()();
        return;
    }
    // The operator is told when a backup he relies on could not be made; the log has it either way.
    const BackupResult r = backupDatabase();
    if (!r.ok) ShowInfo(QStringLiteral("自动备份数据库失败：") + r.error);
}

void WriteExitLog() {
    try {
        WriteLog(QStringLiteral("退出系统"));
    } catch (...) {
        // The program ends either way; a log that cannot be written must not keep it open.
    }
}
