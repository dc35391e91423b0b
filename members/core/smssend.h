#pragma once
// Messages to members through the shop's SMS gateway: composing a text from a template, the one
// sender every window calls, and the log of what reached the gateway.
//
// The gateway is an installation setting of vendrel.conf, [sms]: gateway (its address; a bare host
// becomes https://host:8500), plain_http (1 only for a gateway that offers no HTTPS), cafile,
// connect_timeout_ms and read_timeout_ms (10000 each when not set). The account name and the
// protected password come from jxc_smscs; the password is unprotected only to build the request and
// is never logged or shown.
#include "decimal.h"
#include "messages.h"
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The form body of the gateway request: names and values percent-encoded from their UTF-8 bytes
// (upper-case hex), a space as "+", letters, digits and "*-._" as they are.
QByteArray EncodeSmsForm(const QList<QPair<QString, QString>>& fields);

// A template with every placeholder of the values replaced, ignoring letter case ("{hyname}" ->
// name ...), and "【" + signature + "】" appended. Placeholders not among the values stay.
QString ComposeSms(const QString& templ, const QList<QPair<QString, QString>>& values,
                   const QString& signature);

struct SmsOutcome {
    enum class State { Sent, Rejected, Failed };
    State state = State::Failed;
    QString error; // why it did not go out, for the operator; never carries the password
    bool sent() const { return state == State::Sent; }
};

// Posts one message to one mobile number. A reply other than 2xx, or a reply whose text starts
// with a negative status number ("-1", "-12 ..."), is a rejection; no reply (refused, timed out, no
// gateway set) a failure. Nothing is raised: callers decide what the operator sees.
SmsOutcome SendSms(const QString& message, const QString& mobile);

// One message made ready for the gateway: the request reads the settings and the database, the
// posting touches neither, so a batch can go out on a thread of its own. The body holds the
// password in the clear: it lives only in memory and is never logged.
struct SmsRequest {
    QString url, caFile;
    bool allowPlainHttp = false;
    int connectTimeoutMs = 0, readTimeoutMs = 0;
    QByteArray body;
    QString error; // set when the message cannot be sent at all (no gateway, unreadable password)
};
SmsRequest PrepareSms(const QString& message, const QString& mobile);
SmsOutcome PostSms(const SmsRequest& request);
// The outcome as the log shows it: "发送成功", or the reason it did not go out.
QString SmsStatusText(const SmsOutcome& o);

// The log of a message: a delivered one becomes its jxc_smshy row (SM number, member, mobile, now,
// text, operator, "发送成功"); one that was rejected or failed is written to the operation log with the reason
// and the mobile, never as delivered.
void LogSms(const SmsOutcome& o, const QString& smsNo, const QString& memberSn, const QString& mobile,
            const QString& text);

// The member's figures a template may name: "{hyname}", "{hybh}", "{hysr}", "{czkje}" (stored value)
// and "{zjf}" (points total), as they stand; *mobile gets the mobile number. False when there is no
// such member.
bool MemberSmsFigures(const QString& memberSn, QList<QPair<QString, QString>>* values, QString* mobile);

// A message to a member from a template: nothing (nothingDue) unless cs_sms is on and the member has
// a mobile number. The template is filled with the values given and the member's figures as they
// stand (name, card, birthday, stored value, points total); sent and logged under smsNo, drawn when
// empty.
SmsOutcome SendMemberSms(const QString& memberSn, const QString& templ,
                         const QList<QPair<QString, QString>>& values, QString smsNo = {},
                         bool* nothingDue = nullptr);

// The automatic purchase message of a counter sale to a member: nothing unless cs_sms is on and the
// member has a mobile number. Fills the purchase template with the member's figures as they stand
// (name, card, birthday, stored value, points total), the amount and the sale's points
// (pos_bcjf of the counter header), draws an SM number, sends and logs. Returns the outcome, or
// nullopt-like Sent with nothing done when no message was due (nothingDue set).
SmsOutcome SendPurchaseSms(const QString& saleNo, const QString& memberSn, Decimal amount,
                           bool* nothingDue = nullptr);

// The SMS settings as the settings window edits them. The password is never read back: the window
// shows whether one is kept (hasPassword) and an empty entry keeps it.
struct SmsSettings {
    QString sign, user, topUpTemplate, purchaseTemplate;
    bool hasPassword = false;
};
inline const QString kDefaultTopUpSms = QStringLiteral(
    "尊敬的{hyname} 您好：您已成功充值{czje}，您的储值卡当前余额为{czkje}。感谢您的支持，祝您生活愉快！");
inline const QString kDefaultPurchaseSms = QStringLiteral(
    "尊敬的{hyname} 您好：您的会员卡{hybh}，消费{xfje}元，本次消费积分{bcjf}，当前总积分{zjf}，您的储值卡当前"
    "余额为{czkje}。感谢您的支持，祝您生活愉快！");
// The stored row, with an empty signature proposed as the company's short name and empty templates
// as the standard texts.
SmsSettings LoadSmsSettings();
// Saves trimmed values in place of the old row, the password in its protected form (an empty
// password keeps the stored one), and reloads the cached values. Refusals: "用户名必须填写！",
// "密码必须填写！" (no password typed and none kept).
Outcome SaveSmsSettings(const SmsSettings& s, const QString& typedPassword);
