#pragma once
// Reminders about goods (jxc_tx) that operators leave for themselves or for all staff ("-1"): once on
// a date, every day, on chosen weekdays or on a day of the month. The one due rule is here; the main
// window's ticker and the reminder windows both read it. Reminders whose goods record is gone, or
// whose target is neither all staff nor an existing operator, appear nowhere.
#include "messages.h"
#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

enum class ReminderMode { Once = 1, Daily = 2, Weekly = 3, Monthly = 4 };
inline const QString kAllStaffTarget = QStringLiteral("-1");

// Due on the day: once — tx_sj begins with that date; daily — always; weekly — the day's number (Monday 1 ..
// Sunday 7) is one of those listed after "每周"; monthly — the day named by "每月dd日", and in a
// month too short for it, the month's last day.
bool ReminderDueOn(int mode, const QString& when, const QDate& day);

struct Reminder {
    QString id, goodsSn, goodsName, target, note, when, addedOn, savedBy;
    int mode = 0;
};

// The reminders the operator sees: all-staff ones and those aimed at him, in the order they were
// added (tx_tjsj, then id).
QList<Reminder> RemindersFor(const QString& operatorName);
// The first of them due on the day; empty id when none is.
Reminder FirstDueReminder(const QString& operatorName, const QDate& day);

// tx_sj as the dialogs store it for each mode: the date, "程序启动时", "每周" + the ticked weekdays
// ascending and comma-joined (empty when none is ticked), "每月" + two-digit day + "日".
QString ReminderWhenText(int mode, const QDate& date, const QList<int>& weekdays, int monthDay);

// The reminder window's list: all-staff reminders ("全体人员") and those of operators (by name); an
// operator outside the administrator's role sees only his own beside the all-staff ones. Once-only
// reminders are listed when dated in the period and matching the keyword (goods code, name, short
// code or text); the others when due today, and weekly ones always for a period over 6 days,
// monthly ones for a period over 30. Rows: id, g_sn, g_name, dw_name, gg_name, color_name, tx_sj,
// target (the name shown), tx_note.
struct ReminderRows {
    QStringList fields;
    QList<QVariantList> rows;
};
ReminderRows ReminderList(const QDate& from, const QDate& to, const QString& keyword, const QDate& today);

struct ReminderInput {
    QString goodsSn, note, target; // target: an operator's a_sn or "-1"
    int mode = 1;
    QString when; // ReminderWhenText
};
// Refusals: "提醒商品必须填写！", "提醒内容必须填写！".
Outcome AddReminder(const ReminderInput& in);
Outcome UpdateReminder(const QString& id, const ReminderInput& in);
void DeleteReminder(const QString& id);
// One reminder for the edit dialog and the viewer; mode 0 when there is none.
Reminder ReminderById(const QString& id);
// The viewer's steps over every reminder by id, wrapping around.
QString NextReminderId(const QString& id);
QString PrevReminderId(const QString& id);

// The stock page: with warehouse "-1" goods in use whose book stock is below their minimum, else
// every goods with a stock row there; by current stock, lowest first. Rows: g_sn, g_name, dw_name,
// gg_name, color_name, dqkc, g_zdkc.
QSqlQuery StockAlarmList(const QString& warehouseSn, const QString& keyword);

// The start-up switch t_sjtx: the window opens at start-up unless it is "1".
bool RemindersStartSuppressed();
void StoreRemindersAtStart(bool suppressed);

// The add dialog's goods (in use, by code: g_sn, g_name, dw_name, gg_name, color_name, g_sccs, g_jm)
// and its targets (a_sn, a_name of every operator, in the order they were made).
QSqlQuery ReminderGoods();
QSqlQuery ReminderTargets();
