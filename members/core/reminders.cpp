/*
 * Decides when a goods reminder falls due, and reads, lists and stores the rows of jxc_tx. The
 * text in tx_sj links the parts: ReminderWhenText builds it by mode, AddReminder and
 * UpdateReminder store it as given, and ReminderDueOn parses it again, so both ends of the format
 * must change together. FirstDueReminder and ReminderList apply that same rule to the rows they
 * read. The rest serves the stock alarm, the start-up switch and the add dialog's lists.
 */
#include "reminders.h"
#include "clock.h"
#include "dataaccess.h"
#include "goodscodes.h"
#include "rights.h"
#include "session.h"
#include "textutil.h"
#include <algorithm>

bool ReminderDueOn(int mode, const QString& when, const QDate& day) {
    // A mode outside 1 to 4 matches no case and reaches the final false, so such a row is never
    // due.
    switch (ReminderMode(mode)) {
    case ReminderMode::Once:
        return when.trimmed().left(10) == day.toString(QStringLiteral("yyyy-MM-dd"));
    case ReminderMode::Daily:
        return true;
    case ReminderMode::Weekly: {
        // "每周1,3,5" loses its two-character prefix and splits into 1, 3 and 5. A part that is not
        // a number converts to 0, which matches no weekday.
        QString list = when.trimmed();
        if (list.startsWith(QStringLiteral("每周"))) list = list.mid(2);
        // Whole numbers only: the list "1,3,5" is not due on a day that merely shares a digit.
        for (const QString& d : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (d.trimmed().toInt() == day.dayOfWeek()) return true;
        return false;
    }
    case ReminderMode::Monthly: {
        QString text = when.trimmed();
        if (text.startsWith(QStringLiteral("每月"))) text = text.mid(2);
        if (text.endsWith(QStringLiteral("日"))) text.chop(1);
        bool ok = false;
        const int wanted = text.toInt(&ok);
        // Rejected before the clamp below, since a 40 would otherwise fall due on the last day of
        // every month; a valid 31 is due on 30 April.
        if (!ok || wanted < 1 || wanted > 31) return false;
        return day.day() == std::min(wanted, day.daysInMonth());
    }
    }
    return false;
}

QList<Reminder> RemindersFor(const QString& operatorName) {
    QList<Reminder> list;
    // The inner join drops reminders without a goods record. tx_dx holds operator codes, so the
    // name is resolved to a_sn first. The order decides which due reminder FirstDueReminder
    // returns.
    QSqlQuery q = SelectSql("select t.id, t.g_sn, g.g_name, t.tx_dx, t.tx_note, t.tx_sj, t.tx_tjsj, "
                            "t.a_name, t.tx_fs from jxc_tx t "
                            "join jxc_goods g on g.g_sn=t.g_sn where t.tx_dx=? or t.tx_dx in (select a.a_sn "
                            "from jxc_admin a where "
                            "a.a_name=?) order by t.tx_tjsj, t.id",
                            {kAllStaffTarget, operatorName});
    while (q.next())
        list << Reminder{ValueText(q.value(0)), ValueText(q.value(1)), ValueText(q.value(2)),
                         ValueText(q.value(3)), ValueText(q.value(4)), ValueText(q.value(5)),
                         ValueText(q.value(6)), ValueText(q.value(7)), q.value(8).toInt()};
    return list;
}

Reminder FirstDueReminder(const QString& operatorName, const QDate& day) {
    for (const Reminder& r : RemindersFor(operatorName))
        if (ReminderDueOn(r.mode, r.when, day)) return r;
    return {};
}

QString ReminderWhenText(int mode, const QDate& date, const QList<int>& weekdays, int monthDay) {
    switch (ReminderMode(mode)) {
    case ReminderMode::Once:
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    case ReminderMode::Daily:
        return QStringLiteral("程序启动时");
    case ReminderMode::Weekly: {
        // Sorted before unique(), which drops only neighbouring repeats: 5, 1, 1 become "每周1,5".
        QList<int> days = weekdays;
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        if (days.isEmpty()) return QString();
        QStringList parts;
        for (int d : days)
            parts << QString::number(d);
        return QStringLiteral("每周") + parts.join(QLatin1Char(','));
    }
    case ReminderMode::Monthly:
        return QStringLiteral("每月") + QStringLiteral("%1").arg(monthDay, 2, 10, QLatin1Char('0')) +
               QStringLiteral("日");
    }
    return QString();
}

namespace {
const QString kAllStaffName = QStringLiteral("全体人员");

QString keyOf(const QString& typed) {
    return SearchFold(ReplaceSpecialChars(typed.trimmed()));
}
} // namespace

ReminderRows ReminderList(const QDate& from, const QDate& to, const QString& keyword, const QDate& today) {
    const bool admin = session().CurRoleSn == kAdminRoleSn;
    const QString key = keyOf(keyword);
    const qint64 span = from.daysTo(to);
    ReminderRows out;
    out.fields =
        QStringList{"id", "g_sn", "g_name", "dw_name", "gg_name", "color_name", "tx_sj", "target", "tx_note"};
    // Bound in placeholder order: code and name for the target column, the code for the all-staff
    // condition, and last the operator's name added for a non-administrator.
    QVariantList p{kAllStaffTarget, kAllStaffName, kAllStaffTarget};
    // The left join leaves a_name null for a target that matches no operator, so this condition
    // hides such rows, while all-staff ones pass through the other side of the "or".
    QString who = QStringLiteral("a.a_name is not null");
    if (!admin) {
        who += QStringLiteral(" and a.a_name=?");
        p << session().CurOperName;
    }
    QSqlQuery q =
        SelectSql("select t.id, t.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, t.tx_sj, "
                  "case when t.tx_dx=? then ? else a.a_name end, t.tx_note, t.tx_fs, g.g_jm from jxc_tx t "
                  "join jxc_goods g on g.g_sn=t.g_sn left join jxc_admin a on a.a_sn=t.tx_dx "
                  "where t.tx_dx=? or (" +
                      who + ") order by t.tx_tjsj, t.id",
                  p);
    while (q.next()) {
        const int mode = q.value(9).toInt();
        const QString when = ValueText(q.value(6));
        bool listed = false;
        if (mode == int(ReminderMode::Once)) {
            const QString date = when.left(10);
            // The line breaks keep a key from matching across two fields: code "12" followed by
            // name "3A" does not match "23".
            const QString hay = SearchFold(ValueText(q.value(1)) + '\n' + ValueText(q.value(2)) + '\n' +
                                           ValueText(q.value(10)) + '\n' + ValueText(q.value(8)));
            listed = date >= DateText(from) && date <= DateText(to) && (key.isEmpty() || hay.contains(key));
        } else {
            // daysTo is the difference between the ends: 1 to 7 May gives 6, and 1 to 8 May gives
            // 7, the first span that lists weekly reminders whatever today is. The keyword does
            // not narrow recurring reminders.
            listed = ReminderDueOn(mode, when, today) || (mode == int(ReminderMode::Weekly) && span > 6) ||
                     (mode == int(ReminderMode::Monthly) && span > 30);
        }
        if (!listed) continue;
        QVariantList row;
        for (int c = 0; c < 9; ++c)
            row << q.value(c);
        out.rows << row;
    }
    return out;
}

namespace {
Outcome checkInput(const ReminderInput& in) {
    if (in.goodsSn.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("提醒商品必须填写！"));
    if (in.note.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("提醒内容必须填写！"));
    return Outcome::success();
}
} // namespace

Outcome AddReminder(const ReminderInput& in) {
    const Outcome ok = checkInput(in);
    if (!ok) return ok;
    RunSql("insert into jxc_tx (g_sn, tx_dx, tx_fs, a_name, tx_note, tx_lb, tx_tjsj, tx_sj) values (?, ?, ?, "
           "?, ?, 0, "
           "?, ?)",
           {in.goodsSn.trimmed(), in.target, in.mode, session().CurOperName,
            ReplaceSpecialChars2(in.note.trimmed()), Today(), in.when});
    return ok;
}

Outcome UpdateReminder(const QString& id, const ReminderInput& in) {
    const Outcome ok = checkInput(in);
    if (!ok) return ok;
    // tx_tjsj is left alone, so an edited reminder keeps its place in the order, while a_name
    // becomes the operator who saved it last.
    RunSql("update jxc_tx set g_sn=?, tx_dx=?, tx_fs=?, a_name=?, tx_note=?, tx_sj=? where id=?",
           {in.goodsSn.trimmed(), in.target, in.mode, session().CurOperName,
            ReplaceSpecialChars2(in.note.trimmed()), in.when, id.toLongLong()});
    return ok;
}

void DeleteReminder(const QString& id) {
    RunSql("delete from jxc_tx where id=?", {id.toLongLong()});
}

Reminder ReminderById(const QString& id) {
    // The left join, unlike the inner joins of the lists, still finds a reminder whose goods
    // record is gone.
    QSqlQuery q =
        SelectSql("select t.id, t.g_sn, g.g_name, t.tx_dx, t.tx_note, t.tx_sj, t.tx_tjsj, t.a_name, "
                  "t.tx_fs from jxc_tx t left join jxc_goods g on g.g_sn=t.g_sn where t.id=?",
                  {id.toLongLong()});
    if (!q.next()) return {};
    return Reminder{ValueText(q.value(0)), ValueText(q.value(1)), ValueText(q.value(2)),
                    ValueText(q.value(3)), ValueText(q.value(4)), ValueText(q.value(5)),
                    ValueText(q.value(6)), ValueText(q.value(7)), q.value(8).toInt()};
}

QString NextReminderId(const QString& id) {
    // With ids 3, 5 and 9, the step from 5 gives 9, and from 9 nothing greater is found, so it
    // wraps to 3. The given id need not exist any more.
    const QString next = GetSqlValue("select min(id) from jxc_tx where id > ?", {id.toLongLong()});
    return next.isEmpty() ? GetSqlValue("select min(id) from jxc_tx") : next;
}

QString PrevReminderId(const QString& id) {
    const QString prev = GetSqlValue("select max(id) from jxc_tx where id < ?", {id.toLongLong()});
    return prev.isEmpty() ? GetSqlValue("select max(id) from jxc_tx") : prev;
}

QSqlQuery StockAlarmList(const QString& warehouseSn, const QString& keyword) {
    const QString key = ReplaceSpecialChars(keyword.trimmed());
    const QString like =
        "(g.g_sn like ? escape '\\' or g.g_name like ? escape '\\' or g.g_jm like ? escape '\\')";
    const QVariantList k{LikeContains(key), LikeContains(key), LikeContains(key)};
    // Missing figures count as 0: goods with a minimum of 5 and no stock value are listed, goods
    // with neither are not, as 0 < 0 fails.
    if (warehouseSn == kAllStaffTarget)
        return SelectSql(
            "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_kc as dqkc, g.g_zdkc from "
            "jxc_goods g where coalesce(g.g_jy,0)=0 and g.g_sn<>? and "
            "coalesce(g.g_kc,0)<coalesce(g.g_zdkc,0) "
            "and " +
                like + " order by coalesce(g.g_kc,0), g.g_sn",
            QVariantList{kPseudoGoodsSn} + k);
    // Here nothing is compared with g_zdkc and g_jy is not looked at; dqkc is the warehouse's
    // kc_sl instead of the goods' g_kc.
    return SelectSql(
        "select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, s.kc_sl as dqkc, g.g_zdkc from "
        "jxc_kcsp s join jxc_goods g on g.g_sn=s.g_sn where s.ck_sn=? and g.g_sn<>? and " +
            like + " order by coalesce(s.kc_sl,0), g.g_sn",
        QVariantList{warehouseSn, kPseudoGoodsSn} + k);
}

bool RemindersStartSuppressed() {
    return GetSqlValue("select t_sjtx from jxc_txdisp order by id limit 1") == QLatin1String("1");
}

void StoreRemindersAtStart(bool suppressed) {
    // Updates all rows, so the one with the lowest id, which RemindersStartSuppressed reads, has
    // the new value.
    RunSql("update jxc_txdisp set t_sjtx=?", {suppressed ? "1" : "0"});
}

QSqlQuery ReminderGoods() {
    return SelectSql("select g_sn, g_name, dw_name, gg_name, color_name, g_sccs, g_jm from jxc_goods where "
                     "coalesce(g_jy,0)=0 and g_sn<>? order by g_sn",
                     {kPseudoGoodsSn});
}

QSqlQuery ReminderTargets() {
    return SelectSql("select a_sn, a_name from jxc_admin order by id");
}
