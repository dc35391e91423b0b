#include "mainroutines.h"
#include "backupfiles.h"
#include "clock.h"
#include "dataaccess.h"
#include "messages.h"
#include "oplog.h"
#include "productinfo.h"
#include "reminders.h"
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
    // The reminder windows list by the same rule.
    const Reminder r = FirstDueReminder(session().CurOperName, Clock::now().date());
    if (r.id.isEmpty()) return std::nullopt;
    return TickerReminder{r.id, r.note};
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
