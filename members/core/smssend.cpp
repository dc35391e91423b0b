/*
 * Fills message templates with member figures, posts them as a form to an HTTP gateway and records
 * the result. Sending runs in two halves: PrepareSms reads settings and account into a request,
 * and PostSms turns that request into an outcome without touching the database. SendMemberSms
 * decides whether a message is due, gathers the figures, draws a number, sends and logs. Problems
 * on this path travel as an error text inside the request or the outcome. The settings functions
 * at the end maintain the jxc_smscs row from which PrepareSms takes the account.
 */
#include "smssend.h"
#include "clock.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "gatewayclient.h"
#include "installsettings.h"
#include "numbering.h"
#include "oplog.h"
#include "secrets.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "transaction.h"
#include <QRegularExpression>

using namespace postings;

namespace {
constexpr int kDefaultTimeoutMs = 10000;
constexpr int kGatewayPort = 8500;

// Empty, non-numeric, zero and negative settings all give the fallback, so "0" means the default
// timeout and not "no timeout".
int settingInt(const QString& key, int fallback) {
    bool ok = false;
    const int v = InstallSettings::value(key).trimmed().toInt(&ok);
    return ok && v > 0 ? v : fallback;
}

// Works on UTF-8 bytes, not characters: "中" is E4 B8 AD and becomes "%E4%B8%AD".
QByteArray encodePart(const QString& text) {
    static const char* hex = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : text.toUtf8()) {
        // Plain char may be signed; without the cast a byte such as 0xE4 would be negative and c
        // >> 4 would index outside the hex table.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
            c == '-' || c == '.' || c == '_') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

GatewayPost smsGateway() {
    GatewayPost p;
    QString base = InstallSettings::value(QStringLiteral("sms/gateway")).trimmed();
    while (base.endsWith('/'))
        base.chop(1);
    if (!base.isEmpty()) {
        if (!base.contains(QLatin1String("://"))) base = QStringLiteral("https://") + base;
        // The gateway listens on its own port unless the address names one.
        const int scheme = base.indexOf(QLatin1String("://")) + 3;
        // The search for a port starts behind "://", since the colon of the scheme would otherwise
        // pass for one.
        if (!base.mid(scheme).contains(':')) base += QStringLiteral(":%1").arg(kGatewayPort);
        p.url = base + QStringLiteral("/shortMessage?");
    }
    p.caFile = InstallSettings::value(QStringLiteral("sms/cafile")).trimmed();
    // Nothing but "1" switches this on; "true" or "yes" leaves it off.
    p.allowPlainHttp =
        InstallSettings::value(QStringLiteral("sms/plain_http")).trimmed() == QLatin1String("1");
    p.connectTimeoutMs = settingInt(QStringLiteral("sms/connect_timeout_ms"), kDefaultTimeoutMs);
    p.readTimeoutMs = settingInt(QStringLiteral("sms/read_timeout_ms"), kDefaultTimeoutMs);
    p.contentType = "application/x-www-form-urlencoded";
    return p;
}
} // namespace

// An empty value still sends its name: ("a", "1 2") and ("b", "") give "a=1+2&b=".
QByteArray EncodeSmsForm(const QList<QPair<QString, QString>>& fields) {
    QByteArray out;
    for (const auto& f : fields) {
        if (!out.isEmpty()) out += '&';
        out += encodePart(f.first) + '=' + encodePart(f.second);
    }
    return out;
}

// Pairs are applied in list order to the same text, so when two pairs name one placeholder the
// earlier one fills it.
QString ComposeSms(const QString& templ, const QList<QPair<QString, QString>>& values,
                   const QString& signature) {
    QString text = templ;
    for (const auto& v : values)
        text.replace(v.first, v.second, Qt::CaseInsensitive);
    return text + QStringLiteral("【") + signature + QStringLiteral("】");
}

SmsRequest PrepareSms(const QString& message, const QString& mobile) {
    SmsRequest req;
    const GatewayPost post = smsGateway();
    // Tested before the database is read; the reason goes into req.error, which PostSms hands on
    // without contacting the gateway.
    if (post.url.isEmpty()) {
        req.error = QStringLiteral("没有设置短信网关地址");
        return req;
    }
    QString user, stored;
    {
        // The inner block ends the query before the password is unprotected. With no row both
        // values stay empty.
        QSqlQuery q = SelectSql("select sms_user, sms_pwd from jxc_smscs order by id limit 1");
        if (q.next()) {
            user = Txt(q, 0);
            stored = Txt(q, 1);
        }
    }
    bool readable = true;
    const QString password = UnprotectSecret(stored, &readable);
    if (!readable) {
        req.error = QStringLiteral("短信账户密码无法读取，请重新设置短信参数");
        return req;
    }
    req.url = post.url;
    req.caFile = post.caFile;
    req.allowPlainHttp = post.allowPlainHttp;
    req.connectTimeoutMs = post.connectTimeoutMs;
    req.readTimeoutMs = post.readTimeoutMs;
    req.body = EncodeSmsForm({{"username", user},
                              {"passwd", password},
                              {"phone", mobile},
                              {"msg", message},
                              {"needstatus", "true"},
                              {"port", QString()},
                              {"sendtime", QString()}});
    return req;
}

SmsOutcome PostSms(const SmsRequest& req) {
    SmsOutcome o;
    // The state stays at its default, Failed, because nothing was posted.
    if (!req.error.isEmpty()) {
        o.error = req.error;
        return o;
    }
    GatewayPost post;
    post.url = req.url;
    post.caFile = req.caFile;
    post.allowPlainHttp = req.allowPlainHttp;
    post.connectTimeoutMs = req.connectTimeoutMs;
    post.readTimeoutMs = req.readTimeoutMs;
    post.contentType = "application/x-www-form-urlencoded";
    const GatewayReply r = PostToGateway(post, req.body);
    if (r.ok) {
        // A 2xx reply can still be a refusal: " -12 text" matches and is rejected, while "0",
        // "20-1" or an empty body counts as sent.
        const QRegularExpression negative(QStringLiteral("^\\s*-\\d+"));
        const QString reply = QString::fromUtf8(r.body);
        if (negative.match(reply).hasMatch()) {
            o.state = SmsOutcome::State::Rejected;
            o.error = QStringLiteral("短信网关拒绝了短信：") + reply.trimmed().left(100);
        } else {
            o.state = SmsOutcome::State::Sent;
        }
    } else if (r.httpStatus != 0 && (r.httpStatus < 200 || r.httpStatus > 299)) {
        // The gateway answered, but with a status outside 200 to 299, such as 403.
        o.state = SmsOutcome::State::Rejected;
        o.error = QStringLiteral("短信网关拒绝了短信：") + r.error;
    } else {
        // Reached with status 0, or with a 2xx that was still not ok; the state keeps its default,
        // Failed.
        o.error = QStringLiteral("短信发送失败：") + r.error;
    }
    return o;
}

SmsOutcome SendSms(const QString& message, const QString& mobile) {
    return PostSms(PrepareSms(message, mobile));
}

// The general text covers an outcome that is not sent yet has no reason, such as a
// default-constructed one.
QString SmsStatusText(const SmsOutcome& o) {
    if (o.sent()) return QStringLiteral("发送成功");
    return o.error.isEmpty() ? QStringLiteral("短信发送失败") : o.error;
}

void LogSms(const SmsOutcome& o, const QString& smsNo, const QString& memberSn, const QString& mobile,
            const QString& text) {
    if (o.sent()) {
        RunSql("insert into jxc_smshy (gl_djh, hy_sn, hy_mobile, sms_rq, sms_note, a_name, sms_zt) values (?, "
               "?, ?, ?, ?, ?, ?)",
               {smsNo, memberSn, mobile, NowText(), text, session().CurOperName, SmsStatusText(o)});
        return;
    }
    const QString what =
        o.state == SmsOutcome::State::Rejected ? QStringLiteral("短信被拒绝") : QStringLiteral("短信未发出");
    // The reason stands last, so the cut to kLogNoteLength shortens it before it touches the
    // number or the mobile.
    WriteLog((what + smsNo + QStringLiteral("，手机") + mobile + QStringLiteral("：") + o.error)
                 .left(kLogNoteLength));
}

// Appends to *values and keeps what is there, so values must not be null; mobile may be. For an
// unknown member neither is changed.
bool MemberSmsFigures(const QString& memberSn, QList<QPair<QString, QString>>* values, QString* mobile) {
    QSqlQuery q = SelectSql(
        "select hy_name, hy_bh, hy_sr, hy_zhje, hy_jf, hy_mobile from jxc_hyxx where hy_sn=? limit 1",
        {memberSn});
    if (!q.next()) return false;
    // Trimming turns a number of blanks into an empty one, which SendMemberSms treats as no
    // mobile.
    if (mobile) *mobile = Txt(q, 5).trimmed();
    *values << qMakePair(QStringLiteral("{hyname}"), Txt(q, 0)) << qMakePair(QStringLiteral("{hybh}"), Txt(q, 1))
            << qMakePair(QStringLiteral("{hysr}"), Txt(q, 2))
            << qMakePair(QStringLiteral("{czkje}"), Dec(q, 3).toString())
            << qMakePair(QStringLiteral("{zjf}"), Dec(q, 4).toString());
    return true;
}

SmsOutcome SendMemberSms(const QString& memberSn, const QString& templ,
                         const QList<QPair<QString, QString>>& values, QString smsNo, bool* nothingDue) {
    // Set first and cleared once the switch, the member and the mobile have passed, so the early
    // returns need not touch it. Those returns report Sent, and nothingDue is what tells them from
    // a real delivery.
    if (nothingDue) *nothingDue = true;
    SmsOutcome none;
    none.state = SmsOutcome::State::Sent;
    if (!StrIsTrue(SysParam("cs_sms")) || memberSn.isEmpty()) return none;
    QList<QPair<QString, QString>> all = values;
    QString mobile;
    if (!MemberSmsFigures(memberSn, &all, &mobile) || mobile.isEmpty()) return none;
    if (nothingDue) *nothingDue = false;
    const QString text = ComposeSms(templ, all, SysParams().sms_sign);
    // Drawn after the checks, so a member without a mobile uses up no number. A failed message
    // keeps its number, which LogSms writes to the operation log.
    if (smsNo.isEmpty()) smsNo = GetNewDocNo("jxc_smshy", "gl_djh", "SM");
    const SmsOutcome o = SendSms(text, mobile);
    LogSms(o, smsNo, memberSn, mobile, text);
    return o;
}

// The amount comes from the caller but the points come from the stored sale, so the jxc_posxsd row
// must be written before this call.
SmsOutcome SendPurchaseSms(const QString& saleNo, const QString& memberSn, Decimal amount, bool* nothingDue) {
    const QString points =
        Decimal::fromString(
            GetSqlValue("select pos_bcjf from jxc_posxsd where gl_djh=? order by id limit 1", {saleNo}))
            .toString();
    return SendMemberSms(memberSn, SysParams().sms_xfnote, {{"{xfje}", amount.toString()}, {"{bcjf}", points}}, {},
                         nothingDue);
}

SmsSettings LoadSmsSettings() {
    SmsSettings s;
    QSqlQuery q = SelectSql(
        "select sms_sign, sms_user, sms_pwd, sms_cznote, sms_xfnote from jxc_smscs order by id limit 1");
    if (q.next()) {
        s.sign = Txt(q, 0);
        s.user = Txt(q, 1);
        s.hasPassword = !Txt(q, 2).isEmpty();
        s.topUpTemplate = Txt(q, 3);
        s.purchaseTemplate = Txt(q, 4);
    }
    // Releases the result set before the next statement runs.
    q.finish();
    // The proposals fill the returned struct alone; the table keeps its empty values until
    // SaveSmsSettings writes them.
    if (s.sign.isEmpty()) s.sign = GetSqlValue("select c_jc from jxc_company order by id limit 1");
    if (s.topUpTemplate.isEmpty()) s.topUpTemplate = kDefaultTopUpSms;
    if (s.purchaseTemplate.isEmpty()) s.purchaseTemplate = kDefaultPurchaseSms;
    return s;
}

Outcome SaveSmsSettings(const SmsSettings& s, const QString& typedPassword) {
    if (s.user.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("用户名必须填写！"));
    // Read before the delete below, which would otherwise lose the password that an empty entry is
    // meant to keep.
    QString stored = GetSqlValue("select sms_pwd from jxc_smscs order by id limit 1");
    // A password of blanks counts as not typed. The kept value is already in its protected form
    // and must not go through ProtectSecret again.
    if (!typedPassword.trimmed().isEmpty())
        stored = ProtectSecret(typedPassword.trimmed());
    else if (stored.isEmpty())
        return Outcome::refuse(QStringLiteral("密码必须填写！"));
    // Both refusals come before this point, so they leave the old row in place. Delete and insert
    // share one transaction because a delete on its own would leave no account to send with.
    Transaction t;
    RunSql("delete from jxc_smscs");
    RunSql(
        "insert into jxc_smscs (sms_sign, sms_user, sms_pwd, sms_cznote, sms_xfnote) values (?, ?, ?, ?, ?)",
        {s.sign.trimmed(), s.user.trimmed(), stored, s.topUpTemplate.trimmed(),
         s.purchaseTemplate.trimmed()});
    t.commit();
    // Comes after the commit so that the cache is loaded from the new row.
    LoadSmsParams();
    return Outcome::success();
}
