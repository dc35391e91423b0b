/*
 * Carries out the card dialogs' actions on one member row of jxc_hyxx: replacing the card number,
 * changing the password and moving stored value to another card. Members are addressed by hy_sn,
 * which none of these actions alters, while hy_bh is the printed number that may change. Each
 * action turns bad input away before its first write and then does its writes between a
 * Transaction and its commit. TransferBalance goes on after the commit to tell both members by
 * SMS, so a failed message leaves the transfer standing.
 */
#include "membercard.h"
#include "clock.h"
#include "dataaccess.h"
#include "members.h"
#include "numbering.h"
#include "oplog.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "transaction.h"
#include <QSqlQuery>

// An unknown member gives false, because the stored value is read only when a row was found. The
// comparison is left to MemberPasswordMatches, since hy_mm holds what MemberPasswordRecord made
// and not the typed text.
bool MemberPasswordIs(const QString& memberSn, const QString& typed) {
    QSqlQuery q = SelectSql("select hy_mm from jxc_hyxx where hy_sn = ? limit 1", {memberSn});
    return q.next() && MemberPasswordMatches(ValueText(q.value(0)), typed);
}

Outcome ReplaceCard(const QString& memberSn, const QString& newCard, const QString& oldPassword,
                    const QString& newPassword, const QString& confirm) {
    // The cleaned number is used from here on, so the text tested for duplicates is the one stored
    // and logged.
    const QString card = ReplaceSpecialChars2(newCard.trimmed());
    if (card.isEmpty()) return Outcome::refuse(QStringLiteral("会员编号必须填写！"));
    if (newPassword != confirm) return Outcome::refuse(QStringLiteral("两次密码输入不一致！"));
    if (!MemberPasswordIs(memberSn, oldPassword)) return Outcome::refuse(QStringLiteral("旧卡密码不正确！"));
    Transaction t;
    if (CardNumberTaken(card, memberSn)) return Outcome::refuse(QStringLiteral("会员编号不能重复！"));
    // Must be read before the update, which overwrites the old number that the log line names.
    const QString old = GetSqlValue("select hy_bh from jxc_hyxx where hy_sn = ? limit 1", {memberSn});
    RunSql("update jxc_hyxx set hy_bh = ?, hy_mm = ? where hy_sn = ?",
           {card, MemberPasswordRecord(newPassword), memberSn});
    WriteLog(QStringLiteral("会员换卡：") + old + QStringLiteral("换为") + card);
    t.commit();
    return Outcome::success(QStringLiteral("换卡成功！"));
}

bool MayResetMemberPassword() {
    return IsSystemAdmin();
}

Outcome ChangeMemberPassword(const QString& memberSn, const QString& oldPassword, const QString& newPassword,
                             const QString& confirm) {
    if (newPassword != confirm) return Outcome::refuse(QStringLiteral("两次密码输入不一致！"));
    // Tested for the administrator too, because the log wording depends on it: with the right old
    // password the entry reads as a change, without it as a reset.
    const bool knowsOld = MemberPasswordIs(memberSn, oldPassword);
    if (!knowsOld && !MayResetMemberPassword()) return Outcome::refuse(QStringLiteral("原密码不正确！"));
    Transaction t;
    RunSql("update jxc_hyxx set hy_mm = ? where hy_sn = ?", {MemberPasswordRecord(newPassword), memberSn});
    const QString card = GetSqlValue("select hy_bh from jxc_hyxx where hy_sn = ? limit 1", {memberSn});
    WriteLog((knowsOld ? QStringLiteral("修改会员密码：") : QStringLiteral("重置会员密码：")) + card);
    t.commit();
    return Outcome::success(QStringLiteral("密码修改成功"));
}

namespace {
// A member as read at the start of a transfer. The balance is not refreshed by the updates;
// number, name and mobile are used again for the messages.
struct Card {
    QString sn, card, name, mobile;
    Decimal balance;
};
// The column name in where is joined into the SQL text, so it must be a literal from the code;
// only key is bound. Should several rows match, the lowest id wins. Without a match c stays as it
// was.
bool readCard(const QString& where, const QString& key, Card& c) {
    QSqlQuery q = SelectSql("select hy_sn, hy_bh, hy_name, hy_mobile, hy_zhje from jxc_hyxx where " + where +
                                " = ? order by id limit 1",
                            {key});
    if (!q.next()) return false;
    c = {ValueText(q.value(0)), ValueText(q.value(1)), ValueText(q.value(2)), ValueText(q.value(3)).trimmed(),
         Decimal::fromVariant(q.value(4))};
    return true;
}
} // namespace

MoneyResult TransferBalance(const QString& fromSn, const QString& toCard, Decimal amount) {
    const QString card = toCard.trimmed();
    if (card.isEmpty()) return MoneyRefused(QStringLiteral("请选择转入会员！"));
    MoneyResult r;
    Card from, to;
    const QString op = session().CurOperName;
    const QString today = Today();
    {
        // The block ends the unit of work before any message goes out, so sending neither holds
        // the transaction open nor undoes it.
        Transaction t;
        if (!readCard("hy_sn", fromSn, from)) return MoneyRefused(QStringLiteral("转出会员不存在！"));
        if (card == from.card) return MoneyRefused(QStringLiteral("转入会员不能与转出会员相同，请重新输入！"));
        if (!readCard("hy_bh", card, to)) return MoneyRefused(QStringLiteral("转入会员不存在，请重新输入！"));
        if (amount <= Decimal()) return MoneyRefused(QStringLiteral("转账金额必须大于0！"));
        // A part above the balance would leave the giver below 0 and make money out of nothing.
        if (amount > from.balance) return MoneyRefused(QStringLiteral("转账金额不能大于卡内余额！"));
        const QString text = amount.toString();
        // Writes one journal row with the same signed amount in xf_je and xf_xj. A transfer of 30
        // gives -30 for the giver and 30 for the receiver, so the pair adds up to 0.
        const auto row = [&](const QString& sn, Decimal je, const QString& note) {
            RunSql("insert into jxc_hyxf (hy_sn, xf_rq, xf_je, xf_yhje, xf_xj, xf_czk, xf_xyk, xf_djq, xf_note, xf_zt, "
                   "a_name) values (?, ?, ?, 0, ?, 0, 0, 0, ?, ?, ?)",
                   {sn, today, je.toVariant(), je.toVariant(), note, QStringLiteral("会员转帐"), op});
        };
        row(from.sn, -amount, today + QStringLiteral(":向会员") + to.card + QStringLiteral("转出") + text + QStringLiteral("元"));
        row(to.sn, amount, today + QStringLiteral(":由会员") + from.card + QStringLiteral("转入") + text + QStringLiteral("元"));
        // The database does the arithmetic on the current value, and coalesce counts a null
        // balance as 0; null plus an amount would stay null.
        RunSql("update jxc_hyxx set hy_zhje = coalesce(hy_zhje, 0) - ? where hy_sn = ?", {amount.toVariant(), from.sn});
        RunSql("update jxc_hyxx set hy_zhje = coalesce(hy_zhje, 0) + ? where hy_sn = ?", {amount.toVariant(), to.sn});
        t.commit();
    }
    r.outcome = Outcome::success(QStringLiteral("转账成功"));
    if (!StrIsTrue(SysParam("cs_sms"))) return r;
    // One number serves both messages, and it is taken only when messages are switched on.
    r.smsNo = GetNewDocNo("jxc_smshy", "gl_djh", "SM");
    const QString sign = QStringLiteral("【") + SysParams().sms_sign + QStringLiteral("】");
    const QString text = amount.toString();
    const QList<QPair<Card, QString>> messages{
        {from, from.name + QStringLiteral(" 您好：您的会员卡：") + from.card + QStringLiteral(" 转出金额：") + text +
                   QStringLiteral("元到其他会员卡。特此提醒！") + sign},
        {to, to.name + QStringLiteral(" 您好：您的会员卡：") + to.card + QStringLiteral(" 收到从其他会员卡转入的金额：") +
                 text + QStringLiteral("元。特此提醒！") + sign}};
    for (const auto& [c, message] : messages) {
        // Blanks were trimmed in readCard, so a mobile of spaces counts as none. If neither member
        // has one, smsDue stays false.
        if (c.mobile.isEmpty()) continue;
        r.smsDue = true;
        SmsOutcome o;
        // An exception becomes a Failed outcome, so trouble with the giver's message does not keep
        // the receiver's from being tried, and both are logged alike.
        try {
            o = SendSms(message, c.mobile);
        } catch (const std::exception& e) {
            o.state = SmsOutcome::State::Failed;
            o.error = QStringLiteral("短信发送失败：") + QString::fromUtf8(e.what());
        }
        LogSms(o, r.smsNo, c.sn, c.mobile, message);
        if (!o.sent()) r.failedSms << o;
    }
    return r;
}
